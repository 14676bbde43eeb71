/*
 * Fixes the editor's layout as one static table of named children, each with a kind and an
 * absolute pixel rectangle inside the 1200 by 940 editor. Small helpers step the repeated tom
 * rows, knob columns and flux bars so that the rows stay aligned. editorChildren hands out the
 * whole table. findEditorChild and editorBoundsOf look a child up by name with a linear scan, so a
 * misspelled name yields no child or an empty rectangle rather than an error. Adding a row means
 * raising numEditorChildren, because more initialisers than the array's size do not compile.
 */
#include "ui/EditorLayout.h"

#include <array>

namespace kv
{
namespace
{
using R = juce::Rectangle<int>;
using K = ChildKind;

// Tom rows top to bottom: HIGH (tom 3), MID (tom 2), LOW (tom 1), each 82 pixels below the last.
constexpr int tomRowStep = 82;

// Every tom-row helper centres its part on the same line, y = 158 + 82 * row. For example, the
// name spans 138..178, the LED 150..166, the knobs 118..198 and the sliders 149..167.
R tomName (int row)
{
    return { 24, 138 + tomRowStep * row, 70, 40 };
}
R tomLed (int row)
{
    return { 100, 150 + tomRowStep * row, 16, 16 };
}
R tomTune (int row)
{
    // For row 2 (tom 1), y = 118 + 164 = 282, so the knob ends at 362, inside tomsPanel, which
    // spans y 80..366.
    return { 128, 118 + tomRowStep * row, 80, 80 };
}
R tomDecay (int row)
{
    return { 216, 118 + tomRowStep * row, 80, 80 };
}
R tomLevel (int row)
{
    // Its x and width match the tomsHdrLevel header; likewise the tune, decay and pan helpers
    // match their headers. Moving a column means moving its header too.
    return { 312, 149 + tomRowStep * row, 180, 18 };
}
R tomPan (int row)
{
    return { 508, 149 + tomRowStep * row, 120, 18 };
}
R tomSolo (int row)
{
    return { 648, 148 + tomRowStep * row, 44, 20 };
}

// Knob rows: 80-pixel cells, 104 apart on the left, 96 apart on the right.
R leftKnob (int i, int y)
{
    // For i = 6, x = 664, so the seventh knob ends at 744, inside the left panels, whose right
    // edge is 784.
    return { 40 + 104 * i, y, 80, 80 };
}
R rightKnob (int i, int y)
{
    // For i = 3, x = 1096, so the fourth knob ends at 1176, the same right edge as sampleWave and
    // the sympathy meter.
    return { 808 + 96 * i, y, 80, 80 };
}
R fluxBar (int i)
{
    // Bars 40 wide at a 44 step leave 4-pixel gaps. Bar 7 starts at 1114 and ends at 1154. Every
    // bar spans y 648..694, inside fluxScope's 646..696.
    return { 806 + 44 * i, 648, 40, 46 };
}

// clang-format off
const std::array<EditorChild, numEditorChildren> children { {
    { "headerBand",      K::placeholder,    { 0, 0, 1200, 44 } },
    { "logo",            K::placeholder,    { 12, 0, 236, 44 } },
    { "presetBar",       K::presetBar,      { 256, 6, 932, 32 } },
    { "infoBar",         K::infoBar,        { 0, 44, 1200, 36 } },
    { "tomsPanel",       K::placeholder,    { 12, 80, 772, 286 } },
    { "tomsHdrTune",     K::placeholder,    { 128, 102, 80, 16 } },
    { "tomsHdrDecay",    K::placeholder,    { 216, 102, 80, 16 } },
    { "tomsHdrLevel",    K::placeholder,    { 312, 102, 180, 16 } },
    { "tomsHdrPan",      K::placeholder,    { 508, 102, 120, 16 } },
    { "tom3Name",        K::placeholder,    tomName (0) },
    { "tom3Led",         K::placeholder,    tomLed (0) },
    { "tom3Tune",        K::knobCell,       tomTune (0) },
    { "tom3Decay",       K::knobCell,       tomDecay (0) },
    { "tom3Level",       K::slider,         tomLevel (0) },
    { "tom3Pan",         K::slider,         tomPan (0) },
    { "tom3Solo",        K::placeholder,    tomSolo (0) },
    { "tom2Name",        K::placeholder,    tomName (1) },
    { "tom2Led",         K::placeholder,    tomLed (1) },
    { "tom2Tune",        K::knobCell,       tomTune (1) },
    { "tom2Decay",       K::knobCell,       tomDecay (1) },
    { "tom2Level",       K::slider,         tomLevel (1) },
    { "tom2Pan",         K::slider,         tomPan (1) },
    { "tom2Solo",        K::placeholder,    tomSolo (1) },
    { "tom1Name",        K::placeholder,    tomName (2) },
    { "tom1Led",         K::placeholder,    tomLed (2) },
    { "tom1Tune",        K::knobCell,       tomTune (2) },
    { "tom1Decay",       K::knobCell,       tomDecay (2) },
    { "tom1Level",       K::slider,         tomLevel (2) },
    { "tom1Pan",         K::slider,         tomPan (2) },
    { "tom1Solo",        K::placeholder,    tomSolo (2) },
    { "commonPanel",     K::placeholder,    { 12, 374, 772, 220 } },
    { "bodyHdr",         K::placeholder,    { 40, 377, 52, 16 } },
    { "bodySolo",        K::placeholder,    { 96, 377, 40, 16 } },
    { "skinHdr",         K::placeholder,    { 40, 485, 52, 16 } },
    { "skinSolo",        K::placeholder,    { 96, 485, 40, 16 } },
    { "stickHdr",        K::placeholder,    { 456, 485, 52, 16 } },
    { "stickSolo",       K::placeholder,    { 512, 485, 40, 16 } },
    { "bodyDetune",      K::knobCell,       leftKnob (0, 399) },
    { "bodyShape",       K::knobCell,       leftKnob (1, 399) },
    { "bodyPitchEnv",    K::knobCell,       leftKnob (2, 399) },
    { "bodyPitchTime",   K::knobCell,       leftKnob (3, 399) },
    { "bodyAttack",      K::knobCell,       leftKnob (4, 399) },
    { "bodyLevel",       K::knobCell,       leftKnob (5, 399) },
    { "skinTone",        K::knobCell,       leftKnob (0, 507) },
    { "skinAttack",      K::knobCell,       leftKnob (1, 507) },
    { "skinDecay",       K::knobCell,       leftKnob (2, 507) },
    { "skinLevel",       K::knobCell,       leftKnob (3, 507) },
    { "stickSnap",       K::knobCell,       leftKnob (4, 507) },
    { "stickDecay",      K::knobCell,       leftKnob (5, 507) },
    { "stickLevel",      K::knobCell,       leftKnob (6, 507) },
    { "fxPanel",         K::placeholder,    { 12, 602, 772, 234 } },
    { "fxPitch",         K::knobCell,       leftKnob (0, 624) },
    { "fxDrive",         K::knobCell,       leftKnob (1, 624) },
    { "fxTransAttack",   K::knobCell,       leftKnob (2, 624) },
    { "fxTransSustain",  K::knobCell,       leftKnob (3, 624) },
    { "fxEqTilt",        K::knobCell,       leftKnob (4, 624) },
    { "fxPresFreq",      K::knobCell,       leftKnob (5, 624) },
    { "fxPresGain",      K::knobCell,       leftKnob (6, 624) },
    { "fxRoomSize",      K::knobCell,       leftKnob (0, 722) },
    { "fxPredelay",      K::knobCell,       leftKnob (1, 722) },
    { "fxRoomMix",       K::knobCell,       leftKnob (2, 722) },
    { "fxVelCurve",      K::knobCell,       leftKnob (3, 722) },
    { "fxVelTone",       K::knobCell,       leftKnob (4, 722) },
    { "fxVelSkin",       K::knobCell,       leftKnob (5, 722) },
    { "fxOut",           K::knobCell,       leftKnob (6, 722) },
    { "samplePanel",     K::placeholder,    { 792, 80, 396, 270 } },
    { "sampleWave",      K::placeholder,    { 804, 104, 372, 44 } },
    { "sampleStart",     K::knobCell,       rightKnob (0, 150) },
    { "samplePitch",     K::knobCell,       rightKnob (1, 150) },
    { "sampleTone",      K::knobCell,       rightKnob (2, 150) },
    { "sampleAttack",    K::knobCell,       rightKnob (3, 150) },
    { "sampleDecay",     K::knobCell,       rightKnob (0, 248) },
    { "sampleLevel",     K::knobCell,       rightKnob (1, 248) },
    { "sampleReverse",   K::toggle,         { 1000, 252, 88, 20 } },
    { "sampleAutotune",  K::toggle,         { 1092, 252, 88, 20 } },
    { "sampleEmbed",     K::toggle,         { 1000, 276, 88, 20 } },
    { "sampleFollowTune", K::toggle,        { 1092, 276, 88, 20 } },
    { "sampleClear",     K::textButton,     { 1000, 300, 88, 20 } },
    { "sampleSolo",      K::placeholder,    { 1092, 300, 88, 20 } },
    { "sympathyPanel",   K::placeholder,    { 792, 358, 396, 142 } },
    { "sympathyAmount",  K::knobCell,       rightKnob (0, 380) },
    { "sympathyThresh",  K::knobCell,       rightKnob (1, 380) },
    { "sympathyTone",    K::knobCell,       rightKnob (2, 380) },
    { "sympathyDecay",   K::knobCell,       rightKnob (3, 380) },
    { "sympathyMeter",   K::placeholder,    { 804, 480, 372, 18 } },
    { "fluxPanel",       K::placeholder,    { 792, 508, 396, 198 } },
    { "fluxMacro",       K::knobCell,       { 804, 534, 96, 96 } },
    { "repeatMode",      K::comboBox,       { 912, 536, 264, 24 } },
    { "timingMode",      K::comboBox,       { 912, 564, 264, 24 } },
    { "seedField",       K::seedField,      { 912, 592, 180, 24 } },
    { "seedDice",        K::textButton,     { 1096, 592, 80, 24 } },
    { "fluxReset",       K::textButton,     { 912, 620, 264, 20 } },
    { "fluxScope",       K::placeholder,    { 804, 646, 372, 50 } },
    { "fluxBar0",        K::placeholder,    fluxBar (0) },
    { "fluxBar1",        K::placeholder,    fluxBar (1) },
    { "fluxBar2",        K::placeholder,    fluxBar (2) },
    { "fluxBar3",        K::placeholder,    fluxBar (3) },
    { "fluxBar4",        K::placeholder,    fluxBar (4) },
    { "fluxBar5",        K::placeholder,    fluxBar (5) },
    { "fluxBar6",        K::placeholder,    fluxBar (6) },
    { "fluxBar7",        K::placeholder,    fluxBar (7) },
    { "wearPanel",       K::placeholder,    { 792, 714, 396, 120 } },
    { "wearAmount",      K::knobCell,       { 808, 736, 80, 80 } },
    { "wearSpan",        K::knobCell,       { 904, 736, 80, 80 } },
    { "wearReset",       K::toggle,         { 1000, 760, 120, 22 } },
    { "keyboardPanel",   K::placeholder,    { 12, 844, 1176, 88 } },
    { "phraseEnable",    K::toggle,         { 24, 850, 110, 18 } },
    { "phraseQuantize",  K::comboBox,       { 144, 850, 120, 18 } },
    { "phraseLoop",      K::toggle,         { 24, 892, 110, 18 } },
    { "phraseZone",      K::comboBox,       { 144, 892, 120, 18 } },
    { "phraseSwing",     K::labelledSlider, { 24, 871, 110, 18 } },
    { "phraseDynamics",  K::labelledSlider, { 144, 871, 120, 18 } },
    { "phraseName",      K::placeholder,    { 24, 913, 104, 18 } },
    { "phraseLock",      K::textButton,     { 136, 913, 56, 18 } },
    { "phraseRandom",    K::textButton,     { 200, 913, 64, 18 } },
    { "keybed",          K::placeholder,    { 276, 848, 903, 76 } },
} };
// clang-format on
} // namespace

// The span views the static array in this file, so it stays valid for the life of the program. Its
// order is the order of the rows above, in which each panel comes before the rows inside it.
std::span<const EditorChild> editorChildren()
{
    return children;
}

// The scan stops at the first entry whose name matches. Nothing here checks that names are unique,
// so a duplicate name would hide every later row with that name. The match is returned as a copy
// of the entry.
std::optional<EditorChild> findEditorChild (const juce::String& name)
{
    // The juce::String is compared against the entry's C string, so the match is exact and
    // case-sensitive.
    for (const auto& child : children)
        if (name == child.name)
            return child;
    return std::nullopt;
}

// A name that is not in the table gives a default rectangle, which is 0,0 with zero size. A caller
// cannot tell this result apart from a child that really is empty.
juce::Rectangle<int> editorBoundsOf (const juce::String& name)
{
    const auto child = findEditorChild (name);
    return child ? child->bounds : juce::Rectangle<int>();
}
} // namespace kv
