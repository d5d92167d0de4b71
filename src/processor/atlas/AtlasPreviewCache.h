#pragma once

#include "core/WavetableAtlasPreview.h"
#include "dsp/generators/WavetableSet.h"

#include <cstdint>
#include <memory>

namespace ORLUNE
{
// One oscillator's ready-made atlas preview: every frame of the table it shows, clamped to
// -1..1, with per-frame RMS, change from the previous frame and centroid. Rebuilt only when the
// oscillator shows another table object, or when the preview became unusable.
//
// The table is recognised by its address, frame count and oscillator, and by a weak
// reference to the table itself: a new table built where a freed one lived is another table.
// No lock of its own: the processor guards it with its wavetable-set lock.
class AtlasPreviewCache
{
public:
    using Preview = Visualization::Atlas::WavetableAtlasPreview;

    // True when the preview was built from this very table for this oscillator and is still
    // structurally valid; then there is nothing to rebuild.
    bool isCurrentFor (int osc, const std::shared_ptr<const WavetableSet>& table) const noexcept;

    // Rebuilds the preview of `table` for oscillator `osc` with the given source label
    // ("Library", "Mutation", "Dedav"), stamping all three revisions with the next revision.
    // No table or no frames: the empty preview, key 0 and false. Otherwise true when the
    // preview is structurally valid.
    bool rebuild (int osc, const std::shared_ptr<const WavetableSet>& table, const juce::String& sourceLabel);

    const Preview& getPreview() const noexcept { return preview; }
    uint64_t getKey() const noexcept { return key; }
    uint64_t getRevision() const noexcept { return revision; }

    // The key of a table shown on an oscillator: its address, its frame count (31 bits) and
    // the oscillator, each in its own bits.
    static uint64_t makeKey (int osc, const WavetableSet& table) noexcept;

private:
    Preview preview;
    uint64_t key = 0;
    uint64_t revision = 0;
    std::weak_ptr<const WavetableSet> source;
};
} // namespace ORLUNE
