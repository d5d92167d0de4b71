/*
 * Turns a wavetable's frames into a preview of fixed-size frames with per-frame measures, and
 * remembers which table it came from. The caller asks isCurrentFor first and rebuilds when that
 * says no; a rebuild then records the key, a weak reference and a new revision. The weak reference
 * does not keep the table alive, and readers can tell a new build by its revision.
 */
#include "processor/atlas/AtlasPreviewCache.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ORLUNE
{
namespace
{
using namespace Visualization::Atlas;
constexpr int N = WavetableSet::kFrameSize;

// A frame's sample as the atlas stores it; damaged samples read as silence.
float finiteOrZero (float x) noexcept
{
    return std::isfinite (x) ? x : 0.0f;
}

// Frames shorter than one cycle hold no data for the atlas.
const float* frameData (const WavetableSet& table, size_t f) noexcept
{
    const auto& frame = table.frames[f];
    return frame.size() >= (size_t)N ? frame.data() : nullptr;
}
} // namespace

uint64_t AtlasPreviewCache::makeKey (int osc, const WavetableSet& table) noexcept
{
    const auto frames = (uint64_t)table.frames.size() & 0x7fffffffULL;
    return (uint64_t)reinterpret_cast<uintptr_t> (&table) ^ ((uint64_t)osc << 60) ^ (frames << 32);
}

bool AtlasPreviewCache::isCurrentFor (int osc, const std::shared_ptr<const WavetableSet>& table) const noexcept
{
    // The null test comes first because makeKey needs a table. An expired reference locks to null
    // and so cannot equal a live table. Samples changed inside the same table object go unnoticed
    // while its frame count stays the same.
    return table != nullptr && !table->frames.empty() && key == makeKey (osc, *table) && source.lock() == table
           && preview.isStructurallyValid();
}

bool AtlasPreviewCache::rebuild (int osc, const std::shared_ptr<const WavetableSet>& table,
                                 const juce::String& sourceLabel)
{
    preview = Preview();
    if (table == nullptr || table->frames.empty())
    {
        // The revision keeps its value here, so the next real build still gets a new number.
        key = 0;
        source.reset();
        return false;
    }

    const int n = (int)std::min<size_t> (table->frames.size(), 0x7fffffff);
    preview.frameCount = n;
    preview.sourceSamplesPerFrame = N;
    preview.samplesPerFrame = N;
    preview.samples.assign ((size_t)n * N, 0.0f);
    preview.frameRms.assign ((size_t)n, 0.0f);
    preview.frameSlope.assign ((size_t)n, 0.0f);
    preview.frameCentroid.assign ((size_t)n, 0.5f);
    preview.truth = WavetableAtlasPreviewTruth::RealPreview;
    preview.truthConfidence = 1.0f;
    preview.oscIndex = osc;
    preview.sourceLabel = sourceLabel;

    const float* previous = nullptr;
    for (size_t f = 0; f < (size_t)n; ++f)
    {
        const float* raw = frameData (*table, f);
        float* stored = preview.samples.data() + f * N;
        double squares = 0.0, magnitude = 0.0, weighted = 0.0, change = 0.0;
        for (int j = 0; j < N; ++j)
        {
            const float x = raw != nullptr ? std::clamp (finiteOrZero (raw[j]), -1.0f, 1.0f) : 0.0f;
            stored[j] = x;
            squares += (double)x * x;
            magnitude += std::abs ((double)x);
            weighted += std::abs ((double)x) * j / (N - 1);
            // The change compares with the previous frame as the table holds it, unclamped.
            const double p = previous != nullptr ? (double)finiteOrZero (previous[j]) : 0.0;
            change += std::abs ((double)x - p);
        }

        preview.frameRms[f] = (float)std::min (1.0, std::sqrt (squares / N));
        // A silent frame has no centre of weight: it keeps the 0.5 assigned above, and the
        // division by zero is avoided.
        if (magnitude > 1.0e-9)
            preview.frameCentroid[f] = (float)std::clamp (weighted / magnitude, 0.0, 1.0);
        if (f > 0)
            preview.frameSlope[f] = (float)std::clamp (change / 4096.0, 0.0, 1.0);
        // Kept raw for the next round: a 1.5 is stored as 1.0 but compared as 1.5, so a following
        // 1.0 counts a change of 0.5. A short frame leaves null, and the next frame is then
        // compared with silence.
        previous = raw;
    }

    key = makeKey (osc, *table);
    source = table;
    // Wraps to 1, because 0 is the revision of a cache that has built nothing.
    revision = revision == std::numeric_limits<uint64_t>::max() ? 1 : revision + 1;
    preview.previewRevision = preview.sourceRevision = preview.tableRevision = revision;

    preview.sourceGeneration = 1;
    preview.baseFrameIndex = 0;
    preview.activeFrameIndex = -1;
    preview.hasRealSamples = true;
    preview.isEstimated = false;
    preview.realFrameStack = true;
    preview.hasActiveFrame = false;
    preview.provisional = false;
    preview.multiFrameSource = n != 1;
    preview.fresh = true;
    preview.sourceValid = true;
    preview.scanSource = WavetableAtlasScanSource::None;
    return preview.isStructurallyValid();
}
} // namespace ORLUNE
