/*
 * Renders single MIDI strikes offline through renderTimeline with the host reporting either the
 * input position or the lagged one, and compares the mixes read back from WAV; it also checks that
 * the render command takes --host-position input or lagged, defaults to input and refuses other
 * values.
 */
#include "plugin/KestravoAudioProcessor.h"
#include "tools/cli/MidiTimeline.h"
#include "tools/cli/OfflineRenderer.h"

#include "support/CommandOutput.h"
#include "support/HostCalls.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

using kv::cli::HostPosition;

namespace
{
constexpr double rate = 48000.0;
constexpr double secondsPerQuarter = 0.5; // the 120 bpm of a file without a tempo

// A file holding one strike, `quarter` quarter notes into the song.
kv::cli::MidiTimeline oneStrike (int note, double quarter)
{
    // 480 ticks per quarter; the note-off follows 60 ticks, an eighth of a quarter, later.
    constexpr int ticksPerQuarter = 480;
    juce::MidiMessageSequence track;
    // Quarter 4.5 gives tick 2160, quarter 7.75 tick 3720.
    const double tick = quarter * ticksPerQuarter;
    track.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), tick);
    track.addEvent (juce::MidiMessage::noteOff (1, note), tick + 60);

    juce::MidiFile file;
    file.setTicksPerQuarterNote (ticksPerQuarter);
    file.addTrack (track);
    juce::MemoryOutputStream out;
    file.writeTo (out, 0);

    // The file is written to memory and read back by MidiTimeline::read.
    juce::MemoryInputStream in (out.getMemoryBlock(), true);
    juce::String error;
    auto timeline = kv::cli::MidiTimeline::read (in, error);
    EXPECT_TRUE (timeline.has_value()) << error;
    return *timeline;
}

// The main mix of a render with the strike's timing left unvaried, so that only the song
// position the host reports can move anything.
juce::AudioBuffer<float> render (const kv::cli::MidiTimeline& timeline, bool live, HostPosition where,
                                 const kv::test::ScratchFolder& scratch)
{
    KestravoAudioProcessor processor;
    // timing_mode 1 selects LIVE and 0 STUDIO, as the test below uses them.
    kv::test::setParameter (processor, "timing_mode", live ? 1.0f : 0.0f);
    kv::test::setParameter (processor, "flux_timing_manual", 1.0f);
    kv::test::setParameter (processor, "flux_timing", 0.0f);

    kv::cli::RenderOptions options;
    options.sampleRate = rate;
    options.tailSeconds = 0.3;
    // 32-bit WAV keeps the float samples unrounded, so sameAudio can compare exactly.
    options.bitsPerSample = 32;
    options.hostPosition = where;
    options.output = scratch.file ("strike.wav");
    // The last argument lets the render run the processor's deferred task on the spot.
    const auto result = kv::cli::renderTimeline (processor, timeline, options, {}, [&processor] { processor.runDeferredTaskNow(); });
    EXPECT_TRUE (result.ok) << result.error;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (options.output.createInputStream().release(), true));
    // If the WAV can't be read the buffer is empty, so firstSound gives -1 and the onset check
    // fails.
    juce::AudioBuffer<float> audio (2, reader != nullptr ? (int) reader->lengthInSamples : 0);
    if (reader != nullptr)
        reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    return audio;
}

int firstSound (const juce::AudioBuffer<float>& audio)
{
    // The first sample that is not exactly zero on either channel; -1 for pure silence.
    for (int i = 0; i < audio.getNumSamples(); ++i)
        if (audio.getSample (0, i) != 0.0f || audio.getSample (1, i) != 0.0f)
            return i;
    return -1;
}

bool sameAudio (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    // Equal length and bit-for-bit equal samples on both channels.
    if (a.getNumSamples() != b.getNumSamples())
        return false;
    for (int c = 0; c < 2; ++c)
        if (! std::equal (a.getReadPointer (c), a.getReadPointer (c) + a.getNumSamples(), b.getReadPointer (c)))
            return false;
    return true;
}
} // namespace

// A host that reports the lagged position places every STUDIO strike 12 ms earlier in the song:
// the strike sounds at the same moment, with other (but always the same) variation. LIVE reports no
// latency, so there is nothing to lag.
TEST (HostPosition, LaggingMovesTheVariationOfStudioStrikesButNeverTheirOnset)
{
    const kv::test::ScratchFolder scratch;
    const std::pair<int, double> strikes[] = { { 38, 0.0 }, { 36, 4.5 }, { 40, 7.75 } }; // the first lies in the pre-roll when lagged

    for (const auto& [note, quarter] : strikes)
    {
        SCOPED_TRACE ("note " + std::to_string (note) + " at quarter " + std::to_string (quarter));
        const auto timeline = oneStrike (note, quarter);

        const auto input = render (timeline, false, HostPosition::input, scratch);
        const auto lagged = render (timeline, false, HostPosition::lagged, scratch);
        // Worked: 4.5 quarters × 0.5 s × 48000 = 108000 samples, within one sample.
        EXPECT_NEAR (firstSound (input), quarter * secondsPerQuarter * rate, 1);
        // Lagging keeps the onset but changes the variation, and a second lagged render is
        // identical, so the change is deterministic.
        EXPECT_EQ (firstSound (lagged), firstSound (input));
        EXPECT_FALSE (sameAudio (lagged, input));
        EXPECT_TRUE (sameAudio (render (timeline, false, HostPosition::lagged, scratch), lagged));

        // In LIVE mode the reported position makes no difference.
        EXPECT_TRUE (
            sameAudio (render (timeline, true, HostPosition::lagged, scratch), render (timeline, true, HostPosition::input, scratch)));
    }
}

TEST (HostPosition, TheRenderCommandTakesInputOrLagged)
{
    const kv::test::ScratchFolder scratch;
    // A demo groove from the source tree, rendered three ways through the command line.
    const auto groove = juce::File (KESTRAVO_SOURCE_DIR).getChildFile ("demo/groove.mid").getFullPathName();
    const auto renderWith = [&] (const juce::String& where, const juce::String& name)
    {
        return kv::test::runCommand (juce::StringArray { "render", "--midi", groove, "--out", scratch.file (name).getFullPathName(),
                                                         "--tail", "0.1", "--host-position", where });
    };

    ASSERT_EQ (renderWith ("input", "input.wav").code, 0);
    ASSERT_EQ (renderWith ("lagged", "lagged.wav").code, 0);
    ASSERT_EQ (kv::test::runCommand (juce::StringArray { "render", "--midi", groove, "--out",
                                                         scratch.file ("default.wav").getFullPathName(), "--tail", "0.1" })
                   .code,
               0);
    // Leaving --host-position out gives the same file as input.
    EXPECT_TRUE (scratch.file ("default.wav").hasIdenticalContentTo (scratch.file ("input.wav")));
    EXPECT_FALSE (scratch.file ("lagged.wav").hasIdenticalContentTo (scratch.file ("input.wav")));

    const auto refused = renderWith ("output", "refused.wav");
    // Any other value is a usage error with exit code 2, and no output file is created.
    EXPECT_EQ (refused.code, 2);
    EXPECT_TRUE (refused.err.contains ("--host-position must be input or lagged")) << refused.err;
    EXPECT_FALSE (scratch.file ("refused.wav").exists());
}
