// The processor's offline-mutation calls, forwarded to its WavetableMutation, and the restore
// step of the mutated tables.
#include "processor/mutation/WavetableMutationCalls.h"

#include "processor/FeatureParts.h"
#include "processor/PluginProcessor.h"
#include "processor/assets/RealtimeWavetableSlots.h"
#include "processor/mutation/WavetableMutation.h"

// Keeps the upper slot limit of the restore's rebuild equal to the processor's own slot count.
static_assert (ORLUNE::RealtimeWavetableSlots::kNumSlots == MirewhelpAudioProcessor::kMaxWavetableSlots,
               "a restored mutation's source slot is checked against the realtime slots");

namespace ORLUNE
{
// Both overloads fetch the object through FeatureParts at each call and dereference it unchecked,
// so it must exist before any call here.
WavetableMutation& WavetableMutationCalls::wavetableMutation() noexcept
{
    return *FeatureParts::mutationState (*this);
}

const WavetableMutation& WavetableMutationCalls::wavetableMutation() const noexcept
{
    return *FeatureParts::mutationState (*this);
}

bool WavetableMutationCalls::applyWavetableMutation (int osc, MutationSeedPolicy policy)
{
    return wavetableMutation().applyWavetableMutation (osc, policy);
}

bool WavetableMutationCalls::applyForgeWavetableMutation (int osc, MutationSeedPolicy policy)
{
    return wavetableMutation().applyForgeWavetableMutation (osc, policy);
}

bool WavetableMutationCalls::isAutoMutateEnabled (int osc) const
{
    return wavetableMutation().isAutoMutateEnabled (osc);
}

void WavetableMutationCalls::setAutoMutateEnabled (int osc, bool enabled)
{
    wavetableMutation().setAutoMutateEnabled (osc, enabled);
}

// Both flags are cleared first because a rebuild that finds no stored mutation or no source leaves
// them alone, and the table of the previous sound would go on playing. The voices are assigned
// last, since they take up a rebuilt table only then. The source slots and mutation parameters
// must already be restored.
void WavetableMutationCalls::syncAWCFromState()
{
    auto& mutation = wavetableMutation();
    mutation.stopPlayingMutatedTable (1);
    mutation.stopPlayingMutatedTable (2);
    mutation.rebuildMutatedWavetableFromState (1);
    mutation.rebuildMutatedWavetableFromState (2);
    FeatureParts::updateVoiceWavetableAssignments (*this);
}
} // namespace ORLUNE
