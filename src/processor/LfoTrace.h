#pragma once

#include "core/SequenceCounterRecord.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>

// The recorded shape of one global LFO for the LFO hub's live display: 256 bins over the
// phase 0..1, each holding the phase and value last written there under its own sequence
// counter, plus a generation that changes whenever the drawing must start again (a new
// shape or flag, or a wrap of the phase). A display keeps the bins of one generation, so
// each generation draws one cycle of one shape.
//
// The audio thread writes (beginBlock, record); any thread reads (readBin and the getters).
class LfoTrace
{
public:
    static constexpr int kBins = 256;

    struct Bin
    {
        int32_t generation = 0;
        float phase = 0.0f;
        float value = 0.0f;
    };

    // Once per block: notes the LFO's shape and flags; a change (or the first block) starts a
    // new generation. Forgets the bin written last, so the block's first sample writes one.
    void beginBlock (int shape, bool bipolar, bool envelopeMode) noexcept;

    // After each sample of the LFO: the phase before and after the sample and the output.
    // Writes a bin when the phase entered a new one, or on the block's last sample. Most
    // samples stay in the bin written last and return at once.
    void record (float phaseBefore, float phase, float value, bool envelopeMode, bool lastSampleOfBlock) noexcept
    {
        const float q = std::clamp (phase, 0.0f, 1.0f);
        if (q >= lastBinLow && q < lastBinHigh && !lastSampleOfBlock && (envelopeMode || !(q < phaseBefore)))
            return;
        recordSlowly (q, phaseBefore, value, envelopeMode, lastSampleOfBlock);
    }

    // record for `count` consecutive samples: phases[i] and values[i] after sample i,
    // phaseBefore the phase before the first; lastSampleOfBlock applies to the last of them.
    void recordRun (const float* phases, const float* values, int count, float phaseBefore, bool envelopeMode,
                    bool lastSampleOfBlock) noexcept
    {
        float before = phaseBefore;
        for (int i = 0; i < count; ++i)
        {
            // The samples that stay in the bin written last, with the bin's edges held locally.
            const int end = lastSampleOfBlock ? count - 1 : count;
            const float low = lastBinLow, high = lastBinHigh;
            for (; i < end; ++i)
            {
                const float phase = phases[i];
                const float q = std::clamp (phase, 0.0f, 1.0f);
                if (!(q >= low && q < high && (envelopeMode || !(q < before))))
                    break;
                before = phase;
            }
            if (i == count)
                break;
            record (before, phases[i], values[i], envelopeMode, lastSampleOfBlock && i == count - 1);
            before = phases[i];
        }
    }

    // Copies bin b when it was not being written; false otherwise. Any thread.
    bool readBin (int b, Bin& out) const noexcept;

    int32_t getGeneration() const noexcept { return generation.load(); }
    float getLastPhase() const noexcept { return lastPhase.load (std::memory_order_relaxed); }
    float getLastValue() const noexcept { return lastValue.load (std::memory_order_relaxed); }

private:
    void recordSlowly (float q, float phaseBefore, float value, bool envelopeMode, bool lastSampleOfBlock) noexcept;

    std::array<SequenceCounterRecord<Bin>, kBins> bins;
    std::atomic<int32_t> generation{1};
    std::atomic<float> lastPhase{0.0f};
    std::atomic<float> lastValue{0.0f};
    // What the audio thread saw last.
    int32_t seenShape = 0;
    bool seenBipolar = false, seenEnvelope = false, seenOnce = false;
    int lastBinThisBlock = -1;
    // The clamped phases of bin lastBinThisBlock, [low, high); an empty range while none.
    float lastBinLow = 2.0f, lastBinHigh = -1.0f;
};
