#include "common/UntrustedXml.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace kv
{
namespace
{
constexpr std::string_view utf8ByteOrderMark { "\xEF\xBB\xBF" };

// The document as UTF-8 text: an optional byte-order mark, then valid UTF-8 without NUL bytes.
std::optional<std::string_view> asUtf8Text (std::string_view text)
{
    if (text.substr (0, utf8ByteOrderMark.size()) == utf8ByteOrderMark)
        text.remove_prefix (utf8ByteOrderMark.size());

    if (text.empty() || text.find ('\0') != std::string_view::npos)
        return {};

    if (! juce::CharPointer_UTF8::isValidString (text.data(), (int) text.size()))
        return {};

    return text;
}

bool containsIgnoringCase (std::string_view text, std::string_view fragment)
{
    const auto lower = [] (char c) { return (char) std::tolower ((unsigned char) c); };
    const auto it = std::search (text.begin(), text.end(), fragment.begin(), fragment.end(),
                                 [&] (char a, char b) { return lower (a) == lower (b); });
    return it != text.end();
}

// A preset never declares a document type. The framework's parser expands declared entities
// recursively (a self-referencing one never ends), so any declaration is refused outright.
bool declaresDocumentType (std::string_view text)
{
    return containsIgnoringCase (text, "<!DOCTYPE") || containsIgnoringCase (text, "<!ENTITY");
}

// The deepest element nesting of the markup, found without parsing: comments, processing
// instructions, CDATA sections and quoted attribute values are stepped over.
int elementDepth (std::string_view text)
{
    int depth = 0;
    int deepest = 0;
    size_t i = 0;

    const auto skipPast = [&] (std::string_view terminator)
    {
        const auto end = text.find (terminator, i);
        i = end == std::string_view::npos ? text.size() : end + terminator.size();
    };

    while (i < text.size())
    {
        if (text[i] != '<')
        {
            ++i;
            continue;
        }

        const auto rest = text.substr (i);
        if (rest.starts_with ("<!--"))
        {
            skipPast ("-->");
            continue;
        }
        if (rest.starts_with ("<![CDATA["))
        {
            skipPast ("]]>");
            continue;
        }
        if (rest.starts_with ("<?") || rest.starts_with ("<!"))
        {
            skipPast (">");
            continue;
        }

        if (rest.starts_with ("</"))
        {
            --depth;
            skipPast (">");
            continue;
        }

        // An opening tag: find its end outside quoted attribute values.
        char quote = 0;
        size_t end = i + 1;
        for (; end < text.size(); ++end)
        {
            const auto c = text[end];
            if (quote != 0)
            {
                if (c == quote)
                    quote = 0;
            }
            else if (c == '"' || c == '\'')
            {
                quote = c;
            }
            else if (c == '>')
            {
                break;
            }
        }

        const bool selfClosing = end < text.size() && end > i + 1 && text[end - 1] == '/';
        if (! selfClosing)
            deepest = std::max (deepest, ++depth);

        i = end + 1;
    }

    return deepest;
}

} // namespace

std::unique_ptr<juce::XmlElement> parseUntrustedXml (std::string_view bytes)
{
    const auto text = asUtf8Text (bytes);
    if (! text || declaresDocumentType (*text) || elementDepth (*text) > maxUntrustedXmlDepth)
        return {};

    return juce::XmlDocument::parse (juce::String::fromUTF8 (text->data(), (int) text->size()));
}
} // namespace kv
