#pragma once

#include "intent/OrluneGenerationStages.h"
#include "intent/OrluneIntentRequest.h"
#include "intent/OrluneIntentResult.h"
#include "presets/PresetCompatibilityAnalyzer.h"

namespace orlune::intent
{
struct IntentCatalogs;
struct PresetSearchSnapshot;
struct WavetableBehaviorAccess;

// The one entry of the candidate engine: turns a Generate request into up to four validated,
// distinct candidate sounds and a plain outcome message. It checks the request and seed,
// parses the prompt, tells a Create from a Transform (and which kind of Transform), runs a
// bounded series of attempts into a pool, picks the published set with a diversity-aware
// selection, labels the set, and writes one JSON report per candidate.
//
// Stateless; works on copies of the seed only, so the live sound never changes. Nothing is
// thrown: every failure is a result with `passed` false, a developer reason (also in `error`),
// a user message and an outcome kind, and no failure falls back to another seed or mode.
// Message thread only.
class OrluneIntentEngine
{
public:
    OrluneIntentResult generateCandidates (const OrluneIntentRequest& request, const PresetSearchSnapshot& snapshot,
                                           const OrluneSeedState& seed, const IntentCatalogs& catalogs,
                                           int requestedCount, const IntentFeatureFlags& flags,
                                           const WavetableBehaviorAccess* behaviorAccess,
                                           const orlune::PresetCompatibilityAnalyzer::Resolver* resolver) const;

    // The same generation with the plan and compile stages given (an empty stage is the real one).
    OrluneIntentResult generateCandidates (const OrluneIntentRequest& request, const PresetSearchSnapshot& snapshot,
                                           const OrluneSeedState& seed, const IntentCatalogs& catalogs,
                                           int requestedCount, const IntentFeatureFlags& flags,
                                           const WavetableBehaviorAccess* behaviorAccess,
                                           const orlune::PresetCompatibilityAnalyzer::Resolver* resolver,
                                           const OrluneGenerationStages& stages) const;
};

// Ends a generation as failed but resolved: the reason becomes both `error` and
// `developerFailureReason`; nothing else changes.
void setResolvedFailure (OrluneIntentResult& result, const juce::String& reason, const juce::String& userMessage,
                         VelmiraUserOutcomeKind kind);
} // namespace orlune::intent
