#include "intent/PanelGenerationRig.h"

#include "intent/compiler/FxRackRoom.h"

#include <vector>

// A candidate that asks for an effect plays it whatever the rack of the sound it grows from
// holds: an empty rack, modules of other types, another module on the effect's own lane, or a
// full rack, which cannot take it and is said so plainly. For a Transform of the live sound
// and for a new sound grown from a library preset with that rack; previewed, accepted, and
// saved and loaded again in the app started anew.
namespace
{
using namespace orlune;
using test::AppStart;

using RequestedEffectPlays = test::PanelGenerationRig;
ORLUNE_FROM_EVERY_APP_START (RequestedEffectPlays);

struct Effect
{
    const char* type;
    const char* transformPrompt;
    const char* createPrompt;
};

const Effect kEffects[] = {{"Reverb", "add some hall reverb", "pad with big hall reverb"},
                           {"Delay", "add a delay", "pluck with a dotted eighth delay"},
                           {"Distortion", "add some distortion", "distorted bass"},
                           {"Chorus", "add chorus", "lush chorus pad"}};

struct Module
{
    const char* type;
    int lane;
};

struct Rack
{
    const char* name;
    std::vector<Module> modules;
};

int classicLane (const juce::String& type)
{
    for (const auto& [name, lane] : state::kClassicZuzorudivLayout)
        if (type == name)
            return lane;
    return -1;
}

// The racks a sound asking for `type` may hold.
std::vector<Rack> racksFor (const juce::String& type)
{
    std::vector<Module> full;
    for (const auto* other :
         {"Distortion", "EQ", "Delay", "Reverb", "Chorus", "Phaser", "Parallax", "Rerarera", "Dynamics"})
        if (type != other && full.size() < 8)
            full.push_back ({other, (int)full.size()});
    return {{"an empty rack", {}},
            {"a rack with modules of other types", {{"Parallax", 6}, {"Dynamics", 7}}},
            {"a rack with another module on the effect's lane", {{"Parallax", classicLane (type)}}},
            {"a full rack", full}};
}

void useRack (const Rack& rack)
{
    auto& engine = *RequestedEffectPlays::processor().getZuzorudivEngine();
    while (engine.getMirrorCount() > 0)
        ASSERT_NO_FATAL_FAILURE (RequestedEffectPlays::removeRackModules (engine.getMirrorEntry (0).type));
    for (const auto& module : rack.modules)
        ASSERT_EQ (RequestedEffectPlays::addRackModule (module.type, module.lane), module.lane) << module.type;
}

juce::String mixOf (const juce::String& type)
{
    for (const auto& binding : Orlune::ZuzorudivParams::getBindingsForType (type))
        if (binding.legacyId.endsWith ("_MIX"))
            return binding.legacyId;
    return {};
}

// The energy of what a render of `p` with the effect adds to the same sound with every mix of
// the type at 0, over the energy of that sound, in dB: -300 for an effect that plays nowhere.
double effectHeardDb (MirewhelpAudioProcessor& p, const juce::String& type)
{
    const auto wet = test::listen (p);
    std::vector<std::pair<juce::RangedAudioParameter*, float>> mixes;
    for (const int lane : state::intentProjectionLanesForType (p.getZuzorudivEngine(), type, true))
        if (auto* mix = p.getValueTreeState().getParameter (
                Orlune::ZuzorudivParams::resolveLaneParamId (lane, type, mixOf (type))))
        {
            mixes.emplace_back (mix, mix->getValue());
            mix->setValueNotifyingHost (mix->convertTo0to1 (0.0f));
        }
    const auto dry = test::listen (p);
    for (const auto& [mix, value] : mixes)
        mix->setValueNotifyingHost (value);
    double difference = 0.0, energy = 0.0;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < dry.audio.getNumSamples(); ++i)
        {
            const double d = wet.audio.getSample (ch, i) - dry.audio.getSample (ch, i);
            difference += d * d;
            energy += (double)dry.audio.getSample (ch, i) * dry.audio.getSample (ch, i);
        }
    return test::decibels (difference / std::max (energy, 1.0e-30));
}

// The candidate's effect plays: a module of the type on the lane the candidate carries its
// values on, at the mix the candidate asks for, heard.
void expectPlays (const Effect& effect, const intent::OrluneCandidate& candidate, const juce::String& where)
{
    const auto lane = RequestedEffectPlays::playedLane (effect.type);
    ASSERT_GE (lane, 0) << where << ": no " << effect.type << " plays";
    const auto laneMix = Orlune::ZuzorudivParams::resolveLaneParamId (lane, effect.type, mixOf (effect.type));
    const auto asked = test::candidateValue (candidate, mixOf (effect.type));
    EXPECT_GT (asked, 0.0f) << where;
    EXPECT_NEAR (RequestedEffectPlays::live (laneMix), asked, 0.006f) << where << ": the mix that plays";
    EXPECT_NEAR (test::candidateValue (candidate, laneMix), asked, 0.006f)
        << where << ": the candidate carries its values on the lane that plays them";
    EXPECT_GT (effectHeardDb (RequestedEffectPlays::processor(), effect.type), -30.0)
        << where << ": the " << effect.type << " is heard";
}

// The rack of `p`: each module's type and lane in chain order.
juce::String rackOf (MirewhelpAudioProcessor& p)
{
    juce::String modules;
    const auto& rack = *p.getZuzorudivEngine();
    for (int i = 0; i < rack.getMirrorCount(); ++i)
        modules << rack.getMirrorEntry (i).type << "@" << rack.getMirrorEntry (i).lane << " ";
    return modules;
}

