/*
 * Renders the Vellumark controls into still images for a gallery. Each draw*Plate function builds
 * components or item descriptions and wraps their painting in GalleryCell lambdas. drawPlate then
 * measures the cells, lays them out with captions in a row or column, and returns the image with
 * its file name. drawKitGallery loads the embedded typefaces first and shares one local
 * VellumarkLookAndFeel with the plates that draw through it directly. Every cell lambda runs
 * inside drawPlate, so the look-and-feel they capture by reference is still alive when they draw.
 */
#include "ui/KitGallery.h"

#include "ui/EditorTitle.h"
#include "ui/HelpTexts.h"
#include "ui/kit/InfoBar.h"
#include "ui/kit/KvKnobCell.h"
#include "ui/kit/KvLabelledSlider.h"
#include "ui/kit/VellumarkFonts.h"
#include "ui/kit/VellumarkLookAndFeel.h"
#include "ui/kit/VellumarkPalette.h"
#include "ui/kit/VellumarkSlider.h"

#include <functional>

namespace kv
{
namespace
{
using vellumark::VellumarkLookAndFeel;
namespace palette = vellumark::palette;

// Space between the image edges and the cells.
constexpr int margin = 16;
// Height reserved above each cell for its caption.
constexpr int captionHeight = 16;
constexpr int gap = 16;

// One state of a control: how to draw it into a cell of the given size, and what the cell is called.
struct GalleryCell
{
    // Text drawn above the cell in the dim text colour.
    juce::String caption;
    // width and height are the cell's clip size; draw paints with the origin at the cell's top
    // left.
    int width = 0;
    int height = 0;
    std::function<void (juce::Graphics&)> draw;
};

enum class Arrangement
{
    // row places cells left to right with captions sharing the top band; column stacks them, each
    // with its caption.
    row,
    column
};

// Lays cells out on the window background, each with its caption above it.
GalleryPlate drawPlate (const juce::String& fileName, const std::vector<GalleryCell>& cells, Arrangement arrangement = Arrangement::row)
{
    const bool inRow = arrangement == Arrangement::row;
    int along = 0, across = 0;
    for (const auto& cell : cells)
    {
        // For two 80 x 80 cells in a row, along becomes 96 + 96 and across becomes 96. After the
        // trailing gap is removed the image is 32 + 176 = 208 wide and 32 + 96 = 128 tall.
        along += (inRow ? cell.width : cell.height + captionHeight) + gap;
        across = std::max (across, inRow ? cell.height + captionHeight : cell.width);
    }
    along -= gap;
    const int width = 2 * margin + (inRow ? along : across);
    const int height = 2 * margin + (inRow ? across : along);

    // Cleared ARGB image, then filled so no pixel stays transparent.
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (palette::windowBackground);

    int x = margin, y = margin;
    for (const auto& cell : cells)
    {
        g.setColour (palette::textDim);
        g.setFont (vellumark::makeSansFont (11.0f));
        // At least 40 pixels wide, so a narrow cell's caption is not clipped to the cell width.
        g.drawText (cell.caption, x, y - 4, std::max (cell.width, 40), captionHeight, juce::Justification::centredLeft, false);

        {
            // Restores origin and clip after each cell, so the next caption and cell are drawn in
            // image coordinates again.
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (x, y + captionHeight);
            // Clipped to the cell, so a control that draws past its size cannot spill into its
            // neighbour.
            g.reduceClipRegion (0, 0, cell.width, cell.height);
            cell.draw (g);
        }

        if (inRow)
            x += cell.width + gap;
        else
            y += cell.height + captionHeight + gap;
    }
    return { fileName, image };
}

// A component drawn as the window would draw it.
std::function<void (juce::Graphics&)> drawComponent (std::shared_ptr<juce::Component> component)
{
    // The lambda's shared_ptr keeps the component alive until the plate is drawn. Passing false
    // keeps the component's alpha level.
    return [component] (juce::Graphics& g) { component->paintEntireComponent (g, false); };
}

struct KnobExample
{
    const char* name;
    const char* caption;
    vellumark::KnobValueStyle style;
    juce::Colour accent;
    // A skewCentre of 0 leaves the knob linear; any positive value sets the skew from that
    // midpoint.
    double minimum, defaultValue, maximum, skewCentre;
};

// Knob cells of every value style, each at its minimum, default and maximum, on the ranges of the
// instrument's own knobs.
GalleryPlate drawKnobPlate (const KnobExample& example)
{
    std::vector<GalleryCell> cells;
    for (const auto& [state, value] : { std::pair { "minimum", example.minimum }, std::pair { "default", example.defaultValue },
                                        std::pair { "maximum", example.maximum } })
    {
        // A fresh cell for each state, since each lambda must paint its own value.
        auto cell = std::make_shared<vellumark::KvKnobCell> (example.name, example.caption, example.accent, example.style);
        auto& knob = cell->getKnob();
        knob.setRange (example.minimum, example.maximum);
        // DECAY, for instance, puts 400 ms at the middle of its 60..1500 travel.
        if (example.skewCentre > 0.0)
            knob.setSkewFactorFromMidPoint (example.skewCentre);
        // Sets the value without notifying listeners.
        knob.setValue (value, juce::dontSendNotification);
        cell->setSize (80, 80);
        cells.push_back ({ state, 80, 80, drawComponent (cell) });
    }
    // For example "knob-time.png".
    return drawPlate (juce::String ("knob-") + example.name + ".png", cells);
}

std::vector<GalleryPlate> drawKnobPlates()
{
    using S = vellumark::KnobValueStyle;
    // clang-format off
    const KnobExample examples[] = {
        { "plain",           "DETUNE",  S::Plain,          palette::bodyColour,      -12.0, 5.0,   12.0,   0.0 },
        { "time",            "DECAY",   S::Time,           palette::tom1Colour,      60.0,  720.0, 1500.0, 400.0 },
        { "percent",         "DRIVE",   S::Percent,        palette::pitchColour,     0.0,   12.0,  100.0,  0.0 },
        { "decibel",         "LEVEL",   S::Decibel,        palette::bodyColour,      -60.0, 0.0,   6.0,    0.0 },
        { "frequency",       "PRES Hz", S::Frequency,      palette::eqColour,        1000.0, 3500.0, 8000.0, 0.0 },
        { "range-percent",   "SHAPE",   S::RangePercent,   palette::bodyColour,      0.0,   0.18,  1.0,    0.0 },
        { "bipolar-percent", "TR-ATK",  S::BipolarPercent, palette::transientColour, -100.0, 0.0,  100.0,  0.0 },
    };
    // clang-format on
    std::vector<GalleryPlate> plates;
    // One plate per value style, in table order.
    for (const auto& example : examples)
        plates.push_back (drawKnobPlate (example));
    return plates;
}

GalleryPlate drawSliderPlate()
{
    std::vector<GalleryCell> cells;
    for (const auto& [caption, bipolar, value] : { std::tuple { "level, -12 dB", false, -12.0 }, std::tuple { "pan, left 100", true, -1.0 },
                                                   std::tuple { "pan, centre", true, 0.0 }, std::tuple { "pan, right 35", true, 0.35 } })
    {
        auto slider = std::make_shared<vellumark::VellumarkSlider> (palette::tom2Colour);
        slider->setSliderStyle (juce::Slider::LinearHorizontal);
        slider->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider->setBipolar (bipolar);
        // Bipolar pans use -1..1, so -1.0 is left 100 and 0.35 is right 35; the level slider uses
        // -60..6 dB.
        slider->setRange (bipolar ? -1.0 : -60.0, bipolar ? 1.0 : 6.0);
        slider->setValue (value, juce::dontSendNotification);
        slider->setSize (bipolar ? 120 : 180, 18);
        // The cell takes the slider's own size, 180 x 18 or 120 x 18.
        cells.push_back ({ caption, slider->getWidth(), slider->getHeight(), drawComponent (slider) });
    }

    for (const auto& [label, value] : { std::pair { "SWING", 0.0 }, std::pair { "DYN", 70.0 } })
    {
        // Two labelled sliders on 0..100, captioned "labelled, SWING" and "labelled, DYN".
        auto labelled = std::make_shared<vellumark::KvLabelledSlider> (palette::phraseColour, label);
        labelled->getSlider().setRange (0.0, 100.0);
        labelled->getSlider().setValue (value, juce::dontSendNotification);
        labelled->setSize (120, 18);
        cells.push_back ({ juce::String ("labelled, ") + label, 120, 18, drawComponent (labelled) });
    }
    return drawPlate ("slider.png", cells);
}

GalleryPlate drawTogglePlate (VellumarkLookAndFeel& lookAndFeel)
{
    // One button serves all seven cells. Each lambda sets toggle state and enabled just before
    // drawing, and drawPlate runs them one after another.
    auto button = std::make_shared<juce::ToggleButton> ("LOCK");
    button->setSize (96, 20);
    button->setColour (juce::ToggleButton::tickColourId, palette::phraseColour);

    struct State
    {
        const char* caption;
        bool on, highlighted, down, enabled;
    };
    // clang-format off
    const State states[] = {
        { "off",          false, false, false, true  },
        { "off, hover",   false, true,  false, true  },
        { "off, pressed", false, true,  true,  true  },
        { "on",           true,  false, false, true  },
        { "on, hover",    true,  true,  false, true  },
        { "on, pressed",  true,  true,  true,  true  },
        { "disabled",     true,  false, false, false },
    };
    // clang-format on

    std::vector<GalleryCell> cells;
    for (const auto& state : states)
        cells.push_back ({ state.caption, button->getWidth(), button->getHeight(),
                           [&lookAndFeel, button, state] (juce::Graphics& g)
                           {
            button->setToggleState (state.on, juce::dontSendNotification);
            button->setEnabled (state.enabled);
            // Hover and press come from the state table and are passed straight to
            // drawToggleButton, so no mouse is needed.
            lookAndFeel.drawToggleButton (g, *button, state.highlighted, state.down);
                          } });
    return drawPlate ("toggle.png", cells);
}

GalleryPlate drawComboPlate (VellumarkLookAndFeel& lookAndFeel)
{
    auto box = std::make_shared<juce::ComboBox>();
    // Set on the box so getLookAndFeel inside the lambdas returns this look-and-feel.
    box->setLookAndFeel (&lookAndFeel);
    box->setSize (140, 24);
    box->setColour (juce::ComboBox::arrowColourId, palette::sympathyColour);
    box->setColour (juce::ComboBox::focusedOutlineColourId, palette::sympathyColour);
    box->addItemList ({ "LOCKED", "EVOLVE", "FREE" }, 1);
    // Item IDs start at 1, so ID 2 selects "EVOLVE".
    box->setSelectedId (2, juce::dontSendNotification);

    std::vector<GalleryCell> cells;
    for (const bool open : { false, true })
        cells.push_back ({ open ? "open" : "closed", box->getWidth(), box->getHeight(),
                           [box, open] (juce::Graphics& g)
                           {
            auto& look = box->getLookAndFeel();
            // The open flag alone distinguishes the two cells; the button area is the whole box.
            look.drawComboBox (g, box->getWidth(), box->getHeight(), open, 0, 0, box->getWidth(), box->getHeight(), *box);
            juce::Label label;
            // A throwaway label gets the position and font the look-and-feel gives the box's own
            // text.
            look.positionComboBoxText (*box, label);
            label.setText (box->getText(), juce::dontSendNotification);
            juce::Graphics::ScopedSaveState state (g);
            // Moved to the label's position, since paintEntireComponent paints at the component's
            // local origin.
            g.setOrigin (label.getPosition());
            label.paintEntireComponent (g, false);
                          } });
    auto plate = drawPlate ("combo.png", cells);
    // drawPlate has already run both lambdas, so the box no longer needs the look-and-feel.
    box->setLookAndFeel (nullptr);
    return plate;
}

// A pop-up menu as its window would draw it: the background, then each item at its ideal size.
GalleryPlate drawMenuPlate (VellumarkLookAndFeel& lookAndFeel)
{
    struct Item
    {
        juce::String text;
        bool separator = false, active = true, highlighted = false, ticked = false, subMenu = false;
    };
    // Fields follow the order text, separator, active, highlighted, ticked, subMenu. EVOLVE is
    // shown hovered and ticked, EXPORT PRESET... inactive and MORE with a sub-menu.
    const std::vector<Item> items {
        { "LOCKED" }, { "EVOLVE", false, true, true, true }, { "FREE", false, true, false, false },
        { {}, true }, { "EXPORT PRESET...", false, false },  { "MORE", false, true, false, false, true },
    };

    constexpr int standardHeight = 22;
    int width = 0, height = 0;
    std::vector<int> heights;
    for (const auto& item : items)
    {
        int w = 0, h = 0;
        // Each item gets its own ideal height; the separator's can differ from the 22-pixel
        // standard.
        lookAndFeel.getIdealPopupMenuItemSize (item.text, item.separator, standardHeight, w, h);
        width = std::max (width, w);
        heights.push_back (h);
        height += h;
    }
    width += 40; // room for the sub-menu chevron, as the menu window leaves it

    // The extra 8 pixels give 4 above the first item, where y starts, and 4 below the last.
    return drawPlate ("menu.png", { { "pop-up menu", width, height + 8,
                                      [&lookAndFeel, items, heights, width, height] (juce::Graphics& g)
                                      {
        lookAndFeel.drawPopupMenuBackground (g, width, height + 8);
        int y = 4;
        for (size_t i = 0; i < items.size(); ++i)
        {
            const auto& item = items[i];
            lookAndFeel.drawPopupMenuItem (g, { 0, y, width, heights[i] }, item.separator, item.active, item.highlighted, item.ticked,
                                           item.subMenu, item.text, {}, nullptr, nullptr);
            y += heights[i];
        }
                                     } } });
}

GalleryPlate drawInfoBarPlate()
{
    constexpr int editorWidth = 1200, barHeight = 36;
    // The bar takes lookUpHelpText for hovered names and falls back to the editor title when it
    // has no text.
    auto bar = std::make_shared<vellumark::InfoBar> (lookUpHelpText, [] { return juce::String (editorTitle); });
    bar->setFont (vellumark::makeSansFont (13.5f));
    bar->setSize (editorWidth, barHeight);

    // One bar serves three cells, so each lambda sets the hovered name and the override text
    // before painting.
    const auto show = [bar] (const juce::String& name, const juce::String& overrideText)
    {
        return [bar, name, overrideText] (juce::Graphics& g)
        {
            bar->setHoveredName (name);
            bar->setOverrideText (overrideText);
            bar->paintEntireComponent (g, false);
            };
    };

    // A text too long for one line even squeezed: several help texts in a row, as an override.
    juce::String twoLines;
    for (const auto* name : { "fxRoomMix", "phraseName", "sympathyThresh", "sampleFollowTune", "repeatMode", "sampleEmbed" })
        twoLines += lookUpHelpText (name);
    // Stacked in a column because each cell is the full 1200-pixel editor width.
    return drawPlate ("info-bar.png",
                      { { "title", editorWidth, barHeight, show ({}, {}) },
                        { "hovering fxDrive", editorWidth, barHeight, show ("fxDrive", {}) },
                        { "two lines", editorWidth, barHeight, show ({}, twoLines) } },
                      Arrangement::column);
}
} // namespace

std::vector<GalleryPlate> drawKitGallery()
{
    // Loaded before any plate creates a font.
    vellumark::loadEmbeddedTypefaces();
    // Lives until the last plate is drawn; the toggle, combo and menu plates use it by reference.
    VellumarkLookAndFeel lookAndFeel;

    auto plates = drawKnobPlates();
    plates.push_back (drawSliderPlate());
    plates.push_back (drawTogglePlate (lookAndFeel));
    plates.push_back (drawComboPlate (lookAndFeel));
    plates.push_back (drawMenuPlate (lookAndFeel));
    plates.push_back (drawInfoBarPlate());
    return plates;
}
} // namespace kv
