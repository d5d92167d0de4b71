/*
 * Reads loosely typed values from parsed log lines and writes the common head of an upload event
 * from them. The typed readers build on propertyOf, which gives void for a missing property, so
 * callers need not check the line's shape first. addEnvelope fills gaps with default versions and
 * the current time, so projecting a line without any time stamp twice can give different times.
 */
#include "intent/telemetry/TelemetryEnvelope.h"

#include "core/ClientVersion.h"

#include <cmath>

namespace orlune::intent::telemetry
{
namespace
{
const juce::String defaultIntentEngineVersion ("intent-engine-0.5.0");
const juce::String defaultCompilerVersion ("patch-compiler-0.5.0");

// Largest double below 2^63 that still converts to int64 without overflow, less a margin.
constexpr double timestampLimit = 9223372036854774784.0; // 2^63 - 1024

// Takes the first usable source: the logged number, then the time text, then the clock.
juce::int64 timestampOf (const juce::var& logged, const juce::String& tsUtc)
{
    // Whole numbers are returned as logged; the range check below concerns doubles only.
    if (logged.isInt64())
        return static_cast<juce::int64> (logged);
    if (logged.isInt())
        return static_cast<int> (logged);
    if (logged.isDouble())
    {
        const auto value = static_cast<double> (logged);
        // Converting a NaN or an out-of-range double to int64 is undefined behaviour, so such
        // values go on to the text. A fraction is cut off: 1500.7 gives 1500.
        if (std::isfinite (value) && value > 0.0 && value < timestampLimit)
            return static_cast<juce::int64> (value);
    }
    if (tsUtc.isNotEmpty())
    {
        const auto parsed = juce::Time::fromISO8601 (tsUtc).toMilliseconds();
        // An unreadable text parses to time 0, so anything below 1 counts as a failed parse.
        if (parsed >= 1)
            return parsed;
    }
    return juce::Time::currentTimeMillis();
}
} // namespace

juce::var propertyOf (const juce::var& object, const char* name)
{
    if (const auto* dynamic = object.getDynamicObject())
        return dynamic->getProperty (name);
    return {};
}

int intProp (const juce::var& object, const char* name, int fallback)
{
    const auto value = propertyOf (object, name);
    // The fallback covers only a void value. Text is converted, so "12" gives 12, but a text
    // without a number gives 0, not the fallback.
    return value.isVoid() ? fallback : static_cast<int> (value);
}

juce::String stringProp (const juce::var& object, const char* name)
{
    const auto value = propertyOf (object, name);
    return value.isVoid() ? juce::String() : value.toString();
}

bool isTruthy (const juce::var& value)
{
    if (value.isBool())
        return static_cast<bool> (value);
    // Numbers and texts follow different rules: the number 0.5 is true, the text "0.5" is false.
    if (value.isInt() || value.isInt64() || value.isDouble())
        return static_cast<double> (value) != 0.0;
    const auto text = value.toString();
    return text.equalsIgnoreCase ("true") || text == "1";
}

void addEnvelope (juce::DynamicObject& event, const juce::var& line, const juce::String& eventType,
                  const juce::String& generationId)
{
    // Settled before the milliseconds are derived, because timestampOf falls back to this text. A
    // line with neither stamp thus gets both from the same clock reading, while a logged
    // "timestampMs" is used without comparing it to the text.
    auto tsUtc = stringProp (line, "tsUtc");
    if (tsUtc.isEmpty())
        tsUtc = juce::Time::getCurrentTime().toISO8601 (true);

    const auto build = propertyOf (line, "build");
    const auto intentEngine = stringProp (build, "intentEngine");
    const auto compiler = stringProp (build, "compiler");
    const auto& clientVersion = orlune::build::getClientVersionString();

    event.setProperty ("eventType", eventType);
    event.setProperty ("sessionId", stringProp (line, "sessionId"));
    event.setProperty ("generationId", generationId);
    event.setProperty ("seq", intProp (line, "seq", 0));
    event.setProperty ("schema", "orlune.intent.telemetry");
    event.setProperty ("schemaVersion", "1.0.0");
    event.setProperty ("tsUtc", tsUtc);
    event.setProperty ("timestampMs", timestampOf (propertyOf (line, "timestampMs"), tsUtc));
    event.setProperty ("pluginVersion", clientVersion);
    // The event itself has both versions in every case, with the defaults standing in for what the
    // line's "build" lacks.
    event.setProperty ("intentEngineVersion", intentEngine.isNotEmpty() ? intentEngine : defaultIntentEngineVersion);
    event.setProperty ("compilerVersion", compiler.isNotEmpty() ? compiler : defaultCompilerVersion);

    auto* fingerprint = new juce::DynamicObject();
    fingerprint->setProperty ("pluginBuild", clientVersion);
    fingerprint->setProperty ("gitCommit", juce::SystemStats::getEnvironmentVariable ("ORLUNE_GIT_COMMIT", {}).trim());
    fingerprint->setProperty ("lexiconVersion", juce::String());
    fingerprint->setProperty ("recipePlannerVersion", juce::String());
    fingerprint->setProperty ("parameterCatalogVersion", juce::String());
    fingerprint->setProperty ("featureFlagHash", juce::String());
    // Unlike the event's own keys, the fingerprint names a version only when the line logged it,
    // which tells a logged version from a default.
    if (intentEngine.isNotEmpty())
        fingerprint->setProperty ("intentEngineVersion", intentEngine);
    if (compiler.isNotEmpty())
        fingerprint->setProperty ("compilerVersion", compiler);
    event.setProperty ("generatorFingerprint", juce::var (fingerprint));
}
} // namespace orlune::intent::telemetry
