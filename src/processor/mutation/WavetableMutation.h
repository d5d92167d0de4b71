#pragma once

#include "dsp/generators/WavetableSet.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace ORLUNE
{
class ForgeTables;
class RealtimeWavetableSlots;

// How a mutation draws its seed.
enum class MutationSeedPolicy : int
{
    FreshRandom = 0, // explicit mutate and reforge: always a new seed
    StableSeed = 1   // automatic re-mutation: the stored mutation again, else a seed from the source
};

// Offline wavetable mutation, on the message thread: the oscillator's OSCn_MUTATE_MODE,
// _AMOUNT and SMF controls shape a mutated copy of its library table (played in place of the
// catalog table until the table choice changes), or of its Dedav design. The seeds are stored
// in the sound state so that a restore (or an automatic re-mutation) rebuilds the same table.
// "osc" is 1 or 2; every failure returns false and changes nothing.
class WavetableMutation
{
public:
    // What the mutation needs of the processor that holds it. The lock guards the mutated
    // tables (the processor's lock over every oscillator table); `tablesChanged` hands the
    // oscillators' tables to the voices again.
    struct Host
    {
        juce::AudioProcessorValueTreeState& apvts;
        juce::CriticalSection& tablesLock;
        juce::ChangeBroadcaster& changes;
        const RealtimeWavetableSlots& slots;
        ForgeTables& forge;
        // Raw values of OSC1_WT_TABLE and OSC2_WT_TABLE (null when the tree lacks one).
        std::array<const std::atomic<float>*, 2> tableParameters;
        std::function<void()> tablesChanged;
    };

    // Empty mutated tables until a mutation; seeds drawn from the time of day.
    explicit WavetableMutation (Host host);

    // Mutates the oscillator's library table into its mutated table and stores the slot and
    // seed in the sound state (OSCn_IS_MUTATED, OSCn_MUTATE_SRC_TABLE, OSCn_MUTATE_SEED).
    bool applyWavetableMutation (int osc, MutationSeedPolicy policy);
    // Renders the oscillator's design again and replaces its Dedav table by the mutation of it;
    // stores the seed (OSCn_FORGE_MUTATE_SEED).
    bool applyForgeWavetableMutation (int osc, MutationSeedPolicy policy);
    // OSCn_AUTO_MUTATE_ENABLED of the sound state.
    bool isAutoMutateEnabled (int osc) const;
    void setAutoMutateEnabled (int osc, bool enabled);
    // Makes the table the oscillator's mutated table and marks it as played (the voices take it
    // at their next assignment).
    void installMutatedWavetable (int osc, std::shared_ptr<const WavetableSet> table);
    // The restore's rebuild of the oscillator's mutated table from OSCn_IS_MUTATED, its source
    // slot and seed.
    void rebuildMutatedWavetableFromState (int osc);

    // Any thread.
    std::shared_ptr<const WavetableSet> getMutatedWavetableForOsc (int osc) const;

    // Whether the oscillator plays its mutated table (it does from an installation until a
    // table choice, a new generated table or a restore ends it). Any thread.
    bool isPlayingMutatedTable (int osc) const noexcept;
    // Ends that; the table itself stays. Any thread.
    void stopPlayingMutatedTable (int osc) noexcept;

    // For callers that hold the tables' lock: the mutated table, and the same only while it is
    // played (else null).
    const std::shared_ptr<const WavetableSet>& getMutatedWavetableForOsc_NoLock (int osc) const noexcept;
    std::shared_ptr<const WavetableSet> getPlayedMutatedWavetable_NoLock (int osc) const;
    // Puts back a table getPlayedMutatedWavetable_NoLock gave: a table is played again; null
    // ends the playing and keeps the present table.
    void putBackPlayedMutatedWavetable_NoLock (int osc, std::shared_ptr<const WavetableSet> kept);

private:
    std::shared_ptr<WavetableSet> mutateForOsc (int osc, const WavetableSet& source, int64_t seed) const;

    Host host;

    // Raw values of OSCn_MUTATE_MODE and OSCn_MUTATE_AMOUNT, resolved once (null when the tree
    // lacks one).
    std::array<const std::atomic<float>*, 2> mutateModeParameters{};
    std::array<const std::atomic<float>*, 2> mutateAmountParameters{};

    // Replaced only under host.tablesLock.
    std::array<std::shared_ptr<const WavetableSet>, 2> mutatedWavetables;
    std::array<std::atomic<bool>, 2> wavetableIsMutated{};
    juce::Random mutationRandom;

    JUCE_DECLARE_NON_COPYABLE (WavetableMutation)
};
} // namespace ORLUNE
