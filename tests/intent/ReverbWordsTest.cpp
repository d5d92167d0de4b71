#include "intent/GenerationClassification.h"
#include "intent/IntentLexicon.h"
#include "intent/PromptToIntentLocal.h"
#include "intent/ReverbWords.h"
#include "intent/VelmiraCandidatePlan.h"
#include "intent/compiler/RefinementIntents.h"
#include "intent/lexicon/SpaceWords.h"
#include "intent/planner/CandidatePlanConstruction.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
using namespace orlune::intent;
using lexicon::SpaceKind;

OrluneIntentSpec parsed (const juce::String& prompt)
{
    return PromptToIntentLocal().parse (prompt, {});
}

juce::String createdReverbStyle (const juce::String& prompt)
{
    const auto spec = parsed (prompt);
    return planner::makeCandidatePlan (spec, spec.soundType, VelmiraVariationAxis::SafeCore).fxPlan.reverbStyle;
}

// Every word of the reverb table asks a new sound for a reverb and is a change of the effects
// in a Transform that wants more of it: a new sound and a change hear the same words.
TEST (ReverbWords, CreateAndTransformHearEveryWordOfTheTable)
{
    for (const auto& word : lexicon::kSpaceWords)
    {
        const juce::String words (word.words.data(), word.words.size());
        ASSERT_TRUE (words.isNotEmpty());
        ASSERT_EQ (IntentLexicon::normalizeForMatching (words).trim(), words) << "a word as the text is matched";

        const auto create = "pluck " + words;
        EXPECT_NE (createdReverbStyle (create), "none") << create;

        // A word that names a sound by itself ("cathedral", "cinematic pad") is a change beside
        // a place or another reverb word ("put it in a cathedral"; IntentSeedModeSuggestion).
        if (IntentLexicon::suggestSeedMode (words) == 0)
            continue;
        const auto change = "a bit more " + words;
        const auto spec = parsed (change);
        EXPECT_EQ (classifyRequest (true, 4, change, spec).transformTaskType, OrluneTransformTaskType::FxDelta) << change;
        EXPECT_TRUE (detectRefinementIntents (spec, detectVelmiraSuppressors (spec), VelmiraFxPlan{}).has (wantReverb))
            << change;
    }
}

// The space a new sound plays is the first the words name, of every size; words inside other
// words name none ("headroom", "shallow").
TEST (ReverbWords, ANewSoundPlaysTheSpaceItsWordsName)
{
    const std::pair<const char*, const char*> rows[] = {
        {"short bouncy pluck with a tiny room", "room"},
        {"pluck in a tiny room", "room"},
        {"short pluck with a bit of room", "room"},
        {"pluck with a small room", "room"},
        {"keys in a huge room", "room"},
        {"organ in a big room", "room"},
        {"a pad in a medium sized room", "room"},
        {"piano with some ambience", "room"},
        {"bells in a big hall", "hall"},
        {"strings in a cathedral", "cathedral"},
        {"keys on a plate", "plate"},
        {"pluck with some verb", "generic_reverb"},
        {"spacious pad", "generic_reverb"},
        {"shimmery keys", "generic_reverb"},
        {"a lead that sounds far away", "generic_reverb"},
        {"noise without headroom", "none"},
        {"shallow pluck", "none"},
        {"dry pluck in a tiny room", "none"},
    };
    for (const auto& [prompt, style] : rows)
        EXPECT_EQ (createdReverbStyle (prompt), style) << prompt;
}

TEST (ReverbWords, ARoomIsTheSizeItsWordSays)
{
    const std::pair<const char*, std::optional<float>> rows[] = {
        {"a tiny room", 0.12f},
        {"pluck in a teeny tiny room", 0.12f},
        {"a tiny little room", 0.12f},
        {"a small room", 0.3f},
        {"a bit of room", 0.3f},
        {"a little room ambience", 0.3f},
        {"a medium room", 0.45f},
        {"a medium sized room", 0.45f},
        {"in a big room", 0.6f},
        {"a larger room please", 0.6f},
        {"a huge room", 0.75f},
        {"put it in a massive room", 0.75f},
        {"in a room", std::nullopt},
        {"a little more room please", std::nullopt},
        {"a bit more room", std::nullopt},
        {"roomy", std::nullopt},
        {"a big pad in a room", std::nullopt},
        {"a huge hall", std::nullopt},
    };
    for (const auto& [prompt, size] : rows)
    {
        OrluneIntentSpec spec;
        spec.redactedPrompt = prompt;
        const auto said = roomSizeSaid (spec);
        ASSERT_EQ (said.has_value(), size.has_value()) << prompt;
        if (size)
        {
            EXPECT_FLOAT_EQ (*said, *size) << prompt;
        }
    }
}
} // namespace
