# VST3 (the product), LV2 and Standalone, all from one KestravoAudioProcessor.

juce_add_plugin(Kestravo
    PRODUCT_NAME "KESTRAVO"
    COMPANY_NAME "Vellumark Works"
    COMPANY_WEBSITE "https://vellumark.works"
    BUNDLE_ID "works.vellumark.kestravo"
    VERSION 1.0.0
    PLUGIN_MANUFACTURER_CODE VlMk
    PLUGIN_CODE KsTv
    DESCRIPTION "Three-tom drum synthesizer"
    IS_SYNTH TRUE
    NEEDS_MIDI_INPUT TRUE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    # JUCE's helper puts "Instrument" first and drops repeats of it; handing it one item that
    # already carries the rest makes the factory receive "Instrument|Instrument|Drums".
    VST3_CATEGORIES "Instrument|Drums"
    LV2URI "https://vellumark.works/plugins/kestravo"
    COPY_PLUGIN_AFTER_BUILD FALSE
    FORMATS VST3 LV2 Standalone)

target_link_libraries(Kestravo PUBLIC kestravo_instrument)

# Debian's framework falls back to the bare plug-in name as the LV2 URI unless it is defined
# before its own defaults header is read; an LV2 host needs the real URI.
get_target_property(kestravo_lv2_uri Kestravo JUCE_LV2URI)
target_compile_definitions(Kestravo PUBLIC "JucePlugin_LV2URI=\"${kestravo_lv2_uri}\"")

