#pragma once

#include <array>
#include <cstdint>

// Whether a voice's chunks rest. A chunk whose controls stand still and whose sounds are each
// rendered whole or silent is mixed in one pass; the chunks after it, in the same render call,
// then render as it rested (SynthVoice::renderRestingChunks) while the modulation matrix reads
// no source that moves from chunk to chunk and no release waits for a one-shot sample. This is
// the one place that decides both: the sample loop fills in what its chunk was, the render loop
// adds what the voice does before the next chunk. Audio thread only.
struct RestingRun
{
    // The route sources whose values can change from one chunk to the next within a render
    // call (the LFOs and the envelopes, one bit per source id); the others hold for the call.
    static constexpr uint32_t kChunkVaryingSources = 0x1ffeu; // ids 1..12

    // What the chunk was.
    bool controlsSteady = false;
    bool pitchRamping = false;
    std::array<bool, 2> slotRenderedOrSilent{};
    bool deltaRuns = false; // the Delta modulator sounds, or a slot listens to it
    int syncMode = 0;
    bool subAudible = false;
    bool noiseAudible = false;
    bool withinOneAmplitudeRun = false;

    // What the voice does before the next chunk.
    uint32_t matrixSourcesRead = 0;
    bool releaseWaitsForOneShot = false;

    // Nothing in the chunk sounds or listens sample by sample (Delta, sync, sub, noise), and its
    // controls and pitch stand: it is mixed in one pass, with the sample loop's arithmetic.
    constexpr bool chunkMixesInOnePass() const noexcept
    {
        return controlsSteady && !pitchRamping && slotRenderedOrSilent[0] && slotRenderedOrSilent[1] && !deltaRuns &&
               syncMode == 0 && !subAudible && !noiseAudible && withinOneAmplitudeRun;
    }

    // The chunks after this one rest as it did.
    constexpr bool nextChunksRest() const noexcept
    {
        return chunkMixesInOnePass() && (matrixSourcesRead & kChunkVaryingSources) == 0 && !releaseWaitsForOneShot;
    }

    // This chunk, with what the voice does before the next one.
    constexpr RestingRun before (uint32_t sourcesRead, bool releaseWaits) const noexcept
    {
        auto next = *this;
        next.matrixSourcesRead = sourcesRead;
        next.releaseWaitsForOneShot = releaseWaits;
        return next;
    }
};
