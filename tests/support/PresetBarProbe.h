#pragma once

#include "ui/kit/PresetBar.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

namespace kv::test
{
// Which of a preset bar's parts are showing, in one readable line; the bar's three states read as
// the constants below.
inline juce::String visiblePartsOf (vellumark::PresetBar& bar)
{
    const std::pair<juce::Component*, const char*> parts[] = {
        { &bar.getPreviousButton(), "<" },      { &bar.getDisplay(), "display" },   { &bar.getNameEditor(), "name" },
        { &bar.getNextButton(), ">" },          { &bar.getSaveButton(), "SAVE" },   { &bar.getDeleteButton(), "DEL" },
        { &bar.getConfirmLabel(), "question" }, { &bar.getConfirmButton(), "YES" }, { &bar.getCancelButton(), "NO" },
    };

    juce::StringArray shown;
    for (const auto& [part, name] : parts)
        if (part->isVisible())
            shown.add (name);
    return shown.joinIntoString (" ");
}

inline const juce::String browsingParts { "< display > SAVE DEL" };
inline const juce::String namingParts { "< name > SAVE DEL" };
inline const juce::String confirmingParts { "question YES NO" };

// Types a name into the bar's name box the way SAVE opens it, and ends it with the given key
// (the framework delivers Return, Escape and focus loss through these callbacks).
enum class NameBoxEnd
{
    returnKey,
    escapeKey,
    focusLoss
};

inline void typeName (vellumark::PresetBar& bar, const juce::String& name, NameBoxEnd end)
{
    bar.getSaveButton().onClick();
    auto& box = bar.getNameEditor();
    box.setText (name, false);

    switch (end)
    {
        case NameBoxEnd::returnKey: box.onReturnKey(); break;
        case NameBoxEnd::escapeKey: box.onEscapeKey(); break;
        case NameBoxEnd::focusLoss: break;
    }

    // Hiding a focused box posts a focus loss of its own after whichever key ended it; a box that
    // stays open (a refused name) keeps its focus.
    if (! box.isVisible() || end == NameBoxEnd::focusLoss)
        box.onFocusLost();
}

// How many pixels of an area pass a test.
template <typename PixelTest>
int countPixels (const juce::Image& image, juce::Rectangle<int> area, PixelTest&& test)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += test (image.getPixelAt (x, y)) ? 1 : 0;
    return count;
}
} // namespace kv::test
