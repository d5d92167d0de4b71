/*
 * Checks what the atlas does with a preview handed to it: which caches it marks for rebuilding,
 * how it takes the data in, and what it makes of values that are not finite. The first two tests
 * install one preview, mark the caches as clean, hand over a second and read the flags back.
 * Invalidation follows the preview's identity and description, not its sample values, while the
 * new data is stored in every case. The last test compares a preview full of NaN and infinities
 * with a silent one, down to the painted pixels.
 */
#include "AtlasTestFixtures.h"

#include "ui/support/UiTestSupport.h"
#include "ui/support/WavetableAtlasVisualizerTestAccess.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using namespace orlune::test::atlas;

// One snapshot of the cache flags, so that a whole outcome is compared at once and an unexpected
// extra flag fails as surely as a missing one. The values are filled in by position, in the
// constants as well as in dirtyFlagsOf, so a new field must be added in the same place in each.
struct DirtyFlags
{
    bool resampled, pane, ribbon, density, micro, frontLiteInvalidated;
    bool operator== (const DirtyFlags&) const = default;
};

// Has to run after the first preview is installed, because taking a preview in raises these flags
// itself.
void cleanCaches (WavetableAtlasVisualizer& atlas)
{
    WavetableAtlasVisualizerTestAccess::resampledPreviewDirty (atlas) =
        WavetableAtlasVisualizerTestAccess::activeFramePaneDirty (atlas) =
            WavetableAtlasVisualizerTestAccess::frameRibbonDirty (atlas) = false;
    WavetableAtlasVisualizerTestAccess::densityFieldDirty (atlas) =
        WavetableAtlasVisualizerTestAccess::microSpectrumDirty (atlas) = false;
    WavetableAtlasVisualizerTestAccess::frontLiteValid (atlas) = true;
    // Any value but 0 would do. It makes a reset of the signature visible to dirtyFlagsOf.
    WavetableAtlasVisualizerTestAccess::frontLiteSignature (atlas) = 99;
}

DirtyFlags dirtyFlagsOf (const WavetableAtlasVisualizer& atlas)
{
    // The last field needs both signs of invalidation, the cleared valid flag and the zeroed
    // signature. If only one of them were reset, it would read false and the comparison would
    // fail.
    return {WavetableAtlasVisualizerTestAccess::resampledPreviewDirty (atlas),
            WavetableAtlasVisualizerTestAccess::activeFramePaneDirty (atlas),
            WavetableAtlasVisualizerTestAccess::frameRibbonDirty (atlas),
            WavetableAtlasVisualizerTestAccess::densityFieldDirty (atlas),
            WavetableAtlasVisualizerTestAccess::microSpectrumDirty (atlas),
            !WavetableAtlasVisualizerTestAccess::frontLiteValid (atlas) &&
                WavetableAtlasVisualizerTestAccess::frontLiteSignature (atlas) == 0};
}

TEST (WavetableAtlasPreviewIntake, InvalidatesOnlyWhatTheChangeTouchesAndAlwaysRepaints)
{
    constexpr DirtyFlags nothing{false, false, false, false, false, false};
    // Moving the active frame leaves the resampled data, the ribbon and the front scene usable.
    // Only the pane, the density field and the micro spectrum are marked.
    constexpr DirtyFlags activeFrame{false, true, false, true, true, false};
    constexpr DirtyFlags everything{true, true, true, true, true, true};
    const struct
    {
        const char* change;
        std::function<void (Preview&)> apply;
        DirtyFlags expected;
    } cases[] = {
        {"the same preview", [] (Preview&) {}, nothing},
        {"new samples only", [] (Preview& p) { p.samples.assign (p.samples.size(), 0.25f); }, nothing},
        {"new per-frame values only", [] (Preview& p) { p.frameRms.assign (p.frameRms.size(), 0.1f); }, nothing},
        {"profile confidence 0.000005 apart", [] (Preview& p) { p.structureProfile.confidence += 0.000005f; }, nothing},
        {"profile coverage only", [] (Preview& p) { p.structureProfile.coverage = 0.2f; }, nothing},
        {"profile CSV text only", [] (Preview& p) { p.structureProfile.csvRow = "1,2"; }, nothing},
        {"truth confidence 0.000005 apart", [] (Preview& p) { p.truthConfidence -= 0.000005f; }, nothing},
        {"active frame only", [] (Preview& p) { p.activeFrameIndex = 1; }, activeFrame},
        {"scan source only", [] (Preview& p) { p.scanSource = Scan::LiveScan; }, activeFrame},
        {"profile confidence 0.0001 apart", [] (Preview& p) { p.structureProfile.confidence += 0.0001f; }, everything},
        {"profile confidence NaN",
         [] (Preview& p) { p.structureProfile.confidence = std::numeric_limits<float>::quiet_NaN(); }, everything},
        {"profile reason", [] (Preview& p) { p.structureProfile.reason = "other"; }, everything},
        {"preview revision", [] (Preview& p) { p.previewRevision = 8; }, everything},
        {"freshness", [] (Preview& p) { p.fresh = false; }, everything},
        {"source label", [] (Preview& p) { p.sourceLabel = "User"; }, everything},
        {"structural validity", [] (Preview& p) { p.samples.pop_back(); }, everything},
        {"frames and active frame",
         [] (Preview& p)
         {
             // Both a structural change and an active-frame change. The full set must win over the
             // smaller one.
             p.frameCount = 9;
             p.activeFrameIndex = 0;
         },
         everything},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.change);
        // A new atlas for each case, so that no flag or stored preview carries over from the case
        // before.
        ShownAtlas shown;
        auto& atlas = shown.atlas;
        const auto first = makeRealPreview();
        atlas.setAtlasPreview (first);
        cleanCaches (atlas);

        // The change is applied to a copy, so the two previews differ in nothing but what the case
        // names.
        auto next = first;
        c.apply (next);
        // One repaint is due even when no cache is touched, since the samples may be new.
        EXPECT_EQ (shown.repaintsDuring ([&] { atlas.setAtlasPreview (next); }), 1);
        EXPECT_EQ (dirtyFlagsOf (atlas), c.expected);
        // Whatever is kept, the preview itself is always taken.
        EXPECT_EQ (WavetableAtlasVisualizerTestAccess::preview (atlas).samples, next.samples);
        EXPECT_EQ (WavetableAtlasVisualizerTestAccess::preview (atlas).activeFrameIndex, next.activeFrameIndex);
    }
}

