# Warnings for the instrument's own code (never for the framework's sources).
function(kestravo_enable_warnings target)
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4)
    else()
        target_compile_options(${target} PRIVATE
            -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
            -Wcast-align -Wunused -Wnull-dereference -Wdouble-promotion -Wformat=2
            -Wno-missing-field-initializers)
    endif()
endfunction()
