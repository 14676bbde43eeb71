#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <span>

namespace kv
{
// What a child of the editor is.
enum class ChildKind
{
    placeholder, // a named region the editor paints and routes the mouse for
    presetBar,
    infoBar,
    knobCell,
    slider,
    labelledSlider,
    toggle,
    textButton,
    comboBox,
    seedField
};

struct EditorChild
{
    const char* name;
    ChildKind kind;
    juce::Rectangle<int> bounds;
};

inline constexpr int editorWidth = 1200;
inline constexpr int editorHeight = 940;
inline constexpr int numEditorChildren = 116;

// Every child of the editor, in the order it is added (which is also the painting order), with its
// fixed rectangle: resized() applies these, the tests read them.
std::span<const EditorChild> editorChildren();

// The rectangle of a named child; empty for a name that is not in the table.
juce::Rectangle<int> editorBoundsOf (const juce::String& name);
std::optional<EditorChild> findEditorChild (const juce::String& name);
} // namespace kv
