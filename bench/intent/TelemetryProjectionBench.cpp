/*
 * Times the projection of a synthetic session log into an upload batch, and then the compression
 * of that batch. The builders nest juce::var objects: envelope sets the fields the log lines have
 * in common, and generateLine or interactionLine adds its own. sessionFile turns them into
 * one-line JSON once, and both benchmarks read that same cached list, which they fetch before
 * their timed loops. The input is reproducible, with fixed strings and times and with random
 * values seeded from generation and candidate, so sizes and timings can be compared between runs.
 */
#include "core/OneLineJson.h"
#include "intent/IntentTelemetryProjection.h"

#include <benchmark/benchmark.h>

// One upload pass's projection of a whole session file: 500 data-log lines, four of them
// "generate" lines with four candidates of 2,139 parameters each, and the gzip (level 9) of
// the batch the uploader sends.

namespace
{
using orlune::intent::IntentTelemetryProjection;

// Keep this a multiple of generateCount: 500 / 4 puts a generate line every 125 lines, while 501
// lines would start a fifth one at seq 501.
constexpr int lineCount = 500;
constexpr int generateCount = 4;
// candidateId leaves room for 16 candidates per generation; above that, ids of neighbouring
// generations would coincide.
constexpr int candidatesPerGenerate = 4;
constexpr int parameterCount = 2139;

// The holder owns the new object by reference count, so the returned pointer stays valid only
// while the holder or a copy of it lives. Copies of the var share the object, which is why callers
// can go on filling it through the pointer.
juce::DynamicObject* newObject (juce::var& holder)
{
    auto* object = new juce::DynamicObject();
    holder = juce::var (object);
    return object;
}

// The sequence number also moves timestampMs on by one millisecond a line, while the text time and
// the session id stay the same.
juce::var envelope (const juce::String& event, int seq)
{
    juce::var line;
    auto* object = newObject (line);
    object->setProperty ("schema", "orlune.intent.datalog");
    object->setProperty ("schemaVersion", "1.0.0");
    object->setProperty ("event", event);
    object->setProperty ("tsUtc", "2026-12-18T08:00:00.000+01:00");
    object->setProperty ("timestampMs", juce::int64 (1797577200000) + seq);
    object->setProperty ("sessionId", "0f1e2d3c4b5a69788796a5b4c3d2e1f0");
    object->setProperty ("seq", seq);
    juce::var build;
    auto* buildObject = newObject (build);
    buildObject->setProperty ("intentEngine", "intent-engine-0.5.0");
    buildObject->setProperty ("compiler", "patch-compiler-0.5.0");
    object->setProperty ("build", build);
    return line;
}

// Packs both numbers into one hex value: generation 3, candidate 2 gives 3 * 16 + 2 = 50, so the
// id ends in 32 after fourteen zeros. interactionLine relies on this to name candidates that a
// generate line really holds.
juce::String candidateId (int generation, int candidate)
{
    return "candidate_" + juce::String::toHexString (generation * 16 + candidate).paddedLeft ('0', 16);
}

juce::var parameterSnapshot (int salt)
{
    juce::Array<juce::var> snapshot;
    snapshot.ensureStorageAllocated (parameterCount);
    // The same salt gives the same values on every run. The caller passes a different salt for
    // each candidate, so the snapshots are not plain repeats of one another, which would flatter
    // the compression.
    juce::Random random (salt);
    for (int i = 0; i < parameterCount; ++i)
    {
        juce::var entry;
        auto* object = newObject (entry);
        object->setProperty ("id", "PARAM_" + juce::String (i).paddedLeft ('0', 4));
        object->setProperty ("value", random.nextDouble());
        snapshot.add (entry);
    }
    return snapshot;
}

juce::var generateLine (int seq, int generation)
{
    auto line = envelope ("generate", seq);
    auto* object = line.getDynamicObject();
    juce::var prompt;
    newObject (prompt)->setProperty ("redacted", "warm evolving pad with slow movement");
    // Has the length of a SHA-256 in hex, 64 digits, but is not computed from the prompt.
    prompt.getDynamicObject()->setProperty ("hash", "sha256:" + juce::String::repeatedString ("ab", 32));
    prompt.getDynamicObject()->setProperty ("raw", "warm evolving pad with slow movement");
    object->setProperty ("prompt", prompt);

    juce::var result;
    auto* resultObject = newObject (result);
    for (const auto* key : {"passed", "resolved", "loadedPatchIndependent", "repairFillAttempted"})
        resultObject->setProperty (key, true);
    for (const auto* key : {"attemptedCandidateCount", "targetCandidateCount", "actualCandidateCount"})
        resultObject->setProperty (key, candidatesPerGenerate);
    object->setProperty ("result", result);

    juce::Array<juce::var> candidates;
    for (int c = 0; c < candidatesPerGenerate; ++c)
    {
        juce::var candidate;
        auto* candidateObject = newObject (candidate);
        candidateObject->setProperty ("candidateId", candidateId (generation, c));
        candidateObject->setProperty ("candidateIndex", c);
        candidateObject->setProperty ("presentationOrder", c);
        juce::var report;
        auto* reportObject = newObject (report);
        juce::Array<juce::var> changes;
        // The ids run from PARAM_0000 to PARAM_1950 in steps of 50, so they all occur in the
        // snapshot as long as parameterCount stays above 1950.
        for (int p = 0; p < 40; ++p)
            changes.add ("PARAM_" + juce::String (p * 50).paddedLeft ('0', 4) + ": 0.25 -> 0.75");
        juce::var compile;
        newObject (compile)->setProperty ("parameterChanges", changes);
        reportObject->setProperty ("compile", compile);
        juce::var diversity;
        newObject (diversity)->setProperty ("candidatePlanHash", "sha256:" + juce::String (c));
        reportObject->setProperty ("diversity", diversity);
        candidateObject->setProperty ("report", report);
        candidateObject->setProperty ("fullParameterSnapshot", parameterSnapshot (generation * 16 + c));
        candidates.add (candidate);
    }
    // Converting an Array to a var copies the array, so the list must be complete before it is
    // set; a candidate added later would not reach the line.
    object->setProperty ("candidates", candidates);
    return line;
}

// Sets the same fields whatever the event, so an "accept" line carries a sentiment and a feedback
// text too.
juce::var interactionLine (int seq, int generation)
{
    static const char* const events[] = {"preview", "accept", "restore", "save_dialog", "feedback", "save_outcome"};
    const juce::String event (events[seq % 6]);
    auto line = envelope (event, seq);
    auto* object = line.getDynamicObject();
    // Refers to the latest generate line: seq 127 falls in generation 1 and picks candidate 127 %
    // 4 = 3, hence hex 13.
    const auto id = candidateId (generation, seq % candidatesPerGenerate);
    object->setProperty ("candidateId", id);
    object->setProperty ("acceptedCandidateId", id);
    object->setProperty ("success", true);
    object->setProperty ("report", "Preview applied and verified.");
    object->setProperty ("referencedGenerationSeq", 1);
    object->setProperty ("sentiment", "positive");
    object->setProperty ("stage", "after_accept");
    object->setProperty ("text", "lovely movement on the pad");
    object->setProperty ("outcome", "saved");
    return line;
}

// Built on the first call and kept until exit, so the returned reference stays valid and later
// callers pay nothing for it.
const juce::StringArray& sessionFile()
{
    static const juce::StringArray lines = []
    {
        juce::StringArray result;
        // Becomes 0 at seq 1, which is a generate line, before any interaction line uses it.
        int generation = -1;
        for (int seq = 1; seq <= lineCount; ++seq)
        {
            // True at seq 1, 126, 251 and 376.
            const auto isGenerate = (seq - 1) % (lineCount / generateCount) == 0;
            if (isGenerate)
                ++generation;
            result.add (orlune::toOneLineJson (isGenerate ? generateLine (seq, generation)
                                                          : interactionLine (seq, generation)) +
                        "\r\n");
        }
        return result;
    }();
    return lines;
}

void projectSessionFile (benchmark::State& state)
{
    const auto& lines = sessionFile();
    int events = 0;
    size_t bytes = 0;
    for (auto _ : state)
    {
        const auto result = IntentTelemetryProjection::projectLocalJsonLinesRange (lines, "anon", 0, lineCount);
        events = result.eventCount;
        // Measured inside the timed loop, as the result is gone after the iteration; the input is
        // the same each time, so the last values stand for all.
        bytes = result.ndjson.getNumBytesAsUTF8();
        benchmark::DoNotOptimize (result.ndjson.getCharPointer().getAddress());
    }
    size_t inputBytes = 0;
    for (const auto& line : lines)
        inputBytes += line.getNumBytesAsUTF8();
    state.counters["inputMB"] = static_cast<double> (inputBytes) / 1.0e6;
    state.counters["batchMB"] = static_cast<double> (bytes) / 1.0e6;
    state.counters["events"] = events;
}

void gzipBatchLevel9 (benchmark::State& state)
{
    // Projected once ahead of the loop, so the timing covers compression alone. The batch must
    // outlive the loop because data points into it.
    const auto batch =
        IntentTelemetryProjection::projectLocalJsonLinesRange (sessionFile(), "anon", 0, lineCount).ndjson;
    const auto* data = batch.toRawUTF8();
    const auto size = batch.getNumBytesAsUTF8();
    size_t compressed = 0;
    for (auto _ : state)
    {
        juce::MemoryOutputStream out;
        {
            // The inner scope matters: the compressor writes its remaining data and the gzip
            // trailer when destroyed, so the size read after the scope is complete.
            juce::GZIPCompressorOutputStream gzip (out, 9, juce::GZIPCompressorOutputStream::windowBitsGZIP);
            gzip.write (data, size);
        }
        compressed = out.getDataSize();
        benchmark::DoNotOptimize (out.getData());
    }
    state.counters["batchMB"] = static_cast<double> (size) / 1.0e6;
    state.counters["gzipMB"] = static_cast<double> (compressed) / 1.0e6;
}
} // namespace

BENCHMARK (projectSessionFile)->Unit (benchmark::kMillisecond);
BENCHMARK (gzipBatchLevel9)->Unit (benchmark::kMillisecond);
