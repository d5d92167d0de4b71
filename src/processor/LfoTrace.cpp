/*
 * Keeps the display's bins current from the audio thread, marking each restart of the drawing with
 * a new generation number.
 */
#include "processor/LfoTrace.h"

#include <algorithm>
#include <cmath>

void LfoTrace::beginBlock (int shape, bool bipolar, bool envelopeMode) noexcept
{
    if (!seenOnce || seenShape != shape || seenBipolar != bipolar || seenEnvelope != envelopeMode)
    {
        seenOnce = true;
        generation.fetch_add (1);
        seenShape = shape;
        seenBipolar = bipolar;
        seenEnvelope = envelopeMode;
    }
    lastBinThisBlock = -1;
}

void LfoTrace::record (float phaseBefore, float phase, float value, bool envelopeMode, bool lastSampleOfBlock) noexcept
{
    const float q = std::clamp (phase, 0.0f, 1.0f);
    // A wrap such as 0.98 to 0.01 raises the generation before the write, so this bin already
    // carries the new one; an envelope's phase may fall without that.
    if (!envelopeMode && q < phaseBefore)
        generation.fetch_add (1);

    // Phase 0.5 lands in bin 128; phase 1.0 would give 256 and is held at 255.
    const int b = std::clamp ((int)std::floor (q * (float)kBins), 0, kBins - 1);
    if (b == lastBinThisBlock && !lastSampleOfBlock)
        return;

    bins[(size_t)b].write ({generation.load(), q, value});

    lastPhase.store (q, std::memory_order_relaxed);
    lastValue.store (value, std::memory_order_relaxed);
    lastBinThisBlock = b;
}

bool LfoTrace::readBin (int b, Bin& out) const noexcept
{
    return b >= 0 && b < kBins && bins[(size_t)b].read (out);
}
