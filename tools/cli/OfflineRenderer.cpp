/*
 * Renders a MidiTimeline through an AudioProcessor offline, playing the part of a host.
 * BlockPlayer prepares the processor and installs a RenderPlayHead that it moves before every
 * block. It places each event's MIDI at its sample within the block and runs the message-thread
 * callback after preparation and after each block. renderTimeline drives it over the timeline plus
 * tail plus latency, drops the latency samples from the front, and streams the rest into
 * PendingWav temporaries for the main mix and, with a stems folder, for each tom bus. The
 * temporaries replace their targets only after the whole play succeeds. playTimelineUntil uses the
 * same player without output, to leave the processor in its state at a given time.
 */
#include "tools/cli/OfflineRenderer.h"

#include "common/Toms.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace kv::cli
{
namespace
{
constexpr auto& stemNames = tomNames; // one stem per tom, named like its output
constexpr int numStems = numToms;

// The simulated host transport: the song position of the block being rendered.
class RenderPlayHead : public juce::AudioPlayHead
{
public:
    // Only a reference to the timeline is kept, so the timeline must outlive the play head.
    RenderPlayHead (const MidiTimeline& timelineToUse, bool runningToUse) : timeline (timelineToUse), running (runningToUse) {}

    void moveTo (double seconds, juce::int64 samples)
    {
        nowSeconds = seconds;
        nowSamples = samples;
    }

    // With the transport stopped, tempo and meter are those at time 0, and no ppq, seconds or
    // sample position is set. The denominator is always reported as 4, since the timeline keeps
    // only beats per bar.
    juce::Optional<PositionInfo> getPosition() const override
    {
        const auto position = timeline.positionAt (running ? nowSeconds : 0.0);
        PositionInfo info;
        info.setBpm (position.bpm);
        info.setTimeSignature (TimeSignature { position.beatsPerBar, 4 });
        info.setIsPlaying (running);
        if (running)
        {
            info.setPpqPosition (position.quarterNotes);
            info.setTimeInSeconds (nowSeconds);
            info.setTimeInSamples (nowSamples);
        }
        return info;
    }

private:
    const MidiTimeline& timeline;
    bool running;
    double nowSeconds = 0.0;
    juce::int64 nowSamples = 0;
};

// A WAV file being written beside its destination, moved into place only once complete.
struct PendingWav
{
    // Creates a TemporaryFile beside the destination and a WAV writer on it. On failure, error
    // names the destination and the target itself is untouched.
    bool open (const juce::File& destination, double rate, int channels, int bits, juce::String& error)
    {
        target = destination;
        temporary = std::make_unique<juce::TemporaryFile> (destination);
        auto stream = temporary->getFile().createOutputStream();
        if (stream == nullptr)
        {
            error = "cannot write " + destination.getFullPathName();
            return false;
        }

        juce::WavAudioFormat wav;
        // The stream stays in a unique_ptr until createWriterFor succeeds. If it fails, JUCE
        // leaves the stream to the caller and the unique_ptr deletes it; if it succeeds, the
        // pointer is released below.
        std::unique_ptr<juce::OutputStream> owned (stream.release());
        writer.reset (wav.createWriterFor (owned.get(), rate, (unsigned int) channels, bits, {}, 0));
        if (writer == nullptr)
        {
            error = "cannot create a " + juce::String (bits) + "-bit WAV writer for " + destination.getFullPathName();
            return false;
        }
        owned.release(); // the writer owns the stream now
        return true;
    }

    // Requires a successful open. It reads writer->getNumChannels() pointers from channels, so the
    // caller's array must hold at least that many.
    bool write (const float* const* channels, int numSamples)
    {
        return writer->writeFromFloatArrays (channels, writer->getNumChannels(), numSamples);
    }

    // The writer must be destroyed first, so the temporary is complete and closed when it replaces
    // the target.
    bool commit()
    {
        writer.reset(); // flushes and closes the file
        return temporary->overwriteTargetFileWithTemporary();
    }

    juce::File target;
    std::unique_ptr<juce::TemporaryFile> temporary;
    std::unique_ptr<juce::AudioFormatWriter> writer;
};

// A bus counts only if it exists, is enabled and is stereo. renderTimeline expects bus t + 1 to
// carry tom t.
bool busIsUsable (juce::AudioProcessor& processor, int bus)
{
    const auto* output = processor.getBus (false, bus);
    return output != nullptr && output->isEnabled() && output->getNumberOfChannels() == 2;
}

// Plays a timeline through a processor block by block, as a host does: prepared, with the
// simulated transport, MIDI placed at its sample and the message thread's work between blocks.
class BlockPlayer
{
public:
    // Prepares the processor in non-realtime mode at the options' rate and block size, then
    // attaches the play head and runs the message-thread work once. The latency is read only after
    // that work has run.
    BlockPlayer (juce::AudioProcessor& processorToUse, const MidiTimeline& timelineToUse, const RenderOptions& options,
                 const std::function<void()>& messageThreadWorkToUse)
        : processor (processorToUse),
          timeline (timelineToUse),
          rate (options.sampleRate),
          block (options.blockSize),
          playHead (timelineToUse, options.transportRunning),
          messageThreadWork (messageThreadWorkToUse)
    {
        processor.setNonRealtime (true);
        processor.setRateAndBufferSizeDetails (rate, block);
        processor.prepareToPlay (rate, block);

        processor.setPlayHead (&playHead);
        if (messageThreadWork)
            messageThreadWork();

        // A negative latency report is treated as 0. positionLag shifts only the reported
        // position, never the sample where MIDI lands.
        latency = juce::jmax (0, processor.getLatencySamples());
        // Before the song's start a lagged position is negative, as in the host's pre-roll.
        positionLag = options.hostPosition == HostPosition::lagged ? latency : 0;
        // One buffer, holding every output channel of all buses, is reused for each block.
        buffer.setSize (processor.getTotalNumOutputChannels(), block);
    }

    // The play head is destroyed with the player, so it is detached here to leave the processor no
    // dangling pointer.
    ~BlockPlayer() { processor.setPlayHead (nullptr); }

    // A host compensates the reported latency by playing the input that much earlier.
    int getLatency() const noexcept { return latency; }

    // Plays `totalSamples`, handing each block's output and start to `onBlock`; stops early when
    // it returns false.
    bool play (juce::int64 totalSamples, const std::function<bool (juce::AudioBuffer<float>& view, juce::int64 start)>& onBlock)
    {
        juce::MidiBuffer midi;
        const auto& events = timeline.events();
        size_t nextEvent = 0;

        // Blocks advance by the block size, and the last one is shortened. For example, 1200
        // samples in 512-sample blocks play 512, 512 and 176.
        for (juce::int64 start = 0; start < totalSamples; start += block)
        {
            const int n = (int) juce::jmin ((juce::int64) block, totalSamples - start);
            midi.clear();
            // Events are consumed in order, and each one whose rounded sample falls before this
            // block's end goes into the block at its offset. For example, at 48 kHz an event at
            // 0.011 s lands on sample 528, which is offset 16 in the block starting at 512. The
            // events are sorted, so the loop stops at the first later one.
            while (nextEvent < events.size())
            {
                const auto at = (juce::int64) std::llround (events[nextEvent].seconds * rate);
                if (at >= start + n)
                    break;
                // The offset is clamped at 0, so an event never gets a negative sample position.
                midi.addEvent (events[nextEvent].message, (int) juce::jmax ((juce::int64) 0, at - start));
                ++nextEvent;
            }

            // The play head moves before processBlock, so getPosition during the block sees this
            // block's start. A lagged host reports start minus latency, which is negative during
            // the first latency samples.
            playHead.moveTo ((double) (start - positionLag) / rate, start - positionLag);
            // The view refers to the shared buffer's channels with only n samples, so a short last
            // block is processed at its real length.
            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), n);
            processor.processBlock (view, midi);
            if (messageThreadWork)
                messageThreadWork();

            // A false return from onBlock stops the play at once, and play then returns false.
            if (onBlock && ! onBlock (view, start))
                return false;
        }
        return true;
    }

private:
    juce::AudioProcessor& processor;
    const MidiTimeline& timeline;
    const double rate;
    const int block;
    RenderPlayHead playHead;
    std::function<void()> messageThreadWork;
    int latency = 0;
    juce::int64 positionLag = 0;
    juce::AudioBuffer<float> buffer;
};
} // namespace

