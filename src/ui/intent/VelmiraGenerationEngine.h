#pragma once

#include "intent/IntentPresetSearch.h"
#include "intent/OrluneInitStateProvider.h"
#include "intent/OrluneIntentRequest.h"
#include "intent/OrluneIntentResult.h"
#include "presets/PresetCompatibilityAnalyzer.h"

#include <vector>

class MirewhelpAudioProcessor;

namespace orlune::intent
{
struct IntentCatalogs;
struct WavetableBehaviorAccess;

// What one Generate of the prompt-to-patch panel asks of the candidate engine: the init sound
// of a Create, the ranking of library seeds for a parsed prompt and the generation itself.
// This default forwards to OrluneInitStateProvider, IntentPresetSearch and OrluneIntentEngine;
// a test gives the panel its own to script results or a throw. Message thread only.
class VelmiraGenerationEngine
{
public:
    virtual ~VelmiraGenerationEngine() = default;

    virtual OrluneInitStateProvider::Result createInitState (MirewhelpAudioProcessor& processor);

    virtual std::vector<IntentPresetSearchResult> findSeeds (const OrluneIntentSpec& spec,
                                                             const PresetSearchSnapshot& snapshot, int limit);

    virtual OrluneIntentResult generateCandidates (const OrluneIntentRequest& request,
                                                   const PresetSearchSnapshot& snapshot, const OrluneSeedState& seed,
                                                   const IntentCatalogs& catalogs, int requestedCount,
                                                   const IntentFeatureFlags& flags,
                                                   const WavetableBehaviorAccess* behaviorAccess,
                                                   const orlune::PresetCompatibilityAnalyzer::Resolver* resolver);
};
} // namespace orlune::intent
