/*
 * Runs the data log and the upload projection end to end on real session files. Each test fills a
 * log with a generation first and interactions with its candidates after it, waits for the writing
 * to finish, reads the file back as lines and passes them to projectLocalJsonLinesRange. The batch
 * that comes back is one opening line followed by one line for each event, and the tests check
 * what it carries and what is left out. The generation is logged first because later events are
 * tied to it by sequence number and candidate id.
 */
#include "intent/IntentTelemetryProjection.h"

#include "core/OneLineJson.h"
#include "core/Sha256Text.h"
#include "intent/CandidateReportJson.h"
#include "intent/OrluneCandidateReport.h"
#include "intent/OrluneIntentDataLog.h"
#include "intent/OrluneIntentRequest.h"
#include "intent/OrluneIntentResult.h"
#include "intent/PromptToIntentLocal.h"
#include "intent/telemetry/TelemetryTestLines.h"

#include <vector>

// A session file written by the data log, with every event it writes, a line that does not
// parse and a last line cut short, read by the upload projection as the uploader reads it.
namespace
{
using namespace orlune::intent;
using namespace orlune::test::telemetry;

// Only the cutoff varies, so two states built here with different cutoffs differ in exactly one
// parameter.
juce::ValueTree soundState (double cutoff)
{
    juce::ValueTree state ("PARAMS_V2");
    state.appendChild (juce::ValueTree ("PARAM", {{"id", "FILTER1_CUTOFF"}, {"value", cutoff}}), nullptr);
    state.appendChild (juce::ValueTree ("PARAM", {{"id", "FILTER1_RESONANCE"}, {"value", 0.25}}), nullptr);
    state.appendChild (juce::ValueTree ("PARAM", {{"id", "OSC1_LEVEL"}, {"value", 0.75}}), nullptr);
    return state;
}

// The index drives the values that the test later looks for: index 1 gives "Variation 2", a cutoff
// of 0.5 + 0.25 = 0.75 and hashes ending in 1. The state and the change text carry the same
// cutoff.
OrluneCandidate candidate (const juce::String& id, int index)
{
    OrluneCandidateReport report;
    report.candidateId = id;
    report.variationName = "Variation " + juce::String (index + 1);
    // The change list is text which has to come out of the projection as numbers. The second entry
    // has no seed value, so it must come out without a "from".
    report.compile.parameterChanges = {"FILTER1_CUTOFF: 0.500000 -> " + juce::String (0.5 + 0.25 * index, 6),
                                       "LFO1_RATE: (absent in seed) -> 2.000000"};
    report.diversity.candidatePlanHash = "sha256:plan" + juce::String (index);
    report.diversity.finalValueSignatureHash = "sha256:signature" + juce::String (index);

    OrluneCandidate c;
    c.id = id;
    c.state = soundState (0.5 + 0.25 * index);
    c.reportJson = candidateReportToJson (report);
    return c;
}

juce::DynamicObject::Ptr payload (std::initializer_list<std::pair<const char*, juce::var>> members)
{
    juce::DynamicObject::Ptr object (new juce::DynamicObject());
    for (const auto& [name, value] : members)
        object->setProperty (name, value);
    return object;
}

juce::NamedValueSet values (std::initializer_list<std::pair<const char*, juce::var>> members)
{
    juce::NamedValueSet set;
    for (const auto& [name, value] : members)
        set.set (name, value);
    return set;
}

// What the panel and the editor log after the generation, through the data log's own records
// where it has them and, for the accept and the save outcome, through writeEvent as they do.
void logInteractions (OrluneIntentDataLog& log)
{
    // 0.75 is the cutoff of candidate B, index 1, and 1.0 stands for a later edit, which gives the
    // refinement delta of 0.25.
    const auto accepted = soundState (0.75);
    const auto saved = soundState (1.0);

    const auto preview = values ({{"previewApplyAttempted", true},
                                  {"previewApplyPassed", true},
                                  {"previewApplyVerified", true},
                                  {"previewApplyTouchedParamCount", 2},
                                  {"previewApplyFirstFailure", ""},
                                  {"postPreviewSnapshotHash", "sha256:live"},
                                  {"uiExitedWaitingState", true}});
    log.logInteraction ("preview", candidateB, true, "Preview applied.", &preview);
    log.writeEvent ("accept",
                    payload ({{"candidateId", candidateB},
                              {"acceptedCandidateId", candidateB},
                              {"acceptedCandidateIndex", 1},
                              {"success", true},
                              {"report", "Accepted."},
                              {"acceptedBaseStateHash", OrluneIntentDataLog::stateHash (accepted)},
                              {"acceptedBaseParameters", OrluneIntentDataLog::stateSnapshotToVar (accepted)}}));
    // This event and the interlock below take sequence numbers in the session file, but the
    // projection sends neither.
    log.logInteraction ("restore", candidateB, true, "Restored.");
    const auto interlock = values ({{"transformBaseInterlockShown", true}, {"transformBaseInterlockChoice", "shown"}});
    log.logInteraction ("transform_base_interlock", candidateB, true, "", &interlock);
    log.logInteraction ("save_dialog", candidateB, true, "Opened normal preset save dialog from Velmira.");
    log.logRefinementDelta (accepted, saved, candidateB, "warm pad 1999", "warm pad [redacted]", "sha256:prompt");
    log.writeEvent ("save_outcome", payload ({{"outcome", "saved"},
                                              {"acceptedCandidateId", candidateB},
                                              {"presetStateHash", OrluneIntentDataLog::stateHash (saved)}}));

    OrluneIntentDataLog::Feedback feedback;
    feedback.stage = "after_save";
    feedback.sentiment = "Positive";
    // The first tag must come out trimmed and in lower case, the second unchanged, and the third
    // must be dropped.
    feedback.tags = {" Nailed_It ", "great_tone", "not_a_tag"};
    feedback.text = "warm like 1999 trance";
    feedback.candidateId = candidateB;
    feedback.currentState = saved;
    log.logFeedback (feedback);
}

// Empty tokens are kept, so text that ends in a line break gives one extra empty line at the end.
// Callers that count lines must trim first or have a last line without a break.
juce::StringArray linesOf (const juce::String& text)
{
    juce::StringArray lines;
    lines.addTokens (text, "\n", "");
    return lines;
}
} // namespace

