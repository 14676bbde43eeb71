#include "common/SafeFileWrite.h"

#include <optional>

namespace kv
{
bool writeFileSafely (const juce::File& target, const std::function<bool (juce::OutputStream&)>& write, const juce::File& staging)
{
    if (target == juce::File() || target.isDirectory())
        return false;

    std::optional<juce::TemporaryFile> temporary;
    if (staging == juce::File())
        temporary.emplace (target);
    else
        temporary.emplace (target, staging);

    {
        juce::FileOutputStream out (temporary->getFile());
        if (! out.openedOk() || ! write (out))
            return false;

        out.flush();
        if (out.getStatus().failed())
            return false;
    }

    // Replaces an older file in one step; the temporary file is removed whatever happens.
    return temporary->overwriteTargetFileWithTemporary();
}
} // namespace kv
