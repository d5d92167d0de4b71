#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

class MirewhelpAudioProcessor;

namespace ORLUNE::Sampling
{
struct SampleAsset;
struct SampleAssetDescriptor;
} // namespace ORLUNE::Sampling

namespace ORLUNE::Conversion
{
struct SampleToWTJobResult;
enum class SampleToWavetableMode : int32_t;
} // namespace ORLUNE::Conversion

namespace orlune::samples
{
struct SampleSlotUIState;
class OscillatorSampleSlots;
struct SampleToWTUIState;
class SampleToWavetableConversions;

// The processor's calls of the oscillator sample slots (OscillatorSampleSlots.h) and of the
// sample-to-wavetable conversions (SampleToWavetableConversions.h), by the names the
// oscillator panel, the sound state and the tests reach them. MirewhelpAudioProcessor inherits
// it; each call forwards to the component (SampleSlotCalls.cpp). Message thread only unless
// the components' headers say otherwise.
class SampleSlotCalls
{
public:
    using SampleSlotUIState = orlune::samples::SampleSlotUIState;
    OscillatorSampleSlots& sampleSlots() noexcept;
    const OscillatorSampleSlots& sampleSlots() const noexcept;
    void loadSampleForOsc (int osc, const juce::File& file);
    void locateMissingSampleForOsc (int osc, const juce::File& file);
    void reportSampleSlotErrorForOsc (int osc, const juce::String& message);
    void clearSampleForOsc (int osc);
    SampleSlotUIState getSampleSlotUIState (int osc) const;
    void setSampleAssetForOsc (int osc, std::shared_ptr<const ORLUNE::Sampling::SampleAsset> asset,
                               const ORLUNE::Sampling::SampleAssetDescriptor* descriptor);
    void commitSampleAssetStateToAPVTS();

    // Sample-to-wavetable conversion.
    using SampleToWTJobResult = ORLUNE::Conversion::SampleToWTJobResult;
    using SampleToWTUIState = orlune::samples::SampleToWTUIState;
    SampleToWavetableConversions& sampleConversions() noexcept;
    const SampleToWavetableConversions& sampleConversions() const noexcept;
    void requestSampleToWavetableConversion (int osc, ORLUNE::Conversion::SampleToWavetableMode mode);
    void cancelSampleToWavetableConversion (int osc);
    void handleSampleToWTCompletion (SampleToWTJobResult result);

private:
    // Only the processor derives from and builds a feature's calls, and nothing copies them
    // (FeatureCalls.h casts them to it).
    friend class ::MirewhelpAudioProcessor;
    SampleSlotCalls() = default;
    ~SampleSlotCalls() = default;
    SampleSlotCalls (const SampleSlotCalls&) = delete;
    SampleSlotCalls& operator= (const SampleSlotCalls&) = delete;

protected:
    // Restore steps: the slots follow the restored "SampleAssets" record; before a restore the
    // published samples are cleared and every running conversion cancelled (false when the
    // slots refused).
    void syncSamplesFromState();
    bool clearPublishedSampleAssetsForRestore();
};
} // namespace orlune::samples
