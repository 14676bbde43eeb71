#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <span>

namespace vellumark
{
// The editor's two typefaces travel inside the module: a sans face with the Japanese glyphs of the
// help texts, and a monospaced face for numbers. Each lives in a process-wide holder: created on
// first use, replaced by loadEmbeddedTypefaces, released when the module unloads.

// Creates both typefaces from the embedded font data, replacing (and releasing) the previous ones.
// Every editor calls it once while it is built; fonts made earlier keep their own typeface.
// Message thread only.
void loadEmbeddedTypefaces();

// As loadEmbeddedTypefaces, from other font data. A typeface that cannot be created from its data
// leaves its holder empty, and its fonts fall back to system fonts.
void loadTypefacesFrom (std::span<const std::byte> sansData, std::span<const std::byte> monoData);

// The current typefaces, empty when they could not be created.
juce::Typeface::Ptr getSansTypeface();
juce::Typeface::Ptr getMonoTypeface();

// The embedded font files, used in place.
std::span<const std::byte> embeddedSansFontData();
std::span<const std::byte> embeddedMonoFontData();

// Fonts for the editor. Heights are in pixels (the font height, not points) and never below 10;
// a font's height may be changed afterwards without that limit.
juce::Font makeSansFont (float height);
juce::Font makeSansBoldFont (float height);
juce::Font makeTitleFont(); // 13 pixels, bold
juce::Font makeMonoFont (float height);

// The names the fallbacks ask the system for when a typeface is missing.
inline constexpr const char* titleFallbackName = "Noto Sans JP";
inline constexpr const char* monoFallbackName = "JetBrains Mono";
} // namespace vellumark
