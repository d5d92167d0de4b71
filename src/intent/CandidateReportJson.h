#pragma once

#include <juce_core/juce_core.h>

#include <map>

// The candidate report document: one line of JSON per candidate (schema "1.5.0") that a saved
// generated preset keeps verbatim and the data log and the panel parse. Every key is always
// written, in a fixed order; floats are widened to double (NaN and infinities become null) and
// enumerations are written by name. The plan sub-document's one-line text is also what the
// plan hash digests, so its keys, order and number text never change. Pure functions; message
// thread.
namespace orlune::intent
{
struct OrluneCandidateReport;
struct VelmiraCandidatePlan;
struct VelmiraFilterStagePlan;

// Counts by name (a failure reason, a parameter id or a family), in juce::String order.
using ReasonCountMap = std::map<juce::String, int>;

juce::String candidateReportToJson (const OrluneCandidateReport& report);
juce::var candidatePlanToVar (const VelmiraCandidatePlan& plan);
juce::var filterStagePlanToVar (const VelmiraFilterStagePlan& stage);
juce::var stringArrayToVar (const juce::StringArray& list);

// One "name=count" entry per map entry, in map order (upper case before lower case).
juce::StringArray countMapToStringArray (const ReasonCountMap& counts);
} // namespace orlune::intent
