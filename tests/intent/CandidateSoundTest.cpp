#include "intent/PanelGenerationRig.h"

#include <functional>

// What the candidates of a prompt sound like, every candidate of the set: the envelope the
// words ask for, the brightness they ask for, and the effects they name as the rack plays them.
namespace
{
using namespace orlune;
using test::Heard;
using test::PanelGenerationRig;

using CandidateSoundTest = PanelGenerationRig;
ORLUNE_FROM_EVERY_APP_START (CandidateSoundTest);

struct EnvelopeRow
{
    const char* prompt;
    const char* expectation;
    std::function<bool (const Heard&)> holds;
};

// Every candidate of the row's prompt, previewed, heard as the row expects.
void expectEveryCandidate (const EnvelopeRow& row)
{
    const auto result = PanelGenerationRig::generate (row.prompt, false);
    ASSERT_TRUE (result.passed) << row.prompt << ": " << result.userMessage;
    ASSERT_EQ (result.candidates.size(), 4) << row.prompt;
    for (int slot = 0; slot < result.candidates.size(); ++slot)
    {
        ASSERT_TRUE (PanelGenerationRig::preview (result.candidates.getReference (slot), false));
        const auto heard = test::listen (PanelGenerationRig::processor());
        EXPECT_TRUE (row.holds (heard)) << row.prompt << ", candidate " << slot + 1 << " should be " << row.expectation
                                        << "; heard " << heard.describe();
    }
    PanelGenerationRig::backToStart();
}

TEST_P (CandidateSoundTest, CreateCandidatesPlayTheEnvelopeTheirWordsAskFor)
{
    const EnvelopeRow rows[] = {
        {"short plucky synth", "at its peak at once, under 30 % by 1.4 s",
         [] (const Heard& h) { return h.secondsToReach (1.0) <= 0.020 && h.relative (1.4) < 0.3; }},
        {"warm analog pad with slow attack",
         "swelling in over 200 ms or more, then held from 0.9 s to the release at over half its peak on average",
         [] (const Heard& h) { return h.secondsToReach (0.9) >= 0.2 && h.meanRelative (0.9, 1.5) > 0.5; }},
    };
    for (const auto& row : rows)
        expectEveryCandidate (row);
}

// Three of the four bells or more: struck, ringing down while held, still ringing on 1 s after
// the note-off.
TEST_P (CandidateSoundTest, AGlassyBellRingsOnAfterTheNote)
{
    expectCreates ({"glassy bell with long tail"}, "struck, ringing down while held, still ringing 1 s after release",
                   [] (const intent::OrluneCandidate&)
                   {
                       const auto h = test::listen (processor());
                       return test::Verdict{h.secondsToReach (0.8) <= 0.020 && h.relative (1.0) < 0.5
                                                && h.relative (Heard::kNoteOff + 1.0) > 0.01,
                                            h.describe()};
                   });
}

TEST_P (CandidateSoundTest, ABrightPadIsBrighterThanADarkPadSlotBySlot)
{
    std::vector<double> bright, dark;
    for (auto [prompt, centroids] : {std::pair{"bright pad", &bright}, std::pair{"dark pad", &dark}})
    {
        const auto result = generate (prompt, false);
        ASSERT_EQ (result.candidates.size(), 4) << prompt << ": " << result.userMessage;
        for (const auto& candidate : result.candidates)
        {
            ASSERT_TRUE (preview (candidate, false));
            centroids->push_back (test::listen (processor()).centroidHz);
        }
        backToStart();
    }
    for (size_t slot = 0; slot < 4; ++slot)
        EXPECT_GT (bright[slot], dark[slot]) << "slot " << slot + 1;
}
} // namespace

