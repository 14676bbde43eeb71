# What `cmake --install` puts where, and so what the Debian package holds. The plug-in bundles go to
# the folders Linux hosts scan beneath a prefix (lib/vst3, lib/lv2: /usr/lib/... for the package,
# /usr/local/lib/... for a plain `sudo cmake --install`), the two programs to bin. The host checks,
# the test tools and the benchmarks stay in the build tree.
# scripts/install.sh stages this same install and moves it into the per-user folders.

set(KESTRAVO_INSTALL_VST3_DIR lib/vst3)
set(KESTRAVO_INSTALL_LV2_DIR lib/lv2)
set(KESTRAVO_INSTALL_BIN_DIR bin)
set(KESTRAVO_INSTALL_DOC_DIR share/doc/kestravo)

if(KESTRAVO_BUILD_PLUGIN)
    # A VST3 bundle is a folder around the shared object; the framework records where it builds it
    # (the path carries the configuration as a generator expression, resolved at install time).
    get_target_property(kestravo_vst3_bundle Kestravo_VST3 JUCE_PLUGIN_ARTEFACT_FILE)
    install(DIRECTORY "${kestravo_vst3_bundle}" DESTINATION ${KESTRAVO_INSTALL_VST3_DIR})
    # The LV2 target's output folder is the bundle itself: the shared object and the Turtle files
    # the framework's helper writes beside it after linking.
    install(DIRECTORY "$<TARGET_FILE_DIR:Kestravo_LV2>" DESTINATION ${KESTRAVO_INSTALL_LV2_DIR})
    install(TARGETS Kestravo_Standalone RUNTIME DESTINATION ${KESTRAVO_INSTALL_BIN_DIR})
endif()

install(TARGETS kestravo_cli RUNTIME DESTINATION ${KESTRAVO_INSTALL_BIN_DIR})
install(FILES README.md LICENSE DESTINATION ${KESTRAVO_INSTALL_DOC_DIR})
