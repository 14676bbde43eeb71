#include "ui/kit/InfoBar.h"
#include "ui/kit/KvKnobCell.h"
#include "ui/kit/VellumarkFonts.h"
#include "ui/kit/VellumarkPalette.h"
#include "ui/kit/VellumarkSlider.h"

#include <benchmark/benchmark.h>

namespace
{
// The editor repaints its knobs and bars whenever a value moves: one paint each, into an image of
// their size, as the window's renderer would.
void paintRepeatedly (benchmark::State& state, juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        component.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (0, 0));
    }
}

void Kit_KnobCell80 (benchmark::State& state)
{
    vellumark::loadEmbeddedTypefaces();
    vellumark::KvKnobCell cell ("tom1Tune", "TUNE", vellumark::palette::tom1Colour, vellumark::KnobValueStyle::Frequency);
    cell.setSize (80, 80);
    cell.getKnob().setRange (60.0, 400.0);
    cell.getKnob().setValue (98.0, juce::dontSendNotification);
    paintRepeatedly (state, cell);
}
BENCHMARK (Kit_KnobCell80)->Unit (benchmark::kMicrosecond);

void Kit_BipolarSlider200x18 (benchmark::State& state)
{
    vellumark::VellumarkSlider slider (vellumark::palette::phraseColour);
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setBipolar (true);
    slider.setRange (-1.0, 1.0);
    slider.setValue (-0.4, juce::dontSendNotification);
    slider.setSize (200, 18);
    paintRepeatedly (state, slider);
}
BENCHMARK (Kit_BipolarSlider200x18)->Unit (benchmark::kMicrosecond);

// The info bar repaints whenever the mouse moves onto another control: the longest help texts
// wrap onto a second line.
void Kit_InfoBar1200x36 (benchmark::State& state)
{
    vellumark::loadEmbeddedTypefaces();
    const auto text = juce::String::fromUTF8 (
        "部屋の響きの量。少し入れるとドラムらしくなります。いま鳴っているフィルの名前。DAW へドラッグすると MIDI で書き出せます。");
    vellumark::InfoBar bar ([] (const juce::String&) { return juce::String(); }, [text] { return text + text; });
    bar.setFont (vellumark::makeSansFont (13.5f));
    bar.setSize (1200, 36);
    paintRepeatedly (state, bar);
}
BENCHMARK (Kit_InfoBar1200x36)->Unit (benchmark::kMicrosecond);
} // namespace
