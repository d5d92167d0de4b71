/*
 * Checks the twelve-key head that addEnvelope writes onto an event, and the lenient readers that
 * fetch members from parsed JSON. The envelope tests parse a line, let addEnvelope fill an empty
 * object and read the result back. Two inputs do not come from the line: the git commit, taken
 * from an environment variable that the tests control, and the current time, which can only be
 * checked as a range.
 */
#include "intent/telemetry/TelemetryEnvelope.h"

#include "intent/telemetry/TelemetryTestLines.h"
#include "support/ScopedEnvironmentVariable.h"

using namespace orlune::intent::telemetry;
using namespace orlune::test::telemetry;

namespace
{
// The event type is always given as "preview", whatever the JSON says. The text must parse to an
// object, or parseLine fails the test.
juce::var envelopeOf (const juce::String& json, const juce::String& generationId = {})
{
    juce::DynamicObject::Ptr event (new juce::DynamicObject());
    addEnvelope (*event, parseLine (json), "preview", generationId);
    // The var takes its own reference to the object, so the event lives on when the local pointer
    // goes.
    return juce::var (event.get());
}
} // namespace

TEST (TelemetryEnvelope, WritesTwelveKeysInOrderWithTheLinesIdentityAndVersions)
{
    // The spaces and the line break around the hash must be trimmed away; the fingerprint below
    // expects the bare text.
    orlune::test::ScopedEnvironmentVariable commit ("ORLUNE_GIT_COMMIT", "  3f2a9c1\n");
    const auto event = envelopeOf (interactionLine ("preview", 4, {}), "generation_abc");

    EXPECT_EQ (keysOf (event), envelopeKeys);
    EXPECT_EQ (event["eventType"].toString(), "preview");
    EXPECT_EQ (event["sessionId"].toString(), "s1");
    EXPECT_EQ (event["generationId"].toString(), "generation_abc");
    // The type is checked before the value because a text "4" would convert to the same int.
    EXPECT_TRUE (event["seq"].isInt());
    EXPECT_EQ (static_cast<int> (event["seq"]), 4);
    EXPECT_EQ (event["schema"].toString(), "orlune.intent.telemetry");
    EXPECT_EQ (event["schemaVersion"].toString(), "1.0.0");
    EXPECT_EQ (event["tsUtc"].toString(), "2026-12-18T08:01:00.000Z");
    // Milliseconds since 1970 do not fit into 32 bits, so the value must be held as int64.
    EXPECT_TRUE (event["timestampMs"].isInt64());
    EXPECT_EQ (static_cast<juce::int64> (event["timestampMs"]), 1797580860000);
    EXPECT_EQ (event["pluginVersion"].toString(), "2.3.0");
    EXPECT_EQ (event["intentEngineVersion"].toString(), "intent-engine-0.5.0");
    EXPECT_EQ (event["compilerVersion"].toString(), "patch-compiler-0.5.0");

    const auto fingerprint = event["generatorFingerprint"];
    // Eight keys, because the line logs both an engine and a compiler text; without them the last
    // two are left out.
    EXPECT_EQ (keysOf (fingerprint), juce::StringArray ({"pluginBuild", "gitCommit", "lexiconVersion",
                                                         "recipePlannerVersion", "parameterCatalogVersion",
                                                         "featureFlagHash", "intentEngineVersion", "compilerVersion"}));
    EXPECT_EQ (fingerprint["pluginBuild"].toString(), "2.3.0");
    EXPECT_EQ (fingerprint["gitCommit"].toString(), "3f2a9c1");
    // These four are present but empty. isString rules out null, which would also read as empty
    // text.
    for (const auto* empty : {"lexiconVersion", "recipePlannerVersion", "parameterCatalogVersion", "featureFlagHash"})
        EXPECT_TRUE (fingerprint[empty].isString() && fingerprint[empty].toString().isEmpty()) << empty;
}

TEST (TelemetryEnvelope, MissingMembersFallBackToDefaults)
{
    // Clears the variable for this test, so a commit set in the surrounding shell cannot reach the
    // event.
    orlune::test::ScopedEnvironmentVariable commit ("ORLUNE_GIT_COMMIT", nullptr);

    // No session, seq or build: empty id, seq 0, default versions, a six-key fingerprint.
    const auto bare = envelopeOf (R"({"event": "preview", "tsUtc": "2026-12-18T08:01:00.000Z"})");
    EXPECT_EQ (bare["sessionId"].toString(), "");
    EXPECT_EQ (bare["generationId"].toString(), "");
    EXPECT_EQ (static_cast<int> (bare["seq"]), 0);
    EXPECT_EQ (bare["intentEngineVersion"].toString(), "intent-engine-0.5.0");
    EXPECT_EQ (bare["compilerVersion"].toString(), "patch-compiler-0.5.0");
    // The defaults fill the envelope's version keys but not the fingerprint, which lists only
    // versions that were logged: 8 - 2 = 6 keys.
    EXPECT_EQ (keysOf (bare["generatorFingerprint"]).size(), 6);
    EXPECT_EQ (bare["generatorFingerprint"]["gitCommit"].toString(), "");

    // Only an engine text: it reaches both places; the compiler keeps its default and stays
    // out of the fingerprint.
    const auto engineOnly =
        envelopeOf (R"({"seq": "12", "build": {"intentEngine": "intent-engine-9", "compiler": ""}})");
    // A seq logged as text is still read as a number.
    EXPECT_EQ (static_cast<int> (engineOnly["seq"]), 12);
    EXPECT_EQ (engineOnly["intentEngineVersion"].toString(), "intent-engine-9");
    EXPECT_EQ (engineOnly["compilerVersion"].toString(), "patch-compiler-0.5.0");
    const auto fingerprint = engineOnly["generatorFingerprint"];
    EXPECT_EQ (fingerprint["intentEngineVersion"].toString(), "intent-engine-9");
    EXPECT_FALSE (hasKey (fingerprint, "compilerVersion"));

    // A build member that is no object counts as missing.
    EXPECT_EQ (keysOf (envelopeOf (R"({"build": "intent-engine-9"})")["generatorFingerprint"]).size(), 6);
}

