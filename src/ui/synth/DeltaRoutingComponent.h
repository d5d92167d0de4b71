#pragma once

#include <functional>

#include "ui/foundation/widgets/PanelBase.h"
#include "ui/synth/DeltaLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include "ui/foundation/timing/ShowingTimer.h"

class MirewhelpAudioProcessorEditor;
class ModulatableKnob;

// The FM routing block beside the Delta core: four depth knobs (A into B, B into A, Delta
// into A, Delta into B) on a Delta triangle drawn tip up, each with a short caption below it.
// A 200 ms timer follows the editor's theme and repaints only when it changed. The four
// slider attachments it appends to the caller's vector refer to its knobs: their owner
// destroys them before this section. Message thread only.
class DeltaRoutingComponent : public juce::Component, public juce::SettableTooltipClient, public OrluneUI::ShowingTimer
{
public:
    static constexpr int timerIntervalMs = 200;

    DeltaRoutingComponent (MirewhelpAudioProcessorEditor& editor, juce::AudioProcessorValueTreeState& parameters,
                           PanelBase::SliderAttachments& sliderAttachments);
    ~DeltaRoutingComponent() override;

    // Milliseconds the chassis glow pulses with: the millisecond counter, or a test's or a
    // picture's.
    std::function<double()> clock = [] { return (double)juce::Time::getMillisecondCounter(); };

    void paint (juce::Graphics&) override;
    void resized() override;
    // The theme refresh: takes the palette of the editor's theme and repaints, only when the
    // theme changed.
    void timerCallback() override;

    MirewhelpAudioProcessorEditor& editor;
    DeltaLookAndFeel deltaLookAndFeel;
    std::unique_ptr<ModulatableKnob> abKnob, baKnob, daKnob, dbKnob;
    juce::String cachedThemeKey;          // the theme whose palette is applied
    juce::Rectangle<float> chassisBounds; // the square the chassis is drawn into

private:
    const juce::Font labelFont;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeltaRoutingComponent)
};
