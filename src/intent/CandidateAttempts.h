#pragma once

#include "intent/CandidateReportJson.h"
#include "intent/GenerationClassification.h"
#include "intent/OrluneCandidate.h"
#include "intent/OrluneCandidateReport.h"
#include "intent/OrluneGenerationStages.h"
#include "intent/OrluneIntentRequest.h"
#include "intent/OrluneIntentResult.h"
#include "presets/PresetCompatibilityAnalyzer.h"

#include <vector>

// The attempts of one generation: each plans a recipe for its index, compiles it onto the
// seed, validates, scores and fingerprints the candidate, and then rejects it with counted
// reasons, drops it as a duplicate of an earlier one, or adds it with a pool score to the
// pool the generation selects from. Lives for one call of generateCandidates; message thread.
namespace orlune::intent
{
class OrlunePatchCompiler;

// One accepted attempt.
struct PoolCandidate
{
    OrluneCandidate candidate;
    OrluneCandidateReport report;
    float score = 0.0f;
};

// What the attempts of one generation add up, copied into the result and into every
// published report at the end. Reason lists keep each text once, in first-seen order.
struct GenerationAccumulators
{
    int attemptedCandidateCount = 0;
    int zeroChangeRejectCount = 0;
    int belowMinimumChangeRejectCount = 0;
    int nearInitRejectCount = 0;
    int duplicateFinalSignatureRejectCount = 0;
    int nearDuplicateRejectCount = 0;
    int planFamilySkipCount = 0;
    int repairFillCandidateCount = 0;
    bool repairFillAttempted = false;
    juce::StringArray candidateRejectReasons;
    juce::StringArray firstRejectReasons;
    juce::StringArray hardValidationErrors;
    juce::StringArray repairValidationIssues;
    juce::StringArray validationWarnings;
    juce::StringArray validationDiagnostics;
    ReasonCountMap compileFailureReasonCounts;
    ReasonCountMap validationFailureReasonCounts;
    ReasonCountMap planFamilySkipByParam;
    ReasonCountMap planFamilySkipByFamily;
};

// What every attempt of a generation reads and never changes.
struct AttemptContext
{
    const OrluneIntentRequest& request;
    const OrluneSeedState& seed;
    const IntentCatalogs& catalogs;
    const IntentFeatureFlags& flags;
    const orlune::PresetCompatibilityAnalyzer::Resolver& resolver;
    const GenerationClassification& classification;
    int targetCount = 1;
    // A non-arpeggio FX or parameter Transform must not switch the arpeggiator on ...
    bool arpGuard = false;
    // ... when the seed has it off (or does not hold it).
    bool seedArpOff = false;
    // The seed already holds what the requested clean-up would write (the effect's mix at 0,
    // the arpeggiator off), so an attempt that cannot satisfy it has nothing left to remove.
    bool seedAlreadyClean = false;
};

class CandidateAttempts
{
public:
    CandidateAttempts (const AttemptContext& context, const OrluneGenerationStages& stages,
                       const OrlunePatchCompiler& compiler, OrluneIntentResult& result);

    // The whole schedule: the first pass (the target count for a Transform, the whole budget
    // otherwise), then for a Transform whose pool is short the repair fill, from index
    // `targetCount` on, until the pool is full or the budget is spent.
    void runSchedule (int attemptBudget);

    // One attempt; its only effects are on the pool, the seen signatures, the accumulators
    // and the result's recipes and identity-drift fields.
    void runAttempt (int attemptIndex, bool repairFill);

    const std::vector<PoolCandidate>& pool() const noexcept { return poolEntries; }
    const GenerationAccumulators& accumulators() const noexcept { return totals; }

private:
    void classifyOutcome (OrluneCandidateReport& report, const OrlunePatchRecipe& recipe,
                          const OrluneCompileResult& compiled, const orlune::PresetCompatibilityAnalysis& analysis,
                          bool repairFill);

    const AttemptContext& context;
    const OrluneGenerationStages& stages;
    const OrlunePatchCompiler& compiler;
    OrluneIntentResult& result;
    std::vector<PoolCandidate> poolEntries;
    juce::StringArray seenSignatures;
    GenerationAccumulators totals;
};

// Keeps only the final write of each parameter in the report's change lines, in the place of
// its first write, and notes the repeated writes among the applied actions. Returns the
// number of repeated writes; without any, the report is left as it is.
int dedupeFinalWrites (OrluneCompileReport& compile);

// How good an accepted candidate is on its own: prompt specificity, low drift and enough
// changes count for it, degradations and warnings against it.
float poolScoreOf (const OrluneCandidateReport& report);

// The seed already holds the target of the clean-up token (mixes within the write path's
// "unchanged" tolerance of 0, the arpeggiator below 0.5 or absent); false for other tokens.
bool seedHoldsCleanupTarget (const juce::String& semanticContractType, const juce::ValueTree& seed);

// Adds one to the count of the trimmed key ("unknown" for an empty one).
void addCount (ReasonCountMap& counts, const juce::String& key);
} // namespace orlune::intent
