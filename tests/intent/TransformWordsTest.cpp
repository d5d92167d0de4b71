#include "intent/PanelGenerationRig.h"

#include <functional>
#include <map>
#include <tuple>

// Removal and reduction words on a Transform, as the panel previews them, in every candidate:
// an effect a removal verb governs is switched off, a reduced one stays on but quieter.
namespace
{
using namespace orlune;
using test::candidateValue;

class TransformWordsTest : public test::PanelGenerationRig
{
protected:
    // The default sound with a rack of Delay, Reverb, Chorus and Phaser, each mixed in, FM at
    // 0.8 and the cutoff at 6 kHz.
    void SetUp() override
    {
        PanelGenerationRig::SetUp();
        for (const auto& [type, lane, mix] :
             {std::tuple{"Delay", 2, "zuzorudiv_2_delay_mix"}, std::tuple{"Reverb", 3, "zuzorudiv_3_reverb_mix"},
              std::tuple{"Chorus", 4, "zuzorudiv_4_chorus_mix"}, std::tuple{"Phaser", 5, "zuzorudiv_5_phaser_mix"}})
        {
            addRackModule (type, lane);
            setLive (mix, before.at (mix));
        }
        setLive ("FM_DEPTH_A_B", before.at ("FM_DEPTH_A_B"));
        setLive ("FILTER1_CUTOFF", before.at ("FILTER1_CUTOFF"));
    }

    const std::map<juce::String, float> before{{"zuzorudiv_2_delay_mix", 0.3f},  {"zuzorudiv_3_reverb_mix", 0.45f},
                                               {"zuzorudiv_4_chorus_mix", 0.4f}, {"zuzorudiv_5_phaser_mix", 0.4f},
                                               {"FM_DEPTH_A_B", 0.8f},           {"FILTER1_CUTOFF", 6000.0f}};
};

struct WordRow
{
    const char* prompt;
    const char* id; // the played lane's parameter, or a voice parameter
    const char* expectation;
    std::function<bool (float after, float before)> holds;
};

TEST_F (TransformWordsTest, EveryCandidateDoesWhatTheRemovalOrReductionWordSays)
{
    const auto off = [] (float after, float) { return after <= 0.0001f; };
    const auto lowerButOn = [] (float after, float was) { return after < was - 0.01f && after > 0.01f; };
    const WordRow rows[] = {
        {"turn off the reverb", "zuzorudiv_3_reverb_mix", "off", off},
        {"switch off the reverb", "zuzorudiv_3_reverb_mix", "off", off},
        {"take out the delay", "zuzorudiv_2_delay_mix", "off", off},
        {"less chorus", "zuzorudiv_4_chorus_mix", "lower but on", lowerButOn},
        {"reduce chorus", "zuzorudiv_4_chorus_mix", "lower but on", lowerButOn},
        {"less phaser", "zuzorudiv_5_phaser_mix", "lower but on", lowerButOn},
        {"less fm", "FM_DEPTH_A_B", "lower but on", lowerButOn},
        {"not so bright", "FILTER1_CUTOFF", "lower", [] (float after, float was) { return after < was * 0.95f; }},
    };
    const auto rack = processor().getValueTreeState().copyState();
    for (const auto& row : rows)
        previewEachTransform (
            rack, row.prompt,
            [&] (int slot, const intent::OrluneCandidate& candidate)
            {
                const auto heard = live (row.id);
                EXPECT_TRUE (row.holds (heard, before.at (row.id)))
                    << row.prompt << ", candidate " << slot + 1 << ": " << row.id << " should be " << row.expectation
                    << " than " << before.at (row.id) << ", is " << heard;
                EXPECT_NEAR (candidateValue (candidate, row.id), heard, 0.006f * std::max (1.0f, heard))
                    << row.prompt << ": the candidate carries what plays";
            });
}

// Direction words on a sound with a 0.2 s attack, a five-voice unison at spread 0.6 and the
// rack's chorus at 0.4: every candidate moves the parameter the way the words say, by a step
// the ear hears.
TEST_F (TransformWordsTest, EveryCandidateMovesTheWayTheDirectionWordSays)
{
    const std::map<juce::String, float> start{{"AMP_MODE_SWITCH", 0.0f},
                                              {"ATTACK", 0.2f},
                                              {"OSC1_UNISON_VOICES", 5.0f},
                                              {"OSC1_UNISON_SPREAD", 0.6f},
                                              {"zuzorudiv_0_dist_mix", 0.0f}};
    for (const auto& [id, value] : start)
        setLive (id, value);
    const auto atMost = [] (float share) { return [share] (float after, float was) { return after <= was * share; }; };
    const auto atLeast = [] (float share) { return [share] (float after, float was) { return after >= was * share; }; };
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
        {"narrower", "zuzorudiv_4_chorus_mix", "at most 0.75 of it", atMost (0.75f)},
        {"narrower", "OSC1_UNISON_SPREAD", "at most 0.75 of it", atMost (0.75f)},
        {"make it narrower", "zuzorudiv_4_chorus_mix", "at most 0.75 of it", atMost (0.75f)},
        {"wider", "zuzorudiv_4_chorus_mix", "higher", [] (float after, float was) { return after > was + 0.05f; }},
        {"add distortion", "zuzorudiv_0_dist_mix", "0.25 or more", raisedTo (0.25f)},
        {"more distortion", "zuzorudiv_0_dist_mix", "0.25 or more", raisedTo (0.25f)},
        {"add some drive", "zuzorudiv_0_dist_mix", "0.25 or more", raisedTo (0.25f)},
    };
    const auto base = processor().getValueTreeState().copyState();
    for (const auto& row : rows)
    {
        const auto was = live (row.id);
        previewEachTransform (base, row.prompt,
                              [&] (int slot, const intent::OrluneCandidate& candidate)
                              {
                                  const auto heard = live (row.id);
                                  EXPECT_TRUE (row.holds (heard, was))
                                      << row.prompt << ", candidate " << slot + 1 << ": " << row.id << " should be "
                                      << row.expectation << " of " << was << ", is " << heard;
                                  EXPECT_NEAR (candidateValue (candidate, row.id), heard, 0.006f * std::max (1.0f, heard))
                                      << row.prompt << ": the candidate carries what plays";
                              });
    }
}

using SilentReverbTest = test::PanelGenerationRig;

// Removing a reverb the sound does not play, or plays at mix 0, is nothing to do.
TEST_F (SilentReverbTest, RemovingItIsAlreadyClose)
{
    for (const bool inRack : {false, true})
    {
        if (inRack)
            addRackModule ("Reverb", 3);
        const auto result = generate ("remove reverb", true);
        EXPECT_FALSE (result.passed);
        EXPECT_EQ (result.userMessage, "Your patch already seems close to that request. Try a stronger direction.")
            << (inRack ? "a Reverb at mix 0" : "no Reverb");
    }
}
} // namespace
