/*
 * Checks the rules that decide what the atlas draws, without an atlas or any painting. A slice
 * selection is filled in and asked for a limit slice by slice, while the live layers and the scan
 * plates are computed in one go by make from a struct of inputs. The plan tests start from one set
 * of inputs, copy it and change a few fields, so that a difference in the result can be laid to
 * that change. Expected values written as products keep their factors visible.
 */
#include "ui/panels/visualizers/atlas/WavetableAtlasLiveLayerPlan.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasScanPlates.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasSliceSelection.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{
using SliceClass = ORLUNE::Visualization::Atlas::WavetableAtlasStructureClass;
using orlune::ui::WavetableAtlasLiveLayerPlan;
using orlune::ui::WavetableAtlasPlateHeights;
using orlune::ui::WavetableAtlasScanPlates;
using orlune::ui::WavetableAtlasSliceSelection;

std::vector<int> drawnSlices (const WavetableAtlasSliceSelection& s, int n, int a)
{
    // A limit of 0 still counts as drawn; a negative one marks a slice that is left out.
    std::vector<int> drawn;
    for (int i = 0; i < n; ++i)
        if (s.limitFor (i, a) >= 0.0f)
            drawn.push_back (i);
    return drawn;
}

TEST (WavetableAtlasSliceSelection, WhichSlicesEachKindOfStackDraws)
{
    struct Case
    {
        const char* name;
        WavetableAtlasSliceSelection selection;
        int active;
        std::vector<int> drawn;
        // Expected of the active slice alone; the others are tested for being drawn, not for the
        // size of their limit.
        float limit;
    };
    // Starts from the defaults and applies the given change, so a row shows just what differs from
    // a plain real stack.
    const auto make = [] (auto change)
    {
        WavetableAtlasSliceSelection s;
        change (s);
        return s;
    };
    // With 20 slices and 10 active the window reads as a distance: restrained reaches 3 and full
    // hero 4, and in the isometric view 5 and 7. The dense underlay draws distances 0, 1, 2, 4 and
    // 8, which gives 2, 6, 8 to 12, 14 and 18. The structured underlay and the plain real stack
    // show no window: all 20 slices are drawn even from an active slice at or near the edge.
    const Case cases[] = {
        {"underlay, turbulent", make ([] (auto& s) { s.densityUnderlay = true, s.structureClass = SliceClass::Turbulent; }),
         10, {9, 10, 11}, 2.35f},
        {"underlay, dense", make ([] (auto& s) { s.densityUnderlay = true, s.structureClass = SliceClass::Dense; }), 10,
         {2, 6, 8, 9, 10, 11, 12, 14, 18}, 2.35f},
        {"underlay, structured", make ([] (auto& s) { s.densityUnderlay = true; }), 3,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, 2.35f},
        {"restrained, auto", make ([] (auto& s) { s.showcase = s.restrained = true; }), 10, {7, 8, 9, 10, 11, 12, 13}, 3.25f},
        {"full hero, auto", make ([] (auto& s) { s.showcase = s.fullHero = true; }), 10, {6, 7, 8, 9, 10, 11, 12, 13, 14}, 3.25f},
        {"full hero, isometric", make ([] (auto& s) { s.showcase = s.fullHero = s.trueIsometric = true; }), 10,
         {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, 3.25f},
        {"restrained, isometric", make ([] (auto& s) { s.showcase = s.restrained = s.trueIsometric = true; }), 10,
         {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 3.25f},
        {"estimated", make ([] (auto& s) { s.estimated = true; }), 10, {8, 9, 10, 11, 12}, 3.25f},
        {"estimated, sculpted", make ([] (auto& s) { s.estimated = s.sculptedFallback = true; }), 10,
         {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 3.25f},
        {"real", make ([] (auto&) {}), 0,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, 3.25f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (drawnSlices (c.selection, 20, c.active), c.drawn);
        EXPECT_EQ (c.selection.limitFor (c.active, c.active), c.limit);
    }
}

TEST (WavetableAtlasLiveLayerPlan, TrailHaloEchoAndUnisonGhosts)
{
    // voiceCount is left at its default, so no ghosts appear at first although unisonGhost is set.
    WavetableAtlasLiveLayerPlan::Inputs in;
    in.slices = 24;
    in.active = 10;
    in.liveFrame = true;
    in.showcase = true;
    in.activeHasPoints = true;
    in.echoScale = 0.5f;
    in.echoTrail = in.unisonGhost = true;
    in.ghostScale = 0.8f;

    auto plan = WavetableAtlasLiveLayerPlan::make (in);
    EXPECT_TRUE (plan.highlight && plan.halo && plan.echoGhost && plan.liveTrace);
    EXPECT_EQ (plan.trailReach, 2);
    EXPECT_EQ (plan.ghostLow, -1); // one voice

    auto iso = in;
    iso.trueIsometric = true;
    plan = WavetableAtlasLiveLayerPlan::make (iso);
    EXPECT_EQ (plan.trailReach, 1);
    EXPECT_FALSE (plan.halo);
    EXPECT_FALSE (plan.echoGhost);

    // Losing the live frame takes away the trail and the echo, but the highlight stays, since
    // index 10 still lies in the stack.
    auto unknown = in;
    unknown.liveFrame = false;
    plan = WavetableAtlasLiveLayerPlan::make (unknown);
    EXPECT_TRUE (plan.highlight);
    EXPECT_EQ (plan.trailReach, 0);
    EXPECT_FALSE (plan.echoGhost);

    struct Ghosts
    {
        int active, voices;
        float spread;
        int low, high;
    };
    // Spreads 0 and 0.74 put the ghosts 1 slice away, 0.75 puts them 2 away and 2.0 puts them 4
    // away. A side is dropped by itself when it leaves the stack: from 0 the lower would be -1,
    // from 23 the upper would be 24. An active index of -1 or 24 has no ghosts at all.
    const Ghosts ghosts[] = {{10, 1, 0.5f, -1, -1}, {10, 2, 0.0f, 9, 11},   {10, 2, 0.74f, 9, 11},
                             {10, 4, 0.75f, 8, 12}, {0, 2, 0.3f, -1, 1},    {23, 2, 0.3f, 22, -1},
                             {10, 2, 2.0f, 6, 14},  {-1, 2, 0.3f, -1, -1},  {24, 2, 0.3f, -1, -1}};
    for (const auto& gcase : ghosts)
    {
        SCOPED_TRACE (juce::String (gcase.active) + " " + juce::String (gcase.voices) + " " + juce::String (gcase.spread));
        auto g = in;
        g.active = gcase.active;
        g.voiceCount = gcase.voices;
        g.unisonSpread = gcase.spread;
        plan = WavetableAtlasLiveLayerPlan::make (g);
        EXPECT_EQ (plan.ghostLow, gcase.low);
        EXPECT_EQ (plan.ghostHigh, gcase.high);
        // 24 slices are numbered 0 to 23, so 24 is already outside.
        EXPECT_EQ (plan.highlight, gcase.active >= 0 && gcase.active < 24);
    }

    auto suppressed = in;
    // More than one voice, because a single one has no ghosts anyway and the -1 below would prove
    // nothing.
    suppressed.voiceCount = 3;
    suppressed.traceAndGhostsSuppressed = true;
    plan = WavetableAtlasLiveLayerPlan::make (suppressed);
    EXPECT_FALSE (plan.liveTrace);
    EXPECT_EQ (plan.ghostLow, -1);
    EXPECT_EQ (plan.ghostHigh, -1);
    EXPECT_TRUE (plan.highlight);
}

TEST (WavetableAtlasScanPlates, PlatesStrengthAndEchoPositionsByCamera)
{
    WavetableAtlasScanPlates::Inputs in;
    in.scanCursor = 0.5f;
    in.scanWake = 0.6f;
    in.scanVelocity = 0.2f;
    in.liveFrame = true;
    in.surfaceOpacity = 0.5f;
    in.scanStrength = 0.5f;
    // 1.02 x 0.5 x 1.0 = 0.51, the strength that later cases scale.
    const float base = 1.02f * 0.5f * (0.92f + 0.08f);

    auto plates = WavetableAtlasScanPlates::make (in);
    ASSERT_EQ (plates.count, 3);
    EXPECT_FLOAT_EQ (plates.strength, base);
    // 0.08 x 0.6 + 0.03 = 0.078, negative because a forward scan leaves its echoes behind. The
    // plates thus stand at 0.5, 0.422 and about 0.356, and the echo intensities are 0.27 and
    // 0.132.
    const float d = -(0.08f * 0.6f + 0.03f);
    EXPECT_FLOAT_EQ (plates.plates[0].position, 0.5f);
    EXPECT_FALSE (plates.plates[0].echo);
    EXPECT_FLOAT_EQ (plates.plates[1].position, 0.5f + d);
    EXPECT_FLOAT_EQ (plates.plates[1].intensity, 0.45f * 0.6f);
    EXPECT_FLOAT_EQ (plates.plates[2].position, 0.5f + 1.85f * d);
    EXPECT_FLOAT_EQ (plates.plates[2].intensity, 0.22f * 0.6f);
    EXPECT_TRUE (plates.plates[1].echo && plates.plates[2].echo);

    auto iso = in;
    iso.trueIsometric = true;
    plates = WavetableAtlasScanPlates::make (iso);
    EXPECT_EQ (plates.count, 1);
    EXPECT_FLOAT_EQ (plates.strength, base * 0.58f);

    auto readable = in;
    readable.frontReadable = true;
    plates = WavetableAtlasScanPlates::make (readable);
    ASSERT_EQ (plates.count, 2);
    EXPECT_FLOAT_EQ (plates.plates[1].intensity, 0.30f * 0.6f);

    auto field = in;
    field.densityField = true;
    plates = WavetableAtlasScanPlates::make (field);
    EXPECT_EQ (plates.count, 2);
    // About 0.592, without the factor 0.5 that base contains, so a density field's plates come out
    // stronger than the 0.51 of the first case.
    EXPECT_FLOAT_EQ (plates.strength, 1.02f * 0.58f);

    // Moving backwards the echoes trail at larger positions; at the start moving forwards they
    // clamp onto the main plate.
    auto backwards = in;
    backwards.scanVelocity = -0.1f;
    plates = WavetableAtlasScanPlates::make (backwards);
    EXPECT_GT (plates.plates[1].position, 0.5f);
    EXPECT_GT (plates.plates[2].position, plates.plates[1].position);
    auto start = in;
    start.scanCursor = -0.3f;
    plates = WavetableAtlasScanPlates::make (start);
    EXPECT_EQ (plates.plates[0].position, 0.0f);
    EXPECT_EQ (plates.plates[1].position, 0.0f);
    EXPECT_EQ (plates.plates[2].position, 0.0f);

    auto estimated = in;
    // Two inputs change here, so 0.54 and 0.46 are checked as a product: 0.51 x 0.54 x 0.46 is
    // about 0.127.
    estimated.estimated = true;
    estimated.liveFrame = false;
    EXPECT_FLOAT_EQ (WavetableAtlasScanPlates::make (estimated).strength, base * 0.54f * 0.46f);

    // Here half is 0.34 x 0.74, edge is 0.14 of half, and echoFrame equals half while mainFrame is
    // taller at 0.44 x 0.74.
    const auto h = WavetableAtlasPlateHeights::make (0.0f, 0.0f, 0.74f);
    EXPECT_FLOAT_EQ (h.half, 0.2516f);
    EXPECT_FLOAT_EQ (h.edge, 0.035224f);
    EXPECT_FLOAT_EQ (h.mainFrame, 0.3256f);
    EXPECT_FLOAT_EQ (h.echoFrame, 0.2516f);
    EXPECT_FLOAT_EQ (WavetableAtlasPlateHeights::make (1.0f, 10.0f, 0.74f).half, 0.46f);
    // In proportion, 0.1 would give 0.034, so 0.14 acts as a floor for half.
    EXPECT_FLOAT_EQ (WavetableAtlasPlateHeights::make (0.0f, 0.0f, 0.1f).half, 0.14f);
}
} // namespace
