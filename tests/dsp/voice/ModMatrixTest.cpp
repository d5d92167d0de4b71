#include "dsp/voice/ModMatrix.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>

namespace
{
using Floats = std::array<float, sizeof (ModTargets) / sizeof (float)>;

Floats flatten (const ModTargets& t)
{
    Floats f{};
    std::memcpy (f.data(), &t, sizeof (t));
    return f;
}

// Offsets of ModTargets that hold a non-zero value.
std::map<size_t, float> written (const ModTargets& t)
{
    std::map<size_t, float> out;
    const Floats f = flatten (t);
    for (size_t i = 0; i < f.size(); ++i)
        if (f[i] != 0.0f)
            out[i] = f[i];
    return out;
}

ModRoute route (int source, int destination, float depth, int lane = -1)
{
    ModRoute r;
    r.source = source;
    r.destination = destination;
    r.depth = depth;
    r.lane = lane;
    return r;
}

// LFO1 (source 1) at 1, LFO2 (source 2) at 0.5, velocity (source 13) at 0.25.
ModSources testSources()
{
    ModSources s;
    s.lfo[0] = 1.0f;
    s.lfo[1] = 0.5f;
    s.velocity = 0.25f;
    return s;
}

const int kDummyOwner = 1;
const int kDummyBank = 2;

ModRoute eqRoute (int eqDestination, int lane, float depth)
{
    ModRoute r = route (1, 0, depth, lane);
    r.eqDestination = eqDestination;
    r.eqBound = true;
    r.eqOwnerToken = &kDummyOwner;
    r.eqBankToken = &kDummyBank;
    return r;
}
} // namespace

TEST (ModMatrix, SnapDepthTable)
{
    const struct
    {
        float in, out;
    } cases[] = {
        {0.97f, 0.97f}, {0.98f, 1.0f},   {1.5f, 1.0f},     {-0.99f, -1.0f},    {-0.98f, -1.0f},
        {-3.0f, -1.0f}, {0.0004f, 0.0f}, {-0.0004f, 0.0f}, {0.0005f, 0.0005f}, {0.5f, 0.5f},
    };
    for (const auto& c : cases)
        EXPECT_EQ (ModMatrix::snapDepth (c.in), c.out) << "depth " << c.in;
}

TEST (ModMatrix, SnappedDepthReachesTheSum)
{
    const struct
    {
        float depth, expected;
    } cases[] = {{0.97f, 0.97f}, {0.98f, 1.0f}, {1.5f, 1.0f}, {-0.99f, -1.0f}, {0.0004f, 0.0f}};

    for (const auto& c : cases)
    {
        ModMatrix m;
        m.routes[0] = route (1, 8, c.depth);
        const ModTargets t = m.apply (testSources());
        EXPECT_EQ (t.cutoff1, c.expected) << "depth " << c.depth;
        if (c.expected == 0.0f)
        {
            EXPECT_TRUE (written (t).empty());
        }
    }
}

// Every destination id at depth 0.5 from a source at 1: the ids without a field write
// nothing, every other id writes exactly one float (scaled as its consumer expects), and no
// two ids share a float.
TEST (ModMatrix, EveryDestinationWritesItsOwnField)
{
    const std::map<int, float> nonUnitScales{
        {5, 100.0f}, {6, 100.0f}, {73, 8000.0f}, {74, 8000.0f}, {124, 4.0f},
        {125, 4.0f}, {126, 4.0f}, {127, 4.0f},   {187, 200.0f}, {188, 200.0f},
    };
    auto expectedScale = [&] (int id)
    {
        if (nonUnitScales.count (id) != 0)
            return nonUnitScales.at (id);
        if (id >= 57 && id <= 64)
            return 20.0f; // LFO rates
        if (id >= 75 && id <= 83)
            return 2.0f; // MSEG times and releases
        if (id >= 84 && id <= 111)
        {
            const int stage = (id - 84) % 7; // delay, attack, hold, decay, sustain, release, curve
            return (stage == 4 || stage == 6) ? 1.0f : 2.0f;
        }
        return 1.0f;
    };
    auto isLaneFamily = [] (int id) { return (id >= 134 && id <= 182) || (id >= 223 && id <= 246); };
    auto writesNothing = [] (int id) { return id == 0 || (id >= 54 && id <= 56) || (id >= 191 && id <= 222); };

    std::map<size_t, int> owner;
    for (int id = 0; id < ModRoute::kDestinationCount; ++id)
    {
        ModMatrix m;
        m.routes[0] = route (1, id, 0.5f, isLaneFamily (id) ? 5 : -1);
        const auto w = written (m.apply (testSources()));

        if (writesNothing (id))
        {
            EXPECT_TRUE (w.empty()) << "destination " << id;
            continue;
        }
        ASSERT_EQ (w.size(), 1u) << "destination " << id;
        const auto [offset, value] = *w.begin();
        EXPECT_FLOAT_EQ (value, 0.5f * (isLaneFamily (id) ? 1.0f : expectedScale (id))) << "destination " << id;
        EXPECT_TRUE (owner.emplace (offset, id).second)
            << "destinations " << owner[offset] << " and " << id << " share a field";

        if (isLaneFamily (id))
        {
            m.routes[0].lane = -1;
            EXPECT_TRUE (written (m.apply (testSources())).empty()) << "unbound lane destination " << id;
        }
    }
    EXPECT_EQ (owner.size(), 247u - 1u - 3u - 32u);
}

