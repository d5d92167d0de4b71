#pragma once

#include "ui/foundation/timing/DelayedCalls.h"
#include "ui/keyseal/OrluneKeysealPlainSlider.h"
#include "ui/mutation/SilentAmountHint.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include "ui/foundation/timing/ShowingTimer.h"

class MirewhelpAudioProcessor;
class PrismOrreryHybrid;
struct OscVisualizerHost;
class RDOrluneLookAndFeel;
struct RDLocalPalette;
namespace OrluneUI
{
struct ThemeMaterials;
}
namespace orlune::ui
{
class WavetableAtlasOscillatorAdapter;
}

// The mutation page (page 7): both oscillators side by side, each lane with its title, a large
// visualizer (the ATLAS view with the automatic camera at first, or the ORRERY pictures), the
// mutate-mode selector, four main knobs (amount, wavetable position, semitone, fine), three
// knobs of the mode's own settings and the MUTATE, ZOZ and AUTO actions. Every control edits
// the same parameters and sound-state properties as the Prism core editors, so both surfaces
// stay in step. AUTO re-applies the oscillator's current mutation shortly after a mutation
// control changes; while ZOZ flux is on MUTATE and AUTO rest. The 33 ms timer ticks while the
// page shows (OrluneUI::ShowingTimer). Message thread.
class RD_Panel : public juce::Component,
                 public OrluneUI::ShowingTimer,
                 public juce::ValueTree::Listener,
                 public juce::AudioProcessorValueTreeState::Listener,
                 public juce::AsyncUpdater
{
public:
    static constexpr int kOrreryView = 0;
    static constexpr int kAtlasView = 1;
    static constexpr int kPulseMs = 360;

    // One oscillator's controls; they are children of the page itself.
    struct LaneControls
    {
        juce::TextButton orreryButton{"ORRERY"}, atlasButton{"ATLAS"}, mutateButton{"MUTATE"}, zozButton{"ZOZ"},
            autoButton{"CLEAR"};
        juce::ComboBox modeBox;
        juce::Slider amountSlider, waveSlider;
        OrluneKeysealPlainSlider semitoneSlider;
        juce::Slider fineSlider, densitySlider, decaySlider, gainSlider;
        juce::Label algoLabel, amountLabel, waveLabel, semiLabel, fineLabel, titleLabel, secondaryTitleLabel,
            secondaryLabel1, secondaryLabel2, secondaryLabel3;
        std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> modeAttachment;
        std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> amountAttachment, waveAttachment,
            semitoneAttachment, fineAttachment, densityAttachment, decayAttachment, gainAttachment;
        int selectedModeId = 1;
        juce::String lastAutoMutateSignature;
        int autoMutateGeneration = 0;
        double lastAutoMutateMs = -1.0;
    };

    explicit RD_Panel (MirewhelpAudioProcessor& processor);
    ~RD_Panel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void parentHierarchyChanged() override;
    void timerCallback() override;
    // Any thread: a change off the message thread is carried over to it.
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    // Any thread: the page catches up on the message thread.
    void parameterChanged (const juce::String& parameterId, float newValue) override;
    void handleAsyncUpdate() override;

    // Lane 0 or 1 of the page.
    LaneControls& lane (int index) noexcept { return index == 0 ? lane1 : lane2; }

    void updateModeButtonStates();
    void updateSecondaryControlsForLane (LaneControls&);
    bool isZOZFluxRequestedForOsc (int osc) const;
    void updateZOZFluxButtonVisuals (LaneControls&);
    void updateAutoMutateButtonVisuals (LaneControls&);
    // Debounced request for an automatic re-mutation of the oscillator (1 or 2).
    void scheduleAutoMutateForOsc (int osc, int delayMs);
    void refreshThemedPresentation();
    void refreshVisualizerThemeMaterials();
    void layoutLane (LaneControls&, juce::Rectangle<int> laneBounds);

    // The look shared by every mutation page; it outlives the lanes it draws.
    juce::SharedResourcePointer<RDOrluneLookAndFeel> gLookAndFeel;
    MirewhelpAudioProcessor& processor;
    std::array<std::unique_ptr<PrismOrreryHybrid>, 2> visualizers;
    // Each lane's telemetry source, refreshed from the processor every tick.
    std::array<std::unique_ptr<OscVisualizerHost>, 2> visualizerHosts;
    std::array<std::unique_ptr<orlune::ui::WavetableAtlasOscillatorAdapter>, 2> atlasAdapters;
    std::array<int, 2> laneViewMode{kAtlasView, kAtlasView};
    std::array<bool, 2> isometricCamera{false, false};
    bool themeSignatureValid = false;
    uint64_t themeSignature = 0;
    LaneControls lane1, lane2;
    std::array<juce::AudioBuffer<float>, 2> laneWaveforms;

    // Runs a callback once after a delay (the page's own delayed calls, dropped with it,
    // unless replaced); tests collect the calls and run them by hand.
    std::function<void (int delayMs, std::function<void()>)> deferredCall;
    // High-resolution milliseconds; the pulse of AUTO reads it.
    std::function<double()> clock;

private:
    void configureLane (LaneControls&, int oscillator, const juce::String& titleText);
    int oscillatorOf (const LaneControls& controls) const noexcept { return &controls == &lane1 ? 1 : 2; }
    LaneControls& laneOf (int osc) noexcept { return osc == 1 ? lane1 : lane2; }
    int laneIndexOf (const LaneControls& controls) const noexcept { return &controls == &lane1 ? 0 : 1; }
    // Gives the shared look the page's theme (its colour ids follow).
    void syncSharedLookAndFeel (const OrluneUI::ThemeMaterials&);
    void toggleIsometricCamera (int laneIndex);
    void layoutLanes();
    void runAutoMutate (int osc);
    void onMutateClicked (int osc);
    void onZozClicked (int osc);
    void onAutoClicked (int osc);
    bool forgeModeOn (int osc) const;
    double nowMs() const { return clock ? clock() : juce::Time::getMillisecondCounterHiRes(); }
    // The page's own drawing (background, guide lines, lane frames, wells and control strips).
    void drawPage (juce::Graphics&, const RDLocalPalette&, bool light) const;

    juce::Image pageImage;     // drawPage at the last size, pixel scale and palette
    uint64_t pageImageKey = 0; // the palette pageImage was drawn with

    orlune::ui::DelayedCalls delayedCalls;

public:
    // MUTATE, or ZOZ switched on, at amount 0 says that nothing will be heard.
    SilentAmountHint amountHint{*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RD_Panel)
};
