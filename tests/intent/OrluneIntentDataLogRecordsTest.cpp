/*
 * Logs interactions, refinements and feedback through OrluneIntentDataLog, then reads the session
 * file back to check which members each line carries, in what order, and when a call leaves no
 * line at all. Each test works on a fresh enabled log, so sequence numbers and remembered
 * refinements start from nothing. Lines reach the file some time after the call that logs them, so
 * the tests read them through linesOf, which waits first. Name checks cut off the shared envelope
 * by count and compare the rest as one comma-joined string, which pins presence, absence and order
 * together.
 */
#include "core/OneLineJson.h"
#include "core/Sha256Text.h"
#include "intent/OrluneIntentDataLog.h"
#include "intent/DataLogTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace
{
using orlune::intent::OrluneIntentDataLog;
using orlune::test::keysOf;

// Must equal the number of members that stand before the payload: schema, schemaVersion, event,
// tsUtc, timestampMs, sessionId, seq and build. If the envelope grows and this stays at 8, the
// extra member shows up in payloadNames and the name checks fail.
constexpr int kEnvelopeMembers = 8;

// A sound state: one "PARAM" child per (id, value).
juce::ValueTree makeState (std::initializer_list<std::pair<const char*, double>> params)
{
    // Children keep the order in which the pairs are given. Tests use that to pass two states in
    // different orders and show that the result does not depend on it.
    juce::ValueTree state ("PARAMS_V2");
    for (const auto& [id, value] : params)
        state.appendChild (juce::ValueTree ("PARAM", {{"id", id}, {"value", value}}), nullptr);
    return state;
}

std::unique_ptr<OrluneIntentDataLog> makeEnabledLog()
{
    // A log starts out disabled and writes nothing until this flag is set. Data sharing must be on
    // as well, which the fixture sees to.
    auto log = std::make_unique<OrluneIntentDataLog>();
    log->enabled = true;
    return log;
}

juce::Array<juce::var> linesOf (OrluneIntentDataLog& log)
{
    // Without this wait the file could be read before the queued lines are in it. The result holds
    // the whole session so far, so counts from repeated calls on one log add up.
    log.waitUntilWritten();
    return orlune::test::readLogLines (log.getSessionFile());
}

// Every test runs with data sharing on.
class OrluneIntentDataLogRecords : public ::testing::Test
{
    // Built with the fixture, so sharing is already on when a test body creates its log.
    orlune::test::ScopedDataSharing sharing{true};
};

// The members after the envelope, joined by commas.
juce::String payloadNames (const juce::var& line)
{
    auto names = keysOf (line);
    // For a preview line with the names schema to build followed by success and report, indexes 0
    // to 7 go and "success,report" is left.
    names.removeRange (0, kEnvelopeMembers);
    return names.joinIntoString (",");
}

TEST_F (OrluneIntentDataLogRecords, InteractionMembersFollowTheCandidateTheEventAndTheCallersExtras)
{
    juce::NamedValueSet outcomeOverride;
    // This name is also one that a save_dialog line sets by itself. The caller's value replaces
    // "opened" but the member keeps its place before success, while uiExitedWaitingState is new
    // and goes to the end.
    outcomeOverride.set ("outcome", "closed");
    outcomeOverride.set ("uiExitedWaitingState", true);
    juce::NamedValueSet interlock;
    interlock.set ("velmiraBaseState", "preview_unaccepted");
    interlock.set ("transformBaseInterlockChoice", "shown");

    struct Case
    {
        const char* event;
        const char* candidateId;
        const juce::NamedValueSet* extra;
        // The payload names in the order they must appear on the line, as payloadNames joins them.
        const char* expected;
        const char* outcome; // nullptr: no "outcome"
    };
    // The default outcome depends on the exact event name: "save_dialog" gets "opened",
    // "Save_Dialog" gets no outcome. Extras with new names follow report in the order the caller
    // set them.
    const Case cases[] = {
        {"preview", "", nullptr, "success,report", nullptr},
        {"restore", "cand-1", nullptr, "candidateId,success,report", nullptr},
        {"save_dialog", "cand-1", nullptr, "candidateId,outcome,success,report", "opened"},
        {"save_dialog", "", &outcomeOverride, "outcome,success,report,uiExitedWaitingState", "closed"},
        {"Save_Dialog", "cand-2", nullptr, "candidateId,success,report", nullptr},
        {"transform_base_interlock", "cand-3", &interlock,
         "candidateId,success,report,velmiraBaseState,transformBaseInterlockChoice", nullptr},
    };

    auto log = makeEnabledLog();
    for (const auto& c : cases)
        log->logInteraction (c.event, c.candidateId, true, {}, c.extra);

    const auto lines = linesOf (*log);
    // Stops the test on a mismatch, because the loop below uses the line index to look up the case
    // as well.
    ASSERT_EQ (lines.size(), (int) std::size (cases));
    for (int i = 0; i < lines.size(); ++i)
    {
        const auto& c = cases[i];
        const auto& line = lines[i];
        SCOPED_TRACE (juce::String (c.event) + " " + c.candidateId);
        EXPECT_EQ (line["event"].toString(), c.event);
        EXPECT_EQ (payloadNames (line), c.expected);
        EXPECT_TRUE (line["report"].isString()) << "an empty report is still written";
        EXPECT_TRUE ((bool) line["success"]);
        // A missing member reads as empty text, so this check alone could not tell a missing
        // outcome from an empty one. The name list above settles that.
        EXPECT_EQ (line["outcome"].toString(), c.outcome != nullptr ? c.outcome : "");
        EXPECT_EQ (line["candidateId"].toString(), c.candidateId);
    }
}

TEST_F (OrluneIntentDataLogRecords, RefinementListsTheMovedParametersInIdOrder)
{
    // The two states list their ids in different orders. Of the four shared ids, drift is
    // unchanged and amp moves by 0.0000005, which leaves OSC1_LEVEL (up by 0.000002) and cutoff
    // (down by 0.2) as the edits.
    const auto accepted =
        makeState ({{"cutoff", 0.5}, {"OSC1_LEVEL", 0.8}, {"amp", 1.0}, {"drift", 0.25}, {"onlyAccepted", 1.0}});
    const auto saved = makeState (
        {{"amp", 1.0000005}, {"cutoff", 0.3}, {"onlyFinal", 3.0}, {"drift", 0.25}, {"OSC1_LEVEL", 0.800002}});

    for (const bool raw : {false, true})
    {
        SCOPED_TRACE (raw ? "raw prompt" : "no raw prompt");
        // A new log for each round is needed: the dedupe key holds the session, candidate, final
        // state and edits but not the prompt, so a shared log would drop the second round as a
        // repeat.
        auto log = makeEnabledLog();
        log->includeRawPrompt = raw;
        // The redacted prompt and its hash come from the caller and must appear on the line as
        // given. The first prompt text may appear only when includeRawPrompt is set.
        log->logRefinementDelta (accepted, saved, "cand-7", "Warm pad", "warm pad", "sha256:abc");

        const auto lines = linesOf (*log);
        ASSERT_EQ (lines.size(), 1);
        const auto& line = lines[0];
        EXPECT_EQ (line["event"].toString(), "refinement_delta");
        EXPECT_EQ (payloadNames (line), "candidateId,acceptedCandidateId,prompt,editCount,edits,acceptedBaseStateHash,"
                                        "finalStateHash,finalSavedParameters,dedupeKey");
        EXPECT_EQ (line["candidateId"].toString(), "cand-7");
        EXPECT_EQ (line["acceptedCandidateId"].toString(), "cand-7");
        const auto& prompt = line["prompt"];
        EXPECT_EQ (keysOf (prompt).joinIntoString (","), raw ? "redacted,hash,raw" : "redacted,hash");
        EXPECT_EQ (prompt["redacted"].toString(), "warm pad");
        EXPECT_EQ (prompt["hash"].toString(), "sha256:abc");
        EXPECT_EQ (prompt["raw"].toString(), raw ? "Warm pad" : "");

        // Upper-case ids sort first; "amp" moved by less than 1e-6; ids in one state only are not edits.
        const auto* edits = line["edits"].getArray();
        ASSERT_NE (edits, nullptr);
        ASSERT_EQ (edits->size(), 2);
        EXPECT_EQ ((int) line["editCount"], edits->size());
        struct Edit
        {
            const char* id;
            double from, to;
        };
        const Edit expected[] = {{"OSC1_LEVEL", 0.8, 0.800002}, {"cutoff", 0.5, 0.3}};
        for (int i = 0; i < edits->size(); ++i)
        {
            const auto& edit = edits->getReference (i);
            EXPECT_EQ (keysOf (edit).joinIntoString (","), "id,from,to,delta");
            EXPECT_EQ (edit["id"].toString(), expected[i].id);
            // The tolerance is far smaller than the 0.000002 step of OSC1_LEVEL, so a value
            // rounded to a few decimals on its way into the file would fail here.
            EXPECT_NEAR ((double) edit["from"], expected[i].from, 1e-12);
            EXPECT_NEAR ((double) edit["to"], expected[i].to, 1e-12);
            EXPECT_NEAR ((double) edit["delta"], expected[i].to - expected[i].from, 1e-12);
        }
        EXPECT_LT ((double) edits->getReference (1)["delta"], 0.0) << "a value that went down";

        const auto finalHash = OrluneIntentDataLog::stateHash (saved);
        EXPECT_EQ (line["acceptedBaseStateHash"].toString(), OrluneIntentDataLog::stateHash (accepted));
        EXPECT_EQ (line["finalStateHash"].toString(), finalHash);
        // Comparing the JSON text covers ids, values, entry order and member order in one step.
        EXPECT_EQ (orlune::toOneLineJson (line["finalSavedParameters"]),
                   orlune::toOneLineJson (OrluneIntentDataLog::stateSnapshotToVar (saved)));
        // Rebuilds the key from its parts: session id, candidate, final state hash and the hash of
        // the edits as JSON, joined by colons and hashed again. A change to any part, or to the
        // way the edits are written as JSON, changes the key.
        const auto editsHash = orlune::sha256String (orlune::toOneLineJson (line["edits"]));
        EXPECT_EQ (line["dedupeKey"].toString(),
                   orlune::sha256String (log->getSessionId() + ":cand-7:" + finalHash + ":" + editsHash));
    }
}

TEST_F (OrluneIntentDataLogRecords, RefinementWritesOnlyAChangeAboveOneMillionth)
{
    struct Case
    {
        const char* name;
        juce::ValueTree accepted, saved;
        int lines;
    };
    // Only ids found in both states are compared, so an empty state on either side yields no
    // edits, even though the other side holds a value. The first two rows sit on either side of
    // the limit, at 0.0000005 and 0.000002.
    const Case cases[] = {
        {"half a millionth", makeState ({{"cutoff", 0.5}}), makeState ({{"cutoff", 0.5000005}}), 0},
        {"two millionths", makeState ({{"cutoff", 0.5}}), makeState ({{"cutoff", 0.500002}}), 1},
        {"unchanged", makeState ({{"cutoff", 0.5}}), makeState ({{"cutoff", 0.5}}), 0},
        {"no shared id", makeState ({{"cutoff", 0.5}}), makeState ({{"resonance", 0.9}}), 0},
        {"empty accepted state", juce::ValueTree ("PARAMS_V2"), makeState ({{"cutoff", 0.9}}), 0},
        {"empty final state", makeState ({{"cutoff", 0.5}}), juce::ValueTree ("PARAMS_V2"), 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto log = makeEnabledLog();
        log->logRefinementDelta (c.accepted, c.saved, "cand-1", {}, {}, {});
        EXPECT_EQ (linesOf (*log).size(), c.lines);
        // A refinement without edits must not use up a sequence number, so the count equals the
        // lines written.
        EXPECT_EQ (log->getSeq(), c.lines);
    }
}

TEST_F (OrluneIntentDataLogRecords, RefinementIsLoggedOncePerCandidateFinalStateAndEdits)
{
    const auto accepted = makeState ({{"cutoff", 0.5}});
    const auto saved = makeState ({{"cutoff", 0.75}});

    auto log = makeEnabledLog();
    // Three calls give two lines: the second builds the same key as the first and is dropped,
    // while the third differs in its candidate id and so has a key of its own.
    log->logRefinementDelta (accepted, saved, "cand-1", {}, {}, {});
    log->logRefinementDelta (accepted, saved, "cand-1", {}, {}, {}); // the same save again
    log->logRefinementDelta (accepted, saved, "cand-2", {}, {}, {}); // the same edits, another candidate
    EXPECT_EQ (linesOf (*log).size(), 2);

    // A new session does not know the keys of an earlier one.
    auto next = makeEnabledLog();
    next->logRefinementDelta (accepted, saved, "cand-1", {}, {}, {});
    EXPECT_EQ (linesOf (*next).size(), 1);
}

TEST_F (OrluneIntentDataLogRecords, TheDedupeListForgetsItsOldestKeyAfter512)
{
    const auto accepted = makeState ({{"cutoff", 0.0}});
    // Each index gives a different final value, from 1.0 to 513.0, and so a different key. All of
    // them lie well above the limit for an edit when compared with 0.0.
    const auto savedAt = [] (int i) { return makeState ({{"cutoff", 1.0 + i}}); };

    auto log = makeEnabledLog();
    // One more than the list can hold. After the loop the key for index 0 is gone and those for 1
    // to 512 remain.
    for (int i = 0; i < 513; ++i)
        log->logRefinementDelta (accepted, savedAt (i), "cand-1", {}, {}, {});
    ASSERT_EQ (linesOf (*log).size(), 513);

    log->logRefinementDelta (accepted, savedAt (512), "cand-1", {}, {}, {});
    EXPECT_EQ (linesOf (*log).size(), 513) << "the newest key is still known";
    log->logRefinementDelta (accepted, savedAt (0), "cand-1", {}, {}, {});
    EXPECT_EQ (linesOf (*log).size(), 514) << "the first key was forgotten";
    log->logRefinementDelta (accepted, savedAt (1), "cand-1", {}, {}, {});
    EXPECT_EQ (linesOf (*log).size(), 515) << "re-adding the first key pushed out the second";
}

OrluneIntentDataLog::Feedback makeFeedback()
{
    // Input that needs cleaning: padding and capitals in the sentiment and one tag, a tag that is
    // not on the list, a repeated tag, and a link and a long number in the text. Other tests start
    // from this and change only the fields they are about.
    OrluneIntentDataLog::Feedback feedback;
    feedback.stage = "after_accept";
    feedback.sentiment = " Positive ";
    feedback.tags = {"great_tone", "Nailed_It ", "bogus_tag", "great_tone"};
    feedback.text = "see https://x.y 1234567";
    feedback.candidateId = "cand-4";
    feedback.currentState = makeState ({{"cutoff", 0.5}});
    return feedback;
}

TEST_F (OrluneIntentDataLogRecords, FeedbackRefersToTheLastGenerationAndCleansItsInput)
{
    auto log = makeEnabledLog();
    // Takes sequence number 1. The preview that follows takes 2 and the feedback 3, so a reference
    // to the latest event instead of the latest generation would show 2.
    log->writeEvent ("generate", nullptr);
    log->logInteraction ("preview", "cand-4", true, "ok");
    const auto feedback = makeFeedback();
    EXPECT_TRUE (log->logFeedback (feedback));

    const auto lines = linesOf (*log);
    ASSERT_EQ (lines.size(), 3);
    const auto& line = lines[2];
    EXPECT_EQ (line["event"].toString(), "feedback");
    EXPECT_EQ ((int) line["seq"], 3);
    EXPECT_EQ (payloadNames (line), "referencedGenerationSeq,generationSeq,candidateId,acceptedCandidateId,stage,"
                                    "sentiment,tags,freeTextPresent,text,currentStateHash");
    EXPECT_EQ ((int) line["referencedGenerationSeq"], 1);
    EXPECT_EQ ((int) line["generationSeq"], 1);
    EXPECT_EQ (line["candidateId"].toString(), "cand-4");
    EXPECT_EQ (line["acceptedCandidateId"].toString(), "cand-4");
    EXPECT_EQ (line["stage"].toString(), "after_accept");
    EXPECT_EQ (line["sentiment"].toString(), "positive");
    // Four tags go in and two come out, in their first order: "Nailed_It " is trimmed and
    // lower-cased, "bogus_tag" is dropped and the second "great_tone" is not repeated.
    EXPECT_EQ (orlune::toOneLineJson (line["tags"]), "[\"great_tone\", \"nailed_it\"]");
    EXPECT_TRUE ((bool) line["freeTextPresent"]);
    // The link and the digits are replaced separately, and the words around them stay.
    EXPECT_EQ (line["text"].toString(), "see [redacted] [redacted]");
    EXPECT_EQ (line["currentStateHash"].toString(), OrluneIntentDataLog::stateHash (feedback.currentState));
}

TEST_F (OrluneIntentDataLogRecords, FeedbackLeavesOutWhatItDoesNotHave)
{
    auto log = makeEnabledLog();
    log->writeEvent ("generate", nullptr);
    auto feedback = makeFeedback();
    feedback.stage = "on_candidate";
    // Clearing this one field removes both candidateId and acceptedCandidateId from the line.
    feedback.candidateId.clear();
    // Text of spaces alone counts as no text: the text member is left out and freeTextPresent is
    // written as false. Tags differ, since an empty list is still written as an empty array.
    feedback.text = "   ";
    feedback.tags.clear();
    feedback.currentState = {};
    log->logFeedback (feedback);

    const auto lines = linesOf (*log);
    ASSERT_EQ (lines.size(), 2);
    EXPECT_EQ (payloadNames (lines[1]), "referencedGenerationSeq,generationSeq,stage,sentiment,tags,freeTextPresent");
    EXPECT_FALSE ((bool) lines[1]["freeTextPresent"]);
    EXPECT_EQ (orlune::toOneLineJson (lines[1]["tags"]), "[]");
}

TEST_F (OrluneIntentDataLogRecords, FeedbackIsDroppedBeforeAGenerationOrOffTheLists)
{
    struct Case
    {
        const char* name;
        bool generated;
        const char* stage;
        const char* sentiment;
    };
    // Apart from the first row, each case has a generation to refer to, so the stage or the
    // sentiment must be what causes the refusal. The stage is matched as given, unlike the
    // sentiment, which is trimmed and lower-cased first.
    const Case cases[] = {
        {"before the first generation", false, "after_accept", "positive"},
        {"unknown stage", true, "during_preview", "positive"},
        {"stage in upper case", true, "AFTER_SAVE", "positive"},
        {"unknown sentiment", true, "after_save", "great"},
        {"empty sentiment", true, "after_save", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto log = makeEnabledLog();
        if (c.generated)
            log->writeEvent ("generate", nullptr);
        auto feedback = makeFeedback();
        feedback.stage = c.stage;
        feedback.sentiment = c.sentiment;
        EXPECT_FALSE (log->logFeedback (feedback));
        // The generation is the only line there can be, and refused feedback takes no sequence
        // number.
        EXPECT_EQ (linesOf (*log).size(), c.generated ? 1 : 0);
        EXPECT_EQ (log->getSeq(), c.generated ? 1 : 0);
    }
}

TEST_F (OrluneIntentDataLogRecords, ADisabledLogWritesNoRecordAndKeepsItsSequence)
{
    const auto accepted = makeState ({{"cutoff", 0.5}});
    const auto saved = makeState ({{"cutoff", 0.75}});

    auto log = makeEnabledLog();
    log->writeEvent ("generate", nullptr);
    // Switched off only after a generation was logged, so the feedback below is not refused for
    // lack of one.
    log->enabled = false;
    log->logInteraction ("preview", "cand-1", true, "ok");
    log->logInteraction ("save_dialog", "cand-1", true, "ok");
    log->logRefinementDelta (accepted, saved, "cand-1", {}, {}, {});
    EXPECT_FALSE (log->logFeedback (makeFeedback()));
    EXPECT_EQ (linesOf (*log).size(), 1);
    EXPECT_EQ (log->getSeq(), 1);

    // Nothing was remembered either: the same refinement is logged once the log is on again.
    log->enabled = true;
    // If the disabled call had stored its dedupe key, this one would be dropped as a repeat. It is
    // written with number 2, so the calls made while the log was off left no gap.
    log->logRefinementDelta (accepted, saved, "cand-1", {}, {}, {});
    const auto lines = linesOf (*log);
    ASSERT_EQ (lines.size(), 2);
    EXPECT_EQ (lines[1]["event"].toString(), "refinement_delta");
    EXPECT_EQ ((int) lines[1]["seq"], 2);
}
} // namespace
