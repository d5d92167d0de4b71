/*
 * Carries out the default engine calls by handing each one to a helper and returning the result by
 * value. The class has no fields, so nothing is carried from one call to the next.
 */
#include "ui/intent/VelmiraGenerationEngine.h"

#include "intent/OrluneIntentEngine.h"
#include "processor/PluginProcessor.h"

namespace orlune::intent
{
// The provider is a temporary that lives until the return expression ends, built around the given
// processor's preset manager and state.
OrluneInitStateProvider::Result VelmiraGenerationEngine::createInitState (MirewhelpAudioProcessor& processor)
{
    return OrluneInitStateProvider (processor.getPresetManager(), processor.getValueTreeState()).createInitState();
}

std::vector<IntentPresetSearchResult> VelmiraGenerationEngine::findSeeds (const OrluneIntentSpec& spec,
                                                                          const PresetSearchSnapshot& snapshot, int limit)
{
    return IntentPresetSearch::findSeeds (spec, snapshot, limit);
}

// A fresh engine serves each call, so no engine object is shared between generations. The two
// pointers are passed on as they come, without a null check here.
OrluneIntentResult VelmiraGenerationEngine::generateCandidates (const OrluneIntentRequest& request,
                                                                const PresetSearchSnapshot& snapshot,
                                                                const OrluneSeedState& seed,
                                                                const IntentCatalogs& catalogs, int requestedCount,
                                                                const IntentFeatureFlags& flags,
                                                                const WavetableBehaviorAccess* behaviorAccess,
                                                                const orlune::PresetCompatibilityAnalyzer::Resolver* resolver)
{
    return OrluneIntentEngine().generateCandidates (request, snapshot, seed, catalogs, requestedCount, flags,
                                                    behaviorAccess, resolver);
}
} // namespace orlune::intent
