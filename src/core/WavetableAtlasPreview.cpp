/*
 * Holds two independent tests on a preview: one on the shape and numbers of its data, one on
 * whether its attached profile applies to it.
 */
#include "core/WavetableAtlasPreview.h"

#include <cmath>

namespace ORLUNE::Visualization::Atlas
{
bool WavetableAtlasPreview::isStructurallyValid() const noexcept
{
    if (frameCount <= 0 || samplesPerFrame <= 0)
        return false;
    // Widened before multiplying: 65536 frames of 65536 samples would overflow 32 bits.
    if ((int64_t)samples.size() != (int64_t)frameCount * (int64_t)samplesPerFrame)
        return false;
    for (const auto* series : {&frameRms, &frameSlope, &frameCentroid})
        if (!series->empty() && series->size() != (size_t)frameCount)
            return false;
    // NaN would pass both range comparisons, so it is tested first.
    if (!std::isfinite (truthConfidence) || truthConfidence < 0.0f || truthConfidence > 1.0f)
        return false;
    for (const double t : {createdAtMs, sourceTimestampMs, acquisitionMs, sampledAtMs, ageMs})
        if (!std::isfinite (t))
            return false;
    return true;
}

bool canUseStructureProfile (const WavetableAtlasPreview& preview) noexcept
{
    const auto& profile = preview.structureProfile;
    // A profile analysed for revision 7 is refused once the preview is at revision 8.
    return preview.truth == WavetableAtlasPreviewTruth::RealPreview && preview.sourceValid && preview.fresh
           && profile.isUsable() && (uint64_t)profile.sourcePreviewRevision == preview.previewRevision;
}
} // namespace ORLUNE::Visualization::Atlas
