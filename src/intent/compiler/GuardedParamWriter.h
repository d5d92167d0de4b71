#pragma once

#include "intent/compiler/PromptPredicates.h"

#include <juce_data_structures/juce_data_structures.h>

namespace orlune::intent
{
class IntentParameterCatalog;
class OrlunePatchCompiler;
struct OrluneCompileReport;
struct VelmiraCandidatePlan;

// The write operations of one compiler stage. Every value a stage writes goes through one of
// them and ends in the compiler's setApprovedParamNative. Above the approved write sit the
// gates: the prompt's suppressions (a forbidden effect is switched off, never on), and for
// the audible mapping the candidate plan's parameter families and the FX parts the plan's
// overlay owns. A stage creates its writer once, after computing the suppressor flags, and
// keeps it for the length of its call; the writer refers to what the stage owns and copies
// nothing. Message thread, inside one compile.
class GuardedParamWriter
{
public:
    // The text of an approved write whose id is not in the catalogue.
    enum class Rejection
    {
        common,        // "Rejected non-approved parameter ID: "
        analogClassics // "R2-l rejected non-approved Analog Classics parameter ID: "
    };

    // `plan` (the recipe's candidate plan) is needed by writeRecipeParam and writeAudibleParam,
    // `spec` by writeAudibleParam; both may be null for the other members.
    GuardedParamWriter (const OrlunePatchCompiler& compiler, const IntentParameterCatalog& catalog, juce::ValueTree& state,
                        OrluneCompileReport& report, VelmiraSuppressorFlags flags = {},
                        const VelmiraCandidatePlan* plan = nullptr, const OrluneIntentSpec* spec = nullptr,
                        Rejection rejection = Rejection::common);

    // The catalogue row of the trimmed id, written through the write path; false when the id
    // is not approved or the state cannot hold it.
    bool writeApprovedParam (const juce::String& id, float value);

    // The create-from-init body correction's write: a missing row is a compile error.
    void writeDirectBodyParam (const juce::String& id, float value);

    // Recipe appliers: suppressions, then the FX-plan deferral, then the approved write.
    void writeRecipeParam (const juce::String& id, float value);

    // Refinement stage: suppressions, then the approved write. True after a suppression line
    // or a successful forced write.
    bool writeRefinementParam (const juce::String& id, float value);

    // Analog-classics applier: suppressions, then the approved write (analog rejection text).
    void writeAnalogParam (const juce::String& id, float value);

    // Audible mapping and its overlay: suppressions, the plan-family gate, the FX-plan
    // deferral, then the approved write. True when nothing more is needed for the id.
    bool writeAudibleParam (const juce::String& id, float value);

    // The approved parameters this writer writes through.
    const IntentParameterCatalog& approvedParameters() const noexcept { return catalog; }

    // Raised by the audible mapping's overlay while it writes the FX the plan owns: the
    // plan-family gate and the FX-plan deferral then let everything through.
    bool planGateBypass = false;

private:
    enum class Gate
    {
        passed,  // no rule took the write over: go on with the next step
        handled, // a suppression line was added or a forced write succeeded
    };

    Gate applySuppressionGate (const juce::String& id);
    bool isDeferredToFxPlan (const juce::String& id) const;
    bool passesPlanFamilies (const juce::String& id);

    const OrlunePatchCompiler& compiler;
    const IntentParameterCatalog& catalog;
    juce::ValueTree& state;
    OrluneCompileReport& report;
    const VelmiraSuppressorFlags flags;
    const VelmiraCandidatePlan* plan;
    const OrluneIntentSpec* spec;
    const Rejection rejection;
};
} // namespace orlune::intent
