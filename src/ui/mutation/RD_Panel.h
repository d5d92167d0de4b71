#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class MirewhelpAudioProcessor;
class PrismOrreryHybrid;
namespace orlune::ui
{
class WavetableAtlasOscillatorAdapter;
}

// The mutation page (page 7): one lane per oscillator with its visualizer (ATLAS view at
// first, automatic camera), the lane title and the classic, ATLAS, ZOZ flux, MUTATE and AUTO
// buttons. It follows the two ZOZ flux parameters and the sound state. Its 33 ms timer ticks
// for the page's whole life and returns at once while the page is hidden. For now the lanes'
// mutation controls and painting are the editor's placeholder. Message thread.
class RD_Panel : public juce::Component,
                 public juce::Timer,
                 public juce::ValueTree::Listener,
                 public juce::AudioProcessorValueTreeState::Listener,
                 public juce::AsyncUpdater
{
public:
    static constexpr int kClassicView = 0;
    static constexpr int kAtlasView = 1;

    // One oscillator's lane: its title and buttons.
    struct LaneControls
    {
        juce::Label title;
        juce::TextButton classicButton{"CLASSIC"}, atlasButton{"ATLAS"}, zozFluxButton{"ZOZ FLUX"},
            mutateButton{"MUTATE"}, autoButton{"AUTO"};
        int oscillator = 1;
    };

    explicit RD_Panel (MirewhelpAudioProcessor& processor);
    ~RD_Panel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    // Any thread: the page catches up on the message thread.
    void parameterChanged (const juce::String& parameterId, float newValue) override;
    void handleAsyncUpdate() override;

    // Lane 0 or 1 of the page.
    LaneControls& lane (int index) noexcept { return index == 0 ? lane1 : lane2; }

    // The lane's buttons show its view mode, ZOZ flux and AUTO state.
    void updateModeButtonStates();
    void updateZOZFluxButtonVisuals (int laneIndex);
    void updateAutoMutateButtonVisuals (int laneIndex);

    MirewhelpAudioProcessor& processor;
    std::array<int, 2> laneViewMode{kAtlasView, kAtlasView};
    std::array<bool, 2> isometricCamera{false, false};
    LaneControls lane1, lane2;
    std::array<std::unique_ptr<PrismOrreryHybrid>, 2> visualizers;
    std::array<std::unique_ptr<orlune::ui::WavetableAtlasOscillatorAdapter>, 2> atlasAdapters;

private:
    void configureLane (LaneControls& controls, int oscillator, const juce::String& titleText);
    void toggleIsometricCamera (int laneIndex);
    juce::RangedAudioParameter* fluxParameter (int laneIndex) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RD_Panel)
};
