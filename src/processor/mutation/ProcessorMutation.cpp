// The processor's offline-mutation calls, forwarded to its WavetableMutation.
#include "processor/PluginProcessor.h"

#include "processor/assets/RealtimeWavetableSlots.h"
#include "processor/mutation/WavetableMutation.h"

// WavetableMutation checks a stored slot against kNumSlots, so with unequal counts it would refuse
// a slot the processor has or accept one beyond its count.
static_assert (ORLUNE::RealtimeWavetableSlots::kNumSlots == MirewhelpAudioProcessor::kMaxWavetableSlots,
               "a restored mutation's source slot is checked against the realtime slots");

bool MirewhelpAudioProcessor::applyWavetableMutation (int osc, MutationSeedPolicy policy)
{
    // mutationState is dereferenced unchecked here and below, so it must exist before these calls;
    // an osc other than 1 or 2 gives false.
    return mutationState->applyWavetableMutation (osc, policy);
}

bool MirewhelpAudioProcessor::applyForgeWavetableMutation (int osc, MutationSeedPolicy policy)
{
    return mutationState->applyForgeWavetableMutation (osc, policy);
}

bool MirewhelpAudioProcessor::isAutoMutateEnabled (int osc) const
{
    return mutationState->isAutoMutateEnabled (osc);
}

void MirewhelpAudioProcessor::setAutoMutateEnabled (int osc, bool enabled)
{
    mutationState->setAutoMutateEnabled (osc, enabled);
}
