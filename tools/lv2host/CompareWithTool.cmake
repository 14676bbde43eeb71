# Renders MIDI files with `kestravo render` and through the LV2 bundle with kestravo-lv2host, and
# compares the two. Run by CTest with TOOL, HOST, BUNDLE, GROOVE and WORK defined.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    message("${out}${err}")
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "failed (${code}): ${ARGN}")
    endif()
endfunction()

# One song through both hosts, with the same parameter settings (ID=VALUE, as numbers both take),
# the LV2 render differing from the tool's by at most `tolerance`.
function(compare name midi tolerance)
    set(settings)
    foreach(setting IN LISTS ARGN)
        list(APPEND settings --set ${setting})
    endforeach()
    run("${TOOL}" render --midi "${midi}" --out "${WORK}/${name}-tool.wav" --bits 32 --tail 1 ${settings})
    run("${HOST}" "${BUNDLE}" --midi "${midi}" --out "${WORK}/${name}-lv2.wav" --tail 1 ${settings}
        --compare "${WORK}/${name}-tool.wav" --tolerance ${tolerance})
endfunction()

# Both must be identical bit for bit: the LV2 host tells the transport only when it starts, and the
# instrument carries the position on through the blocks in between. A fill at 120 bpm, and the demo
# groove at 103.906 bpm (a quarter note of 577435 microseconds), which LV2 can tell only in single
# precision (103.90605): the song position then drifts from the tool's by parts per ten million,
# too little to move a strike off its tick or change its variation.
run("${TOOL}" export-fill 4 --seed 2024 --tempo 120 -o "${WORK}/fill.mid")
compare(fill "${WORK}/fill.mid" 0)
compare(groove "${GROOVE}" 0)
# LIVE (no latency) with more variation and another seed, set as a DAW restoring a session sets them.
compare(groove-live "${GROOVE}" 0 timing_mode=1 flux=80 global_seed=17)

# And the LV2 build renders one session identically every time.
run("${HOST}" "${BUNDLE}" --midi "${GROOVE}" --out "${WORK}/groove-lv2-again.wav" --tail 1
    --compare "${WORK}/groove-lv2.wav" --tolerance 0)
