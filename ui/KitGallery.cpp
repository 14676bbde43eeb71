#include "ui/KitGallery.h"

#include "ui/EditorTitle.h"
#include "ui/HelpTexts.h"
#include "ui/kit/InfoBar.h"
#include "ui/kit/VellumarkFonts.h"
#include "ui/kit/VellumarkLookAndFeel.h"
#include "ui/kit/VellumarkPalette.h"

#include <functional>

namespace kv
{
namespace
{
using vellumark::VellumarkLookAndFeel;
namespace palette = vellumark::palette;

constexpr int margin = 16;
constexpr int captionHeight = 16;
constexpr int gap = 16;

// One state of a control: how to draw it into a cell of the given size, and what the cell is called.
struct GalleryCell
{
    juce::String caption;
    int width = 0;
    int height = 0;
    std::function<void (juce::Graphics&)> draw;
};

enum class Arrangement
{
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
        along += (inRow ? cell.width : cell.height + captionHeight) + gap;
        across = std::max (across, inRow ? cell.height + captionHeight : cell.width);
    }
    along -= gap;
    const int width = 2 * margin + (inRow ? along : across);
    const int height = 2 * margin + (inRow ? across : along);

    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (palette::windowBackground);

    int x = margin, y = margin;
    for (const auto& cell : cells)
    {
        g.setColour (palette::textDim);
        g.setFont (vellumark::makeSansFont (11.0f));
        g.drawText (cell.caption, x, y - 4, std::max (cell.width, 40), captionHeight, juce::Justification::centredLeft, false);

        {
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (x, y + captionHeight);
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

GalleryPlate drawTogglePlate (VellumarkLookAndFeel& lookAndFeel)
{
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
            lookAndFeel.drawToggleButton (g, *button, state.highlighted, state.down);
                          } });
    return drawPlate ("toggle.png", cells);
}

GalleryPlate drawComboPlate (VellumarkLookAndFeel& lookAndFeel)
{
    auto box = std::make_shared<juce::ComboBox>();
    box->setLookAndFeel (&lookAndFeel);
    box->setSize (140, 24);
    box->setColour (juce::ComboBox::arrowColourId, palette::sympathyColour);
    box->setColour (juce::ComboBox::focusedOutlineColourId, palette::sympathyColour);
    box->addItemList ({ "LOCKED", "EVOLVE", "FREE" }, 1);
    box->setSelectedId (2, juce::dontSendNotification);

    std::vector<GalleryCell> cells;
    for (const bool open : { false, true })
        cells.push_back ({ open ? "open" : "closed", box->getWidth(), box->getHeight(),
                           [box, open] (juce::Graphics& g)
                           {
            auto& look = box->getLookAndFeel();
            look.drawComboBox (g, box->getWidth(), box->getHeight(), open, 0, 0, box->getWidth(), box->getHeight(), *box);
            juce::Label label;
            look.positionComboBoxText (*box, label);
            label.setText (box->getText(), juce::dontSendNotification);
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (label.getPosition());
            label.paintEntireComponent (g, false);
                          } });
    auto plate = drawPlate ("combo.png", cells);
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
        lookAndFeel.getIdealPopupMenuItemSize (item.text, item.separator, standardHeight, w, h);
        width = std::max (width, w);
        heights.push_back (h);
        height += h;
    }
    width += 40; // room for the sub-menu chevron, as the menu window leaves it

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
    auto bar = std::make_shared<vellumark::InfoBar> (lookUpHelpText, [] { return juce::String (editorTitle); });
    bar->setFont (vellumark::makeSansFont (13.5f));
    bar->setSize (editorWidth, barHeight);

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
    return drawPlate ("info-bar.png",
                      { { "title", editorWidth, barHeight, show ({}, {}) },
                        { "hovering fxDrive", editorWidth, barHeight, show ("fxDrive", {}) },
                        { "two lines", editorWidth, barHeight, show ({}, twoLines) } },
                      Arrangement::column);
}
} // namespace

std::vector<GalleryPlate> drawKitGallery()
{
    vellumark::loadEmbeddedTypefaces();
    VellumarkLookAndFeel lookAndFeel;

    std::vector<GalleryPlate> plates;
    plates.push_back (drawTogglePlate (lookAndFeel));
    plates.push_back (drawComboPlate (lookAndFeel));
    plates.push_back (drawMenuPlate (lookAndFeel));
    plates.push_back (drawInfoBarPlate());
    return plates;
}
} // namespace kv
