#include "common/UntrustedXml.h"

#include "common/XmlTreeBuilder.h"

#include <expat.h>
#include <optional>

namespace kv
{
namespace
{
constexpr std::string_view utf8ByteOrderMark { "\xEF\xBB\xBF" };

// The document as UTF-8 text: an optional byte-order mark, then valid UTF-8 without NUL bytes.
// Leading white space is dropped, as the framework's parser always allowed it before the XML
// declaration.
std::optional<std::string_view> asUtf8Text (std::string_view text)
{
    if (text.substr (0, utf8ByteOrderMark.size()) == utf8ByteOrderMark)
        text.remove_prefix (utf8ByteOrderMark.size());

    if (text.empty() || text.size() > maxUntrustedXmlBytes || text.find ('\0') != std::string_view::npos)
        return {};

    if (! juce::CharPointer_UTF8::isValidString (text.data(), (int) text.size()))
        return {};

    const auto start = text.find_first_not_of (" \t\r\n");
    if (start == std::string_view::npos)
        return {};

    return text.substr (start);
}

struct ParserDeleter
{
    void operator() (XML_Parser parser) const { XML_ParserFree (parser); }
};

// What the parser's callbacks share: the parser itself, to stop it, and the tree being built.
struct Session
{
    XML_Parser parser;
    XmlTreeBuilder builder { { maxUntrustedXmlDepth, maxUntrustedXmlNodes, maxUntrustedXmlAttributes } };
    bool stopped = false;
};

// Runs one event on the builder. The parser is C: nothing may unwind through it, so a failed
// allocation stops the parse like any other refusal.
template <typename Event>
void handle (void* userData, Event&& event)
{
    auto& session = *static_cast<Session*> (userData);
    if (session.stopped)
        return;

    bool accepted = false;
    try
    {
        accepted = event (session.builder);
    }
    catch (...)
    {
        accepted = false;
    }

    if (! accepted)
    {
        session.stopped = true;
        XML_StopParser (session.parser, XML_FALSE);
    }
}

bool openElement (XmlTreeBuilder& builder, const XML_Char* name, const XML_Char** attributes)
{
    if (! builder.startElement (name))
        return false;

    for (auto* pair = attributes; pair[0] != nullptr; pair += 2)
        if (! builder.addAttribute (pair[0], pair[1]))
            return false;

    return true;
}

void onStartElement (void* userData, const XML_Char* name, const XML_Char** attributes)
{
    handle (userData, [&] (XmlTreeBuilder& builder) { return openElement (builder, name, attributes); });
}

void onEndElement (void* userData, const XML_Char*)
{
    handle (userData, [] (XmlTreeBuilder& builder) { return builder.endElement(); });
}

void onText (void* userData, const XML_Char* text, int length)
{
    handle (userData, [&] (XmlTreeBuilder& builder) { return builder.addText ({ text, (size_t) length }); });
}

void onStartCdata (void* userData)
{
    handle (userData, [] (XmlTreeBuilder& builder) { return builder.startCdata(); });
}

void onEndCdata (void* userData)
{
    handle (userData, [] (XmlTreeBuilder& builder) { return builder.endCdata(); });
}

void onProcessingInstruction (void* userData, const XML_Char*, const XML_Char*)
{
    handle (userData, [] (XmlTreeBuilder& builder) { return builder.processingInstruction(); });
}

// No document of ours declares a type. Refusing the declaration itself refuses every entity
// declaration with it, and with them every way to make the parser expand text.
void onDocumentType (void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int)
{
    handle (userData, [] (XmlTreeBuilder&) { return false; });
}

void onEntityDeclaration (void* userData, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*, const XML_Char*,
                          const XML_Char*)
{
    handle (userData, [] (XmlTreeBuilder&) { return false; });
}
} // namespace

std::unique_ptr<juce::XmlElement> parseUntrustedXml (std::string_view bytes)
{
    const auto text = asUtf8Text (bytes);
    if (! text)
        return {};

    // UTF-8 whatever the declaration claims: the framework's parser read every document that way.
    const std::unique_ptr<XML_ParserStruct, ParserDeleter> parser { XML_ParserCreate ("UTF-8") };
    if (parser == nullptr)
        return {};

    Session session { parser.get() };
    XML_SetUserData (parser.get(), &session);
    XML_SetElementHandler (parser.get(), onStartElement, onEndElement);
    XML_SetCharacterDataHandler (parser.get(), onText);
    XML_SetCdataSectionHandler (parser.get(), onStartCdata, onEndCdata);
    XML_SetProcessingInstructionHandler (parser.get(), onProcessingInstruction);
    XML_SetStartDoctypeDeclHandler (parser.get(), onDocumentType);
    XML_SetEntityDeclHandler (parser.get(), onEntityDeclaration);
    XML_SetParamEntityParsing (parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);

    const auto status = XML_Parse (parser.get(), text->data(), (int) text->size(), XML_TRUE);
    if (status != XML_STATUS_OK || session.stopped)
        return {};

    return session.builder.takeRoot();
}
} // namespace kv
