#pragma once

#include "ui/foundation/widgets/PanelBase.h"
#include "ui/synth/DeltaLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include "ui/foundation/timing/ShowingTimer.h"

class MirewhelpAudioProcessor;
class MirewhelpAudioProcessorEditor;
class ModulatableKnob;

// The Delta modulator's section of the synth page: a wave stepper for DELTA_WAVE and knobs
// for DELTA_RATIO, DELTA_AMOUNT and DELTA_FEEDBACK on the centre and the corners of a
// downward triangle that the Delta look-and-feel paints behind them. A 33 ms timer keeps the
// stepper on the parameter's value, follows the editor's theme and lets the triangle glow
// with the amount and feedback. The slider attachments it appends to the caller's vector
// refer to its knobs: their owner destroys them before this section. Message thread only.
class DeltaCoreComponent : public juce::Component, public juce::SettableTooltipClient, public OrluneUI::ShowingTimer
{
public:
    static constexpr int timerIntervalMs = 33;

    // The round button that steps DELTA_WAVE forward (wrapping from the last wave to the
    // first) and draws the current wave's glyph. A popup click (right button, or Ctrl with
    // the left) opens only the parameter's MIDI-learn menu; while Key Seal WRITE captures, a
    // click writes the next wave as the selected note's lock instead of changing the
    // parameter.
    class WaveStepper : public juce::Button
    {
    public:
        WaveStepper (DeltaLookAndFeel& ownerLookAndFeel, MirewhelpAudioProcessor& processor,
                     juce::AudioProcessorValueTreeState& parameters);
        ~WaveStepper() override;

        // A press the stepper handled itself (a popup click, or one Key Seal took) ends there:
        // its drag and release are not passed on, so they never complete a click.
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void paintButton (juce::Graphics&, bool highlighted, bool down) override;
        // Its look (disc, rim, glyph) drawn directly; paintButton copies it from an image.
        void paintLook (juce::Graphics&, bool highlighted) const;

        // The glyph of a wave (0 "Sine" .. 5 "Noise (Pink)") in the box; empty for any other
        // index.
        static juce::Path glyphFor (int waveIndex, juce::Rectangle<float> box, const DeltaLookAndFeel&);

        int waveIndex = 0; // the wave whose glyph is drawn
        OrluneUI::LayerImageCache lookCache{4};
        DeltaLookAndFeel* deltaLookAndFeel;
        MirewhelpAudioProcessor& processor;
        juce::AudioProcessorValueTreeState& parameters;

    private:
        // The press's Key Seal edit: 0 none (the press works as usual), 1 WRITE captures it
        // for the selected note, anything else refused (Key Seal said why).
        int beginKeysealEdit();
        // While capturing: the wave index the edit holds, else the parameter's own.
        int latestKeysealIndex() const;
        // Commits (or abandons) the capturing edit if it is still this stepper's; back to idle.
        void finishKeysealEdit (bool commit);
        void keysealClick();
        int numberOfChoices() const;

        int keysealState = 0;       // 0 idle, 1 capturing, 2 refused
        bool pressPassedOn = false; // the current press went to the button's own handling
        juce::Component::SafePointer<juce::Component> keysealControl;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveStepper)
    };

    DeltaCoreComponent (MirewhelpAudioProcessor& processor, MirewhelpAudioProcessorEditor& editor,
                        juce::AudioProcessorValueTreeState& parameters, PanelBase::SliderAttachments& sliderAttachments,
                        PanelBase::ComboBoxAttachments& comboAttachments);
    ~DeltaCoreComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    // The stepper follows DELTA_WAVE, the energy follows amount and feedback, and the inner
    // triangle repaints when the glow's colours as painted changed (it pulses with the clock;
    // a hidden page swallows the repaint): at or below 0.01 of energy the chassis draws no
    // glow, so a section at rest asks for nothing, and a tick that would paint the same
    // pixels asks for nothing either.
    void timerCallback() override;

    // Takes the palette of the editor's theme, when the theme changed since the last call.
    void refreshThemeMaterialsFromEditor();

    // The wave after `current` for a click: forward with wrap-around, 1 from a negative
    // value.
    static int nextWaveIndex (int current, int numberOfChoices);
    // The wave a raw parameter value shows: rounded, 0 below 0, at most maxIndex.
    static int displayedWaveIndex (float rawValue, int maxIndex);

    MirewhelpAudioProcessor& processor;
    MirewhelpAudioProcessorEditor& editor;
    DeltaLookAndFeel deltaLookAndFeel;
    std::unique_ptr<ModulatableKnob> ratioKnob, amountKnob, feedbackKnob;
    std::unique_ptr<WaveStepper> waveStepper;
    std::atomic<float>* waveValue = nullptr; // DELTA_WAVE's raw value, null without one
    juce::AudioParameterChoice* waveChoice = nullptr; // DELTA_WAVE as a choice, null otherwise
    int lastWaveIndex = -1;                  // the index last given to the stepper
    juce::String cachedThemeKey;             // the theme whose palette is applied
    float energyTarget = 0.0f;               // the last tick's unsmoothed energy, 0..1
    float energy = 0.0f;                     // the smoothed energy the chassis glows with
    double glowTimeMs = 0.0;                 // the clock the glow pulses with, read on each tick
    // Milliseconds the glow pulses with: the millisecond counter, or a test's or a picture's.
    std::function<double()> clock = [] { return (double)juce::Time::getMillisecondCounter(); };
    std::uint64_t paintedGlow = ~std::uint64_t{}; // the glow key the last repaint asked for
    juce::Rectangle<int> glowBox;            // what the glow lights, set on resize

    // Where paint draws the chassis: the centred square less a tenth of its side on each edge.
    juce::Rectangle<float> chassisBounds() const;

private:
    void stepWave();

    juce::AudioProcessorValueTreeState& parameters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeltaCoreComponent)
};
