#pragma once

#include "intent/OrlunePatchRecipe.h"
#include "intent/compiler/OrluneCompileResult.h"

#include <functional>

namespace orlune::intent
{
struct IntentCatalogs;

// The two stages of an attempt that a generation can be given instead of the real ones: the
// plan of an attempt index and the compile of a recipe onto the seed. An empty function means
// the real stage (the recipe planner; the generation's own patch compiler). Tests script
// per-index plans and compile results through it. Message thread.
struct OrluneGenerationStages
{
    std::function<OrlunePatchRecipe (const OrluneIntentSpec& spec, const IntentCatalogs& catalogs, int attemptIndex)> plan;
    std::function<OrluneCompileResult (const OrlunePatchRecipe& recipe, const juce::ValueTree& seed,
                                       const IntentCatalogs& catalogs, const OrluneIntentSpec& spec)>
        compile;
};
} // namespace orlune::intent