TEST (WavetableAtlasPreviewIntake, MovesTheSamplesInAndTreatsTheMovedPreviewLikeACopiedOne)
{
    ShownAtlas shown;
    auto& atlas = shown.atlas;
    atlas.setAtlasPreview (makeRealPreview());
    cleanCaches (atlas);

    auto moved = makeRealPreview();
    moved.activeFrameIndex = 2;
    // Taken before the move. Moving a vector hands over its buffer, so the same address afterwards
    // shows that the samples were not copied on the way in.
    const float* storage = moved.samples.data();
    EXPECT_EQ (shown.repaintsDuring ([&] { atlas.setAtlasPreview (std::move (moved)); }), 1);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::preview (atlas).samples.data(), storage);
    // Only the active frame differs from the first preview, so the flags must match those of the
    // copying path for the same change.
    EXPECT_EQ (dirtyFlagsOf (atlas), (DirtyFlags{false, true, false, true, true, false}));
}

// A float wavetable file can hold NaN and infinities; the atlas keeps them out of its picture.
TEST (WavetableAtlasPreviewIntake, NonFiniteValuesAreStoredAsSilenceAndPaintLikeASilentTable)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    auto broken = makeRealPreview (Class::Structured, 0.6f, 0.7f, 4, 8);
    // Copied from the same preview, so class, revision and labels agree and only the numbers
    // differ between the two.
    auto silent = broken;
    std::fill (silent.samples.begin(), silent.samples.end(), 0.0f);
    std::fill (silent.frameRms.begin(), silent.frameRms.end(), 0.0f);
    std::fill (silent.frameSlope.begin(), silent.frameSlope.end(), 0.0f);
    // The centroid's neutral value is 0.5, unlike the other per-frame values, which become 0.
    // Replacing it with 0 would no longer match the silent table.
    std::fill (silent.frameCentroid.begin(), silent.frameCentroid.end(), 0.5f);
    for (size_t i = 0; i < broken.samples.size(); ++i)
        broken.samples[i] = i % 3 == 0 ? nan : (i % 3 == 1 ? inf : -inf);
    broken.frameRms = {nan, inf, nan, -inf};
    broken.frameSlope = {inf, nan, -inf, nan};
    broken.frameCentroid = {nan, -inf, inf, nan};

    for (const bool moved : {false, true})
    {
        SCOPED_TRACE (moved ? "moved in" : "copied");
        WavetableAtlasVisualizer fromBroken, fromSilent;
        // Each pass needs its own copy, because the move takes the contents away. The other branch
        // passes the original itself and leaves it intact for comparison.
        auto copy = broken;
        if (moved)
            fromBroken.setAtlasPreview (std::move (copy));
        else
            fromBroken.setAtlasPreview (broken);
        fromSilent.setAtlasPreview (silent);

        // NaN never equals itself, so this equality also proves that none is left in the stored
        // samples.
        EXPECT_EQ (WavetableAtlasVisualizerTestAccess::preview (fromBroken).samples, silent.samples);
        EXPECT_EQ (WavetableAtlasVisualizerTestAccess::preview (fromBroken).frameRms, silent.frameRms);
        EXPECT_EQ (WavetableAtlasVisualizerTestAccess::preview (fromBroken).frameSlope, silent.frameSlope);
        EXPECT_EQ (WavetableAtlasVisualizerTestAccess::preview (fromBroken).frameCentroid, silent.frameCentroid);

        fromBroken.setSize (300, 300);
        fromSilent.setSize (300, 300);
        EXPECT_TRUE (orlune::test::ui::sameImages (orlune::test::ui::paintToImage (fromBroken),
                                                   orlune::test::ui::paintToImage (fromSilent)));
        // Frame 1 of a silent table must be a level line. Its bounds in the 100 by 50 rectangle
        // are finite and exactly 0 high, which a single leftover value would spoil.
        const auto path = WavetableAtlasVisualizerTestAccess::makeWavePathForFrame (
            fromBroken, WavetableAtlasVisualizerTestAccess::preview (fromBroken), 1, {0.0f, 0.0f, 100.0f, 50.0f}, 1.0f);
        EXPECT_TRUE (path.getBounds().isFinite());
        EXPECT_EQ (path.getBounds().getHeight(), 0.0f);
    }
}
} // namespace
