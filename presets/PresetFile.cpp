/*
 * Reads and writes preset documents as XML. A read caps the file's size, parses the bytes as
 * untrusted XML and requires the root tag to match the given tag. It then turns each parameter
 * child into an id/value pair and rejects the whole document when any such child is malformed or
 * when there are none. A write creates the parent folder and goes through writeFileSafely with a
 * staging sibling.
 */
#include "presets/PresetFile.h"

#include "common/NumberText.h"
#include "common/SafeFileWrite.h"
#include "common/UntrustedXml.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

namespace kv
{
namespace
{

std::optional<juce::MemoryBlock> readBoundedBytes (const juce::File& file)
{
    if (! file.existsAsFile())
        return {};

    const auto size = file.getSize();
    // Empty files and files over maxPresetFileBytes are rejected before the file is opened.
    if (size <= 0 || size > maxPresetFileBytes)
        return {};

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return {};

    // Read one byte beyond the limit so that a file that grew since its size was taken is caught.
    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock (bytes, maxPresetFileBytes + 1);
    // A file that shrank to nothing since its size was taken also fails here.
    if (bytes.getSize() == 0 || (juce::int64) bytes.getSize() > maxPresetFileBytes)
        return {};

    return bytes;
}

} // namespace

std::optional<std::vector<PresetFileValue>> readPresetDocument (const juce::File& file, const juce::String& rootTag)
{
    const auto bytes = readBoundedBytes (file);
    if (! bytes)
        return {};

    const auto xml = parseUntrustedXml ({ static_cast<const char*> (bytes->getData()), bytes->getSize() });
    // The root tag is compared with the caller's tag (the tree's type) ignoring case.
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (rootTag))
        return {};

    std::vector<PresetFileValue> values;
    for (const auto* child : xml->getChildIterator())
    {
        // Children with other tags are skipped rather than treated as errors.
        if (! child->getTagName().equalsIgnoreCase (parameterTag))
            continue;

        const auto id = child->getStringAttribute (parameterIdAttribute);
        // A single bad parameter, such as one with a whitespace-only id, rejects the whole file
        // rather than giving a partial load.
        if (id.trim().isEmpty() || ! child->hasAttribute (parameterValueAttribute))
            return {};

        const auto value = parseFiniteNumber (child->getStringAttribute (parameterValueAttribute));
        if (! value)
            return {};

        values.push_back ({ id, *value });
    }

    // A document with no parameter children counts as unreadable, so loading it fails.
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
    return writeFileSafely (
        file,
        [&xml] (juce::OutputStream& out)
        {
        xml.writeTo (out);
        return true;
        },
        staging);
}
} // namespace kv
