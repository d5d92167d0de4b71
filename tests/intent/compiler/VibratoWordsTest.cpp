#include "intent/compiler/VibratoWords.h"
#include "intent/IntentSpecFixtures.h"
#include "intent/compiler/PromptPredicates.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
using namespace orlune::intent;
using orlune::test::specFor;

// The wordings of a vibrato, and words near it that only look like one: a vibrato turned down
// or away, a wobble of the filter, a slow pad that has a plain vibrato. What each asks of slot
// 0 (18 cents either way at 5.2 Hz when plain), and whether it also wobbles a filter.
TEST (VibratoWords, VibratoWordsAndTheWordsByThem)
{
    struct Case
    {
        const char* prompt;
        bool vibrato;
        float rateHz, depthCents;
        bool wobble;
    };
    const Case cases[]{
        {"warm breathy flute with slow vibrato", true, 4.0f, 18.0f, false},
        {"add some vibrato", true, 5.2f, 18.0f, false},
        {"a fast vibrato please", true, 6.6f, 18.0f, false},
        {"give it a gentle vibrato", true, 5.2f, 13.5f, false},
        {"a little bit of vibrato", true, 5.2f, 13.5f, false},
        {"cello with a deep vibrato", true, 5.2f, 36.0f, false},
        {"a deep pad with vibrato", true, 5.2f, 18.0f, false},
        {"slow evolving pad and vibrato", true, 5.2f, 18.0f, false},
        {"make the pitch wobbly", true, 5.2f, 18.0f, false},
        {"a bit of wobble in the pitch", true, 5.2f, 13.5f, false},
        {"organ with a slightly wobbly pitch", true, 5.2f, 13.5f, false},
        {"dubstep bass with a wobbly pitch", true, 5.2f, 18.0f, true},
        {"wobble bass with a wobbly pitch", true, 5.2f, 18.0f, true},
        {"no vibrato", false, 5.2f, 18.0f, false},
        {"less vibrato", false, 5.2f, 18.0f, false},
        {"without the vibrato please", false, 5.2f, 18.0f, false},
        {"wobble bass", false, 5.2f, 18.0f, true},
        {"wobbly filter on a bass with a stable pitch", false, 5.2f, 18.0f, true},
    };
    for (const auto& c : cases)
    {
        const auto spec = specFor (SoundType::lead, c.prompt);
        EXPECT_EQ (promptAsksForVibrato (spec), c.vibrato) << c.prompt;
        EXPECT_EQ (promptAsksForWobble (spec), c.wobble) << c.prompt;
        if (!c.vibrato)
            continue;
        const auto vibrato = vibratoFor (spec, 0);
        EXPECT_FLOAT_EQ (vibrato.rateHz, c.rateHz) << c.prompt;
        EXPECT_FLOAT_EQ (vibrato.depthCents, c.depthCents) << c.prompt;
    }
    // Every slot has its own rate and depth; the deepest stays within a quarter tone.
    const auto deep = specFor (SoundType::lead, "a huge vibrato");
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_LE (vibratoFor (deep, slot).depthCents, 50.0f) << slot;
    EXPECT_NE (vibratoFor (deep, 1).rateHz, vibratoFor (deep, 2).rateHz);
}

// The LFO a vibrato takes is one no route reads, and a vibrato the sound plays (an LFO of 2 to
// 9 Hz, running free, on a pitch destination) is found so that it can be moved instead.
TEST (VibratoWords, FindsAFreeLfoAndTheVibratoASoundPlays)
{
    const auto reader = [] (std::map<juce::String, float> values)
    {
        return [values] (const juce::String& id) -> std::optional<float>
        {
            if (const auto found = values.find (id); found != values.end())
                return found->second;
            return std::nullopt;
        };
    };
    EXPECT_EQ (lfoFreeForVibrato (reader ({})), 3);
    EXPECT_EQ (lfoFreeForVibrato (reader ({{"MOD2_SRC", 3.0f}, {"MOD2_DST", 8.0f}})), 4);
    // A route with no destination reads nothing.
    EXPECT_EQ (lfoFreeForVibrato (reader ({{"MOD2_SRC", 3.0f}, {"MOD2_DST", 0.0f}})), 3);
    EXPECT_EQ (lfoFreeForVibrato (reader ({{"MOD1_SRC", 3.0f},
                                           {"MOD1_DST", 8.0f},
                                           {"MOD5_SRC", 4.0f},
                                           {"MOD5_DST", 33.0f},
                                           {"MOD30_SRC", 2.0f},
                                           {"MOD30_DST", 8.0f},
                                           {"MOD9_SRC", 1.0f},
                                           {"MOD9_DST", 1.0f}})),
               0);

    const std::map<juce::String, float> vibratoOnPitch{
        {"LFO1_RATE", 5.2f}, {"LFO1_SYNC", 0.0f}, {"MOD1_SRC", 1.0f}, {"MOD1_DST", 1.0f}, {"MOD1_DEPTH", 0.01f}};
    const auto played = vibratoPlayed (reader (vibratoOnPitch));
    ASSERT_TRUE (played.has_value());
    EXPECT_EQ (played->slot, 1);
    EXPECT_EQ (played->lfo, 1);
    EXPECT_EQ (played->fineDestination, kVibratoDestination);
    EXPECT_FLOAT_EQ (std::abs (played->depth) * played->centsPerDepth, 48.0f);
    // A step deeper within a quarter tone; gentle words take it to the gentle depth.
    EXPECT_FLOAT_EQ (vibratoCentsOver (*played, vibratoFor (specFor (SoundType::lead, "more vibrato"), 0)), 50.0f);
    EXPECT_FLOAT_EQ (vibratoCentsOver (*played, vibratoFor (specFor (SoundType::lead, "a subtle vibrato"), 0)), 13.5f);

    // A slow sweep, a synced LFO and a sweep of the filter are no vibrato.
    for (const auto& [id, value] :
         std::map<juce::String, float>{{"LFO1_RATE", 0.3f}, {"LFO1_SYNC", 1.0f}, {"MOD1_DST", 8.0f}})
    {
        auto values = vibratoOnPitch;
        values[id] = value;
        EXPECT_FALSE (vibratoPlayed (reader (values)).has_value()) << id;
    }
}
} // namespace