TEST (TelemetryEnvelope, TimestampTakesTheLoggedIntegerElseTheParsedTimeElseNow)
{
    const auto parsedTs = juce::Time::fromISO8601 ("2026-12-18T08:01:00.000Z").toMilliseconds();
    // An integer is taken as it stands, even 0 or a negative one. A fractional number is taken
    // only when it is positive and fits into int64, and is then cut: 1797580860123.9 gives
    // 1797580860123. So 0.0, -5.5 and 1e300 fall back to the parsed time, as do null and the text
    // "123".
    const struct
    {
        const char* members;
        juce::int64 expected; // -1: the current time
    } cases[] = {
        {R"("timestampMs": 0)", 0},
        {R"("timestampMs": -7)", -7},
        {R"("timestampMs": 1797580860123)", 1797580860123},
        {R"("timestampMs": 1797580860123.9)", 1797580860123},
        {R"("timestampMs": 0.0)", parsedTs},
        {R"("timestampMs": -5.5)", parsedTs},
        {R"("timestampMs": "123")", parsedTs},
        {R"("timestampMs": 1e300)", parsedTs},
        {R"("timestampMs": null)", parsedTs},
        {"", parsedTs},
    };
    for (const auto& c : cases)
    {
        // The comma is added only when there are further members; a trailing one would make the
        // JSON invalid.
        const auto json = juce::String (R"({"tsUtc": "2026-12-18T08:01:00.000Z")") +
                          (juce::String (c.members).isEmpty() ? "" : ", " + juce::String (c.members)) + "}";
        EXPECT_EQ (static_cast<juce::int64> (envelopeOf (json)["timestampMs"]), c.expected) << json;
    }

    // An unparsable time is sent as logged, with the current time in milliseconds.
    const auto before = juce::Time::currentTimeMillis();
    // The value 0.0 is refused as a logged time and "yesterday" cannot be parsed, so only the
    // clock is left. It is read before and after the call to bracket the result.
    const auto unparsable = envelopeOf (R"({"tsUtc": "yesterday", "timestampMs": 0.0})");
    EXPECT_EQ (unparsable["tsUtc"].toString(), "yesterday");
    EXPECT_GE (static_cast<juce::int64> (unparsable["timestampMs"]), before);
    EXPECT_LE (static_cast<juce::int64> (unparsable["timestampMs"]), juce::Time::currentTimeMillis());

    // No logged time at all: both are now, the text in ISO 8601 form.
    const auto missing = envelopeOf ("{}");
    // One second of slack allows for a time text that is coarser than the clock reading.
    EXPECT_GE (juce::Time::fromISO8601 (missing["tsUtc"].toString()).toMilliseconds(), before - 1000);
    EXPECT_GE (static_cast<juce::int64> (missing["timestampMs"]), before);
}

TEST (TelemetryEnvelope, IsTruthyTable)
{
    const auto object = parseLine (R"({"a": true})");
    // Numbers are true unless zero. The value 2^40 has 32 zero low bits, so narrowing it to int
    // would wrongly give false. Texts match only "true" in any case or "1", with no trimming and
    // no number parsing, so " true" and "1.0" are false. Containers are false even when they hold
    // true.
    const struct
    {
        juce::var value;
        bool expected;
    } cases[] = {
        {true, true},
        {1, true},
        {-1, true},
        {0.5, true},
        {juce::int64 (1) << 40, true},
        {"TRUE", true},
        {"true", true},
        {"1", true},
        {false, false},
        {0, false},
        {0.0, false},
        {"yes", false},
        {"1.0", false},
        {" true", false},
        {"", false},
        {juce::var(), false},
        {object, false},
        {juce::Array<juce::var> ({true}), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ (isTruthy (c.value), c.expected) << c.value.toString();
}

TEST (TelemetryEnvelope, ReadersTreatNullMissingAndNonObjectsAlike)
{
    const auto line = parseLine (R"({"n": null, "seq": 12.9, "text": 5, "flag": true})");
    // The fallback -1 cannot be mistaken for a value that was read, as 0 could be.
    EXPECT_EQ (intProp (line, "n", -1), -1);
    EXPECT_EQ (intProp (line, "missing", -1), -1);
    // The fraction is cut off, not rounded: 12.9 gives 12.
    EXPECT_EQ (intProp (line, "seq", -1), 12);
    EXPECT_EQ (intProp (line, "flag", -1), 1);
    // This var holds the text "{}", not an object, so it has no members to read.
    EXPECT_EQ (intProp (juce::var ("{}"), "seq", -1), -1);
    EXPECT_EQ (stringProp (line, "n"), "");
    EXPECT_EQ (stringProp (line, "text"), "5");
    EXPECT_EQ (stringProp (juce::Array<juce::var>(), "text"), "");
}
