/*
 * Picks the cache of the requested oscillator, leaves it alone while it is current and otherwise
 * rebuilds it under a label for the table's origin.
 */
#include "processor/atlas/AtlasPreviews.h"

#include "processor/mutation/WavetableMutation.h"

namespace ORLUNE
{
AtlasPreviews::AtlasPreviews (Host h) : host (std::move (h)) {}

bool AtlasPreviews::rebuildAtlasPreviewCache_NoLock (int osc, const std::shared_ptr<const WavetableSet>& table)
{
    const auto k = (size_t)(osc == 1 ? 0 : 1);
    auto& cache = atlasPreviewCaches[k];
    if (cache.isCurrentFor (osc, table))
        return true;

    // Forge mode wins over mutation when both hold. The label is chosen only for a rebuild, not
    // while the same table stays current.
    const auto* forgeMode = host.forgeModeParameters[k];
    const char* label = forgeMode != nullptr && forgeMode->load() > 0.5f  ? "Dedav"
                        : host.mutation.isPlayingMutatedTable ((int)k + 1) ? "Mutation"
                                                                           : "Library";
    return cache.rebuild (osc, table, label);
}

const AtlasPreviewCache& AtlasPreviews::getAtlasPreviewCache_NoLock (int osc) const noexcept
{
    return atlasPreviewCaches[osc == 1 ? 0 : 1];
}
} // namespace ORLUNE
