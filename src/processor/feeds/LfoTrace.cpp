/*
 * Keeps a drawn trace of an LFO as one value per phase bin, each stamped with a generation. A
 * change of settings or a phase wrap starts a new generation, which tells old bins from new ones
 * without clearing them.
 */
#include "processor/feeds/LfoTrace.h"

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
    // Low above high makes an empty range that no phase lies in.
    lastBinLow = 2.0f;
    lastBinHigh = -1.0f;
}

void LfoTrace::recordSlowly (float q, float phaseBefore, float value, bool envelopeMode, bool lastSampleOfBlock) noexcept
{
    if (!envelopeMode && q < phaseBefore)
        generation.fetch_add (1);

    // The clamp puts a phase of exactly 1 in the last bin instead of one past the end.
    const int b = std::clamp ((int)std::floor (q * (float)kBins), 0, kBins - 1);
    if (b == lastBinThisBlock && !lastSampleOfBlock)
        return;

    bins[(size_t)b].write ({generation.load(), q, value});

    lastPhase.store (q, std::memory_order_relaxed);
    lastValue.store (value, std::memory_order_relaxed);
    lastBinThisBlock = b;
    // q * kBins is exact, so bin b holds exactly the phases in [b, b + 1) / kBins; the last
    // bin also holds 1.
    lastBinLow = (float)b / (float)kBins;
    lastBinHigh = b == kBins - 1 ? 2.0f : (float)(b + 1) / (float)kBins;
}

bool LfoTrace::readBin (int b, Bin& out) const noexcept
{
    return b >= 0 && b < kBins && bins[(size_t)b].read (out);
}
