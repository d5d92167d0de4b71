#pragma once

class MirewhelpAudioProcessor;

namespace ORLUNE
{
class WavetableMutation;
enum class MutationSeedPolicy : int;

// The processor's calls of offline wavetable mutation (WavetableMutation.h, which says what
// each call does). MirewhelpAudioProcessor inherits it; the calls forward to WavetableMutation
// (WavetableMutationCalls.cpp). Message thread unless WavetableMutation says otherwise.
class WavetableMutationCalls
{
public:
    WavetableMutation& wavetableMutation() noexcept;
    const WavetableMutation& wavetableMutation() const noexcept;
    using MutationSeedPolicy = ORLUNE::MutationSeedPolicy;
    bool applyWavetableMutation (int osc, MutationSeedPolicy policy);
    bool applyForgeWavetableMutation (int osc, MutationSeedPolicy policy);
    bool isAutoMutateEnabled (int osc) const;
    void setAutoMutateEnabled (int osc, bool enabled);

private:
    // Only the processor derives from and builds a feature's calls, and nothing copies them
    // (FeatureCalls.h casts them to it).
    friend class ::MirewhelpAudioProcessor;
    WavetableMutationCalls() = default;
    ~WavetableMutationCalls() = default;
    WavetableMutationCalls (const WavetableMutationCalls&) = delete;
    WavetableMutationCalls& operator= (const WavetableMutationCalls&) = delete;

protected:
    // Restore step: both oscillators stop playing a mutated table, rebuild it from the restored
    // state and hand the voices their tables again.
    void syncAWCFromState();
};
} // namespace ORLUNE
