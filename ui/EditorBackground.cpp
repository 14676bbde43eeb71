/*
 * Paints the parts of the editor drawn behind its controls: panel fills and outlines, section
 * titles, tom names and note labels, column headers, the logo, and the common panel's divider. It
 * also paints parts that follow an EditorBackgroundState: tom LED flashes, solo region fills,
 * level and pan readouts, and the seed label. Most boxes come from named layout regions through
 * `at`; the section titles and the divider use fixed coordinates. paintPanelsAndTitles fills the
 * whole window first, so anything painted before it is covered.
 */
#include "ui/EditorBackground.h"

#include "ui/EditorControls.h"
#include "ui/EditorLayout.h"
#include "ui/TomReadouts.h"
#include "ui/kit/VellumarkFonts.h"
#include "ui/kit/VellumarkPalette.h"

namespace kv
{
namespace
{
namespace pal = vellumark::palette;
using vellumark::makeSansBoldFont;
using vellumark::makeSansFont;

// Looks up a named layout region through editorBoundsOf.
juce::Rectangle<int> at (const char* name)
{
    return editorBoundsOf (name);
}

struct SectionTitle
{
    const char* text;
    juce::Rectangle<int> box;
    juce::Justification justification;
};

// Per tom: the layout region and slider names it draws against, its label texts, its colour, and
// its index into the state's per-tom arrays.
struct TomRowLook
{
    const char* nameRegion;
    const char* name;
    const char* noteLabel;
    juce::Colour colour;
    const char* ledRegion;
    const char* levelSlider;
    const char* panSlider;
    int tom; // 0-based: tom 1 is 0
};

// Top to bottom: HIGH, MID, LOW.
std::array<TomRowLook, 3> tomRows()
{
    return { { { "tom3Name", "HIGH", "E1", pal::tom3Colour, "tom3Led", "tom3Level", "tom3Pan", 2 },
               { "tom2Name", "MID", "D1", pal::tom2Colour, "tom2Led", "tom2Level", "tom2Pan", 1 },
               { "tom1Name", "LOW", "C1", pal::tom1Colour, "tom1Led", "tom1Level", "tom1Pan", 0 } } };
}

const juce::Colour soloOnFill { 0xffffe040u };
const juce::Colour seedLabelColour { 0xffeef4fbu };
// The divider stays at this x whatever the common panel's position.
constexpr int commonDividerX = 448;
} // namespace

void paintPanelsAndTitles (juce::Graphics& g)
{
    g.fillAll (pal::windowBackground);

    // Each panel is filled, then outlined with a 1-pixel border.
    for (const auto* panel :
         { "tomsPanel", "commonPanel", "fxPanel", "samplePanel", "sympathyPanel", "fluxPanel", "wearPanel", "keyboardPanel" })
    {
        g.setColour (pal::panelFill);
        g.fillRect (at (panel));
        g.setColour (pal::panelOutline);
        g.drawRect (at (panel), 1);
    }

    // clang-format off
    const SectionTitle titles[] = {
        { "TOMS",                    { 24, 85, 200, 13 },   juce::Justification::bottomLeft },
        { "COMMON  -  SHARED VOICE", { 472, 377, 300, 13 }, juce::Justification::bottomRight },
        { "OUTPUT",                  { 24, 607, 200, 13 },  juce::Justification::bottomLeft },
        { "SAMPLE",                  { 804, 85, 200, 13 },  juce::Justification::bottomLeft },
        { "SYMPATHY",                { 804, 363, 200, 13 }, juce::Justification::bottomLeft },
        { "FLUX",                    { 804, 513, 200, 13 }, juce::Justification::bottomLeft },
        { "WEAR",                    { 804, 719, 200, 13 }, juce::Justification::bottomLeft },
    };
    // clang-format on
    g.setColour (pal::textDim);
    g.setFont (makeSansBoldFont (13.0f));
    for (const auto& title : titles)
        g.drawText (title.text, title.box, title.justification, false);

    for (const auto& row : tomRows())
    {
        const auto box = at (row.nameRegion);
        // The name takes at most the top 20 pixels and the note label the rest. For example, a
        // 34-pixel box gives 20 for the name and 14 for the label.
        const auto nameHeight = std::min (box.getHeight(), 20);
        g.setColour (row.colour);
        g.setFont (makeSansBoldFont (12.0f));
        g.drawText (row.name, box.withHeight (nameHeight), juce::Justification::centredBottom, false);
        g.setColour (pal::textDim);
        g.setFont (makeSansFont (10.0f));
        g.drawText (row.noteLabel, box.withTrimmedTop (nameHeight), juce::Justification::centredTop, false);
    }

    g.setColour (pal::textDim);
    g.setFont (makeSansFont (10.0f));
    for (const auto& [region, text] : { std::pair { "tomsHdrTune", "TUNE" }, std::pair { "tomsHdrDecay", "DECAY" },
                                        std::pair { "tomsHdrLevel", "LEVEL" }, std::pair { "tomsHdrPan", "PAN" } })
        g.drawText (text, at (region), juce::Justification::centred, false);

    g.setFont (makeSansBoldFont (11.0f));
    for (const auto& [region, text, colour] :
         { std::tuple { "bodyHdr", "BODY", pal::bodyColour }, std::tuple { "skinHdr", "SKIN", pal::skinColour },
           std::tuple { "stickHdr", "STICK", pal::stickColour } })
    {
        g.setColour (colour);
        g.drawText (text, at (region), juce::Justification::centredLeft, false);
    }

    const auto common = at ("commonPanel");
    g.setColour (pal::panelOutline);
    // A 1-pixel vertical line through the full height of the common panel.
    g.fillRect (commonDividerX, common.getY(), 1, common.getHeight());
}

void paintTomLeds (juce::Graphics& g, const EditorBackgroundState& state)
{
    for (const auto& row : tomRows())
    {
        // tomFlash is the blend proportion: 0 gives the plain panel fill and 1 the full tom
        // colour, so 0.5 lands halfway.
        g.setColour (pal::panelFill.interpolatedWith (row.colour, state.tomFlash[(size_t) row.tom]));
        g.fillRect (at (row.ledRegion));
    }
}

void paintLogo (juce::Graphics& g)
{
    const auto logo = at ("logo").toFloat();
    const auto lx = logo.getX(), ly = logo.getY();
    // The centre is 22 pixels in from the logo's corner. Three concentric rings of radius 13, 8.5
    // and 4 are each stroked through 1.5π, leaving a quarter of each ring open.
    const juce::Point<float> centre { lx + 22.0f, ly + 22.0f };

    for (const auto& [radius, colour] :
         { std::pair { 13.0f, pal::tom1Colour }, std::pair { 8.5f, pal::tom2Colour }, std::pair { 4.0f, pal::tom3Colour } })
    {
        juce::Path arc;
        arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, 0.0f, 1.5f * juce::MathConstants<float>::pi, true);
        g.setColour (colour);
        g.strokePath (arc, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    const auto makerFont = vellumark::makeTitleFont().withHeight (10.0f);
    const juce::String maker ("VELLUMARK WORKS");
    g.setColour (pal::textDim);
    g.setFont (makerFont);
    g.drawText (maker, juce::Rectangle<float> { lx + 44.0f, ly + 4.0f, 180.0f, 14.0f }, juce::Justification::bottomLeft, false);

    // The version sits 8 pixels after the measured width of the maker text. KESTRAVO_VERSION must
    // be a string literal to join "v".
    const auto makerWidth = std::ceil (makerFont.getStringWidthFloat (maker));
    g.setFont (vellumark::makeMonoFont (10.5f));
    g.drawText ("v" KESTRAVO_VERSION, juce::Rectangle<float> { lx + 44.0f + makerWidth + 8.0f, ly + 4.0f, 80.0f, 14.0f },
                juce::Justification::bottomLeft, false);

    g.setColour (pal::textPrimary);
    g.setFont (vellumark::makeTitleFont().withHeight (18.0f));
    g.drawText ("KESTRAVO", juce::Rectangle<float> { lx + 44.0f, ly + 20.0f, 180.0f, 20.0f }, juce::Justification::topLeft, false);
}

void paintSoloRegions (juce::Graphics& g, const EditorBackgroundState& state)
{
    // Regions narrower than 41 pixels show "S" instead of "SOLO".
    constexpr int narrowRegion = 41;
    g.setFont (makeSansFont (10.0f));
    for (const auto& region : soloRegionRows())
    {
        const auto box = at (region.name).toFloat();
        // Each region has one bit in soloMask. A soloed region gets the yellow fill over its
        // outline and black text.
        const bool soloed = (state.soloMask & region.bit) != 0;

        g.setColour (pal::panelOutline);
        g.drawRoundedRectangle (box, 3.0f, 1.0f);
        if (soloed)
        {
            g.setColour (soloOnFill);
            g.fillRoundedRectangle (box, 3.0f);
        }
        g.setColour (soloed ? juce::Colours::black : pal::textDim);
        g.drawText (box.getWidth() < narrowRegion ? "S" : "SOLO", box, juce::Justification::centred, false);
    }
}

void paintTomReadouts (juce::Graphics& g, const EditorBackgroundState& state)
{
    g.setFont (makeSansFont (10.0f));
    for (const auto& row : tomRows())
    {
        g.setColour (row.colour);
        const auto tom = (size_t) row.tom;
        for (const auto& [slider, text] : { std::pair { row.levelSlider, formatTomLevelReadout (state.tomLevelDb[tom]) },
                                            std::pair { row.panSlider, formatTomPanReadout (state.tomPan[tom]) } })
        {
            const auto box = at (slider);
            // The readout goes in a 12-pixel strip ending just above the slider's top, aligned to
            // its right edge.
            g.drawText (text, box.getX(), box.getY() - 13, box.getWidth(), 12, juce::Justification::centredRight, false);
        }
    }
}

void paintSeedLabel (juce::Graphics& g, const EditorBackgroundState& state)
{
    const auto field = state.seedField;
    g.setColour (seedLabelColour);
    g.setFont (makeSansFont (10.0f));
    // The label is 36 pixels wide, ends 4 pixels left of the seed field and matches its height.
    g.drawText ("SEED", field.getX() - 40, field.getY(), 36, field.getHeight(), juce::Justification::centredRight, false);
}
} // namespace kv
