# The JUCE modules, compiled once into one static library that the plug-in formats, the tool,
# the host check, the tests and the benchmarks all link.

find_package(PkgConfig REQUIRED)
if(NOT WIN32)
    # FLAC and Ogg Vorbis come from the system's libraries rather than the copies JUCE can embed.
    pkg_check_modules(KV_CODECS REQUIRED IMPORTED_TARGET flac vorbisfile vorbisenc vorbis ogg)
endif()

add_library(kestravo_juce STATIC)

target_link_libraries(kestravo_juce
    PRIVATE
        juce::juce_audio_utils
        juce::juce_audio_processors
        juce::juce_audio_formats
        juce::juce_audio_devices
        juce::juce_audio_basics
        juce::juce_gui_extra
        juce::juce_gui_basics
        juce::juce_graphics
        juce::juce_data_structures
        juce::juce_events
        juce::juce_core
    PUBLIC
        juce::juce_recommended_config_flags)

if(NOT WIN32)
    target_link_libraries(kestravo_juce PUBLIC PkgConfig::KV_CODECS)
endif()
if(TARGET juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    # Debian's framework reads PNG and JPEG through the system's libraries.
    target_link_libraries(kestravo_juce PUBLIC juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
endif()

target_compile_definitions(kestravo_juce
    PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_USE_MP3AUDIOFORMAT=1
        JUCE_USE_FLAC=1
        JUCE_USE_OGGVORBIS=1
        $<$<NOT:$<PLATFORM_ID:Windows>>:JUCE_INCLUDE_FLAC_CODE=0>
        $<$<NOT:$<PLATFORM_ID:Windows>>:JUCE_INCLUDE_OGGVORBIS_CODE=0>
        JUCE_PLUGINHOST_VST3=1
        JUCE_PLUGINHOST_LV2=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_VST3_EMULATE_MIDI_CC_WITH_PARAMETERS=0
        JUCE_SILENCE_XCODE_15_LINKER_WARNING=1
        "kVstVersionString=\"VST 3.8.0\""
        # Debug builds send the framework's failed assertions to the current logger, where the
        # unit tests turn them into test failures.
        $<$<CONFIG:Debug>:JUCE_LOG_ASSERTIONS=1>
    INTERFACE
        $<TARGET_PROPERTY:kestravo_juce,COMPILE_DEFINITIONS>)

# SYSTEM: the framework's headers are not ours to warn about.
target_include_directories(kestravo_juce SYSTEM
    INTERFACE
        $<TARGET_PROPERTY:kestravo_juce,INCLUDE_DIRECTORIES>)

set_target_properties(kestravo_juce PROPERTIES
    POSITION_INDEPENDENT_CODE TRUE
    VISIBILITY_INLINES_HIDDEN TRUE
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden)
