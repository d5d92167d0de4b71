/*
 * Checks which targets count as in context for a given set of switches, and how locks on a note
 * change those switches first. The first test lets a small setup function alter default switches
 * and asks isInContext about one registry row. The second feeds locks through applyNoteLocks, then
 * reads both the changed switches and the context answers that follow from them. Rows come from
 * the real registry by persistent id, so the results depend on its context codes as well as on the
 * rules.
 */
#include <gtest/gtest.h>

#include "keyseal/TargetContextRules.h"
#include "keyseal/TargetRegistry.h"

#include <functional>

using namespace ORLUNE::KeySeal;

namespace
{
// The id must exist in the table, because the lookup result is dereferenced without a test.
const TargetDefinition& row (const char* persistentId)
{
    return *TargetRegistry::findByPersistentId (persistentId);
}

// Takes the numeric id from the row that the name finds, so the two agree. The index is not
// compared with the row's limits here, which lets a case pass in one that is too high.
LockInfo discreteLock (const char* persistentId, int index)
{
    LockInfo info;
    info.persistentTargetId = persistentId;
    info.targetKnown = true;
    info.targetId = row (persistentId).id;
    info.mode = LockMode::Absolute;
    info.hasNativeIndex = true;
    info.nativeIndex = index;
    return info;
}
} // namespace

TEST (KeySealTargetContextRules, ContextsFollowTheSwitches)
{
    using Setup = std::function<void (ContextSwitches&)>;
    const Setup none = [] (ContextSwitches&) {};
    const auto engine = [] (int osc, int type) { return Setup ([=] (ContextSwitches& s) { s.engineType[(std::size_t) osc] = type; }); };
    // Envelope 0 is the amp, 1 the filter and 3 the one behind the MOD2 targets. Points are set
    // along with mode 1, because the mode alone does not bring the MSEG targets into context.
    const auto mseg = [] (int env, int playMode) {
        return Setup ([=] (ContextSwitches& s) {
            s.envelopeMode[(std::size_t) env] = 1;
            s.msegHasPoints[(std::size_t) env] = true;
            // Play modes have no slot for the amp envelope, so the others sit one index lower:
            // mseg (3, 2) writes slot 2. For envelope 0 the unsigned subtraction would wrap to a
            // huge index.
            if (env > 0)
                s.msegPlayMode[(std::size_t) env - 1] = playMode;
        });
    };
    const Setup sampleWithGrain = [] (ContextSwitches& s) { s.engineType[0] = 2; s.grainfieldEnabled[0] = true; };
    const Setup grainWithoutSample = [] (ContextSwitches& s) { s.grainfieldEnabled[0] = true; };
    // Index 2 is the third route, the one MOD3_DEPTH belongs to. Its depth needs a source plus
    // either kind of destination, which the next two setups take apart.
    const Setup route3 = [] (ContextSwitches& s) { s.routeSource[2] = 5; s.routeDestination[2] = 8; };
    const Setup route3Grain = [] (ContextSwitches& s) { s.routeSource[2] = 5; s.routeGrainDestination[2] = 3; };
    const Setup route3NoSource = [] (ContextSwitches& s) { s.routeDestination[2] = 8; };
    const Setup msegWithoutPoints = [] (ContextSwitches& s) { s.envelopeMode[0] = 1; };
    // fluxEnabled: the switch is on and a flux table plays, whatever the engine.
    const Setup fluxOnSample = [] (ContextSwitches& s) { s.engineType[0] = 2; s.fluxEnabled[0] = true; };

    struct Case
    {
        const char* target;
        Setup setup;
        bool expected;
    };
    const Case cases[] = {
        { "OSC1_FINE", none, true },
        { "OSC1_DNAFLUX_AMOUNT", none, false },
        { "OSC1_DNAFLUX_AMOUNT", fluxOnSample, true },
        { "OSC2_DNAFLUX_AMOUNT", fluxOnSample, false },
        { "ATTACK", none, true },
        { "ATTACK", mseg (0, 0), false },
        { "ATTACK", msegWithoutPoints, true }, // an empty MSEG shape leaves the DAHDSR stages playing
        { "AMP_MSEG_TIME", msegWithoutPoints, false },
        { "AMP_MSEG_TIME", mseg (0, 2), true }, // the amp envelope needs no play mode
        { "FILTER_MSEG_TIME", mseg (1, 0), true },
        { "FILTER_MSEG_TIME", mseg (1, 1), false },
        { "FILTER_MSEG_RATE_SYNC", mseg (1, 1), true },
        { "FILTER_MSEG_RATE_SYNC", mseg (1, 0), false },
        { "MOD2_MSEG_LOOP_ENABLE", mseg (3, 2), true },
        { "MOD2_SUSTAIN", mseg (3, 2), false },
        { "MSEG_TIME_SCALE", none, false },
        { "MSEG_TIME_SCALE", mseg (2, 0), true },
        { "MSEG_TIME_SCALE", mseg (2, 1), false },
        { "OSC1_SAMPLE_GAIN", engine (0, 2), true },
        { "OSC1_SAMPLE_GAIN", engine (1, 2), false },
        { "OSC1_SAMPLE_START", engine (0, 2), true },
        { "OSC1_SAMPLE_START", sampleWithGrain, false },
        { "OSC1_GRAIN_DENSITY", sampleWithGrain, true },
        { "OSC1_GRAIN_DENSITY", grainWithoutSample, false },
        { "OSC1_GRAIN_FREEZE", sampleWithGrain, true },
        { "MOD3_DEPTH", route3, true },
        { "MOD3_DEPTH", route3Grain, true },
        { "MOD3_DEPTH", route3NoSource, false },
        { "MOD4_DEPTH", route3, false },
        { "OSC1_WAVE", none, true },
        { "OSC1_WAVE", engine (0, 1), false },
        { "OSC2_WAVE", engine (0, 1), true },
        { "OSC1_WARP_MODE", engine (0, 1), true },
        { "OSC1_WARP_MODE", engine (0, 7), true }, // an engine above 2 counts as wavetable
        { "OSC1_WARP_MODE", engine (0, 2), false },
    };

    for (const auto& c : cases)
    {
        // Fresh switches for each case keep one setup from leaking into the next.
        ContextSwitches switches;
        c.setup (switches);
        EXPECT_EQ (TargetContextRules::isInContext (row (c.target), switches), c.expected) << c.target;
    }

    // Codes no target carries are never in context.
    auto unused = row ("OSC1_FINE");
    // The row was copied by auto, so this change does not reach the shared table.
    unused.context = TargetContext::Unused23;
    EXPECT_FALSE (TargetContextRules::isInContext (unused, ContextSwitches {}));
}

