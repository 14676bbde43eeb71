#pragma once

#include <juce_core/juce_core.h>

#include <span>
#include <string_view>

namespace kv
{
// One row of the info bar's help table: an editor component name and what the bar says while the
// mouse is over that component (UTF-8, Japanese).
struct HelpTextRow
{
    std::string_view name;
    std::string_view text;
};

// Every help text of the editor, in table order.
std::span<const HelpTextRow> helpTextRows();

// The text of the first row whose name equals componentName exactly; empty when there is none.
juce::String lookUpHelpText (const juce::String& componentName);
} // namespace kv
