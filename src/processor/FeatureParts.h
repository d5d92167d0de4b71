#pragma once

#include "processor/FeatureCalls.h"
#include "processor/PluginProcessor.h"

#include <concepts>
#include <type_traits>

// The parts of the processor's private state that a feature's calls forward to, each given
// only to the calls interface it belongs to: the processor befriends this class rather than
// every interface, so a feature reaches its own parts and nothing else of the processor's
// insides. An accessor takes the interface (const or not) and returns the member as the
// processor holds it. Included only by the interfaces' definitions (the *Calls.cpp files).
// One accessor: `member` of the processor, for the calls interface `Interface` alone.
#define ORLUNE_FEATURE_PART(Interface, member)                                                                          \
    template <typename Calls>                                                                                          \
        requires belongsTo<Calls, Interface>                                                                           \
    static auto& member (Calls& calls) noexcept                                                                        \
    {                                                                                                                  \
        return processorOf (calls).member;                                                                             \
    }

class FeatureParts
{
    template <typename Calls, typename Interface>
    static constexpr bool belongsTo = std::same_as<std::remove_const_t<Calls>, Interface>;

    friend class orlune::samples::SampleSlotCalls;
    friend class ORLUNE::ForgeCalls;
    friend class ORLUNE::WavetableMutationCalls;
    friend class ORLUNE::ZOZFluxCalls;
    friend class ORLUNE::AtlasPreviewCalls;
    friend class FilterResponseCalls;
    friend class orlune::envelopes::EnvelopeShapeCalls;
    friend class MidiLearnCalls;
    friend class DataSharingCalls;
    friend class AudioBlockReadoutCalls;
    friend class orlune::fx::FxRackCalls;
    friend class OrluneEQOwnerCalls;

    ORLUNE_FEATURE_PART (orlune::samples::SampleSlotCalls, sampleSlotState)
    ORLUNE_FEATURE_PART (orlune::samples::SampleSlotCalls, sampleConversionState)

    ORLUNE_FEATURE_PART (ORLUNE::ForgeCalls, forgeState)

    ORLUNE_FEATURE_PART (ORLUNE::WavetableMutationCalls, mutationState)

    ORLUNE_FEATURE_PART (ORLUNE::ZOZFluxCalls, zozFluxState)

    ORLUNE_FEATURE_PART (ORLUNE::AtlasPreviewCalls, atlasState)
    ORLUNE_FEATURE_PART (ORLUNE::AtlasPreviewCalls, wavetableSetsMutex)

    ORLUNE_FEATURE_PART (FilterResponseCalls, filterAnalyzer)
    ORLUNE_FEATURE_PART (FilterResponseCalls, filterResponseCache)
    ORLUNE_FEATURE_PART (FilterResponseCalls, preparedSampleRate)

    ORLUNE_FEATURE_PART (orlune::envelopes::EnvelopeShapeCalls, envelopes)

    ORLUNE_FEATURE_PART (MidiLearnCalls, midiLearnManager)

    ORLUNE_FEATURE_PART (DataSharingCalls, dataSharing)

    ORLUNE_FEATURE_PART (AudioBlockReadoutCalls, globalModulation)
    ORLUNE_FEATURE_PART (AudioBlockReadoutCalls, audioBlock)
    ORLUNE_FEATURE_PART (AudioBlockReadoutCalls, heliosController)

    ORLUNE_FEATURE_PART (orlune::fx::FxRackCalls, fxRackState)

    ORLUNE_FEATURE_PART (OrluneEQOwnerCalls, eqOwners)
    ORLUNE_FEATURE_PART (OrluneEQOwnerCalls, eqModRouting)
    ORLUNE_FEATURE_PART (OrluneEQOwnerCalls, eqAnalyzer)

    // The voices' tables follow a mutation's result (WavetableCatalogCalls, which the mutation
    // calls ask for them).
    template <typename Calls>
        requires belongsTo<Calls, ORLUNE::WavetableMutationCalls>
    static void updateVoiceWavetableAssignments (Calls& calls)
    {
        processorOf (calls).updateVoiceWavetableAssignments();
    }
};

#undef ORLUNE_FEATURE_PART