namespace
{
// The lane of the candidate's own rack that holds its Reverb: its first "Slot" of the type in
// the chain, or lane 3 of the classic layout of a state without a chain; -1 when it has none.
int reverbLaneOf (const juce::ValueTree& state)
{
    const auto chain = state.getChildWithName ("ZuzorudivChain");
    if (!chain.isValid())
        return 3;
    for (const auto& slot : chain)
        if (slot.hasType ("Slot") && slot.getProperty ("type").toString() == "Reverb")
            return (int)slot.getProperty ("namespaceLane", -1);
    return -1;
}

// The Reverb a new sound plays is the one of its own rack. Every value the reverb style wrote
// is on that module's lane.
TEST_P (CandidateSoundTest, ACreatedReverbIsOnTheRackLaneThatPlaysIt)
{
    for (const auto* prompt : {"pad with big hall reverb", "warm analog pad with big hall reverb"})
    {
        const auto result = generate (prompt, false);
        ASSERT_EQ (result.candidates.size(), 4) << prompt << ": " << result.userMessage;
        for (int slot = 0; slot < 4; ++slot)
        {
            const auto& candidate = result.candidates.getReference (slot);
            const auto lane = reverbLaneOf (candidate.state);
            ASSERT_GE (lane, 0) << prompt << ", candidate " << slot + 1 << ": its rack holds no Reverb";
            const auto laneMix = Orlune::ZuzorudivParams::resolveLaneParamId (lane, "Reverb", "REVERB_MIX");
            EXPECT_GT (test::candidateValue (candidate, laneMix), 0.05f) << prompt << ", candidate " << slot + 1;
            for (const auto* global : {"REVERB_MIX", "REVERB_SIZE", "REVERB_PRE_DELAY"})
                EXPECT_FLOAT_EQ (
                    test::candidateValue (candidate, Orlune::ZuzorudivParams::resolveLaneParamId (lane, "Reverb", global)),
                    test::candidateValue (candidate, global))
                    << prompt << ", candidate " << slot + 1 << ": " << global << " on lane " << lane;
            // A big hall is larger than a plain one (0.66).
            EXPECT_NEAR (test::candidateValue (
                             candidate, Orlune::ZuzorudivParams::resolveLaneParamId (lane, "Reverb", "REVERB_SIZE")),
                         0.78f, 0.005f)
                << "the big hall's size";

            ASSERT_TRUE (preview (candidate, false));
            // The parameter holds its value to the hundredth.
            EXPECT_NEAR (live (rackParam ("Reverb", "REVERB_MIX")), test::candidateValue (candidate, "REVERB_MIX"), 0.006f);
        }
        backToStart();
    }
}

// Over the start's sound with a Reverb in the rack at mix 0.45: every tail from 0.5 to 1.5 s
// after the note-off is the reverb's.
TEST_P (CandidateSoundTest, TransformReverbWordsChangeTheTailOfTheRackReverb)
{
    ensureRackModule ("Reverb");
    const auto laneMix = rackParam ("Reverb", "REVERB_MIX");
    setLive (laneMix, 0.45f);
    const auto base = test::listen (processor()).tailEnergy();
    ASSERT_GT (base, 0.0);
    const auto withRackReverb = processor().getValueTreeState().copyState();

    struct Row
    {
        const char* prompt;
        const char* expectation;
        bool (*holds) (double tailOverBase);
    };
    const Row rows[] = {
        {"more reverb", "a louder tail", [] (double r) { return test::decibels (r) >= 3.0; }},
        {"less reverb", "a quieter tail, still there",
         [] (double r) { return test::decibels (r) <= -3.0 && test::decibels (r) >= -40.0; }},
        {"turn off the reverb", "a dry tail", [] (double r) { return test::decibels (r) < -60.0; }},
        {"remove the reverb", "a dry tail", [] (double r) { return test::decibels (r) < -60.0; }},
    };
    for (const auto& row : rows)
        previewEachTransform (
            withRackReverb, row.prompt,
            [&] (int slot, const intent::OrluneCandidate& candidate)
            {
                const auto ratio = test::listen (processor()).tailEnergy() / base;
                EXPECT_TRUE (row.holds (ratio))
                    << row.prompt << ", candidate " << slot + 1 << " should give " << row.expectation
                    << "; the tail is " << test::decibels (ratio) << " dB from the rack's";
                // The candidate itself carries the lane value the preview plays.
                EXPECT_NE (test::candidateValue (candidate, laneMix), 0.45f) << row.prompt;
                EXPECT_NEAR (test::candidateValue (candidate, laneMix), live (laneMix), 0.006f) << row.prompt;
            });
}
} // namespace
