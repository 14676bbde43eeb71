#include "ui/kit/VellumarkFonts.h"

#include <VellumarkFontData.h>
#include <algorithm>
#include <cstdint>

namespace vellumark
{
namespace
{
constexpr float minimumHeight = 10.0f;
constexpr float titleHeight = 13.0f;

struct TypefaceHolder
{
    juce::Typeface::Ptr typeface;
    bool loaded = false;
};

// The process-wide holders: created thread-safely on first use, and deleted when the framework
// shuts down as the module unloads (before static destruction, while the framework's font
// machinery still exists).
class TypefaceHolders final : private juce::DeletedAtShutdown
{
public:
    TypefaceHolders() = default;
    ~TypefaceHolders() override { clearSingletonInstance(); }

    TypefaceHolder sans;
    TypefaceHolder mono;

    JUCE_DECLARE_SINGLETON (TypefaceHolders, false)
};
} // namespace

JUCE_IMPLEMENT_SINGLETON (TypefaceHolders)

namespace
{
TypefaceHolder& sansHolder()
{
    return TypefaceHolders::getInstance()->sans;
}

TypefaceHolder& monoHolder()
{
    return TypefaceHolders::getInstance()->mono;
}

std::span<const std::byte> bytesOf (const char* data, int size)
{
    return { reinterpret_cast<const std::byte*> (data), (size_t) size };
}

uint32_t bigEndian (std::span<const std::byte> data, size_t offset, size_t numBytes)
{
    uint32_t value = 0;
    for (size_t i = 0; i < numBytes; ++i)
        value = (value << 8) | (uint32_t) data[offset + i];
    return value;
}

// Whether the data looks like one OpenType or TrueType font: a known signature, and a table
// directory whose tables lie inside the data and include those every font needs. The framework
// does not survive data that is not a font at all, so nothing else reaches it.
bool looksLikeAFontFile (std::span<const std::byte> data)
{
    if (data.size() < 12)
        return false;

    const auto signature = bigEndian (data, 0, 4);
    if (signature != 0x00010000u && signature != 0x4f54544fu /* OTTO */ && signature != 0x74727565u /* true */)
        return false;

    const size_t numTables = bigEndian (data, 4, 2);
    if (numTables == 0 || data.size() < 12 + 16 * numTables)
        return false;

    int required = 0;
    for (size_t i = 0; i < numTables; ++i)
    {
        const size_t record = 12 + 16 * i;
        const auto tag = bigEndian (data, record, 4);
        const size_t offset = bigEndian (data, record + 8, 4);
        const size_t length = bigEndian (data, record + 12, 4);

        if (offset > data.size() || length > data.size() - offset)
            return false;

        if (tag == 0x636d6170u /* cmap */ || tag == 0x68656164u /* head */ || tag == 0x68686561u /* hhea */
            || tag == 0x6d617870u /* maxp */)
            ++required;
    }

    return required == 4;
}

// A typeface the framework made but could not name has no glyphs either, and counts as missing.
juce::Typeface::Ptr createTypeface (std::span<const std::byte> data)
{
    if (! looksLikeAFontFile (data))
        return nullptr;

    auto typeface = juce::Typeface::createSystemTypefaceFor (data.data(), data.size());

    if (typeface == nullptr || typeface->getName().isEmpty())
        return nullptr;

    return typeface;
}

juce::Typeface::Ptr current (TypefaceHolder& holder)
{
    if (! holder.loaded)
        loadEmbeddedTypefaces();

    return holder.typeface;
}

juce::Font fontFrom (const juce::Typeface::Ptr& typeface, float height)
{
    return juce::Font (typeface).withHeight (height);
}
} // namespace

void loadTypefacesFrom (std::span<const std::byte> sansData, std::span<const std::byte> monoData)
{
    auto& sans = sansHolder();
    auto& mono = monoHolder();
    sans.typeface = createTypeface (sansData);
    mono.typeface = createTypeface (monoData);
    sans.loaded = mono.loaded = true;
}

void loadEmbeddedTypefaces()
{
    loadTypefacesFrom (embeddedSansFontData(), embeddedMonoFontData());
}

juce::Typeface::Ptr getSansTypeface()
{
    return current (sansHolder());
}

juce::Typeface::Ptr getMonoTypeface()
{
    return current (monoHolder());
}

std::span<const std::byte> embeddedSansFontData()
{
    return bytesOf (VellumarkFonts::NotoSansJPRegularsubset_otf, VellumarkFonts::NotoSansJPRegularsubset_otfSize);
}

std::span<const std::byte> embeddedMonoFontData()
{
    return bytesOf (VellumarkFonts::JetBrainsMonoRegular_ttf, VellumarkFonts::JetBrainsMonoRegular_ttfSize);
}

juce::Font makeSansFont (float height)
{
    const auto h = std::max (height, minimumHeight);

    if (auto typeface = getSansTypeface())
        return fontFrom (typeface, h);

    return { juce::Font::getDefaultSansSerifFontName(), h, juce::Font::plain };
}

// The module carries the sans face in its Regular weight only, and the framework does not embolden
// a typeface made from memory: a bold style would send the font to the system's font list and lose
// the embedded glyphs. The bold fonts therefore keep the embedded face, as drawn.
juce::Font makeSansBoldFont (float height)
{
    const auto h = std::max (height, minimumHeight);

    if (auto typeface = getSansTypeface())
        return fontFrom (typeface, h);

    return { juce::Font::getDefaultSansSerifFontName(), h, juce::Font::bold };
}

juce::Font makeTitleFont()
{
    if (auto typeface = getSansTypeface())
        return fontFrom (typeface, titleHeight);

    return { titleFallbackName, titleHeight, juce::Font::bold };
}

juce::Font makeMonoFont (float height)
{
    const auto h = std::max (height, minimumHeight);

    if (auto typeface = getMonoTypeface())
        return fontFrom (typeface, h);

    return { monoFallbackName, h, juce::Font::plain };
}
} // namespace vellumark
