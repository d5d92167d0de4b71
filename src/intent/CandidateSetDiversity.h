#pragma once

#include <juce_core/juce_core.h>

#include <map>

// Fingerprints of one candidate (its plan, the set of parameters it changed, the final values
// it wrote), the distances between two candidates, and the set pass that measures a candidate
// set against its diversity targets. The pass labels a set that misses them as accepted on a
// best-effort basis; it never regenerates, reorders or drops a candidate. Pure functions;
// message thread.
namespace orlune::intent
{
struct OrluneCandidateReport;
struct VelmiraCandidatePlan;

// Parameter id -> final value text, in juce::String order.
using FinalValueMap = std::map<juce::String, juce::String>;

// The changed parameter ids of the compile report, each once, sorted.
juce::StringArray paramIdsFromReport (const OrluneCandidateReport& report);
// The last final value written to each parameter.
FinalValueMap finalValueMapFromReport (const OrluneCandidateReport& report);

// "sha256:" digest of the plan's one-line JSON text.
juce::String hashCandidatePlan (const VelmiraCandidatePlan& plan);
// id + "=" + value with five decimals + ";" per entry, in map order: the text the final-value
// signature digests.
juce::String finalSignatureText (const FinalValueMap& values);
juce::String hashFinalSignature (const FinalValueMap& values);

// Fills the report's three digests and its deduplicated write count.
void fingerprintCandidate (OrluneCandidateReport& report);

// 0..1 from the two plans (variation axis, styles, families, filter core and macros); the
// family terms dominate.
float candidatePlanDistance (const OrluneCandidateReport& a, const OrluneCandidateReport& b);
// The mean over the union of ids of the relative value gap (1 for an id only one map has).
float finalValueDistance (const FinalValueMap& a, const FinalValueMap& b);

// Fingerprints every report and writes the set's measures into each report's diversity.
void applyCandidateSetDiversity (juce::Array<OrluneCandidateReport>& reports);
} // namespace orlune::intent
