/*
 * Feeds short English requests to the Transform preview and checks, for each candidate it yields,
 * that the parameter heard has moved as the words ask. The two word tests share one pattern: set
 * known live values, copy the processor state, then walk a table of prompts, passing that copy to
 * previewEachTransform and judging the live value inside its callback. A second check there
 * compares the live value with the one stored in the candidate, so preview and candidate can't
 * drift apart unnoticed. The last test covers the opposite case, where a removal request finds
 * nothing to remove and generation must decline with a set message.
 */
#include "intent/PanelGenerationRig.h"

#include <functional>
#include <map>

// Removal and reduction words on a Transform, as the panel previews them, in every candidate:
// an effect a removal verb governs is switched off, a reduced one stays on but quieter.
namespace
{
using namespace orlune;
using test::candidateValue;

// The starting values all sit well above zero, which lets a row tell "off" from "lower but on",
// and leaves room for a drop in each parameter.
class TransformWordsTest : public test::PanelGenerationRig
{
protected:
    // The start's sound with a rack holding a Delay, a Reverb, a Chorus and a Phaser (those
    // it lacks added), each mixed in, FM at 0.8 and the cutoff at 6 kHz.
    void SetUp() override
    {
        // This override replaces the rig's own SetUp, so the rig has to be set up explicitly
        // before its helpers are used.
        PanelGenerationRig::SetUp();
        // Modules go in before any value is set, because heardParam below resolves a mix id to the
        // rack lane that plays it.
        for (const auto* type : {"Delay", "Reverb", "Chorus", "Phaser"})
            ensureRackModule (type);
        for (const auto& [id, value] : before)
            setLive (heardParam (id), value);
    }

