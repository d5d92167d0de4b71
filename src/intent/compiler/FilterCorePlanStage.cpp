// The compiler's dual-filter stage: the decided writes of a filter-core plan through the
// approved write path, and the preview of a plan on a throw-away copy.

#include "intent/compiler/FilterCoreDecision.h"
#include "intent/compiler/OrlunePatchCompiler.h"

namespace orlune::intent
{
namespace
{
const juce::String kRejected{"FILTER CORE plan rejected: "};
}

void OrlunePatchCompiler::applyFilterCorePlan (juce::ValueTree& state, const VelmiraFilterCorePlan& plan,
                                               const IntentParameterCatalog& catalog, OrluneCompileReport& report,
                                               VelmiraFilterCorePlan& appliedPlan) const
{
    const auto decision = decideFilterCorePlan (plan);
    appliedPlan = decision.appliedPlan;
    if (decision.rejection.isNotEmpty())
    {
        addError (report, kRejected + decision.rejection);
        return;
    }
    if (! decision.applies)
        return;

    // A lost catalogue row costs only its own write.
    for (const auto& write : decision.writes)
    {
        if (const auto row = catalog.find (write.id))
            setApprovedParamNative (state, *row, write.value, report);
        else
            addError (report, kRejected + "approved parameter missing from catalog: " + write.id);
    }
    report.appliedActions.add ("Applied deterministic FILTER CORE architecture plan.");
}

juce::ValueTree OrlunePatchCompiler::previewFilterCorePlan (const juce::ValueTree& candidate,
                                                            const VelmiraFilterCorePlan& plan,
                                                            const IntentParameterCatalog& catalog,
                                                            VelmiraFilterCorePlan& appliedPlan) const
{
    auto copy = candidate.isValid() ? candidate.createCopy() : juce::ValueTree();
    OrluneCompileReport scratch;
    applyFilterCorePlan (copy, plan, catalog, scratch, appliedPlan);
    return copy;
}
} // namespace orlune::intent
