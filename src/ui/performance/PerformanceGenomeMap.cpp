// The genome map strip along the bottom of the performance page: one segment per region run,
// sized by its rung count, and the region picker's groups.

#include "ui/performance/PerformancePagePanel.h"

#include <cmath>

// Lays the region runs of the genome snapshot out as abutting segments across a strip near the
// panel's bottom edge, and converts between strand indices and x positions on it. The rebuild
// turns the runs into segments and, in the same pass, merges them by label into picker entries.
// Both lookups read only the stored segments, so they answer for the layout of the last rebuild
// and need it to have run first. With no segments, the index lookup gives 0 and the x lookup gives
// -1.
void PerformancePagePanel::rebuildGenomeMapLayoutIfNeeded()
{
    const auto& snapshot = genomeModel.snapshot;
    const int n = (int)snapshot.strandOrder.size();
    if (! renderEngine.performanceModeActive.load() || ! viewSettings.semanticSurfaceVisible || ! genomeModel.ready || n == 0)
    {
        genomeMapSegments.clear();
        genomePickerEntries.clear();
        genomeMapStrandLength = 0;
        // An all-ones revision marks the layout as absent, so the next visible call doesn't match
        // the old key.
        genomeMapTopologyRevision = ~std::uint64_t{0};
        return;
    }

    const float w = (float)getWidth(), h = (float)getHeight();
    // Stays empty on a panel under 360 by 240, which ends the rebuild below with both lists
    // cleared.
    juce::Rectangle<float> bounds;
    if (w >= 360.0f && h >= 240.0f)
    {
        const float height = genomeMapCollapsed ? 16.0f : 66.0f;
        const float margin = juce::jlimit (44.0f, 150.0f, 0.06f * w);
        bounds = {margin, h - 18.0f - height, std::max (w - 2.0f * margin, 160.0f), height};
    }
    // Segments hold copies of labels, colours, active counts and marks, so a change in those shows
    // only once the revision, bounds or strand length changes too.
    if (snapshot.topologyRevision == genomeMapTopologyRevision && bounds == genomeMapBounds && n == genomeMapStrandLength
        && ! genomeMapSegments.empty())
        return;

    genomeMapTopologyRevision = snapshot.topologyRevision;
    genomeMapBounds = bounds;
    genomeMapStrandLength = n;
    ++genomeMapLayoutGeneration;
    genomeLayerCache.clear(); // images of the old layout, and of chips now mostly stale
    genomeMapSegments.clear();
    genomePickerEntries.clear();
    const auto& runs = snapshot.regionRuns;
    if (bounds.getWidth() <= 0.0f || bounds.getHeight() <= 0.0f || runs.empty())
        return;

    const float innerWidth = std::max (bounds.getWidth() - 20.0f, 0.0f);
    const float innerHeight = std::max (bounds.getHeight() - 12.0f, 0.0f);
    const float top = bounds.getY() + 6.0f + (genomeMapCollapsed ? 0.0f : 12.0f);
    const float segmentHeight = std::max (innerHeight - (genomeMapCollapsed ? 0.0f : 12.0f), 0.0f);
    const int count = (int)runs.size();
    // Each run gets up to 14 px before the rest is shared out, so short runs stay visible. With
    // 100 runs in 860 px the minimum drops to 8.6 and nothing is left to share, which keeps the
    // strip within its width.
    const float minimum = std::min (innerWidth / (float)std::max (count, 1), 14.0f);
    const float free = std::max (innerWidth - (float)count * minimum, 0.0f);
    float weights = 0.0f;
    for (const auto& run : runs)
        weights += (float)std::max (run.count, 1);

    float x = bounds.getX() + 10.0f;
    genomeMapSegments.reserve (runs.size());
    for (const auto& run : runs)
    {
        // Counts of 10, 30 and 60 in 860 px leave 818 px to share after three minimums of 14,
        // giving widths of 95.8, 259.4 and 504.8.
        const float width = minimum + (weights > 0.0f ? free * (float)std::max (run.count, 1) / weights : 0.0f);
        const auto& group = displayGroupFor (run.region);
        GenomeMapSegment segment;
        segment.region = run.region;
        segment.label = group.label;
        segment.shortLabel = group.shortLabel;
        segment.start = run.start;
        segment.count = run.count;
        segment.activeCount = run.activeCount;
        segment.primaryMark = run.primaryMark;
        segment.secondaryMark = run.secondaryMark;
        segment.r = group.colour[0];
        segment.g = group.colour[1];
        segment.b = group.colour[2];
        segment.bounds = {x, top, width, segmentHeight};
        x += width;
        genomeMapSegments.push_back (segment);

        // Runs with the same label share one entry, in order of first appearance: active counts of
        // 3 and 4 become 7, and the earliest start wins.
        auto entry = std::find_if (genomePickerEntries.begin(), genomePickerEntries.end(),
                                   [&segment] (const GenomePickerEntry& e) { return e.label == segment.label; });
        if (entry == genomePickerEntries.end())
            genomePickerEntries.push_back ({segment.label, segment.r, segment.g, segment.b, segment.activeCount,
                                            segment.start, segment.primaryMark, segment.secondaryMark});
        else
        {
            entry->activeCount += segment.activeCount;
            entry->firstStart = std::min (entry->firstStart, segment.start);
            entry->primaryMark = entry->primaryMark || segment.primaryMark;
            entry->secondaryMark = entry->secondaryMark || segment.secondaryMark;
        }
    }
}

// Interpolates so that a segment's first and last rungs sit on its edges: with start 10, count 5,
// x 100 and width 80, index 12 lands at 140. A single rung sits in the middle.
float PerformancePagePanel::genomeMapXForIndex (int index) const
{
    if (genomeMapSegments.empty())
        return 0.0f;
    for (const auto& segment : genomeMapSegments)
        if (index >= segment.start && index < segment.start + std::max (segment.count, 1))
        {
            const float t = segment.count < 2 ? 0.5f : (float)(index - segment.start) / (float)(segment.count - 1);
            return segment.bounds.getX() + t * segment.bounds.getWidth();
        }
    const auto& first = genomeMapSegments.front();
    // An index past the first start that no segment holds goes to the strip's right end.
    return index < first.start ? first.bounds.getX() : genomeMapSegments.back().bounds.getRight();
}

int PerformancePagePanel::mapStrandIndexForX (float x) const
{
    if (genomeMapSegments.empty())
        return -1;
    const auto& first = genomeMapSegments.front();
    const auto& last = genomeMapSegments.back();
    if (x <= first.bounds.getX())
        return first.start;
    // The floor of 0 keeps an empty last run at start 0 from yielding -1, the value for no result.
    if (x >= last.bounds.getRight())
        return std::max (last.start + last.count - 1, 0);
    for (const auto& segment : genomeMapSegments)
    {
        const float left = segment.bounds.getX(), width = segment.bounds.getWidth();
        if (x >= left && x < left + width)
        {
            const float t = width > 0.0f ? (x - left) / width : 0.0f;
            const int steps = std::max (segment.count, 1) - 1;
            return segment.start + juce::jlimit (0, steps, (int)std::nearbyint ((float)steps * t));
        }
    }
    return -1;
}
