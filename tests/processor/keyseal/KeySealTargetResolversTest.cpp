#include <gtest/gtest.h>

#include "keyseal/Controller.h"
#include "keyseal/RuntimePublication.h"
#include "keyseal/TargetRegistry.h"
#include "processor/PluginProcessor.h"
#include "processor/keyseal/KeySealTargetResolvers.h"
#include "support/InertAudioProcessor.h"

using namespace ORLUNE::KeySeal;

namespace
{
// The processor's parameters, MSEG shapes and flux flags with a Key Seal controller that
// asks the resolvers, as the processor wires them.
struct ResolverRig
{
    ResolverRig()
    {
        const auto shape = ORLUNE::Envelopes::PointBuffer::prepare (
            {{0.0, 0.0, 0.0f}, {0.001, 1.0, 0.0f}, {0.5, 1.0, 0.0f}},
            {ORLUNE::Envelopes::SegmentShape::Linear, ORLUNE::Envelopes::SegmentShape::Linear});
        for (int role = 0; role < MsegPointSets::kRoles; ++role)
            msegPointSets.set (role, shape);

        Controller::Callbacks callbacks;
        callbacks.targetEligible = [this] (auto target) { return resolvers.targetEligible (target); };
        callbacks.targetEligibleForNote = [this] (auto target, int note)
        { return resolvers.targetEligibleForNote (target, note); };
        callbacks.discreteValueAllowed = [this] (auto target, int note, int index)
        { return resolvers.discreteValueAllowed (target, note, index); };
        controller.setCallbacks (std::move (callbacks));
    }