TEST (IntentTelemetryProjection, SessionFileOfTheDataLogBecomesOneBatch)
{
    orlune::test::ScopedDataSharing sharing (true);
    OrluneIntentDataLog log;
    log.enabled = true;
    log.includeRawPrompt = true;

    OrluneIntentRequest request;
    // The BEL character makes the writer escape a control character, which is checked in the batch
    // text below.
    request.prompt = "warm\a pad 1999";
    request.candidateCount = 2;
    OrluneIntentResult result;
    result.passed = true;
    result.resolved = true;
    result.spec.redactedPrompt = "warm pad [redacted]";
    result.spec.promptHash = "sha256:prompt";
    result.candidates = {candidate (candidateA, 0), candidate (candidateB, 1)};
    log.logGeneration (request, result);
    logInteractions (log);
    log.waitUntilWritten();
    ASSERT_EQ (log.getSeq(), 9);

    // A line the reader cannot parse, then a last line still being written.
    const auto file = log.getSessionFile();
    const auto written = linesOf (file.loadFileAsString());
    file.appendText ("{\"event\": \"preview\", \"seq\": \r\n", false, false, nullptr);
    file.appendText (written[1].substring (0, written[1].length() / 2), false, false, nullptr);

    const auto lines = linesOf (file.loadFileAsString());
    // Nine events, the broken line and the cut line; the last has no line break, so no empty line
    // follows.
    ASSERT_EQ (lines.size(), 11);
    const auto batch = IntentTelemetryProjection::projectLocalJsonLinesRange (lines, "anon", 0, 100);
    // Deleted before the checks on the batch, so a failed one leaves no file behind.
    file.deleteFile();
    ASSERT_TRUE (batch.ok) << batch.error;
    // Nine logged events less restore and transform_base_interlock; the two damaged lines are
    // skipped without failing the batch.
    ASSERT_EQ (batch.eventCount, 7);
    const auto texts = linesOf (batch.ndjson.trimEnd());
    // The batch opens with a line that is not counted as an event, so the events start at index 1.
    ASSERT_EQ (texts.size(), 8);

    std::vector<juce::var> events;
    for (const auto& text : texts)
        events.push_back (juce::JSON::parse (text));
    juce::StringArray types;
    for (size_t i = 1; i < events.size(); ++i)
        types.add (events[i]["eventType"].toString());
    EXPECT_EQ (types, juce::StringArray ({"generate", "preview", "accept", "save_dialog", "refinement_delta",
                                          "save_outcome", "feedback"}));

    // Every event: the envelope in order, this session, this generation, the logged times.
    const auto generationId = events[1]["generationId"].toString();
    // The id depends only on the session id and the sequence number of the generation, 1. The
    // substring skips the first 7 characters, the length of "sha256:", and keeps the next 24.
    EXPECT_EQ (generationId, "generation_" + orlune::sha256String (log.getSessionId() + ":1").substring (7, 31));
    for (size_t i = 1; i < events.size(); ++i)
    {
        auto keys = keysOf (events[i]);
        // Cuts off the event's own fields so that just the leading envelope keys, and their order,
        // are compared.
        keys.removeRange (envelopeKeys.size(), keys.size());
        EXPECT_EQ (keys, envelopeKeys) << texts[(int)i];
        EXPECT_EQ (events[i]["sessionId"].toString(), log.getSessionId());
        EXPECT_EQ (events[i]["generationId"].toString(), generationId);
        EXPECT_NEAR (static_cast<double> (juce::Time::fromISO8601 (events[i]["tsUtc"].toString()).toMilliseconds()),
                     static_cast<double> (events[i]["timestampMs"]), 1000.0);
        EXPECT_EQ (events[i]["generatorFingerprint"]["compilerVersion"].toString(), "patch-compiler-0.5.0");
    }

    // The generation: the typed prompt with its BEL in JSON's own escape, whitelisted copies
    // and the candidates' summaries from their real reports.
    const auto& generate = events[1];
    // Looks at the raw text, because parsing would turn the escape back into the character and
    // hide how it was written.
    EXPECT_TRUE (texts[1].contains (R"("rawPrompt": "warm\u0007 pad 1999", "promptHash": "sha256:prompt")"));
    EXPECT_EQ (payloadKeysOf (generate), juce::StringArray ({"rawPrompt", "promptHash", "promptRedacted", "request",
                                                             "intent", "result", "candidates"}));
    EXPECT_EQ (keysOf (generate["request"]), juce::StringArray ({"candidateCount", "seedMode", "refineCurrent",
                                                                 "manuallySelectedMode", "constraints"}));
    EXPECT_EQ (keysOf (generate["intent"]).size(), 9);
    // The key counts pin the whitelists: a field added to or removed from the projected copy must
    // be matched here.
    EXPECT_EQ (keysOf (generate["result"]).size(), 51);
    const auto summary = generate["candidates"][1];
    EXPECT_EQ (keysOf (summary).size(), 63);
    EXPECT_EQ (summary["candidateId"].toString(), candidateB);
    EXPECT_EQ (static_cast<int> (summary["candidateIndex"]), 1);
    EXPECT_EQ (summary["variationName"].toString(), "Variation 2");
    EXPECT_EQ (summary["candidatePlanHash"].toString(), "sha256:plan1");
    // The numbers are those of the change text, 0.500000 becoming 0.5; the parameter absent in the
    // seed has a "to" only.
    EXPECT_EQ (orlune::toOneLineJson (summary["parameters"]),
               R"([{"id": "FILTER1_CUTOFF", "from": 0.5, "to": 0.75}, {"id": "LFO1_RATE", "to": 2.0}])");
    // This list matches the candidate's state, so it has all three parameters, changed or not, and
    // no LFO1_RATE.
    EXPECT_EQ (orlune::toOneLineJson (summary["fullParameterSnapshot"]),
               R"([{"id": "FILTER1_CUTOFF", "value": 0.75}, {"id": "FILTER1_RESONANCE", "value": 0.25}, )"
               R"({"id": "OSC1_LEVEL", "value": 0.75}])");

    // The interactions with candidate B, tied to its index; no report text leaves.
    const auto& preview = events[2];
    EXPECT_EQ (static_cast<int> (preview["candidateIndex"]), 1);
    EXPECT_TRUE (static_cast<bool> (preview["previewApplyVerified"]));
    EXPECT_TRUE (preview["verifiedLiveParamValues"].isVoid());
    EXPECT_EQ (preview["postPreviewSnapshotHash"].toString(), "sha256:live");
    for (const auto& event : events)
        for (const auto* dropped : {"report", "previewApplyTouchedParamCount", "previewApplyFirstFailure", "edits"})
            EXPECT_FALSE (hasKey (event, dropped)) << dropped;
    EXPECT_EQ (static_cast<int> (events[3]["acceptedCandidateIndex"]), 1);
    EXPECT_EQ (events[3]["acceptedBaseParameters"].size(), 3);
    EXPECT_EQ (payloadKeysOf (events[4]), juce::StringArray ({"outcome", "candidateId", "success"}));
    const auto& refinement = events[5];
    EXPECT_EQ (static_cast<int> (refinement["acceptedCandidateIndex"]), 1);
    EXPECT_EQ (refinement["rawPrompt"].toString(), "warm pad 1999");
    EXPECT_EQ (orlune::toOneLineJson (refinement["deltas"]),
               R"([{"paramId": "FILTER1_CUTOFF", "before": 0.75, "after": 1.0, "delta": 0.25}])");
    // The length fits "sha256:" and 64 hex digits, 7 + 64 = 71.
    EXPECT_EQ (refinement["dedupeKey"].toString().length(), 71);
    EXPECT_EQ (payloadKeysOf (events[6]), juce::StringArray ({"outcome", "acceptedCandidateId", "presetStateHash"}));
    const auto& feedback = events[7];
    // The feedback was logged with only a candidate id; the index and both hashes are found
    // through the generation it refers to.
    EXPECT_EQ (static_cast<int> (feedback["referencedGenerationSeq"]), 1);
    EXPECT_EQ (static_cast<int> (feedback["candidateIndex"]), 1);
    EXPECT_EQ (feedback["candidatePlanHash"].toString(), "sha256:plan1");
    EXPECT_EQ (feedback["finalValueSignatureHash"].toString(), "sha256:signature1");
    EXPECT_EQ (orlune::toOneLineJson (feedback["tags"]), R"(["nailed_it", "great_tone"])");
    EXPECT_EQ (feedback["text"].toString(), "warm like [redacted] trance"); // the log's redaction passes the screen

    // The next pass starts after what was sent and still knows the generation.
    const auto rest = IntentTelemetryProjection::projectLocalJsonLinesRange (lines, "anon", 8, 100);
    ASSERT_EQ (rest.eventCount, 1);
    EXPECT_EQ (juce::JSON::parse (linesOf (rest.ndjson)[1])["generationId"].toString(), generationId);
}

