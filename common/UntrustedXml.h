#pragma once

#include <juce_core/juce_core.h>

#include <string_view>

namespace kv
{
// Parses XML that came from outside (a project's state block, a preset file) without letting it
// hurt the instance. The framework's parser recurses once per element level and expands declared
// entities recursively, so a document that declares a type or nests implausibly deep is refused
// before parsing, as is text that is not UTF-8 or holds NUL bytes. Null on any refusal.
std::unique_ptr<juce::XmlElement> parseUntrustedXml (std::string_view bytes);

// Deeper than any document of this instrument (two levels) will ever be.
constexpr int maxUntrustedXmlDepth = 16;
} // namespace kv
