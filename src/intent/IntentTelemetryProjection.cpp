/*
 * Filters log lines by sequence number, reduces the accepted ones to upload events and writes them
 * after a batch header, one JSON object per line. A single projection state runs through the loop
 * in file order: "generate" lines update it, and the other projections only read it. Lines
 * therefore have to be handed over in the order they were logged.
 */
#include "intent/IntentTelemetryProjection.h"

#include "core/ClientVersion.h"
#include "core/JsonValue.h"
#include "core/OneLineJson.h"
#include "core/ShallowParsing.h"
#include "intent/telemetry/FeedbackEventProjection.h"
#include "intent/telemetry/GenerateEventProjection.h"
#include "intent/telemetry/InteractionEventProjection.h"
#include "intent/telemetry/TelemetryEnvelope.h"

#include <sys/utsname.h>

#include <utility>

namespace orlune::intent
{
namespace
{
using namespace telemetry;

// A version-4 UUID as 32 lower-case hex digits.
juce::String newRandomId()
{
    return juce::Uuid().toString();
}

// "Linux " + the kernel release.
juce::String osVersionText()
{
    utsname names{};
    // Without a kernel release to report, the header still names the platform.
    if (::uname (&names) != 0)
        return "Linux";
    return "Linux " + juce::String::fromUTF8 (names.release);
}

juce::var batchHeader (const juce::String& batchId, const juce::String& anonId)
{
    auto* header = new juce::DynamicObject();
    // The var takes shared ownership of the new object, which keeps the raw pointer valid for the
    // calls below and frees the object with its last reference.
    juce::var result (header);
    header->setProperty ("type", "batch_header");
    header->setProperty ("batchId", batchId);
    header->setProperty ("pluginVersion", orlune::build::getClientVersionString());
    header->setProperty ("pluginFormat", "unknown");
    header->setProperty ("platform", "Linux");
    header->setProperty ("osVersion", osVersionText());
    header->setProperty ("schema", "orlune.intent.telemetry");
    header->setProperty ("schemaVersion", "1.0.0");
    // With an empty id, each batch gets a different random one.
    header->setProperty ("anonId", anonId.isNotEmpty() ? anonId : newRandomId());
    header->setProperty ("createdAt", juce::Time::getCurrentTime().toISO8601 (true));
    return result;
}

// The projections of the events that are uploaded besides "generate"; every other event
// ("restore", "transform_base_interlock", anything new) never leaves.
using Projection = juce::var (*) (const juce::var&, const ProjectionState&);
// "generate" is handled apart from this table because its projection changes the state, while
// these receive it as const.
const std::pair<const char*, Projection> interactionProjections[] = {{"preview", projectPreview},
                                                                     {"accept", projectAccept},
                                                                     {"refinement_delta", projectRefinementDelta},
                                                                     {"save_dialog", projectSaveDialog},
                                                                     {"save_outcome", projectSaveOutcome},
                                                                     {"feedback", projectFeedback}};

// The upload event of one parsed line, or void when its event is not uploaded or the line
// fails its projection's checks. A "generate" line also restarts the state.
juce::var projectLine (const juce::var& line, ProjectionState& state)
{
    const auto event = stringProp (line, "event");
    if (event == "generate")
        return projectGenerate (line, state);
    for (const auto& [name, project] : interactionProjections)
        if (event == name)
            return project (line, state);
    return {};
}
} // namespace

IntentTelemetryProjection::Result IntentTelemetryProjection::projectLocalJsonLinesRange (const juce::StringArray& lines,
                                                                                         const juce::String& anonId,
                                                                                         int afterSeq, int throughSeq)
{
    Result result;
    result.batchId = newRandomId();

    ProjectionState state;
    juce::Array<juce::var> events;
    // An empty or reversed range skips all parsing and ends in the error result below.
    if (afterSeq < throughSeq)
    {
        for (const auto& text : lines)
        {
            const auto trimmed = text.trim();
            if (trimmed.isEmpty())
                continue;
            const auto line = orlune::parsing::parseJson (trimmed);
            // Blank lines, broken JSON and values other than objects are skipped, so one damaged
            // line does not cost the whole batch.
            if (!orlune::isJsonObject (line))
                continue;
            const auto seq = intProp (line, "seq", 0);
            if (seq > throughSeq)
                continue;
            // A "generate" line before the range still sets the generation the range's events
            // belong to; other lines before it have nothing to contribute.
            if (seq <= afterSeq)
            {
                // Called only for its effect on the state; the returned event is dropped because
                // it lies before the range.
                if (stringProp (line, "event") == "generate")
                    projectGenerate (line, state);
                continue;
            }
            if (auto event = projectLine (line, state); orlune::isJsonObject (event))
                events.add (std::move (event));
        }
    }

    // Checked before anything is written, so a batch never consists of a header alone.
    if (events.isEmpty())
    {
        result.error = "No projectable telemetry events found.";
        return result;
    }

    juce::MemoryOutputStream out;
    orlune::writeOneLineJson (out, batchHeader (result.batchId, anonId));
    out << '\n';
    for (const auto& event : events)
    {
        orlune::writeOneLineJson (out, event);
        out << '\n';
    }
    result.ndjson = out.toUTF8();
    // Three events give a count of 3 but four lines of text.
    result.eventCount = events.size();
    result.ok = true;
    return result;
}
} // namespace orlune::intent