// Links, addresses and long numbers behind punctuation or inside brackets, typed into the
// prompt and the feedback: the batch carries none of them. The log's clean-up replaces them,
// and a feedback line that was written without it is refused by the projection as a whole.
TEST (IntentTelemetryProjection, NoLinkAddressOrLongNumberReachesTheBatch)
{
    orlune::test::ScopedDataSharing sharing (true);
    const char* secrets[] = {"https://x.example/a", "http://x.example", "www.x.example", "me@x.example", "5551234"};
    const char* wrappings[] = {"see:%", "(%)", "\"%\"", "'%'", "<%>", "[%]", "{%}", "\u00ab%\u00bb"};
    // Five texts in eight wrappings make 40 runs, each with a log object of its own.
    for (const auto* secret : secrets)
    {
        for (const auto* wrapping : wrappings)
        {
            const auto text = "warm pad " + juce::String::fromUTF8 (wrapping).replace ("%", secret) + " please";
            SCOPED_TRACE (text);
            // A new log starts its sequence at 1, which the hand-written feedback below relies on
            // when it refers to generation 1.
            OrluneIntentDataLog log;
            log.enabled = true;

            OrluneIntentRequest request;
            request.prompt = text;
            OrluneIntentResult result;
            result.passed = true;
            // The real parser fills the spec here, so the redacted prompt is its own work and not
            // a fixed text.
            result.spec = PromptToIntentLocal{}.parse (text, {});
            result.candidates = {candidate (candidateA, 0)};
            log.logGeneration (request, result);

            OrluneIntentDataLog::Feedback feedback;
            feedback.stage = "after_accept";
            feedback.sentiment = "mixed";
            feedback.text = text;
            feedback.candidateId = candidateA;
            log.logFeedback (feedback);
            // Written through writeEvent, this line misses the clean-up that logFeedback applies,
            // so it still holds the typed text and must be refused. It is the third line of the
            // file, while the batch has two events.
            log.writeEvent ("feedback", payload ({{"referencedGenerationSeq", 1},
                                                  {"acceptedCandidateId", candidateA},
                                                  {"stage", "after_accept"},
                                                  {"sentiment", "mixed"},
                                                  {"tags", juce::Array<juce::var>()},
                                                  {"text", text}}));
            log.waitUntilWritten();

            const auto file = log.getSessionFile();
            const auto batch = IntentTelemetryProjection::projectLocalJsonLinesRange (linesOf (file.loadFileAsString()),
                                                                                      "anon", 0, 100);
            file.deleteFile();
            ASSERT_TRUE (batch.ok) << batch.error;
            EXPECT_EQ (batch.eventCount, 2) << "the generation and the cleaned feedback";
            EXPECT_FALSE (batch.ndjson.contains ("x.example") || batch.ndjson.contains ("5551234")) << batch.ndjson;
            // The wrapping goes with what it holds, so one marker takes the place of the whole
            // word.
            EXPECT_TRUE (batch.ndjson.contains ("warm pad [redacted] please"));
        }
    }
}
