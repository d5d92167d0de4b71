#pragma once

#include <juce_core/juce_core.h>

#include <memory>

class MirewhelpAudioProcessor;

class WavetableSet;

namespace ORLUNE::GeneratedWT
{
struct GeneratedWavetableDescriptor;
}

namespace ORLUNE::Conversion
{
struct SampleToWTJobResult;
}

namespace orlune::wavetables
{
class GeneratedWavetableRegistry;

// The processor's calls of the generated-wavetable registry (GeneratedWavetableRegistry.h),
// by the names the conversions, the oscillator panel, the sound state and the tests reach it.
// MirewhelpAudioProcessor inherits it; each call forwards to the registry
// (GeneratedWavetableCalls.cpp). "osc" is 1 or 2. Message thread only.
class GeneratedWavetableCalls
{
public:
    using GeneratedWavetableDescriptor = ORLUNE::GeneratedWT::GeneratedWavetableDescriptor;
    GeneratedWavetableRegistry& generatedWavetables() noexcept;
    const GeneratedWavetableRegistry& generatedWavetables() const noexcept;
    int registerGeneratedWavetable (GeneratedWavetableDescriptor descriptor, std::shared_ptr<WavetableSet> table);
    juce::File resolveGeneratedWavetableFileFromDescriptor (const GeneratedWavetableDescriptor& descriptor) const;
    void scanGeneratedWavetableCacheMetadata();
    void commitGeneratedWavetableStateToAPVTS();
    // The oscillator's assignment of a generated table: cleared (with a change message when
    // there was one), and read (empty without one).
    void clearGeneratedWavetableAssignmentForOsc (int osc);
    juce::String getGeneratedWavetableIdForOsc (int osc) const;

private:
    // Only the processor derives from and builds a feature's calls, and nothing copies them
    // (FeatureCalls.h casts them to it).
    friend class ::MirewhelpAudioProcessor;
    GeneratedWavetableCalls() = default;
    ~GeneratedWavetableCalls() = default;
    GeneratedWavetableCalls (const GeneratedWavetableCalls&) = delete;
    GeneratedWavetableCalls& operator= (const GeneratedWavetableCalls&) = delete;

protected:
    int selectConvertedWavetableForOsc (int osc, const ORLUNE::Conversion::SampleToWTJobResult& result);
    // Restore step: the registry follows the restored "GeneratedWavetables" and each
    // oscillator's assigned table is selected again, or shown missing.
    void syncGeneratedWavetablesFromState();
};
} // namespace orlune::wavetables
