#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace kv
{
// The reading and writing of ".kstrv" preset documents. A preset file is untrusted input: reading
// checks everything before anything is applied, and writing never leaves half a file behind.

constexpr const char* presetFileExtension = ".kstrv";
constexpr const char* presetFileWildcard = "*.kstrv";

// The type of the parameter tree's state, and with it the root element of a preset document.
constexpr const char* stateRootTag = "Parameters";

// The tree's own names for its parameter entries, as they appear in preset files and states.
constexpr const char* parameterTag = "PARAM";
constexpr const char* parameterIdAttribute = "id";
constexpr const char* parameterValueAttribute = "value";

// A real preset is a few kilobytes; anything much larger is not one and is refused unread.
constexpr juce::int64 maxPresetFileBytes = 1024 * 1024;

// One "PARAM" entry of a preset document: the parameter ID and its value as written.
struct PresetFileValue
{
    juce::String id;
    double value;
};

// Reads the entries of a preset document whose root element is `rootTag` (letter case ignored),
// in document order. Nothing when the file is missing, a folder, larger than maxPresetFileBytes,
// not read by parseUntrustedXml (not UTF-8, a document type declaration, not well-formed XML,
// beyond its limits), has another root, holds no "PARAM", or holds a "PARAM" without an ID or
// without a finite number as its value.
std::optional<std::vector<PresetFileValue>> readPresetDocument (const juce::File& file, const juce::String& rootTag);

// Writes `xml` as an XML document (declaration, indented, CR LF line ends) through a temporary
// sibling that replaces `file` only once it is complete, creating the parent folder when needed.
// On failure the previous file, if any, is untouched.
bool writePresetDocument (const juce::XmlElement& xml, const juce::File& file);
} // namespace kv
