/*
 * Runs the audio side of one host block: process clears the outputs, reads the host transport once
 * and cuts the block into slices no longer than the prepared size, and processSlice handles each
 * slice in a fixed order. Editor and MIDI notes become phrase events and queued tom hits, due hits
 * start voices at their exact sample between partial renders, sympathy reads the per-tom send and
 * adds into the tom scratch, and writeOutputs copies the tom buses and sums the main mix through
 * the master chain. sampleCounter is the shared clock: hits are queued against it and it advances
 * only when a slice ends.
 */
#include "engine/BlockFrame.h"

#include "common/MidiVelocity.h"
#include "engine/ScheduledHitBuilder.h"

#include <algorithm>

namespace kv
{
// Gives the DSP members a sample rate from the start, before prepare supplies the host's.
BlockFrame::BlockFrame (const RawParameters& paramsToUse, EditorLink& linkToUse, PhrasePlayer& phraseToUse)
    : params (paramsToUse), link (linkToUse), phrase (phraseToUse)
{
    master.prepare (fallbackSampleRate);
    resonance.prepare (fallbackSampleRate);
    voices.prepare (fallbackSampleRate);
}

void BlockFrame::prepare (double newSampleRate, int maxBlockSize)
{
    sampleRate = newSampleRate;
    // A rate of zero, a negative one or NaN fails the test and the DSP gets fallbackSampleRate
    // instead; sampleRate itself keeps the host value, and processSlice repeats the same fallback.
    const double rate = sampleRate > 0.0 ? sampleRate : fallbackSampleRate;
    maxBlock = std::max (0, maxBlockSize);

    master.prepare (rate);
    voices.prepare (rate);
    // Queued hits carry absolute sample-counter times, so they are dropped together with the
    // counters they were scheduled against.
    queue.clear();
    sampleCounter = 0;
    hitCounter = 0;

    // Both buffers hold maxBlock samples, which is why process slices longer blocks; the raw
    // channel pointers are taken only after resizing, since setSize may move the storage, and the
    // rest of the class works through those pointers.
    tomScratch.setSize (2 * numToms, maxBlock, false, true, false);
    sympathySend.setSize (numToms, maxBlock, false, true, false);
    for (int c = 0; c < 2 * numToms; ++c)
        scratchChannels[(size_t) c] = tomScratch.getWritePointer (c);
    for (int t = 0; t < numToms; ++t)
        sendChannels[(size_t) t] = sympathySend.getWritePointer (t);

    resonance.prepare (rate);
    resonance.reset();
    phrase.reset();
    blockSample.reset();
}

// Starts from the fallback tempo and metre, not playing, and replaces each field only when the
// host reports it: a tempo or numerator of zero or less keeps the fallback, and positionValid is
// set only when a PPQ position exists.
BlockFrame::HostTransport BlockFrame::readTransport (juce::AudioPlayHead* playHead) noexcept
{
    HostTransport transport;
    if (playHead == nullptr)
        return transport;

    const auto position = playHead->getPosition();
    if (! position.hasValue())
        return transport;

    if (const auto bpm = position->getBpm(); bpm.hasValue() && *bpm > 0.0)
        transport.tempo = *bpm;
    if (const auto signature = position->getTimeSignature(); signature.hasValue() && signature->numerator > 0)
        transport.beatsPerBar = signature->numerator;
    if (const auto ppq = position->getPpqPosition(); ppq.hasValue())
    {
        transport.position = *ppq;
        transport.positionValid = true;
    }
    transport.playing = position->getIsPlaying();
    return transport;
}

bool BlockFrame::process (float* const* channels, int numChannels, int numSamples, const juce::MidiBuffer& midi,
                          const HostBlock& host) noexcept
{
    const juce::ScopedNoDenormals noDenormals;

    // Capped at maxChannels because sliceChannels below has that many entries; a negative count
    // writes nothing.
    numChannels = std::clamp (numChannels, 0, maxChannels);
    numSamples = std::max (0, numSamples);

    // Cleared before the prepared check so that even an unprepared call returns silence rather
    // than whatever the buffer held.
    for (int c = 0; c < numChannels; ++c)
        std::fill (channels[c], channels[c] + numSamples, 0.0f);

    if (maxBlock <= 0)
        return false; // not prepared: silence, and nothing scheduled against an unknown clock

    const auto transport = readTransport (host.playHead);

    // A host may hand over more samples than it announced; the scratch buffers hold maxBlock, so a
    // longer block is processed as consecutive slices, each one a block of its own.
    bool wantsDeferredTask = false;
    int sliceStart = 0;
    // The do-while runs at least once, so a zero-length block still drains editor notes and
    // handles MIDI. With maxBlock 512 and 1200 samples, slices start at 0, 512 and 1024 with
    // lengths 512, 512 and 176.
    do
    {
        const int sliceLength = std::min (maxBlock, numSamples - sliceStart);
        std::array<float*, maxChannels> sliceChannels {};
        for (int c = 0; c < numChannels; ++c)
            sliceChannels[(size_t) c] = channels[c] + sliceStart;

        // processSlice compares against this length to tell which slice is the last one.
        hostBlockLength = numSamples;
        // OR-ed so that a request raised by an early slice is not lost to later ones.
        wantsDeferredTask |= processSlice (sliceChannels.data(), numChannels, sliceStart, sliceLength, midi, host, transport);
        sliceStart += sliceLength;
    }
    while (sliceStart < numSamples);

    return wantsDeferredTask;
}

bool BlockFrame::processSlice (float* const* channels, int numChannels, int sliceStart, int n, const juce::MidiBuffer& midi,
                               const HostBlock& host, const HostTransport& transport) noexcept
{
    timing.zoneBase = PhrasePlayer::zoneBaseNote (params);
    master.updateCoefficients (params);

    for (int c = 0; c < 2 * numToms; ++c)
        std::fill (scratchChannels[(size_t) c], scratchChannels[(size_t) c] + n, 0.0f);
    voicesRendered = false;

    timing.sampleRate = sampleRate > 0.0 ? sampleRate : fallbackSampleRate;

    bool wantsDeferredTask = false;
    const int timingFlag = params.isOn (timingMode) ? 1 : 0;
    // lastTimingFlag starts at -1, so the first slice after construction always asks for the
    // deferred task, as does every toggle of the timing mode.
    if (timingFlag != lastTimingFlag)
    {
        lastTimingFlag = timingFlag;
        wantsDeferredTask = true;
    }
    // Also asks whenever the phrase seed no longer matches the one the host's fills were built
    // from.
    if ((int) params[phraseSeed] != host.fillSeed)
        wantsDeferredTask = true;

    // Holds the host's sample for this slice only; it is released again at the end of the slice.
    blockSample = host.sample;
    sampleView = SampleView::of (blockSample.get());

    for (int t = 0; t < numToms; ++t)
        std::fill (sendChannels[(size_t) t], sendChannels[(size_t) t] + n, 0.0f);
    resonance.beginBlock (params);

    timing.tempo = transport.tempo;
    timing.beatsPerBar = transport.beatsPerBar;
    timing.playing = transport.playing;
    timing.positionValid = transport.positionValid;
    timing.live = timingFlag == 1;
    // Host PPQ plus the slice's offset in quarter notes: at 48 kHz and 120 BPM a slice starting at
    // sample 512 adds 512 / 48000 x 2 = 0.0213 quarters. Without a running transport the position
    // comes from the internal sample counter at the same tempo.
    if (transport.playing && transport.positionValid)
        timing.position = transport.position + sliceStart / timing.sampleRate * transport.tempo / 60.0;
    else
        timing.position = (double) sampleCounter / timing.sampleRate * transport.tempo / 60.0;
    link.transportRunning.store (timing.transportRunning(), std::memory_order_relaxed);

    phrase.beginBlock (timing, n);

    // Editor notes have no position inside the block and all act at the slice's first sample.
    link.uiNotes.drain ([this] (const UiNoteQueue::Note& note)
                        { handleNoteEvent (note.note, note.isOn, (float) note.velocity * midiVelocityScale, 0); });

    // Events outside the host block (a negative position, or one at or past its end) are handled
    // at its first or last sample rather than dropped or scheduled outside it.
    const bool firstSlice = sliceStart == 0;
    const bool lastSlice = sliceStart + n >= hostBlockLength;
    // Only the first slice starts at the buffer's beginning, so events at negative positions are
    // handled there; later slices begin at their own first sample.
    for (auto it = firstSlice ? midi.cbegin() : midi.findNextSamplePosition (sliceStart); it != midi.cend(); ++it)
    {
        const auto event = *it;
        // Events beyond this slice belong to a later one, except in the last slice, which takes
        // everything left.
        if (event.samplePosition >= sliceStart + n && ! lastSlice)
            break;

        // With n = 176 an event at -5 lands on offset 0 and one at 180 on offset 175; the max
        // keeps the range valid when n is 0.
        const int offset = std::clamp (event.samplePosition - sliceStart, 0, std::max (0, n - 1));
        // The phrase is brought up to the event's offset first, so whatever it strikes before that
        // sample reaches strikeTom ahead of this event.
        phrase.advance (offset, timing, *this);

        if (event.numBytes < 1)
            continue;
        const auto status = event.data[0] & 0xf0;
        const int note = event.numBytes > 1 ? event.data[1] & 0x7f : 0;
        const int velocity = event.numBytes > 2 ? event.data[2] & 0x7f : 0;

        // A note-on with velocity 0 counts as a note-off; other status bytes and too-short
        // messages have only advanced the phrase.
        if (status == 0x90 && event.numBytes > 2 && velocity > 0)
            handleNoteEvent (note, true, (float) velocity * midiVelocityScale, offset);
        else if ((status == 0x80 && event.numBytes > 1) || (status == 0x90 && event.numBytes > 2))
            handleNoteEvent (note, false, 0.0f, offset);
    }

    // Finishes the phrase for the rest of the slice.
    phrase.advance (n, timing, *this);

    // sampleCounter still holds the slice's first sample, so hits queued during this slice whose
    // time falls inside it start now.
    startDueHits (n);

    // Only sounding voices write into the send: without them it holds silence and is not scanned.
    const float* const* send = voicesRendered ? sendChannels.data() : nullptr;
    // The sympathy filters read the per-tom send and write into the tom scratch, so the tom buses
    // below carry the resonance too; an empty slice skips them.
    if (resonance.isActive() && n > 0)
        resonance.process (sendChannels.data(), scratchChannels.data(), n);
    resonance.updateMeters (send, n, link.sympathyMeter);

    writeOutputs (channels, numChannels, n, host);

    // Drops the hits startDueHits marked consumed, so the ring holds only pending ones.
    queue.compact();
    phrase.publish (link);
    link.samplePlayhead.store (voices.samplePlayhead(), std::memory_order_relaxed);

    // The clock moves only after the whole slice, so every offset used above is relative to the
    // same start.
    sampleCounter += n;
    link.sampleCounter.store (sampleCounter, std::memory_order_relaxed);
    blockSample.reset();
    return wantsDeferredTask;
}

void BlockFrame::handleNoteEvent (int note, bool isOn, float velocity, int offset) noexcept
{
    // A note can act twice: a zone key feeds the phrase when phraseEnable is on, and a note that
    // maps to a tom also strikes it directly.
    const bool inZone = PhrasePlayer::isZoneNote (note, timing.zoneBase);

    if (! isOn)
    {
        // Toms are one-shot and ring out: only a zone key reacts to its release.
        if (inZone)
            phrase.noteOff (note, offset, timing);
        return;
    }

    if (inZone && params.isOn (phraseEnable))
        phrase.noteOn (note, velocity, offset, timing);

    if (const int tom = tomForNote (note); tom >= 0)
        strikeTom (note, tom, velocity, offset);
}

void BlockFrame::strikeTom (int note, int tom, float velocity, int offset) noexcept
{
    // The hit is built from the current clock and offset and queued; it starts only when
    // startDueHits finds its time inside a slice.
    queue.push (makeScheduledHit (note, tom, velocity, offset, timing, params, sampleCounter, hitCounter));

    // The stamp marks the strike's arrival, not its delayed start.
    if (auto* stamp = link.hitStampFor (note))
        stamp->store ((int32_t) (uint32_t) (sampleCounter + offset + 1), std::memory_order_relaxed);
}

void BlockFrame::startDueHits (int numSamples) noexcept
{
    // Hits start in time order with renders in between: due offsets 100 and 300 in a 512-sample
    // slice give renders of 0-100, 100-300 and 300-512, each start landing on its sample; hits
    // sharing an offset start back to back with no render between.
    const int numDue = queue.collectDue (sampleCounter, numSamples, dueHits);
    const int32_t soloMask = link.soloMask.load (std::memory_order_relaxed);

    int cursor = 0;
    for (int i = 0; i < numDue; ++i)
    {
        const auto& due = dueHits[(size_t) i];
        if (due.offset > cursor)
        {
            renderVoices (cursor, due.offset - cursor);
            cursor = due.offset;
        }

        auto& hit = queue.slot (due.slot);
        voices.startVoice (hit, params, soloMask, blockSample, sampleView, link);
        // Marked so that compact removes it and later collectDue windows, which never start below
        // zero, no longer match it.
        hit.time = ScheduledHit::consumed;
    }

    renderVoices (cursor, numSamples - cursor);
}

void BlockFrame::renderVoices (int start, int length) noexcept
{
    // Only a render that reports sounding output sets voicesRendered, which decides whether the
    // sympathy meters scan the send.
    if (length > 0 && voices.render (start, length, scratchChannels.data(), sendChannels.data()) > 0)
        voicesRendered = true;
}

void BlockFrame::writeOutputs (float* const* channels, int numChannels, int n, const HostBlock& host) noexcept
{
    // Tom outputs carry the dry tom signal with its sympathy, before the master chain.
    for (int t = 0; t < numToms; ++t)
    {
        // An output set to -1 is skipped, and a pair whose second channel lies past the buffer
        // gets its left side only.
        const int first = host.tomBusChannel[(size_t) t];
        for (int side = 0; side < 2; ++side)
        {
            const int channel = first + side;
            if (first >= 0 && channel < numChannels)
                std::copy (scratchChannels[(size_t) (2 * t + side)], scratchChannels[(size_t) (2 * t + side)] + n, channels[channel]);
        }
    }

    const int mainChannels = std::min (host.mainChannels, numChannels);
    if (mainChannels <= 0)
        return;

    float* left = channels[0];
    float* right = mainChannels > 1 ? channels[1] : nullptr;
    const auto& s = scratchChannels;

    // Stereo main: the tom left channels 0, 2 and 4 sum into the left output and the right
    // channels 1, 3 and 5 into the right.
    if (right != nullptr)
    {
        for (int i = 0; i < n; ++i)
        {
            left[i] = s[0][i] + s[2][i] + s[4][i];
            right[i] = s[1][i] + s[3][i] + s[5][i];
        }
    }
    else
    {
        // A single main channel takes all six scratch channels.
        for (int i = 0; i < n; ++i)
            left[i] = s[0][i] + s[1][i] + s[2][i] + s[3][i] + s[4][i] + s[5][i];
    }

    // The master chain runs only on the main mix; the tom outputs written above do not pass
    // through it.
    master.process (left, right, n);
}
} // namespace kv
