/*
 * Encodes an image as PNG inside writeFileSafely's callback, whose result is the encoder's
 * success.
 */
#include "tools/cli/PngFile.h"

#include "common/SafeFileWrite.h"

namespace kv::cli
{
bool writePngFile (const juce::File& target, const juce::Image& image)
{
    return writeFileSafely (target,
                            [&image] (juce::OutputStream& out)
                            {
        juce::PNGImageFormat png;
        return png.writeImageToStream (image, out);
    });
}
} // namespace kv::cli
