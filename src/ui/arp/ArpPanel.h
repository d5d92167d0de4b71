#pragma once

#include "ui/foundation/PanelBase.h"
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class HeliosController;
class HeliosArpComponent;
class FeatureHelpHotspot;

// The arpeggiator page (page 2): step matrix and step inspector. For now the page keeps the
// engine it displays, the length of one step, the step matrix and its help hotspot at the top
// right; its controls come with the arpeggiator page. Message thread.
class ArpPanel : public juce::Component
{
public:
    ArpPanel (juce::AudioProcessorValueTreeState& parameters, PanelBase::SliderAttachments&,
              PanelBase::ButtonAttachments&, PanelBase::ComboBoxAttachments&);
    ~ArpPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Seconds of one step at `tempo` (BPM) and a rate index; an index outside 0..15 counts as
    // one beat per step.
    static double stepDurationSeconds (double tempo, int rateIndex) noexcept;

    // Takes the arpeggiator to display (may be null). With an engine, the step length starts
    // from the processor's host tempo and rate index (120 BPM when the page's parameters do
    // not belong to the synthesizer's processor).
    void setEngine (const HeliosController* engine);

    const HeliosController* getEngine() const noexcept { return engine; }
    double getStepDuration() const noexcept { return stepDuration; }

    std::unique_ptr<HeliosArpComponent> stepMatrix;
    juce::ValueTree selection{"ArpSelection"}; // the matrix's step selection, never stored
    std::unique_ptr<FeatureHelpHotspot> helpHotspot; // "help.arp"
    bool helpModeActive = false;                     // the editor's help mode

private:
    juce::AudioProcessorValueTreeState& valueTreeState;
    const HeliosController* engine = nullptr;
    double stepDuration = 0.0;
};
