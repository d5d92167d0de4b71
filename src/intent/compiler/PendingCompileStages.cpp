/*
 * Defines four const OrlunePatchCompiler stages that ignore all their arguments, so the tree and
 * the report come back unchanged. The three that return bool always answer false, and
 * applyAudibleMapping has no result to give.
 */
#include "intent/compiler/OrlunePatchCompiler.h"

// Stages that hold their place in compile() but do not write anything yet: the body recipes.
namespace orlune::intent
{
// The parameters stay unnamed because none is read, which also avoids unused-parameter warnings.
bool OrlunePatchCompiler::applyAnalogClassicsRecipe (juce::ValueTree&, const OrlunePatchRecipe&, const OrluneIntentSpec&,
                                                     const IntentParameterCatalog&, OrluneCompileReport&) const
{
    return false;
}

void OrlunePatchCompiler::applyAudibleMapping (juce::ValueTree&, const OrlunePatchRecipe&, const OrluneIntentSpec&,
                                               const IntentParameterCatalog&, OrluneCompileReport&) const
{
}

bool OrlunePatchCompiler::applyArchetypeRecipe (juce::ValueTree&, const OrlunePatchRecipe&, const OrluneIntentSpec&,
                                                const IntentParameterCatalog&, OrluneCompileReport&) const
{
    return false;
}

bool OrlunePatchCompiler::applyInstrumentRecipe (juce::ValueTree&, const OrlunePatchRecipe&, const OrluneIntentSpec&,
                                                 const IntentParameterCatalog&, OrluneCompileReport&) const
{
    return false;
}
} // namespace orlune::intent
