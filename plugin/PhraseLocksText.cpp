/*
 * Converts per-fill seed locks to and from comma-separated "fill:seed" text; parsing starts from
 * all-unlocked, so any fill absent from the text stays unlocked.
 */
#include "plugin/PhraseLocksText.h"

#include <climits>
#include <cstdlib>

namespace kv
{
namespace
{
// The C library's decimal reading, kept within int instead of overflowing.
int readDecimal (const juce::String& text)
{
    const auto utf8 = text.toStdString();
    const long long value = std::strtoll (utf8.c_str(), nullptr, 10);
    // strtoll saturates on overflow, and the clamp then maps text such as "99999999999" to
    // INT_MAX.
    return (int) juce::jlimit ((long long) INT_MIN, (long long) INT_MAX, value);
}
} // namespace

juce::String formatPhraseLocks (const PhraseLocks& locks)
{
    juce::StringArray items;
    for (int fill = 0; fill < numFills; ++fill)
        if (locks[(size_t) fill] >= 0)
            items.add (juce::String (fill) + ":" + juce::String (locks[(size_t) fill]));
    return items.joinIntoString (",");
}

PhraseLocks parsePhraseLocks (const juce::String& text)
{
    PhraseLocks locks;
    locks.fill (unlockedFill);

    for (const auto& item : juce::StringArray::fromTokens (text, ",", {}))
    {
        const int colon = item.indexOfChar (':');
        if (colon <= 0)
            continue;

        const int fill = readDecimal (item.substring (0, colon));
        const int seed = readDecimal (item.substring (colon + 1));
        // A repeated fill keeps its last item: "3:7,3:9" locks fill 3 to seed 9.
        if (fill >= 0 && fill < numFills && seed >= 0)
            locks[(size_t) fill] = seed;
    }
    return locks;
}
} // namespace kv