    // A global id: the parameter that plays it.
    const std::map<juce::String, float> before{{"DELAY_MIX", 0.3f},    {"REVERB_MIX", 0.45f},   {"CHORUS_MIX", 0.4f},
                                               {"PHASER_MIX", 0.4f},   {"FM_DEPTH_A_B", 0.8f}, {"FILTER1_CUTOFF", 6000.0f}};
};
ORLUNE_FROM_EVERY_APP_START (TransformWordsTest);

// One prompt paired with one parameter to check. A prompt that should move two parameters takes
// two rows, as "narrower" does with the chorus mix and the unison spread.
struct WordRow
{
    // Prompt and expectation are also printed on failure, so they should stay in step with the
    // predicate.
    const char* prompt;
    const char* id; // a global id: the rack lane that plays it, or a voice parameter
    const char* expectation;
    // A std::function lets plain lambdas and ones that capture a threshold share a table. The
    // arguments are the value heard under the candidate, then the starting value.
    std::function<bool (float after, float before)> holds;
};

TEST_P (TransformWordsTest, EveryCandidateDoesWhatTheRemovalOrReductionWordSays)
{
    // Ignores the starting value: only a mix of practically zero counts, so a strong reduction
    // such as 0.3 to 0.02 fails a removal row.
    const auto off = [] (float after, float) { return after <= 0.0001f; };
    // Bounded on both sides. A delay mix starting at 0.3 has to land between 0.01 and 0.29, so
    // neither a negligible change nor switching the effect off passes.
    const auto lowerButOn = [] (float after, float was) { return after < was - 0.01f && after > 0.01f; };
    // Cutoff rows use a ratio instead of a fixed step because the value is in hertz: from 6000,
    // "lower" means under 5700 and "higher" means over 6300.
    const WordRow rows[] = {
        {"turn off the reverb", "REVERB_MIX", "off", off},
        {"switch off the reverb", "REVERB_MIX", "off", off},
        {"take out the delay", "DELAY_MIX", "off", off},
        {"less chorus", "CHORUS_MIX", "lower but on", lowerButOn},
        {"reduce chorus", "CHORUS_MIX", "lower but on", lowerButOn},
        {"less phaser", "PHASER_MIX", "lower but on", lowerButOn},
        {"less fm", "FM_DEPTH_A_B", "lower but on", lowerButOn},
        {"not so bright", "FILTER1_CUTOFF", "lower", [] (float after, float was) { return after < was * 0.95f; }},
        {"too bright", "FILTER1_CUTOFF", "lower", [] (float after, float was) { return after < was * 0.95f; }},
        {"brightness down", "FILTER1_CUTOFF", "lower", [] (float after, float was) { return after < was * 0.95f; }},
        {"less treble", "FILTER1_CUTOFF", "lower", [] (float after, float was) { return after < was * 0.95f; }},
        {"more treble", "FILTER1_CUTOFF", "higher", [] (float after, float was) { return after > was * 1.05f; }},
        {"the reverb is too loud", "REVERB_MIX", "lower but on", lowerButOn},
        {"turn the delay down", "DELAY_MIX", "lower but on", lowerButOn},
    };
    // Copied once, before the first preview, so that each row is given the same starting state and
    // the comparison with the fixture's values stays valid.
    const auto rack = processor().getValueTreeState().copyState();
    for (const auto& row : rows)
        previewEachTransform (
            rack, row.prompt,
            [&] (int slot, const intent::OrluneCandidate& candidate)
            {
                // Resolved inside the callback, while the candidate is being previewed, so the id
                // is looked up in the rack as it stands then.
                const auto id = heardParam (row.id);
                const auto heard = live (id);
                // The baseline comes from the fixture's map, and at() throws for an unknown id, so
                // a new row needs its parameter listed there too.
                EXPECT_TRUE (row.holds (heard, before.at (row.id)))
                    << row.prompt << ", candidate " << slot + 1 << ": " << id << " should be " << row.expectation
                    << " than " << before.at (row.id) << ", is " << heard;
                // The tolerance is 0.006 for values up to 1 and relative above that, so a cutoff
                // of 5000 Hz may differ by 30 Hz.
                EXPECT_NEAR (candidateValue (candidate, id), heard, 0.006f * std::max (1.0f, heard))
                    << row.prompt << ": the candidate carries what plays";
            });
}

// Direction words on a sound with a 0.2 s attack, a 0.8 s release, a five-voice unison at
// spread 0.6 and the rack's chorus at 0.4: every candidate moves the parameter the way the
// words say, by a step the ear hears.
TEST_P (TransformWordsTest, EveryCandidateMovesTheWayTheDirectionWordSays)
{
    const std::map<juce::String, float> start{{"AMP_MODE_SWITCH", 0.0f},
                                              {"ATTACK", 0.2f},
                                              {"RELEASE", 0.8f},
                                              {"OSC1_UNISON_VOICES", 5.0f},
                                              {"OSC1_UNISON_SPREAD", 0.6f},
                                              {"DIST_MIX", 0.0f}};
    // Applied on top of the fixture's values, so the chorus mix of 0.4 that several rows below
    // rely on is still the one from SetUp.
    for (const auto& [id, value] : start)
        setLive (heardParam (id), value);
    // These three helpers build predicates, capturing the threshold by value because the predicate
    // outlives the helper call. With the 0.2 s attack, atMost (0.5f) accepts 0.1 s or less; with
    // the 0.8 s release, atMost (0.8f) accepts 0.64 s or less.
    const auto atMost = [] (float share) { return [share] (float after, float was) { return after <= was * share; }; };
    // From the 0.2 s attack, a share of 1.5 asks for at least 0.3 s; from the 0.8 s release, 1.33
    // asks for about 1.06 s.
    const auto atLeast = [] (float share) { return [share] (float after, float was) { return after >= was * share; }; };
    // An absolute floor, needed because the distortion mix starts at 0 and any share of zero is
    // still zero. The mix rows pass 0.049 to leave a little slack under the stated 0.05.
    const auto raisedTo = [] (float floor) { return [floor] (float after, float) { return after >= floor; }; };
    const WordRow rows[] = {
        {"faster attack", "ATTACK", "at most half", atMost (0.5f)},
        {"snappier attack", "ATTACK", "at most half", atMost (0.5f)},
        {"sharper attack", "ATTACK", "at most half", atMost (0.5f)},
        {"more attack", "ATTACK", "at most half", atMost (0.5f)},
        {"make the attack quicker", "ATTACK", "at most half", atMost (0.5f)},
        {"slower attack", "ATTACK", "half as long again or more", atLeast (1.5f)},
        {"softer attack", "ATTACK", "half as long again or more", atLeast (1.5f)},
        {"longer attack", "ATTACK", "half as long again or more", atLeast (1.5f)},
        {"make the attack a bit slower", "ATTACK", "half as long again or more", atLeast (1.5f)},
        {"narrower", "CHORUS_MIX", "at most 0.75 of it", atMost (0.75f)},
        {"narrower", "OSC1_UNISON_SPREAD", "at most 0.75 of it", atMost (0.75f)},
        {"make it narrower", "CHORUS_MIX", "at most 0.75 of it", atMost (0.75f)},
        {"wider", "CHORUS_MIX", "higher", [] (float after, float was) { return after > was + 0.05f; }},
        // A distortion the sound gains is driven through saturation and mixed in low.
        {"add distortion", "DIST_MIX", "0.05 or more", raisedTo (0.049f)},
        {"add distortion", "DIST_DRIVE", "27 dB or more", raisedTo (27.0f)},
        {"more distortion", "DIST_MIX", "0.05 or more", raisedTo (0.049f)},
        {"add some drive", "DIST_MIX", "0.05 or more", raisedTo (0.049f)},
        {"faster release", "RELEASE", "at most 0.8 of it", atMost (0.8f)},
        {"the release is too long", "RELEASE", "at most 0.8 of it", atMost (0.8f)},
        {"shorten the tail", "RELEASE", "at most 0.8 of it", atMost (0.8f)},
        {"longer tail", "RELEASE", "a third longer or more", atLeast (1.33f)},
        {"the tail is too short", "RELEASE", "a third longer or more", atLeast (1.33f)},
        {"more mono", "CHORUS_MIX", "at most 0.75 of it", atMost (0.75f)},
        {"more mono", "OSC1_UNISON_SPREAD", "at most 0.75 of it", atMost (0.75f)},
        {"less stereo", "OSC1_UNISON_SPREAD", "at most 0.75 of it", atMost (0.75f)},
        {"more stereo", "CHORUS_MIX", "higher", [] (float after, float was) { return after > was + 0.05f; }},
    };
    const auto base = processor().getValueTreeState().copyState();
    for (const auto& row : rows)
    {
        // Read before the previews begin, since inside the callback live() returns the candidate's
        // value. Reading it live also serves DIST_DRIVE, which has no entry in the start map.
        const auto was = live (heardParam (row.id));
        previewEachTransform (base, row.prompt,
                              [&] (int slot, const intent::OrluneCandidate& candidate)
                              {
                                  const auto id = heardParam (row.id);
                                  const auto heard = live (id);
                                  // A chorus mix of 0.4 has to fall to 0.3 or below for "narrower"
                                  // and rise above 0.45 for "wider", so a candidate that leaves it
                                  // unchanged fails both.
                                  EXPECT_TRUE (row.holds (heard, was))
                                      << row.prompt << ", candidate " << slot + 1 << ": " << id << " should be "
                                      << row.expectation << " of " << was << ", is " << heard;
                                  EXPECT_NEAR (candidateValue (candidate, id), heard, 0.006f * std::max (1.0f, heard))
                                      << row.prompt << ": the candidate carries what plays";
                              });
    }
}

using SilentReverbTest = test::PanelGenerationRig;
// The alias gives these cases a suite name of their own on the plain rig, without the SetUp above
// that would add a Reverb and mix it in.
ORLUNE_FROM_EVERY_APP_START (SilentReverbTest);

// Removing a reverb the sound does not play, or plays at mix 0, is nothing to do.
TEST_P (SilentReverbTest, RemovingItIsAlreadyClose)
{
    // Both passes run on one fixture instance, so each sets up its own reverb condition instead of
    // relying on what the start sound or the earlier pass left.
    for (const bool inRack : {false, true})
    {
        if (inRack)
        {
            // The module must exist before its mix can be addressed through rackParam. At mix 0 it
            // is present but silent, which has to count the same as absent.
            ensureRackModule ("Reverb");
            setLive (rackParam ("Reverb", "REVERB_MIX"), 0.0f);
        }
        else
        {
            removeRackModules ("Reverb");
        }
        const auto result = generate ("remove reverb", true);
        EXPECT_FALSE (result.passed);
        // The wording is compared exactly, so rephrasing this message in the generator means
        // changing it here as well.
        EXPECT_EQ (result.userMessage, "Your patch already seems close to that request. Try a stronger direction.")
            << (inRack ? "a Reverb at mix 0" : "no Reverb");
    }
}
} // namespace
