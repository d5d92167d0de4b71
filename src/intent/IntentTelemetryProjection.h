#pragma once

#include <juce_core/juce_core.h>

namespace orlune::intent
{
// Turns the lines of one generation data-log file into an upload batch: a header line, then
// one reduced event per projectable line in a sequence range, as NDJSON. Only what an event
// projection names leaves the machine; "restore" and unknown events never do, and feedback
// whose text could identify someone is dropped whole. Reads no files and keeps nothing
// between calls. Any thread (the uploader's).
class IntentTelemetryProjection
{
public:
    struct Result
    {
        bool ok = false;
        int eventCount = 0;   // event lines, the header not counted
        juce::String batchId; // new at every call, also when nothing was projected
        juce::String ndjson;  // LF-separated lines, one final LF; empty unless ok
        juce::String error;   // "No projectable telemetry events found." unless ok
    };

    // lines: every line of one data-log file in file order (line breaks may remain). Events of
    // lines with afterSeq < seq <= throughSeq are sent; every earlier line is still read, so
    // they carry the generation id and candidate indexes of the "generate" line before them.
    // anonId: the installation's anonymous id, or empty for a new random one.
    static Result projectLocalJsonLinesRange (const juce::StringArray& lines, const juce::String& anonId, int afterSeq,
                                              int throughSeq);
};
} // namespace orlune::intent
