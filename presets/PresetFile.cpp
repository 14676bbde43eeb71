#include "presets/PresetFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace kv
{
namespace
{
// The parser recurses once per element level; a preset needs two, so a document nesting deeper than
// this is hostile and is refused before it can exhaust the stack.
constexpr int maxElementDepth = 16;

constexpr std::string_view utf8ByteOrderMark { "\xEF\xBB\xBF" };

std::optional<juce::MemoryBlock> readBoundedBytes (const juce::File& file)
{
    if (! file.existsAsFile())
        return {};

    const auto size = file.getSize();
    if (size <= 0 || size > maxPresetFileBytes)
        return {};

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return {};

    // Read one byte beyond the limit so that a file that grew since its size was taken is caught.
    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock (bytes, maxPresetFileBytes + 1);
    if (bytes.getSize() == 0 || (juce::int64) bytes.getSize() > maxPresetFileBytes)
        return {};

    return bytes;
}

// The document as UTF-8 text: an optional byte-order mark, then valid UTF-8 without NUL bytes.
std::optional<std::string_view> asUtf8Text (const juce::MemoryBlock& bytes)
{
    std::string_view text { static_cast<const char*> (bytes.getData()), bytes.getSize() };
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
        if (rest.starts_with ("<!--"))            { skipPast ("-->"); continue; }
        if (rest.starts_with ("<![CDATA["))       { skipPast ("]]>"); continue; }
        if (rest.starts_with ("<?") || rest.starts_with ("<!")) { skipPast (">"); continue; }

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

std::optional<double> parseFiniteNumber (const juce::String& text)
{
    const auto utf8 = text.trim().toStdString();
    if (utf8.empty())
        return {};

    double value = 0.0;
    const auto* first = utf8.data();
    const auto* last = utf8.data() + utf8.size();
    const auto [end, error] = std::from_chars (first, last, value);

    if (error != std::errc() || end != last || ! std::isfinite (value))
        return {};

    return value;
}
} // namespace

std::optional<std::vector<PresetFileValue>> readPresetDocument (const juce::File& file, const juce::String& rootTag)
{
    const auto bytes = readBoundedBytes (file);
    if (! bytes)
        return {};

    const auto text = asUtf8Text (*bytes);
    if (! text || declaresDocumentType (*text) || elementDepth (*text) > maxElementDepth)
        return {};

    const auto xml = juce::XmlDocument::parse (juce::String::fromUTF8 (text->data(), (int) text->size()));
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (rootTag))
        return {};

    std::vector<PresetFileValue> values;
    for (const auto* child : xml->getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase (parameterTag))
            continue;

        const auto id = child->getStringAttribute (parameterIdAttribute);
        if (id.trim().isEmpty() || ! child->hasAttribute (parameterValueAttribute))
            return {};

        const auto value = parseFiniteNumber (child->getStringAttribute (parameterValueAttribute));
        if (! value)
            return {};

        values.push_back ({ id, *value });
    }

    if (values.empty())
        return {};

    return values;
}

bool writePresetDocument (const juce::XmlElement& xml, const juce::File& file)
{
    if (file == juce::File() || file.isDirectory())
        return false;

    const auto folder = file.getParentDirectory();
    if (! folder.createDirectory().wasOk())
        return false;

    // The staging file keeps a name of its own that a preset scan never lists.
    const auto staging = file.getSiblingFile (file.getFileName() + ".tmp").getNonexistentSibling (false);
    juce::TemporaryFile temporary (file, staging);

    {
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk())
            return false;

        xml.writeTo (out);
        out.flush();
        if (out.getStatus().failed())
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}
} // namespace kv