    void set (const char* id, float value)
    {
        auto* parameter = parameters.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    bool lock (int note, const char* id, int index)
    {
        return controller.setDiscreteLock (note, TargetRegistry::findByPersistentId (id)->id, index);
    }

    // Global eligibility, then for notes 60 and 61.
    std::array<bool, 3> eligible (const char* id) const
    {
        const auto target = TargetRegistry::findByPersistentId (id)->id;
        return {resolvers.targetEligible (target), resolvers.targetEligibleForNote (target, 60),
                resolvers.targetEligibleForNote (target, 61)};
    }

    orlune::test::InertAudioProcessor owner{"resolvers"};
    juce::AudioProcessorValueTreeState parameters{owner, nullptr, "PARAMS_V2", MirewhelpAudioProcessor::createLayout()};
    MsegPointSets msegPointSets;
    std::array<std::atomic<bool>, 2> fluxTableActive{};
    RuntimePublication publication;
    Controller controller{parameters, publication};
    KeySealTargetResolvers resolvers{parameters, msegPointSets, fluxTableActive, controller};
};

constexpr int kLfo1 = 1, kDeltaMod = 24, kCutoff1 = 8;
using Row = std::array<bool, 3>; // global, note 60, note 61
} // namespace

TEST (KeySealTargetResolvers, EnvelopeStagesFollowTheModeAndTheMsegPoints)
{
    ResolverRig rig;
    // The amp envelope starts in MSEG mode with the default shape.
    EXPECT_EQ (rig.eligible ("ATTACK"), (Row{false, false, false}));
    EXPECT_EQ (rig.eligible ("AMP_MSEG_TIME"), (Row{true, true, true}));

    rig.set ("AMP_MODE_SWITCH", 0.0f); // DAHDSR
    EXPECT_EQ (rig.eligible ("ATTACK"), (Row{true, true, true}));
    EXPECT_EQ (rig.eligible ("AMP_MSEG_TIME"), (Row{false, false, false}));

    // A note locking the switch to MSEG while the shape has points flips both, for it alone.
    ASSERT_TRUE (rig.lock (60, "AMP_MODE_SWITCH", 1));
    EXPECT_EQ (rig.eligible ("ATTACK"), (Row{true, false, true}));
    EXPECT_EQ (rig.eligible ("AMP_MSEG_TIME"), (Row{false, true, false}));

    // Without points MSEG mode plays nothing: the stages stay in charge, even for the note.
    rig.msegPointSets.set (0, nullptr);
    EXPECT_EQ (rig.eligible ("ATTACK"), (Row{true, true, true}));
    EXPECT_EQ (rig.eligible ("AMP_MSEG_TIME"), (Row{false, false, false}));
    rig.set ("AMP_MODE_SWITCH", 1.0f);
    EXPECT_EQ (rig.eligible ("ATTACK"), (Row{true, true, true}));
    EXPECT_EQ (rig.eligible ("AMP_MSEG_TIME"), (Row{false, false, false}));
    EXPECT_FALSE (rig.resolvers.discreteValueAllowed (TargetRegistry::findByPersistentId ("AMP_MODE_SWITCH")->id, 61, 1))
        << "MSEG needs points";
}

TEST (KeySealTargetResolvers, RouteTargetsNeedACompletePerVoiceRouteWithoutALane)
{
    ResolverRig rig;
    EXPECT_EQ (rig.eligible ("MOD3_DEPTH"), (Row{false, false, false})) << "source Off";

    rig.set ("MOD3_SRC", (float)kLfo1);
    rig.set ("MOD3_DST", (float)kCutoff1);
    EXPECT_EQ (rig.eligible ("MOD3_DEPTH"), (Row{true, true, true}));
    EXPECT_EQ (rig.eligible ("MOD3_SRC")[1], true);

    // "Delta Mod" completes the route for the whole sound, but no note may use it.
    rig.set ("MOD3_SRC", (float)kDeltaMod);
    EXPECT_EQ (rig.eligible ("MOD3_DEPTH"), (Row{true, false, false}));

    // A note that swaps in a usable source may lock the depth.
    ASSERT_TRUE (rig.lock (60, "MOD3_SRC", kLfo1));
    EXPECT_EQ (rig.eligible ("MOD3_DEPTH"), (Row{true, true, false}));

    // A route on an FX lane belongs to the rack: none of its targets for any note.
    rig.set ("MOD3_SRC", (float)kLfo1);
    rig.parameters.state.setProperty ("MOD3_LANE", 0, nullptr);
    for (const auto* id : {"MOD3_DEPTH", "MOD3_SRC", "MOD3_DST", "MOD3_GRAIN_DST"})
    {
        EXPECT_FALSE (rig.eligible (id)[1]) << id;
        EXPECT_FALSE (rig.eligible (id)[2]) << id;
    }
    rig.parameters.state.setProperty ("MOD3_LANE", -1, nullptr);
    EXPECT_EQ (rig.eligible ("MOD3_DEPTH"), (Row{true, true, true}));

    // A route aimed at route 3's depth passes only while route 3 is a complete per-voice route.
    rig.set ("MOD4_DST", (float)(191 + 2));
    EXPECT_TRUE (rig.eligible ("MOD4_DST")[1]);
    rig.set ("MOD3_SRC", (float)kDeltaMod);
    EXPECT_FALSE (rig.eligible ("MOD4_DST")[1]);
    rig.set ("MOD3_DST", (float)(191 + 2)); // route 3 aimed at itself
    EXPECT_FALSE (rig.eligible ("MOD3_SRC")[1]);
}

TEST (KeySealTargetResolvers, FluxAmountNeedsTheSwitchAndAnActiveFluxTable)
{
    ResolverRig rig;
    rig.set ("OSC1_ENGINE_TYPE", 1.0f);
    rig.set ("OSC1_DNAFLUX_ENABLE", 1.0f);
    EXPECT_EQ (rig.eligible ("OSC1_DNAFLUX_AMOUNT"), (Row{false, false, false})) << "no table plays";

    rig.fluxTableActive[0] = true;
    EXPECT_EQ (rig.eligible ("OSC1_DNAFLUX_AMOUNT"), (Row{true, true, true}));
    EXPECT_EQ (rig.eligible ("OSC2_DNAFLUX_AMOUNT"), (Row{false, false, false}));

    rig.set ("OSC1_ENGINE_TYPE", 2.0f); // the table plays whatever the engine
    EXPECT_TRUE (rig.eligible ("OSC1_DNAFLUX_AMOUNT")[0]);
    rig.set ("OSC1_DNAFLUX_ENABLE", 0.0f);
    EXPECT_FALSE (rig.eligible ("OSC1_DNAFLUX_AMOUNT")[0]);
}
