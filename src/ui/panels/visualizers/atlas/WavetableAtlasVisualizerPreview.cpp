#include "ui/panels/visualizers/atlas/WavetableAtlasVisualizer.h"

#include <cmath>
#include <cstring>

namespace orlune::ui
{
namespace
{
using Preview = WavetableAtlasVisualizer::Preview;
using Profile = ORLUNE::Visualization::Atlas::WavetableAtlasStructureProfile;

bool near (float a, float b) noexcept
{
    return std::abs (a - b) < 1e-5f; // false when either is NaN
}

// Two analyses of the same table tell the atlas the same thing (coverage, times and the CSV
// texts aside).
bool structureProfileEquivalent (const Profile& a, const Profile& b)
{
    if (a.analysisValid != b.analysisValid || a.structureClass != b.structureClass ||
        a.failureReason != b.failureReason || a.analysisRevision != b.analysisRevision ||
        a.sourcePreviewRevision != b.sourcePreviewRevision)
        return false;
    const float Profile::*const features[] = {
        &Profile::continuity,       &Profile::roughness,        &Profile::flatness,      &Profile::frameDelta,
        &Profile::zeroCrossDensity, &Profile::centroidJitter,   &Profile::outlierEnergy, &Profile::correlationMean,
        &Profile::correlationMin,   &Profile::derivativeEnergy, &Profile::crestFactor,   &Profile::entropy,
        &Profile::volatility,       &Profile::shellWorthiness,  &Profile::confidence,    &Profile::classMargin};
    for (const auto feature : features)
        if (!near (a.*feature, b.*feature))
            return false;
    return a.reason == b.reason && a.failureDetail == b.failureDetail;
}

// The headers describe the same frame stack; samples and per-frame values are not compared.
bool previewEquivalent (const Preview& c, const Preview& p)
{
    return c.previewRevision == p.previewRevision && c.sourceRevision == p.sourceRevision &&
           c.sourceGeneration == p.sourceGeneration && c.tableRevision == p.tableRevision &&
           c.frameCount == p.frameCount && c.sourceSamplesPerFrame == p.sourceSamplesPerFrame &&
           c.samplesPerFrame == p.samplesPerFrame && c.baseFrameIndex == p.baseFrameIndex && c.truth == p.truth &&
           std::abs (c.truthConfidence - p.truthConfidence) < 1e-5f && c.hasRealSamples == p.hasRealSamples &&
           c.isEstimated == p.isEstimated && c.oscIndex == p.oscIndex && c.sourceLabel == p.sourceLabel &&
           c.realFrameStack == p.realFrameStack && c.hasActiveFrame == p.hasActiveFrame &&
           c.provisional == p.provisional && c.multiFrameSource == p.multiFrameSource && c.fresh == p.fresh &&
           c.sourceValid == p.sourceValid && c.statusCode == p.statusCode &&
           c.isStructurallyValid() == p.isStructurallyValid() &&
           structureProfileEquivalent (c.structureProfile, p.structureProfile);
}

// True when some value is NaN or infinite (all exponent bits set); a branch-free scan the
// compiler vectorises, so clean data is only read.
bool holdsNonFinite (const std::vector<float>& values) noexcept
{
    uint32_t found = 0;
    for (const float v : values)
    {
        uint32_t bits;
        std::memcpy (&bits, &v, sizeof (bits));
        found |= (uint32_t)((bits & 0x7f800000u) == 0x7f800000u);
    }
    return found != 0;
}

void replaceNonFinite (std::vector<float>& values, float replacement) noexcept
{
    if (!holdsNonFinite (values))
        return;
    for (auto& v : values)
        v = std::isfinite (v) ? v : replacement;
}
} // namespace

void WavetableAtlasVisualizer::sanitiseStoredPreview() noexcept
{
    // A float wavetable file can hold NaN or infinities; they must reach neither the
    // rasteriser nor the integer cells of the density grid.
    replaceNonFinite (preview.samples, 0.0f);
    replaceNonFinite (preview.frameRms, 0.0f);
    replaceNonFinite (preview.frameSlope, 0.0f);
    replaceNonFinite (preview.frameCentroid, 0.5f);
}

template <typename Store> void WavetableAtlasVisualizer::takePreview (const Preview& p, Store&& store)
{
    const bool equivalent = previewEquivalent (preview, p);
    const bool sameActiveFrame = preview.activeFrameIndex == p.activeFrameIndex && preview.scanSource == p.scanSource;

    store();
    sanitiseStoredPreview();

    if (!equivalent)
    {
        resampledPreviewDirty = activeFramePaneDirty = frameRibbonDirty = densityFieldDirty = microSpectrumDirty = true;
        invalidateFrontLite();
    }
    else if (!sameActiveFrame)
    {
        activeFramePaneDirty = densityFieldDirty = microSpectrumDirty = true;
        syncResampledActiveFrame();
    }
    repaint();
}

void WavetableAtlasVisualizer::setAtlasPreview (const Preview& p)
{
    // The copy reuses the stored vectors' capacity, so a preview of the same size allocates
    // nothing for its samples.
    takePreview (p, [&] { preview = p; });
}

void WavetableAtlasVisualizer::setAtlasPreview (Preview&& p)
{
    takePreview (p, [&] { preview = std::move (p); });
}
} // namespace orlune::ui
