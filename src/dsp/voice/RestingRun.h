#pragma once

#include <array>
#include <cstdint>

// Whether a voice's chunks rest. A chunk whose controls stand still and whose sounds are each
// rendered whole or silent is mixed in one pass; the chunks after it, in the same render call,
// then render as it rested (SynthVoice::renderRestingChunks) while the modulation matrix reads
// no source that moves from chunk to chunk and no release waits for a one-shot sample. This is
// the one place that decides both: the sample loop asks about its chunk, the render loop about
// the chunks after it. Audio thread only.
struct RestingRun
{
    // The route sources whose values can change from one chunk to the next within a render
    // call (the LFOs and the envelopes, one bit per source id); the others hold for the call.
    static constexpr uint32_t kChunkVaryingSources = 0x1ffeu; // ids 1..12

    // What a chunk was.
    struct Chunk
    {
        bool controlsSteady = false;
        bool pitchRamping = false;
        std::array<bool, 2> slotRenderedOrSilent{};
        bool deltaRuns = false; // the Delta modulator sounds, or a slot listens to it
        int syncMode = 0;
        bool subAudible = false;
        bool noiseAudible = false;
        bool withinOneAmplitudeRun = false;
    };

    // Nothing in the chunk sounds or listens sample by sample (Delta, sync, sub, noise), and its
    // controls and pitch stand: it is mixed in one pass, with the sample loop's arithmetic.
    static constexpr bool mixesInOnePass (const Chunk& c) noexcept
    {
        return c.controlsSteady && !c.pitchRamping && c.slotRenderedOrSilent[0] && c.slotRenderedOrSilent[1] &&
               !c.deltaRuns && c.syncMode == 0 && !c.subAudible && !c.noiseAudible && c.withinOneAmplitudeRun;
    }

    // Whether the chunks after the last one rest as it did, given whether it was mixed in one
    // pass, what the matrix reads and whether a release waits for a one-shot sample.
    static constexpr bool nextChunksRest (bool lastMixedInOnePass, uint32_t matrixSourcesRead,
                                          bool releaseWaitsForOneShot) noexcept
    {
        return lastMixedInOnePass && (matrixSourcesRead & kChunkVaryingSources) == 0 && !releaseWaitsForOneShot;
    }
};
