#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv
{
// Builds the framework's XmlElement tree from a streaming parser's events, shaped exactly as the
// framework's own parser shapes it, so that code reading the tree cannot tell the two apart:
// - a run of text between two pieces of markup becomes one text element, entities resolved and
//   comments inside it skipped; a run that is whitespace only is dropped;
// - a CDATA section becomes a text element of its own, even when empty;
// - a processing instruction ends the run of text before it and leaves nothing behind.
//
// Open elements live on an explicit stack, so a deep document costs heap memory up to the depth
// limit and never call stack. Names the framework does not accept as XML names are refused before
// an element or attribute is made of them. Once refused, the builder stays refused.
class XmlTreeBuilder
{
public:
    struct Limits
    {
        int maxDepth;      // levels of elements, the root being the first
        int maxNodes;      // elements, attributes and text elements together
        int maxAttributes; // on one element
    };

    explicit XmlTreeBuilder (Limits limits);

    // Each returns false when the event is refused; the document is then unreadable.
    bool startElement (std::string_view name);
    bool addAttribute (std::string_view name, std::string_view value);
    bool endElement();
    bool addText (std::string_view utf8);
    bool startCdata();
    bool endCdata();
    bool processingInstruction();

    // The root element once it has been closed and nothing was refused; null otherwise.
    std::unique_ptr<juce::XmlElement> takeRoot();

private:
    struct OpenElement
    {
        std::unique_ptr<juce::XmlElement> element;
        // Appending to an XmlElement walks its whole child list, so children wait here and are
        // attached in one linear pass when the element closes.
        std::vector<std::unique_ptr<juce::XmlElement>> children;
    };

    bool countNode();
    bool addTextElement (const juce::String& text);
    bool flushText();
    bool refuse();

    Limits limits;
    std::vector<OpenElement> open;
    std::unique_ptr<juce::XmlElement> root;
    std::string pendingText;
    int attributesOfLastElement = 0;
    bool inCdata = false;
    bool refused = false;
    int nodes = 0;
};
} // namespace kv
