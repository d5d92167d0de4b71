#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class MirewhelpAudioProcessor;
class PrismOrreryHybrid;

namespace orlune::ui
{
// Feeds one oscillator's wavetable atlas view: which oscillator, its position, engine type
// and Dedav mode parameters, the visualizer host it draws into, the display context and the
// camera the page asks for. For now it keeps these settings; the atlas rendering comes with
// the oscillator visualizers. Message thread.
class WavetableAtlasOscillatorAdapter
{
public:
    WavetableAtlasOscillatorAdapter (MirewhelpAudioProcessor&, juce::AudioProcessorValueTreeState&, int oscillator,
                                     juce::String positionParameterId, juce::String engineTypeParameterId,
                                     juce::String forgeModeParameterId)
        : oscillatorIndex (oscillator)
        , positionId (std::move (positionParameterId))
        , engineTypeId (std::move (engineTypeParameterId))
        , forgeModeId (std::move (forgeModeParameterId))
    {
    }

    void attachPrismHost (PrismOrreryHybrid* host) noexcept { prismHost = host; }
    PrismOrreryHybrid* getPrismHost() const noexcept { return prismHost; }

    void setDisplayContext (int context) noexcept { displayContext = context; }
    int getDisplayContext() const noexcept { return displayContext; }

    // True forces the isometric camera; false leaves the camera automatic.
    void setCameraOverride (bool isometric) noexcept { isometricCamera = isometric; }
    bool hasIsometricCamera() const noexcept { return isometricCamera; }

    const int oscillatorIndex;
    const juce::String positionId, engineTypeId, forgeModeId;

private:
    PrismOrreryHybrid* prismHost = nullptr;
    int displayContext = 0;
    bool isometricCamera = false;
};
} // namespace orlune::ui
