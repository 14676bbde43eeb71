#pragma once

#include <juce_core/juce_core.h>

#include <string_view>

namespace kv
{
// Parses XML that came from outside (a project's state block, a preset file) without letting it
// hurt the instance. A streaming parser (Expat) reads the text without recursion and builds the
// framework's XmlElement tree, the same tree the framework's own parser gives for a well-formed
// document, save where XML itself says otherwise: tabs and line breaks written literally inside
// an attribute value read as spaces, line ends inside CDATA as line feeds. Refused, with null:
// text that is not UTF-8 or holds NUL bytes, a document type declaration (and with it every
// entity declaration), a document that is not well-formed XML, or one beyond the limits below.
std::unique_ptr<juce::XmlElement> parseUntrustedXml (std::string_view bytes);

// Deeper than any document of this instrument (two levels) will ever be.
constexpr int maxUntrustedXmlDepth = 16;

// The largest document the instrument writes is a state with its 3-second sample embedded, about
// 400 KB; ten times that is still a plausible document, anything larger is not one of ours.
constexpr size_t maxUntrustedXmlBytes = 4 * 1024 * 1024;

// A state or preset holds about 260 elements and attributes; the bound keeps the tree built from
// a small hostile document small too.
constexpr int maxUntrustedXmlNodes = 10000;

// The root of a state carries at most seven attributes, every other element two.
constexpr int maxUntrustedXmlAttributes = 256;
} // namespace kv
