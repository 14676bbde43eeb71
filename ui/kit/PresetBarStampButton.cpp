/*
 * Paints the preset bar's command buttons as a dark vertical gradient body, an accent strip along
 * the top edge, a blue outline and the centred button text. The tone given at construction and the
 * current enabled state pick the strip and text colours through coloursFor. Hover raises the
 * strip's alpha, and pressing flips the gradient and thins the strip.
 */
#include "ui/kit/PresetBarStampButton.h"

#include "ui/kit/PresetBarColours.h"
#include "ui/kit/VellumarkFonts.h"
#include "ui/kit/VellumarkPalette.h"

#include <algorithm>

namespace vellumark
{
namespace
{
const juce::Colour bodyTop { 0xff1e1e26u };
const juce::Colour bodyBottom { 0xff111114u };
constexpr float cornerSize = 2.5f;
constexpr int stripHeight = 3;
constexpr int pressedStripHeight = 2;
constexpr juce::uint8 highlightedStripAlpha = 255;
constexpr juce::uint8 idleStripAlpha = 217;      // 85 %
constexpr juce::uint8 enabledOutlineAlpha = 166; // 65 %
constexpr juce::uint8 disabledOutlineAlpha = 76; // 30 %
constexpr float labelHeight = 13.0f;

struct ToneColours
{
    juce::Colour accent;
    juce::Colour text;
};

// Only Delete depends on the enabled state. Cancel, and any value outside the four cases, falls
// through to a grey strip with bright text.
ToneColours coloursFor (PresetBarStampButton::Tone tone, bool enabled)
{
    switch (tone)
    {
        case PresetBarStampButton::Save: return { palette::controlBlue, palette::brightText };
        case PresetBarStampButton::Delete:
            // Grey while the current preset cannot be deleted, so the button reads as unavailable.
            return enabled ? ToneColours { presetBarColours::deleteAmber, presetBarColours::deleteAmber }
                           : ToneColours { palette::controlGrey, palette::controlGrey };
        case PresetBarStampButton::Confirm: return { presetBarColours::confirmRed, presetBarColours::confirmRed };
        case PresetBarStampButton::Cancel: break;
    }
    return { palette::controlGrey, palette::brightText };
}
} // namespace

PresetBarStampButton::PresetBarStampButton (const juce::String& label, Tone stampTone) : juce::Button ({}), tone (stampTone)
{
    setButtonText (label);
}

void PresetBarStampButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto colours = coloursFor (tone, isEnabled());

    // Pressed in: the light comes from below.
    const auto top = down ? bodyBottom : bodyTop;
    const auto bottom = down ? bodyTop : bodyBottom;
    g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, h, false));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, cornerSize);

    g.setColour (colours.accent.withAlpha (highlighted ? highlightedStripAlpha : idleStripAlpha));
    // The strip spans the width less 1 px on each side and is 3 px tall, or 2 px while pressed,
    // capped at the button's height.
    g.fillRect (1, 0, getWidth() - 2, std::min (getHeight(), down ? pressedStripHeight : stripHeight));

    // The outline is blue whatever the tone; only its alpha tells an enabled button from a
    // disabled one.
    g.setColour (palette::controlBlue.withAlpha (isEnabled() ? enabledOutlineAlpha : disabledOutlineAlpha));
    g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, cornerSize, 1.0f);

    g.setColour (colours.text);
    g.setFont (makeSansBoldFont (labelHeight));
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centred, false);
}
} // namespace vellumark