TEST (KeySealTargetContextRules, NoteLocksOverrideTheSwitchesTheyLock)
{
    ContextSwitches switches;
    switches.engineType[1] = 2;
    // With points in all four shapes, the mode locks alone decide which envelopes play as MSEG.
    switches.msegHasPoints = { true, true, true, true };

    TargetContextRules::applyNoteLocks (switches, {
                                                      discreteLock ("AMP_MODE_SWITCH", 1),
                                                      discreteLock ("MOD2_MODE_SWITCH", 1),
                                                      discreteLock ("OSC2_GRAINFIELD_ENABLE", 1),
                                                      discreteLock ("MOD7_SRC", 4),
                                                      discreteLock ("MOD7_DST", 9),
                                                      discreteLock ("MOD32_GRAIN_DST", 2),
                                                      discreteLock ("MOD8_SRC", 26), // beyond the range: ignored
                                                      discreteLock ("OSC1_WAVE", 2), // locks no switch
                                                  });

    // Only the first and last envelopes were locked to mode 1; the two between keep their default.
    EXPECT_EQ (switches.envelopeMode, (std::array<int, 4> { 1, 0, 0, 1 }));
    EXPECT_EQ (switches.grainfieldEnabled, (std::array<bool, 2> { false, true }));
    EXPECT_EQ (switches.routeSource[6], 4);
    EXPECT_EQ (switches.routeDestination[6], 9);
    EXPECT_EQ (switches.routeGrainDestination[31], 2);
    EXPECT_EQ (switches.routeSource[7], 0);
    // Route 7 has both its source and its destination from locks alone, neither having been set
    // beforehand.
    EXPECT_TRUE (TargetContextRules::isInContext (row ("MOD7_DEPTH"), switches));
    // Needs both origins: the sample engine set directly above and the grain switch turned on by a
    // lock.
    EXPECT_TRUE (TargetContextRules::isInContext (row ("OSC2_GRAIN_SPRAY"), switches));
    EXPECT_FALSE (TargetContextRules::isInContext (row ("ATTACK"), switches));
}
