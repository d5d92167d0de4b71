/*
 * Checks how logged feedback and save-outcome lines are turned into upload events. A generate line
 * is projected first to fill a ProjectionState, and later feedback looks up its candidate's index
 * and hashes there by id. Feedback is refused as a whole when its id, sequence number, sentiment,
 * stage or text does not pass, whereas a save outcome merely leaves out an id that is not well
 * formed. Key order is compared too, so the order in which members are written matters.
 */
#include "intent/telemetry/FeedbackEventProjection.h"

#include "core/OneLineJson.h"
#include "intent/FeedbackText.h"
#include "intent/telemetry/GenerateEventProjection.h"
#include "intent/telemetry/TelemetryTestLines.h"

using namespace orlune::intent::telemetry;
using namespace orlune::test::telemetry;

namespace
{
// A feedback line about candidate A of the generation at seq 1, with members replaced or added.
juce::var feedbackLine (const std::map<juce::String, juce::var>& changes = {})
{
    // The base line passes on its own, so a case in the tables needs to name only what it changes.
    // It carries the id under two names, which lets a test remove acceptedCandidateId and see that
    // candidateId does not stand in for it.
    auto line = parseLine (interactionLine ("feedback", 5, R"(
        "referencedGenerationSeq": 1, "generationSeq": 1, "candidateId": "candidate_0123456789abcdef",
        "acceptedCandidateId": "candidate_0123456789abcdef", "stage": "after_accept", "sentiment": "positive",
        "tags": ["great_tone"], "freeTextPresent": true, "text": "lovely pad", "currentStateHash": "sha256:cc")"));
    for (const auto& [name, value] : changes)
    {
        // An undefined var means "take the member out". A void var would instead be stored as a
        // null value, which is a different input from a missing key.
        if (value.isUndefined())
            line.getDynamicObject()->removeProperty (juce::Identifier (name));
        else
            line.getDynamicObject()->setProperty (juce::Identifier (name), value);
    }
    return line;
}

// The returned event is dropped on purpose; what counts is the state that projectGenerate fills
// with the generation id and the candidate maps.
ProjectionState stateAfterGenerate()
{
    ProjectionState state;
    projectGenerate (parseLine (generateLine (1)), state);
    return state;
}

const juce::var removed = juce::var::undefined();
} // namespace

TEST (FeedbackEventProjection, PassingFeedbackCarriesItsGenerationsCandidateFacts)
{
    const auto state = stateAfterGenerate();
    // Tags are trimmed and lower-cased before the lookup, so " Nailed_It " survives. The unknown
    // word and the number 7 go, while the repeated great_tone stays twice: five entries in, three
    // out.
    const auto tags = juce::Array<juce::var> ({" Nailed_It ", "not_a_tag", "great_tone", "great_tone", 7});
    const auto event = projectFeedback (
        feedbackLine (
            {{"sentiment", "POSITIVE"}, {"stage", "After_Save"}, {"tags", tags}, {"text", "  warm and wide \n"}}),
        state);

    ASSERT_TRUE (event.isObject());
    EXPECT_EQ (event["eventType"].toString(), "feedback");
    EXPECT_EQ (event["generationId"].toString(), state.generationId);
    // candidateIndex, candidatePlanHash and finalValueSignatureHash are not in the feedback line;
    // they come from the state under the accepted id and are placed right after it.
    EXPECT_EQ (payloadKeysOf (event),
               juce::StringArray ({"referencedGenerationSeq", "generationSeq", "candidateId", "acceptedCandidateId",
                                   "candidateIndex", "candidatePlanHash", "finalValueSignatureHash", "sentiment",
                                   "stage", "tags", "freeTextPresent", "text", "currentStateHash"}));
    EXPECT_EQ (static_cast<int> (event["referencedGenerationSeq"]), 1);
    EXPECT_EQ (static_cast<int> (event["generationSeq"]), 1);
    EXPECT_EQ (event["candidateId"].toString(), candidateA);
    EXPECT_EQ (static_cast<int> (event["candidateIndex"]), 0);
    EXPECT_EQ (event["candidatePlanHash"].toString(), "planA");
    EXPECT_EQ (event["finalValueSignatureHash"].toString(), "sigA");
    EXPECT_EQ (event["sentiment"].toString(), "positive");
    EXPECT_EQ (event["stage"].toString(), "after_save");
    EXPECT_EQ (orlune::toOneLineJson (event["tags"]), R"(["nailed_it", "great_tone", "great_tone"])");
    EXPECT_TRUE (static_cast<bool> (event["freeTextPresent"]));
    EXPECT_EQ (event["text"].toString(), "warm and wide");
    EXPECT_EQ (event["currentStateHash"].toString(), "sha256:cc");
}

TEST (FeedbackEventProjection, OptionalMembersAndTagLimit)
{
    // Before any generation: no generation id and no candidate facts; blank text and no hash
    // leave their keys out; of eight allowed tags the first six go.
    const auto eight = juce::Array<juce::var> ({"nailed_it", "great_tone", "useful_as_is", "great_start", "other",
                                                "too_static", "wrong_sound", "more_variety"});
    const auto event =
        projectFeedback (feedbackLine ({{"text", " \t "}, {"currentStateHash", ""}, {"tags", eight}}), {});
    ASSERT_TRUE (event.isObject());
    EXPECT_EQ (event["generationId"].toString(), "");
    EXPECT_EQ (payloadKeysOf (event),
               juce::StringArray ({"referencedGenerationSeq", "generationSeq", "candidateId", "acceptedCandidateId",
                                   "sentiment", "stage", "tags", "freeTextPresent"}));
    // The line itself says freeTextPresent is true, but its text is blank. The flag is thus worked
    // out from the trimmed text rather than copied.
    EXPECT_FALSE (static_cast<bool> (event["freeTextPresent"]));
    EXPECT_EQ (orlune::toOneLineJson (event["tags"]),
               R"(["nailed_it", "great_tone", "useful_as_is", "great_start", "other", "too_static"])");

    // Tags that are no array give an empty list; an id of an older generation gets no facts.
    const auto older = projectFeedback (feedbackLine ({{"tags", "nailed_it"}, {"acceptedCandidateId", candidateC}}),
                                        stateAfterGenerate());
    // Neither a tags member of the wrong type nor an id unknown to the state refuses the event;
    // only the details are missing from it.
    ASSERT_TRUE (older.isObject());
    EXPECT_EQ (older["tags"].size(), 0);
    EXPECT_TRUE (older["tags"].isArray());
    EXPECT_FALSE (hasKey (older, "candidateIndex"));
    EXPECT_FALSE (hasKey (older, "candidatePlanHash"));
}

TEST (FeedbackEventProjection, RefusesMalformedOrIdentifyingFeedbackWhole)
{
    // With two blanks on both sides the passing row is 2052 characters long, so the limit of 2048
    // is applied after trimming. One more letter than 2048 refuses the event instead of shortening
    // the text.
    const auto text2048 = juce::String::repeatedString ("a", 2048);
    // The digit rows show a count per word: "a1b2c3d4" has four digits in one word and is refused,
    // while "12 34" has two in each and passes, as does 303 with three. An address beginning with
    // www counts at the start of a word, also behind a quote, but not inside "awww.nice".
    // Sentiment and stage ignore case yet are not trimmed, unlike tags, so " positive" is refused.
    // A sequence number may be text as long as it reads as a positive number.
    const struct
    {
        const char* what;
        std::map<juce::String, juce::var> changes;
        bool passes;
    } cases[] = {
        {"as logged", {}, true},
        {"id of 15 digits", {{"acceptedCandidateId", "candidate_0123456789abcde"}}, false},
        {"id only under candidateId", {{"acceptedCandidateId", removed}}, false},
        {"seq 0", {{"referencedGenerationSeq", 0}}, false},
        {"seq -1", {{"referencedGenerationSeq", -1}}, false},
        {"seq missing", {{"referencedGenerationSeq", removed}}, false},
        {"seq 1 as text", {{"referencedGenerationSeq", "1"}}, true},
        {"sentiment unknown", {{"sentiment", "happy"}}, false},
        {"sentiment with a space", {{"sentiment", " positive"}}, false},
        {"stage unknown", {{"stage", "before_accept"}}, false},
        {"stage with a space", {{"stage", "on_candidate "}}, false},
        {"capital mixed on_candidate", {{"sentiment", "MIXED"}, {"stage", "ON_CANDIDATE"}}, true},
        {"2048 characters", {{"text", "  " + text2048 + "  "}}, true},
        {"2049 characters", {{"text", text2048 + "b"}}, false},
        {"an at sign", {{"text", "mail me@home"}}, false},
        {"https link", {{"text", "see HTTPS://example.org"}}, false},
        {"http link", {{"text", "see http://x"}}, false},
        {"www address", {{"text", "see Www.example.org"}}, false},
        {"link behind a colon", {{"text", "see:https://x"}}, false},
        {"www behind a quote", {{"text", "at \"www.x.org\""}}, false},
        {"www inside a word", {{"text", "awww.nice"}}, true},
        {"four-digit year", {{"text", "like 1999 trance"}}, false},
        {"digits spread in a word", {{"text", "a1b2c3d4"}}, false},
        {"three digits", {{"text", "a 303 bass"}}, true},
        {"two and two digits", {{"text", "12 34"}}, true},
        {"year after a tab", {{"text", "nice\t2024"}}, false},
        {"year after a line break", {{"text", "nice\r\n2024"}}, false},
    };
    // An empty state is passed, so acceptance depends on the line alone and not on a known
    // generation. Refusal shows as a result that is not an object.
    for (const auto& c : cases)
        EXPECT_EQ (projectFeedback (feedbackLine (c.changes), {}).isObject(), c.passes) << c.what;
}

TEST (FeedbackEventProjection, SaveOutcomeKeepsOnlyAWellFormedCandidateId)
{
    const auto state = stateAfterGenerate();
    // This id is copied from the line, and the generation id comes from the state, as with
    // feedback.
    const auto kept = projectSaveOutcome (parseLine (interactionLine ("save_outcome", 6, R"(
        "outcome": "saved", "acceptedCandidateId": "candidate_0123456789abcdef", "presetStateHash": "sha256:dd")")),
                                          state);
    EXPECT_EQ (kept["eventType"].toString(), "save_outcome");
    EXPECT_EQ (kept["generationId"].toString(), state.generationId);
    EXPECT_EQ (payloadKeysOf (kept), juce::StringArray ({"outcome", "acceptedCandidateId", "presetStateHash"}));
    EXPECT_EQ (kept["acceptedCandidateId"].toString(), candidateA);

    const auto dropped = projectSaveOutcome (parseLine (interactionLine ("save_outcome", 6, R"(
        "outcome": "saved", "acceptedCandidateId": "candidate_0123456789abcdex", "presetStateHash": "")")),
                                             state);
    // The id ends in "x", which is no hex digit, so its key is left out while the event still goes
    // through. An empty preset hash is kept as an empty text.
    EXPECT_EQ (payloadKeysOf (dropped), juce::StringArray ({"outcome", "presetStateHash"}));
    EXPECT_EQ (dropped["presetStateHash"].toString(), "");

    const auto bare =
        projectSaveOutcome (parseLine (interactionLine ("save_outcome", 6, R"("presetStateHash": null)")), {});
    // A null hash drops its key, in contrast to the empty one above. The outcome key stays even
    // when the line has none, and then holds an empty text.
    EXPECT_EQ (payloadKeysOf (bare), juce::StringArray ({"outcome"}));
    EXPECT_EQ (bare["outcome"].toString(), "");
}

TEST (FeedbackEventProjection, AllowedTagsAreExactlyTheNineteen)
{
    // The lookup itself is exact: "Nailed_it" and "nailed_it " fail here, although projectFeedback
    // accepts such spellings because it trims and lower-cases first. A caller that skips this step
    // loses those tags.
    for (const auto* tag :
         {"nailed_it", "great_tone", "useful_as_is", "great_start", "needs_more_movement", "more_variety",
          "missed_request", "too_static", "wrong_sound", "other", "exactly_what_i_wanted", "great_starting_point",
          "creative_surprising", "sounds_polished", "didnt_match_request", "generic_uninspiring", "not_usable_as_is",
          "wrong_kind_of_sound", "wanted_more_variety"})
        EXPECT_TRUE (orlune::intent::isAllowedFeedbackTag (tag)) << tag;
    for (const auto* tag : {"Nailed_it", "nailed_it ", "", "nailed"})
        EXPECT_FALSE (orlune::intent::isAllowedFeedbackTag (tag)) << tag;
}
