#pragma once

#include "ui/arp/ArpCoreLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class StepEditBus;

// The arpeggiator page's step inspector: five controls (pitch and ratchet knobs, probability,
// humanised timing and velocity sliders) that show the value the selected steps share, or
// "---" when they differ, and write one value to all of them through the step edit bus.
// Without a selection they are disabled. It follows the "ArpSelection" tree as a listener;
// parameter changes made elsewhere show at the next selection change. Touching a control
// that shows "---" first makes every selected step equal to what it shows. Humanised timing
// is stored as a fraction of one step and shown in milliseconds, with `stepSeconds`.
// Message thread.
class FooterInspector : public juce::Component, private juce::ValueTree::Listener
{
public:
    FooterInspector (StepEditBus& bus, juce::ValueTree selection);
    ~FooterInspector() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Re-reads the selection and sets every control without writing anything.
    void refreshFromSelection();
    // Marks a control as showing no common value ("isMixed"); a slider's text follows.
    static void setMixedProperty (juce::Component&, bool mixed);

    OrluneUI::ArpCore::LookAndFeel arpLookAndFeel;
    juce::Label pitchLabel, ratchetLabel, probabilityLabel, humanizeTimingLabel, humanizeVelocityLabel;
    juce::Slider pitchSlider, ratchetSlider, probabilitySlider, humanizeTimingSlider, humanizeVelocitySlider;

    // Seconds of one step; 0 counts a step as one second.
    double stepSeconds = 0.0;
    bool hasSelection = false;
    bool pitchMixed = false, ratchetMixed = false, probabilityMixed = false, humanizeTimingMixed = false,
         humanizeVelocityMixed = false;

private:
    // One control: its slider, caption, mixed flag, the value it shows while mixed or with
    // nothing selected, and the conversions between shown value and lane value.
    struct Lane
    {
        juce::Slider* slider;
        bool* mixed;
        double idleValue;
        std::function<void (double shown)> write;
    };

    void setupControls();
    void wire (juce::Slider&, std::function<void()> dragStart, std::function<void()> valueChange);
    void recomputeHasSelection();
    double secondsPerStep() const noexcept { return stepSeconds > 0.0 ? stepSeconds : 1.0; }

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree&) override;
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree&, int) override;
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override {}
    void valueTreeParentChanged (juce::ValueTree&) override {}
    void valueTreeRedirected (juce::ValueTree&) override {}

    StepEditBus* editBus;
    juce::ValueTree selectionTree;
    std::array<Lane, 5> lanes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FooterInspector)
};