// An empty File for stemsDirectory means no stems. An existing folder is used as it is, and a
// missing one is created.
RenderResult renderTimeline (juce::AudioProcessor& processor, const MidiTimeline& timeline, const RenderOptions& options,
                             const std::function<void (double)>& progress, const std::function<void()>& messageThreadWork)
{
    RenderResult result;
    const bool withStems = options.stemsDirectory != juce::File();

    if (withStems && ! options.stemsDirectory.isDirectory() && ! options.stemsDirectory.createDirectory())
    {
        result.error = "cannot create the stems folder " + options.stemsDirectory.getFullPathName();
        return result;
    }

    const double rate = options.sampleRate;
    BlockPlayer player (processor, timeline, options, messageThreadWork);

    // A host compensates the reported latency; so does this one, by dropping that many samples
    // from the front and rendering as many more at the end.
    const int latency = player.getLatency();
    // This is the number of samples to keep. For example, a 10 s timeline with a 3 s tail at 48
    // kHz gives ceil(13 * 48000) = 624000. With a latency of 128 the player runs 624128 samples,
    // so the kept part still covers the full length.
    const auto renderedLength = (juce::int64) std::ceil ((timeline.lengthSeconds() + options.tailSeconds) * rate);
    const auto totalSamples = renderedLength + latency;

    const int mainChannels = processor.getMainBusNumOutputChannels();
    PendingWav mainFile;
    // Every file is opened before any audio plays, so a bad path fails before rendering. Returning
    // early destroys the TemporaryFile objects, which deletes their files and leaves existing
    // targets as they were.
    PendingWav stemFiles[numStems];
    if (! mainFile.open (options.output, rate, mainChannels, options.bitsPerSample, result.error))
        return result;
    if (withStems)
        for (int t = 0; t < numStems; ++t)
            if (! stemFiles[t].open (options.stemsDirectory.getChildFile (juce::String (stemNames[t]) + ".wav"), rate, 2,
                                     options.bitsPerSample, result.error))
                return result;

    const bool played = player.play (totalSamples,
                                     [&] (juce::AudioBuffer<float>& view, juce::int64 start)
                                     {
        const int n = view.getNumSamples();
        // Skip what lies inside the latency; write the rest.
        const int skip = (int) juce::jlimit ((juce::int64) 0, (juce::int64) n, (juce::int64) latency - start);
        const int keep = n - skip;
        if (keep <= 0)
            return true;

        // For a mono main bus the second pointer repeats channel 0, so it never names a channel
        // the main bus lacks.
        const float* mainChannelsData[2] = { view.getReadPointer (0, skip), view.getReadPointer (juce::jmin (1, mainChannels - 1), skip) };
        // The peak covers only the kept samples of the main bus.
        for (int c = 0; c < mainChannels; ++c)
            result.peak = juce::jmax (result.peak, view.getMagnitude (c, skip, keep));
        bool written = mainFile.write (mainChannelsData, keep);

        // Stem channels follow the main bus in the buffer, two per usable bus. An unusable bus
        // uses up no channels, so the stems after it keep their offsets.
        int firstChannel = mainChannels;
        for (int t = 0; t < numStems; ++t)
        {
            if (! busIsUsable (processor, t + 1))
                continue;
            if (withStems)
            {
                const float* stem[2] = { view.getReadPointer (firstChannel, skip), view.getReadPointer (firstChannel + 1, skip) };
                // The stem write sits before the &&, so it runs even after an earlier failure, and
                // any failure fails the block.
                written = stemFiles[t].write (stem, keep) && written;
            }
            firstChannel += 2;
        }

        // A failed write stops the play; the temporaries are then discarded and no target changes.
        if (! written)
        {
            result.error = "writing the output failed (disk full?)";
            return false;
        }

        // Progress is measured against the total including latency, so it reaches 1.0 on the last
        // block.
        if (progress)
            progress ((double) (start + n) / (double) totalSamples);
        return true;
    });
    // The error was already set inside the callback, and ok stays false.
    if (! played)
        return result;

    // Resources are released once all audio has been produced, before any file is moved into
    // place.
    processor.releaseResources();

    // The main file is moved first, then each stem. A failed move reports that file, and files
    // moved before it stay in place.
    if (! mainFile.commit())
    {
        result.error = "cannot move the finished file into place: " + options.output.getFullPathName();
        return result;
    }
    result.filesWritten.add (options.output.getFullPathName());
    if (withStems)
    {
        for (auto& stem : stemFiles)
        {
            if (! stem.commit())
            {
                result.error = "cannot move the finished file into place: " + stem.target.getFullPathName();
                return result;
            }
            result.filesWritten.add (stem.target.getFullPathName());
        }
    }

    // The reported length excludes the latency padding; for example, 624000 / 48000 = 13 s.
    result.seconds = (double) renderedLength / rate;
    result.ok = true;
    return result;
}

// Plays with no block callback, so play always returns true here. A negative time plays only the
// latency samples.
bool playTimelineUntil (juce::AudioProcessor& processor, const MidiTimeline& timeline, const RenderOptions& options, double seconds,
                        const std::function<void()>& messageThreadWork)
{
    BlockPlayer player (processor, timeline, options, messageThreadWork);
    const auto totalSamples = (juce::int64) std::ceil (juce::jmax (0.0, seconds) * options.sampleRate) + player.getLatency();
    return player.play (totalSamples, {});
}
} // namespace kv::cli
