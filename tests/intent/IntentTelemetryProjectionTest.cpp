#include "intent/IntentTelemetryProjection.h"

#include "core/Sha256Text.h"
#include "intent/telemetry/TelemetryTestLines.h"

using orlune::intent::IntentTelemetryProjection;
using namespace orlune::test::telemetry;

namespace
{
// The three lines of one generation that the user previews and accepts.
juce::StringArray previewedAndAccepted()
{
    return {generateLine (1),
            interactionLine ("preview", 2, R"("candidateId": "candidate_fedcba9876543210", "success": true)"),
            interactionLine ("accept", 3, R"("candidateId": "candidate_fedcba9876543210",
                                             "acceptedCandidateId": "candidate_fedcba9876543210", "success": true)")};
}

juce::StringArray linesOf (const juce::String& ndjson)
{
    juce::StringArray lines;
    lines.addTokens (ndjson, "\n", "");
    lines.removeEmptyStrings (false);
    return lines;
}

juce::var parsedLine (const IntentTelemetryProjection::Result& result, int index)
{
    return juce::JSON::parse (linesOf (result.ndjson)[index]);
}

bool isHexId (const juce::String& text)
{
    return text.length() == 32 && text.containsOnly ("0123456789abcdef");
}
} // namespace

TEST (IntentTelemetryProjection, RangeEventsCarryTheGenerationOfEarlierLines)
{
    const auto result = IntentTelemetryProjection::projectLocalJsonLinesRange (previewedAndAccepted(), "anon-1", 1, 3);
    ASSERT_TRUE (result.ok) << result.error;
    EXPECT_EQ (result.eventCount, 2);
    EXPECT_EQ (result.error, "");
    ASSERT_EQ (linesOf (result.ndjson).size(), 3);

    const auto preview = parsedLine (result, 1);
    const auto accept = parsedLine (result, 2);
    EXPECT_EQ (preview["eventType"].toString(), "preview");
    EXPECT_EQ (accept["eventType"].toString(), "accept");
    EXPECT_EQ (preview["generationId"].toString(), "generation_" + orlune::sha256String ("s1:1").substring (7, 31));
    EXPECT_EQ (preview["generationId"], accept["generationId"]);
    EXPECT_EQ (static_cast<int> (preview["candidateIndex"]), 1);
    EXPECT_EQ (static_cast<int> (accept["acceptedCandidateIndex"]), 1);

    // The range's end leaves the accept out.
    const auto throughPreview =
        IntentTelemetryProjection::projectLocalJsonLinesRange (previewedAndAccepted(), "anon-1", 1, 2);
    ASSERT_TRUE (throughPreview.ok);
    EXPECT_EQ (throughPreview.eventCount, 1);
    EXPECT_EQ (parsedLine (throughPreview, 1)["eventType"].toString(), "preview");

    // From the start the generate event leads.
    const auto all = IntentTelemetryProjection::projectLocalJsonLinesRange (previewedAndAccepted(), "anon-1", 0, 3);
    EXPECT_EQ (all.eventCount, 3);
    EXPECT_EQ (parsedLine (all, 1)["generationId"], preview["generationId"]);
}

TEST (IntentTelemetryProjection, OnlyProjectableLinesEnterTheBatch)
{
    auto lines = previewedAndAccepted();
    lines.set (1, lines[1] + "\r\n"); // CR LF ending parses
    lines.add (interactionLine ("restore", 4, R"("candidateId": "candidate_fedcba9876543210", "success": true)"));
    lines.add (interactionLine ("transform_base_interlock", 5, R"("candidateId": "candidate_fedcba9876543210")"));
    lines.add (interactionLine ("Preview", 6, R"("candidateId": "candidate_fedcba9876543210")")); // case matters
    lines.add (interactionLine ("preview", 7, R"("candidateId": "not-a-candidate")"));            // refused
    lines.add ("");
    lines.add ("   \r\n");
    lines.add ("[1, 2, 3]");
    lines.add ("\"text\"");
    lines.add (interactionLine ("save_dialog", 8, {}).dropLastCharacters (9)); // cut short mid-line
    lines.add (R"({"event": "save_dialog", "success": true})");                // no seq: never in a range
    lines.add (interactionLine ("save_dialog", 9, R"("success": true)"));
    lines.add (interactionLine ("save_dialog", 10, R"("success": true)")); // beyond the range

    const auto result = IntentTelemetryProjection::projectLocalJsonLinesRange (lines, {}, 1, 9);
    ASSERT_TRUE (result.ok);
    juce::StringArray types;
    for (int i = 1; i < linesOf (result.ndjson).size(); ++i)
        types.add (parsedLine (result, i)["eventType"].toString());
    EXPECT_EQ (types, juce::StringArray ({"preview", "accept", "save_dialog"}));
    EXPECT_EQ (result.eventCount, 3);
    EXPECT_EQ (static_cast<int> (parsedLine (result, 3)["seq"]), 9);
}

TEST (IntentTelemetryProjection, BatchTextIsAHeaderAndLfSeparatedOneLineJson)
{
    auto lines = previewedAndAccepted();
    lines.set (0, lines[0].replace ("\"raw\": \"warm pad\"", "\"raw\": \"warm\\u0007 pad \\u00e9\""));
    const auto result = IntentTelemetryProjection::projectLocalJsonLinesRange (lines, "anon-1", 0, 3);
    ASSERT_TRUE (result.ok);

    EXPECT_FALSE (result.ndjson.containsChar ('\r'));
    EXPECT_TRUE (result.ndjson.endsWith ("}\n"));
    EXPECT_FALSE (result.ndjson.endsWith ("\n\n"));
    EXPECT_EQ (linesOf (result.ndjson).size(), 1 + result.eventCount);
    // Control characters in JSON's own escape, other characters kept as UTF-8.
    EXPECT_TRUE (result.ndjson.contains (juce::String::fromUTF8 (R"("rawPrompt": "warm\u0007 pad )"
                                                                 "\xc3\xa9"
                                                                 "\"")));
    EXPECT_TRUE (
        result.ndjson.contains (R"({"eventType": "generate", "sessionId": "s1", "generationId": "generation_)"));

    const auto header = parsedLine (result, 0);
    EXPECT_EQ (keysOf (header), juce::StringArray ({"type", "batchId", "pluginVersion", "pluginFormat", "platform",
                                                    "osVersion", "schema", "schemaVersion", "anonId", "createdAt"}));
    EXPECT_EQ (header["type"].toString(), "batch_header");
    EXPECT_EQ (header["batchId"].toString(), result.batchId);
    EXPECT_EQ (header["pluginVersion"].toString(), "2.3.0");
    EXPECT_EQ (header["pluginFormat"].toString(), "unknown");
    EXPECT_EQ (header["platform"].toString(), "Linux");
    EXPECT_TRUE (header["osVersion"].toString().startsWith ("Linux "));
    EXPECT_GT (header["osVersion"].toString().length(), 6);
    EXPECT_EQ (header["schema"].toString(), "orlune.intent.telemetry");
    EXPECT_EQ (header["schemaVersion"].toString(), "1.0.0");
    EXPECT_EQ (header["anonId"].toString(), "anon-1");
    const auto createdAt = juce::Time::fromISO8601 (header["createdAt"].toString()).toMilliseconds();
    EXPECT_LE (std::abs (createdAt - juce::Time::currentTimeMillis()), 60000);
    // Events keep their own lines' times.
    EXPECT_EQ (parsedLine (result, 2)["tsUtc"].toString(), "2026-12-18T08:01:00.000Z");
}

TEST (IntentTelemetryProjection, NothingProjectableGivesTheErrorAndAFreshBatchId)
{
    const struct
    {
        const char* what;
        juce::StringArray lines;
        int afterSeq, throughSeq;
    } cases[] = {
        {"no lines", {}, 0, 10},
        {"empty range", previewedAndAccepted(), 3, 3},
        {"reversed range", previewedAndAccepted(), 3, 1},
        {"only a restore", {interactionLine ("restore", 1, {})}, 0, 5},
        {"all uploaded", previewedAndAccepted(), 3, 10},
    };
    for (const auto& c : cases)
    {
        const auto result =
            IntentTelemetryProjection::projectLocalJsonLinesRange (c.lines, "anon-1", c.afterSeq, c.throughSeq);
        EXPECT_FALSE (result.ok) << c.what;
        EXPECT_EQ (result.eventCount, 0) << c.what;
        EXPECT_EQ (result.ndjson, "") << c.what;
        EXPECT_EQ (result.error, "No projectable telemetry events found.") << c.what;
        EXPECT_TRUE (isHexId (result.batchId)) << c.what;
    }

    // Every call makes new ids: the batch's, and the anonymous one when none is given.
    const auto first = IntentTelemetryProjection::projectLocalJsonLinesRange (previewedAndAccepted(), {}, 0, 3);
    const auto second = IntentTelemetryProjection::projectLocalJsonLinesRange (previewedAndAccepted(), {}, 0, 3);
    EXPECT_NE (first.batchId, second.batchId);
    const auto firstAnon = parsedLine (first, 0)["anonId"].toString();
    EXPECT_TRUE (isHexId (firstAnon));
    EXPECT_NE (firstAnon, parsedLine (second, 0)["anonId"].toString());
    EXPECT_NE (firstAnon, first.batchId);
}
