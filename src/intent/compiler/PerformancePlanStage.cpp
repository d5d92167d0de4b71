// The compiler's performance stage: the decided macros written through the approved write
// path, their labels set on the state, and the decision's report lines.

#include "core/ParamIDs.h"
#include "intent/compiler/OrlunePatchCompiler.h"
#include "intent/compiler/PerformancePlanDecision.h"

namespace orlune::intent
{
// Has the plan decided in full before changing anything, then passes on the outcome and carries
// out the writes. The applied plan and the report lines go out even when the write phase is off;
// parameters and labels are then left alone.
void OrlunePatchCompiler::applyPerformancePlan (juce::ValueTree& state, const juce::ValueTree& seedState,
                                                const juce::String& seedMode, const OrluneIntentSpec& spec,
                                                VelmiraVariationAxis variationAxis, bool bodyRecipeApplied,
                                                const VelmiraPerformancePlan& plan,
                                                const VelmiraFilterCorePlan& filterCorePlan,
                                                const IntentParameterCatalog& catalog, OrluneCompileReport& report,
                                                VelmiraPerformancePlan& appliedPlan) const
{
    auto decision = decidePerformancePlan (
        {state, seedState, seedMode, spec, variationAxis, bodyRecipeApplied, plan, filterCorePlan, catalog});
    appliedPlan = std::move (decision.appliedPlan);

    report.appliedActions.addArray (decision.appliedActions);
    report.skippedActions.addArray (decision.skippedActions);
    report.errors.addArray (decision.errors);
    // The report may already hold reasons when it comes in, so duplicates are dropped across old
    // and new.
    for (const auto& reason : decision.degradationReasons)
        report.degradationReasons.addIfNotAlreadyThere (reason);
    // The count covers the whole report, not just this plan's reasons, and keeps its value when
    // the plan added none.
    if (! decision.degradationReasons.isEmpty())
        report.degradationCount = report.degradationReasons.size();

    if (! decision.writePhase)
        return;
    // The decision has already matched every entry to its catalogue row, so no lookup is needed
    // here.
    for (const auto& write : decision.paramWrites)
        setApprovedParamNative (state, write.parameter, write.value, report);
    // Labels are plain state properties, not parameters: set directly, without undo.
    for (const auto& label : decision.labelWrites)
        state.setProperty (ParamIDs::getMacroLabelID (label.macro - 1), label.label, nullptr);
    report.appliedActions.add (kPerformancePlanAppliedLine);
}
} // namespace orlune::intent
