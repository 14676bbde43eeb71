/*
 * Turns a streaming parser's events into an XmlElement tree: open elements wait on a stack with
 * their finished children, text gathers in a buffer until the next piece of markup flushes it, and
 * a closed element is handed to its parent or becomes the root. Any refusal sets a flag that every
 * later event checks, so takeRoot yields null once one event has failed.
 */
#include "common/XmlTreeBuilder.h"

namespace kv
{
namespace
{
juce::String fromUtf8 (std::string_view text)
{
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}
} // namespace

XmlTreeBuilder::XmlTreeBuilder (Limits l) : limits (l) {}

bool XmlTreeBuilder::refuse()
{
    refused = true;
    return false;
}

bool XmlTreeBuilder::countNode()
{
    // Counts before comparing: with maxNodes 10000, the 10000th node passes and the 10001st is
    // refused.
    return ++nodes <= limits.maxNodes || refuse();
}

bool XmlTreeBuilder::startElement (std::string_view name)
{
    // A second top-level element is refused through root; text before the new tag is flushed
    // first, so it lands in the parent ahead of the child.
    if (refused || root != nullptr || (int) open.size() >= limits.maxDepth || ! flushText() || ! countNode())
        return refuse();

    const auto tag = fromUtf8 (name);
    if (! juce::XmlElement::isValidXmlName (tag))
        return refuse();

    open.push_back ({ std::make_unique<juce::XmlElement> (tag), {} });
    attributesOfLastElement = 0;
    return true;
}

bool XmlTreeBuilder::addAttribute (std::string_view name, std::string_view value)
{
    // Setting an attribute walks the element's attribute list, so their number per element is
    // bounded to keep the work linear in the size of the document.
    if (refused || open.empty() || ++attributesOfLastElement > limits.maxAttributes || ! countNode())
        return refuse();

    const auto attributeName = fromUtf8 (name);
    if (! juce::XmlElement::isValidXmlName (attributeName))
        return refuse();

    open.back().element->setAttribute (juce::Identifier (attributeName), fromUtf8 (value));
    return true;
}

bool XmlTreeBuilder::endElement()
{
    if (refused || open.empty() || ! flushText())
        return refuse();

    auto closed = std::move (open.back());
    open.pop_back();

    // Walking the children backwards and prepending each one leaves them in document order.
    for (auto child = closed.children.rbegin(); child != closed.children.rend(); ++child)
        closed.element->prependChildElement (child->release());

    if (open.empty())
        root = std::move (closed.element);
    else
        open.back().children.push_back (std::move (closed.element));

    return true;
}

bool XmlTreeBuilder::addText (std::string_view utf8)
{
    if (refused)
        return false;

    // Text outside the root element is not part of the tree.
    if (! open.empty())
        pendingText.append (utf8);

    return true;
}

bool XmlTreeBuilder::startCdata()
{
    if (refused || open.empty() || ! flushText())
        return refuse();

    inCdata = true;
    return true;
}

bool XmlTreeBuilder::endCdata()
{
    if (refused || ! inCdata)
        return refuse();

    inCdata = false;
    // startCdata flushed any earlier text, so the buffer holds only the section, possibly empty,
    // and it still becomes a text element.
    const auto text = fromUtf8 (pendingText);
    pendingText.clear();
    return addTextElement (text);
}

bool XmlTreeBuilder::processingInstruction()
{
    return flushText();
}

bool XmlTreeBuilder::flushText()
{
    // A flush while a CDATA section is open is refused, so the section's text never merges with
    // text outside it.
    if (refused || inCdata)
        return refuse();

    if (pendingText.empty())
        return true;

    const auto text = fromUtf8 (pendingText);
    pendingText.clear();
    return ! text.containsNonWhitespaceChars() || addTextElement (text);
}

bool XmlTreeBuilder::addTextElement (const juce::String& text)
{
    if (open.empty() || ! countNode())
        return refuse();

    open.back().children.emplace_back (juce::XmlElement::createTextElement (text));
    return true;
}

std::unique_ptr<juce::XmlElement> XmlTreeBuilder::takeRoot()
{
    if (refused || ! open.empty())
        return {};

    return std::move (root);
}
} // namespace kv
