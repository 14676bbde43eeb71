/*
 * Reads text as one finite double, refusing anything left over after the number or any result that
 * is not finite.
 */
#include "common/NumberText.h"

#include <charconv>
#include <cmath>
#include <string>

namespace kv
{
std::optional<double> parseFiniteNumber (const juce::String& text)
{
    auto utf8 = text.trim().toStdString();
    if (! utf8.empty() && utf8.front() == '+')
        utf8.erase (0, 1); // from_chars reads a minus sign only
    if (utf8.empty())
        return {};

    double value = 0.0;
    const auto* first = utf8.data();
    const auto* last = utf8.data() + utf8.size();
    const auto [end, error] = std::from_chars (first, last, value);
    // from_chars reads "nan" and "inf" too, hence the isfinite check; for "1.2.3" it stops at the
    // second dot, so end falls short of last.
    if (error != std::errc() || end != last || ! std::isfinite (value))
        return {};

    return value;
}
} // namespace kv
