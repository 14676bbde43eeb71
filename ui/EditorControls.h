#pragma once

#include "ui/kit/KnobValueText.h"

#include <juce_graphics/juce_graphics.h>

#include <span>

namespace kv
{
// The editor's controls and the parameters they are attached to, one row each. The rectangles are
// in EditorLayout; a row is found there by its name.

struct KnobCellRow
{
    const char* name;
    const char* caption;
    const char* parameterId;
    vellumark::KnobValueStyle style;
    juce::Colour accent;
    bool showCaption; // the tom rows' column headers stand in for their captions
};

struct SliderRow
{
    const char* name;
    const char* parameterId;
    juce::Colour accent;
    bool bipolar; // the pans
    int tom;      // 0 for tom 1
};

struct LabelledSliderRow
{
    const char* name;
    const char* label;
    const char* parameterId;
};

struct ComboBoxRow
{
    const char* name;
    const char* parameterId;
    juce::Colour accent;
};

struct ToggleRow
{
    const char* name;
    const char* text;
    const char* parameterId;
};

struct TextButtonRow
{
    const char* name;
    const char* text;
};

// Each in the order its attachments are made.
std::span<const KnobCellRow> knobCellRows();
std::span<const SliderRow> tomSliderRows();
std::span<const LabelledSliderRow> labelledSliderRows();
std::span<const ComboBoxRow> comboBoxRows();
std::span<const ToggleRow> toggleRows();
std::span<const TextButtonRow> textButtonRows();

// The flux axes that RESET AXES TO MACRO hands back to the FLUX macro, in the order it does so.
std::span<const char* const> manualFluxAxisIds();

// The editor's named regions that toggle a solo bit when pressed.
struct SoloRegionRow
{
    const char* name;
    int bit;
};
std::span<const SoloRegionRow> soloRegionRows();
} // namespace kv