TEST (ModMatrix, NamedFieldsLandWhereTheConsumersReadThem)
{
    ModMatrix m;
    m.routes[0] = route (1, 134, 1.0f, 3); // "Mx Delay Time" on lane 3
    m.routes[1] = route (2, 4, 1.0f);      // "FineTune"
    m.routes[2] = route (13, 119, 1.0f);   // "Macro8 Value"
    m.routes[3] = route (1, 246, 0.5f, 7); // "Mx Delay Character" on lane 7
    m.routes[4] = route (1, 64, 0.5f);     // "LFO8 Rate"
    const ModTargets t = m.apply (testSources());

    for (int lane = 0; lane < 8; ++lane)
        EXPECT_EQ (t.mxDelayTime[(size_t)lane], lane == 3 ? 1.0f : 0.0f);
    EXPECT_EQ (t.delayTime, 0.0f);
    EXPECT_EQ (t.fineTune, 0.5f);
    EXPECT_EQ (t.macroValue[7], 0.25f);
    EXPECT_EQ (t.mxDelayCharacter[7], 0.5f);
    EXPECT_EQ (t.lfoRate[7], 10.0f);
}

TEST (ModMatrix, SumsAreUnlimitedExceptEqLanes)
{
    ModMatrix m;
    m.routes[0] = route (1, 8, 1.0f);
    m.routes[1] = route (1, 8, 1.0f);
    m.routes[2] = eqRoute (3, 2, 1.0f); // B1 Gain on lane 2
    m.routes[3] = eqRoute (3, 2, 1.0f);
    m.routes[4] = eqRoute (30, 7, -1.0f); // B6 Dyn Amount on lane 7
    m.routes[5] = eqRoute (30, 7, -1.0f);
    const ModTargets t = m.apply (testSources());

    EXPECT_EQ (t.cutoff1, 2.0f);
    EXPECT_EQ (t.eqLane[(size_t)ModTargets::eqLaneIndex (2, 0, 2)], 1.0f);
    EXPECT_EQ (t.eqLane[(size_t)ModTargets::eqLaneIndex (7, 5, 4)], -1.0f);
    EXPECT_EQ (written (t).size(), 3u);
}

TEST (ModMatrix, IncompleteEqBindingFallsBackToTheDestination)
{
    for (int variant = 0; variant < 4; ++variant)
    {
        ModRoute r = eqRoute (3, 2, 0.5f);
        r.destination = 9; // "Reso 1"
        if (variant == 0)
            r.eqOwnerToken = nullptr;
        if (variant == 1)
            r.eqBankToken = nullptr;
        if (variant == 2)
            r.eqBound = false;
        if (variant == 3)
            r.lane = -1;

        ModMatrix m;
        m.routes[0] = r;
        const ModTargets t = m.apply (testSources());
        EXPECT_EQ (t.reso1, 0.5f) << "variant " << variant;
        EXPECT_EQ (written (t).size(), 1u) << "variant " << variant;
    }
}

TEST (ModMatrix, GrainRoutesNeedTheirOscillatorAndWriteNothingElse)
{
    ModMatrix m;
    m.routes[0] = route (1, 8, 1.0f);
    m.routes[0].grainDestination = 12; // oscillator 2 Size
    m.routes[1] = route (1, 0, 0.5f);
    m.routes[1].grainDestination = 3; // oscillator 1 Size

    EXPECT_TRUE (written (m.apply (testSources())).empty());

    m.osc1GrainActive = true;
    m.osc2GrainActive = true;
    const ModTargets t = m.apply (testSources());
    EXPECT_EQ (t.grain2[2], 495.0f);
    EXPECT_EQ (t.grain1[2], 247.5f);
    EXPECT_EQ (t.cutoff1, 0.0f);
    EXPECT_EQ (written (t).size(), 2u);
}