// Keeps the candidate that plays, saves it and loads it in the app started anew: the same
// rack with every parameter as accepted, and the effect heard there.
void expectKeptAfterAcceptAndSave (const Effect& effect, const juce::String& where)
{
    auto& live = RequestedEffectPlays::processor();
    ASSERT_NO_FATAL_FAILURE (RequestedEffectPlays::accept());
    ASSERT_GE (RequestedEffectPlays::playedLane (effect.type), 0) << where << ": accepted without its " << effect.type;

    MirewhelpAudioProcessor reopened;
    ASSERT_NO_FATAL_FAILURE (RequestedEffectPlays::saveAndReopen (juce::String (effect.type) + " kept", reopened));
    EXPECT_EQ (rackOf (reopened), rackOf (live)) << where << ": reopened";
    for (auto* parameter : live.getParameters())
        if (const auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        {
            const auto* again = reopened.getValueTreeState().getParameter (ranged->getParameterID());
            ASSERT_NE (again, nullptr) << ranged->getParameterID();
            EXPECT_NEAR (again->getValue(), ranged->getValue(), 1.0e-4f) << where << ": reopened " << ranged->getParameterID();
        }
    EXPECT_GT (effectHeardDb (reopened, effect.type), -30.0) << where << ": the " << effect.type << " is heard reopened";
}

TEST_P (RequestedEffectPlays, InATransformOfTheLiveSound)
{
    for (const auto& effect : kEffects)
        for (const auto& rack : racksFor (effect.type))
        {
            const auto where = juce::String (effect.transformPrompt) + " over " + rack.name;
            backToStart();
            ASSERT_NO_FATAL_FAILURE (useRack (rack));
            const auto base = processor().getValueTreeState().copyState();
            const bool full = rack.modules.size() == 8;
            const auto result = generate (effect.transformPrompt, true);
            ASSERT_TRUE (result.passed) << where << ": " << result.userMessage;
            for (int slot = 0; slot < result.candidates.size(); ++slot)
            {
                const auto& candidate = result.candidates.getReference (slot);
                const auto at = where + ", candidate " + juce::String (slot + 1);
                if (full)
                {
                    // No room: the preview puts the sound back, and the user is told why.
                    juce::String error;
                    EXPECT_FALSE (processor().applyIntentCandidateStateOnMessageThread (candidate.state, &error)) << at;
                    EXPECT_TRUE (error.contains ("Cannot materialise requested " + juce::String (effect.type) +
                                                 ": no Zuzorudiv slot is available."))
                        << at << ": " << error;
                    EXPECT_FALSE (processor().isIntentPreviewActive()) << at;
                    EXPECT_EQ (processor().getZuzorudivEngine()->getMirrorCount(), 8) << at;
                    EXPECT_EQ (intent::rackFullMessage (intent::modulesWithoutRoom (candidate.state)),
                               "The FX rack is full: no room for the " + juce::String (effect.type) + ".")
                        << at;
                    continue;
                }
                ASSERT_TRUE (preview (candidate, true)) << at;
                expectPlays (effect, candidate, at);
                EXPECT_TRUE (intent::modulesWithoutRoom (candidate.state).isEmpty()) << at;
                if (slot > 0)
                {
                    ASSERT_TRUE (processor().restoreIntentPreviewStateOnMessageThread()) << at;
                    continue;
                }
                expectKeptAfterAcceptAndSave (effect, at);
                ASSERT_TRUE (processor().restoreIntentStateSnapshotOnMessageThread (base)) << at;
                settleSound();
                // The next candidates are previewed over the same base.
                ASSERT_NO_FATAL_FAILURE (useRack (rack));
            }
        }
}

TEST_P (RequestedEffectPlays, InANewSoundGrownFromALibraryPreset)
{
    for (const auto& effect : kEffects)
        for (const auto& rack : racksFor (effect.type))
        {
            const auto where = juce::String (effect.createPrompt) + " from a preset with " + rack.name;
            backToStart();
            ASSERT_NO_FATAL_FAILURE (useRack (rack));
            const auto seed = processor().getValueTreeState().copyState();
            const bool full = rack.modules.size() == 8;
            const auto result = generateFromLibrarySeed (effect.createPrompt, seed);
            ASSERT_EQ (result.candidates.size(), 4) << where << ": " << result.userMessage;
            int played = 0;
            for (int slot = 0; slot < result.candidates.size(); ++slot)
            {
                const auto& candidate = result.candidates.getReference (slot);
                const auto at = where + ", candidate " + juce::String (slot + 1);
                if (test::candidateValue (candidate, mixOf (effect.type)) <= 0.0f)
                    continue; // this variation does without it
                ASSERT_TRUE (preview (candidate, false)) << at;
                if (full)
                {
                    // The new sound plays without it, and says what it had no room for.
                    EXPECT_LT (playedLane (effect.type), 0) << at;
                    EXPECT_EQ (intent::modulesWithoutRoom (candidate.state), juce::StringArray (effect.type)) << at;
                    continue;
                }
                ++played;
                expectPlays (effect, candidate, at);
                if (played == 1)
                    expectKeptAfterAcceptAndSave (effect, at);
            }
            if (!full)
            {
                EXPECT_GE (played, 3) << where << ": candidates with the effect";
            }
        }
}
} // namespace
