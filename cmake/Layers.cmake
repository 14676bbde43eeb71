# The instrument's code is built as a stack of static libraries, one per layer, each linking only
# the layers beneath it:
#
#   kestravo_common    shared types and helpers
#   kestravo_fx        the master chain                      (common)
#   kestravo_phrase    fill generation, banks, player        (common)
#   kestravo_engine    voices, strikes, the block frame      (fx, phrase, common)
#   kestravo_presets   preset files and the preset manager   (common)
#   kestravo_plugin    the processor shell                   (engine, presets)
#   kestravo_kit       the shared interface kit              (the framework only)
#   kestravo_ui        the instrument's editor               (plugin, kit)
#
# A layer sees only its own folders and those of the layers it links: each layer publishes an
# include root of its own that holds links to its folders and nothing else, and the source root
# itself is never on the include path. An #include that reaches up therefore fails to compile.

set(KESTRAVO_LAYER_VIEWS "${CMAKE_BINARY_DIR}/layer-includes")

# kestravo_publish_folders(<target> <folder>...)
# Gives <target> (and whatever links it) an include root that holds links to these folders only.
function(kestravo_publish_folders target)
    set(view "${KESTRAVO_LAYER_VIEWS}/${target}")
    file(REMOVE_RECURSE "${view}")
    set(enforced TRUE)

    foreach(folder IN LISTS ARGN)
        get_filename_component(parent "${view}/${folder}" DIRECTORY)
        file(MAKE_DIRECTORY "${parent}")
        file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${folder}" "${view}/${folder}" RESULT link_result SYMBOLIC)
        if(NOT link_result EQUAL 0)
            set(enforced FALSE)
        endif()
    endforeach()

    get_target_property(type ${target} TYPE)
    set(scope PUBLIC)
    if(type STREQUAL "INTERFACE_LIBRARY")
        set(scope INTERFACE)
    endif()

    if(enforced)
        target_include_directories(${target} ${scope} "${view}")
    else()
        # Without symbolic links (some Windows set-ups) the layers still build, unchecked.
        message(STATUS "${target}: no symbolic links here; the layer direction is not checked")
        target_include_directories(${target} ${scope} "${CMAKE_SOURCE_DIR}")
    endif()
endfunction()

# kestravo_add_layer(<target> FOLDERS <folder>... [LINKS <target>...])
# Every .cpp directly inside the folders belongs to the layer. The glob re-runs at build time
# (CONFIGURE_DEPENDS), so a new source file cannot be left out of its layer.
function(kestravo_add_layer target)
    cmake_parse_arguments(LAYER "" "" "FOLDERS;LINKS" ${ARGN})

    set(sources "")
    foreach(folder IN LISTS LAYER_FOLDERS)
        file(GLOB folder_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.cpp")
        list(APPEND sources ${folder_sources})
    endforeach()

    if(sources)
        add_library(${target} STATIC ${sources})
        target_link_libraries(${target} PUBLIC ${LAYER_LINKS})
        kestravo_enable_warnings(${target})
    else()
        # Headers only, so far.
        add_library(${target} INTERFACE)
        target_link_libraries(${target} INTERFACE ${LAYER_LINKS})
    endif()
    kestravo_publish_folders(${target} ${LAYER_FOLDERS})
endfunction()
