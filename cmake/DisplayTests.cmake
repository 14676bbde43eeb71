# Tests that open windows. On Linux they run on a virtual display of their own (xvfb-run, from
# Debian's xvfb and xauth), so they need no desktop and run the same in CI; elsewhere the desktop
# is always there. A framework assertion, a leaked object or a deletion through a dangling pointer
# that the framework reports fails the test, whatever the exit status.

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    find_program(KESTRAVO_XVFB_RUN xvfb-run)
endif()

# kestravo_add_display_test(NAME TIMEOUT_SECONDS COMMAND...)
function(kestravo_add_display_test name timeout)
    if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
        add_test(NAME ${name} COMMAND ${ARGN})
    elseif(KESTRAVO_XVFB_RUN)
        # 24-bit colour: xvfb-run's default screen has 8, which is not what any desktop runs.
        add_test(NAME ${name} COMMAND "${KESTRAVO_XVFB_RUN}" -a -s "-screen 0 1920x1080x24" ${ARGN})
    else()
        add_test(NAME ${name}
                 COMMAND sh -c "echo 'xvfb-run not found: install xvfb and xauth (scripts/install-deps.sh) and configure again' >&2; exit 1")
    endif()
    # xvfb-run -a picks the first free display number, and two starting at once can pick the same.
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${timeout}
        RESOURCE_LOCK virtual_display
        FAIL_REGULAR_EXPRESSION "JUCE Assertion failure;Leaked objects detected;Dangling pointer deletion")
endfunction()
