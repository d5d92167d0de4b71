#pragma once

#include "processor/atlas/AtlasPreviewCache.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <memory>

namespace ORLUNE
{
class WavetableMutation;

// The two oscillators' atlas previews, which the interface's wavetable atlas draws. The
// previews are read and rebuilt under the processor's lock over the oscillator tables (the
// caller holds it: hence _NoLock).
class AtlasPreviews
{
public:
    // What a rebuild reads to label a preview: the raw values of OSC1_FORGE_MODE and
    // OSC2_FORGE_MODE (null when the tree lacks one) and whether an oscillator plays its
    // mutated table.
    struct Host
    {
        std::array<const std::atomic<float>*, 2> forgeModeParameters;
        const WavetableMutation& mutation;
    };

    explicit AtlasPreviews (Host host);

    // Brings the oscillator's (1, else 2) atlas preview up to `table`, which the caller keeps
    // alive: nothing to do when it already shows this table; otherwise a rebuild labelled
    // "Dedav", "Mutation" or "Library". True when the preview is usable afterwards; false
    // without a table. The caller holds the tables' lock for this call and while it reads the
    // cache.
    bool rebuildAtlasPreviewCache_NoLock (int osc, const std::shared_ptr<const WavetableSet>& table);
    const AtlasPreviewCache& getAtlasPreviewCache_NoLock (int osc) const noexcept;

private:
    Host host;
    std::array<AtlasPreviewCache, 2> atlasPreviewCaches;

    JUCE_DECLARE_NON_COPYABLE (AtlasPreviews)
};
} // namespace ORLUNE
