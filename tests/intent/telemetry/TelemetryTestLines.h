#pragma once

#include "intent/DataLogTestSupport.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace juce
{
// Key lists print as text in failure messages.
inline void PrintTo (const StringArray& keys, std::ostream* out)
{
    *out << "[" << keys.joinIntoString (", ") << "]";
}
} // namespace juce

// Hand-written data-log lines and small readers for the upload projection's tests.
namespace orlune::test::telemetry
{
inline const juce::String candidateA ("candidate_0123456789abcdef");
inline const juce::String candidateB ("candidate_fedcba9876543210");
inline const juce::String candidateC ("candidate_00000000-1111-2222-3333-444444444444");

// The JSON text parsed as the projection parses a line; fails the test when it is no object.
inline juce::var parseLine (const juce::String& json)
{
    auto value = juce::JSON::parse (json);
    EXPECT_NE (value.getDynamicObject(), nullptr) << json;
    return value;
}

using orlune::test::keysOf;

inline bool hasKey (const juce::var& object, const char* key)
{
    const auto* dynamic = object.getDynamicObject();
    return dynamic != nullptr && dynamic->hasProperty (key);
}

// The twelve keys every uploaded event starts with.
inline const juce::StringArray envelopeKeys{
    "eventType",     "sessionId",           "generationId",    "seq",
    "schema",        "schemaVersion",       "tsUtc",           "timestampMs",
    "pluginVersion", "intentEngineVersion", "compilerVersion", "generatorFingerprint"};

// The keys of an event after its envelope.
inline juce::StringArray payloadKeysOf (const juce::var& event)
{
    auto keys = keysOf (event);
    keys.removeRange (0, envelopeKeys.size());
    return keys;
}

// A "generate" line of session "s1" at the given seq whose candidates are A (index 0) and
// B (index 1), with plan and signature hashes "planA"/"sigA" and "planB"/"sigB".
inline juce::String generateLine (int seq, const juce::String& first = candidateA,
                                  const juce::String& second = candidateB)
{
    return R"({"schema": "orlune.intent.datalog", "schemaVersion": "1.0.0", "event": "generate",
        "tsUtc": "2026-12-18T08:00:00.000Z", "timestampMs": 1797580800000, "sessionId": "s1", "seq": )" +
           juce::String (seq) +
           R"(, "build": {"intentEngine": "intent-engine-0.5.0", "compiler": "patch-compiler-0.5.0"},
        "prompt": {"redacted": "warm pad", "hash": "sha256:aa", "raw": "warm pad"},
        "request": {"candidateCount": 2}, "intent": {"soundType": "pad"}, "result": {"passed": true},
        "candidates": [
          {"candidateId": ")" +
           first +
           R"(", "candidateIndex": 0, "report": {"diversity": {"candidatePlanHash": "planA", "finalValueSignatureHash": "sigA"}}},
          {"candidateId": ")" +
           second +
           R"(", "candidateIndex": 1, "report": {"diversity": {"candidatePlanHash": "planB", "finalValueSignatureHash": "sigB"}}}]})";
}

// An interaction line of session "s1": the event name, seq and further members (may be empty).
inline juce::String interactionLine (const juce::String& event, int seq, const juce::String& members)
{
    return R"({"schema": "orlune.intent.datalog", "schemaVersion": "1.0.0", "event": ")" + event +
           R"(", "tsUtc": "2026-12-18T08:01:00.000Z", "timestampMs": 1797580860000, "sessionId": "s1", "seq": )" +
           juce::String (seq) +
           R"(, "build": {"intentEngine": "intent-engine-0.5.0", "compiler": "patch-compiler-0.5.0"})" +
           (members.isEmpty() ? juce::String() : ", " + members) + "}";
}
} // namespace orlune::test::telemetry
