#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

class MirewhelpAudioProcessor;

class WavetableSet;

namespace ORLUNE
{
class ForgeTables;
struct ForgeJobCounts;
struct OrluneForgePreset;

// The processor's calls of the Dedav tables (ForgeTables.h, which says what each call does),
// and the generation steps of its 16 ms timer. MirewhelpAudioProcessor inherits it; the calls
// forward to the tables (ForgeCalls.cpp). Message thread unless ForgeTables says otherwise.
class ForgeCalls
{
public:
    ForgeTables& forgeTables() noexcept;
    const ForgeTables& forgeTables() const noexcept;
    using ForgeJobCounts = ORLUNE::ForgeJobCounts;
    int requestForgeWavetableUpdateFromPreset (const OrluneForgePreset& preset, int target);
    void updateForgeWavetable (std::shared_ptr<const WavetableSet> table, int target);
    void updateForgeWavetable (const juce::AudioBuffer<float>& buffer, int target);
    void updateForgeJSON (int target, const juce::String& json);
    void syncForgeFromStateForOsc (int osc);
    bool loadUserForgePreset (const juce::File& file, int osc);
    void runGenerationTimerStep();

private:
    // Only the processor derives from and builds a feature's calls, and nothing copies them
    // (FeatureCalls.h casts them to it).
    friend class ::MirewhelpAudioProcessor;
    ForgeCalls() = default;
    ~ForgeCalls() = default;
    ForgeCalls (const ForgeCalls&) = delete;
    ForgeCalls& operator= (const ForgeCalls&) = delete;

protected:
    // Restore step: both oscillators' Dedav designs follow the restored state.
    void syncForgeFromState();
};
} // namespace ORLUNE