TEST (ModMatrix, RouteDepthContributionsAddBeforeSnapping)
{
    ModMatrix m;
    m.routes[0] = route (1, 8, 0.5f);                          // cutoff, base depth 0.5
    m.routes[1] = route (1, ModRoute::kRouteDepthFirst, 0.3f); // +0.3 x 1
    m.routes[2] = route (2, ModRoute::kRouteDepthFirst, 0.5f); // +0.5 x 0.5
    const ModTargets t = m.apply (testSources());

    EXPECT_FLOAT_EQ (t.routeDepth[0], 0.55f);
    EXPECT_EQ (t.cutoff1, 1.0f); // 0.5 + 0.55 = 1.05, clamped and snapped

    // The same contributions in the opposite order give the same result.
    std::swap (m.routes[0], m.routes[2]);
    m.routes[1].destination = ModRoute::kRouteDepthFirst + 2;
    m.routes[0].destination = ModRoute::kRouteDepthFirst + 2;
    EXPECT_EQ (m.apply (testSources()).cutoff1, 1.0f);
}

TEST (ModMatrix, RouteDepthOnlyReachesUsableRoutes)
{
    // Route index 1 modulates the depth of the route named by its destination.
    const struct
    {
        const char* name;
        ModRoute first;
        int modulatorDestination;
    } cases[] = {
        {"itself", route (1, 8, 0.5f), ModRoute::kRouteDepthFirst + 1},
        {"a route without source", route (0, 8, 0.5f), ModRoute::kRouteDepthFirst},
        {"a route without target", route (1, 0, 0.5f), ModRoute::kRouteDepthFirst},
        {"another route-depth route", route (1, ModRoute::kRouteDepthFirst + 2, 0.5f), ModRoute::kRouteDepthFirst},
    };

    for (const auto& c : cases)
    {
        ModMatrix m;
        m.routes[0] = c.first;
        m.routes[1] = route (1, c.modulatorDestination, 1.0f);
        m.routes[2] = route (2, 9, 0.5f); // reso, also the target of the chained case

        const ModTargets t = m.apply (testSources());
        EXPECT_EQ (t.routeDepth[0], 0.0f) << c.name;
        EXPECT_EQ (t.routeDepth[1], 0.0f) << c.name;
        EXPECT_EQ (t.cutoff1, c.first.source != 0 && c.first.destination == 8 ? 0.5f : 0.0f) << c.name;
        // Route 0 may itself be a valid route-depth route onto route 2 (the chained case).
        EXPECT_EQ (t.reso1, c.first.destination == ModRoute::kRouteDepthFirst + 2 ? 0.5f : 0.25f) << c.name;
    }
}

TEST (ModMatrix, RoutesWithoutSourceOrTargetContributeNothing)
{
    ModMatrix m;
    m.routes[0] = route (0, 8, 1.0f);  // no source
    m.routes[1] = route (1, 0, 1.0f);  // no target
    m.routes[2] = route (26, 8, 1.0f); // unknown source reads 0
    m.routes[3] = route (1, 55, 1.0f); // id without a destination
    EXPECT_TRUE (written (m.apply (testSources())).empty());
}

TEST (ModMatrix, SourcesReadCoverEverySourceThatMovesTheTargets)
{
    // A voice skips the evaluation while the read sources hold still, so a source that can
    // change the targets must be read, and nothing else should be.
    ModMatrix m;
    m.osc1GrainActive = true;
    m.routes[0] = route (2, 8, 0.5f);                           // LFO2 -> cutoff
    m.routes[1] = route (13, ModRoute::kRouteDepthFirst, 0.3f); // velocity -> route 1 depth
    m.routes[2] = route (18, 0, 0.5f);                          // macro 3 -> grain position
    m.routes[2].grainDestination = 1;
    m.routes[3] = eqRoute (3, 2, 0.5f); // LFO1 -> an EQ lane field
    m.routes[4] = route (7, 0, 1.0f);   // mod env 1, no target

    const uint32_t read = m.sourcesRead();
    const ModSources base = testSources();
    const ModTargets baseTargets = m.apply (base);
    for (int id = 1; id <= 25; ++id)
    {
        // Move exactly the source with this id: the one field whose change valueOf (id) sees.
        ModSources moved = base;
        auto* fields = reinterpret_cast<float*> (&moved);
        for (size_t i = 0; i < sizeof (ModSources) / sizeof (float) && moved.valueOf (id) == base.valueOf (id); ++i)
        {
            fields[i] += 0.125f;
            if (moved.valueOf (id) == base.valueOf (id))
                fields[i] -= 0.125f;
        }
        ASSERT_NE (moved.valueOf (id), base.valueOf (id)) << id;

        const ModTargets movedTargets = m.apply (moved);
        const bool targetsMoved = std::memcmp (&baseTargets, &movedTargets, sizeof (ModTargets)) != 0;
        const bool expectedRead = id == 1 || id == 2 || id == 7 || id == 13 || id == 18;
        EXPECT_EQ ((read >> id) & 1u, expectedRead ? 1u : 0u) << id;
        EXPECT_EQ (ModSources::sameValues (base, moved, read), !expectedRead) << id;
        if (targetsMoved)
        {
            EXPECT_FALSE (ModSources::sameValues (base, moved, read)) << id;
        }
    }
}
