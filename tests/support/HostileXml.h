#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

// XML made to break a reader of outside documents: each form hides deep nesting from a reader
// that scans the text instead of parsing it, and would overflow the stack of a parser that
// recurses once per level. Every one must be refused, quickly and without harm.
namespace kv::test
{
struct HostileXml
{
    const char* what;
    std::string text; // the XML, as it would stand in a state block or a preset file
};

// The XML text of a saved state block: what follows the 8-byte header, up to its terminating zero.
inline std::string xmlTextOfStateFile (const char* fileName)
{
    juce::MemoryBlock block;
    if (! juce::File (KESTRAVO_TEST_DATA_DIR).getChildFile (fileName).loadFileAsData (block) || block.getSize() <= 8)
        return {};

    std::string text (static_cast<const char*> (block.getData()) + 8, block.getSize() - 8);
    while (! text.empty() && text.back() == '\0')
        text.pop_back();
    return text;
}

inline std::string repeated (const std::string& piece, int times)
{
    std::string text;
    text.reserve (piece.size() * (size_t) times);
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

inline const std::vector<HostileXml>& hostileXmlForms()
{
    constexpr int levels = 200000;
    static const std::vector<HostileXml> forms {
        { "nesting behind a quote in a comment (30,000 levels)", xmlTextOfStateFile ("hostile/state-xml-nesting-behind-quote.kstate") },
        { "nesting behind a quote in a comment (5,000 levels)",
          xmlTextOfStateFile ("hostile/state-xml-nesting-behind-quote-small.kstate") },
        { "nesting behind a quote in a processing instruction", "<Parameters><<?\"?>a>" + repeated ("<a>", levels) },
        { "closers hidden in a processing instruction", "<Parameters><?x >" + repeated ("</a>", levels) + "?>" + repeated ("<a>", levels) },
        { "a comment that opens and closes in one token",
          "<Parameters><!-->" + repeated ("</a>", levels) + "-->" + repeated ("<a>", levels) },
        { "plain nesting without end", "<Parameters>" + repeated ("<a>", levels) },
        { "plain nesting, well-formed", "<Parameters>" + repeated ("<a>", levels) + repeated ("</a>", levels) + "</Parameters>" },
    };
    return forms;
}
} // namespace kv::test
