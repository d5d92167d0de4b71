#pragma once

#include "ui/sample/SampleEditorBay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class FeatureHelpHotspot;

// The sample editor popup over the synth page, with one bay per oscillator slot. It starts
// hidden; open shows it on a slot. For now its face is the editor's placeholder and its
// timer ticks do nothing. Message thread.
class SampleEditorPanel : public juce::Component, public juce::Timer
{
public:
    SampleEditorPanel (MirewhelpAudioProcessor&, juce::AudioProcessorValueTreeState&);
    ~SampleEditorPanel() override;

    void paint (juce::Graphics&) override;
    void timerCallback() override {}

    // Shows the popup in front on `slot` (clamped to 1..2), starts its 18 Hz timer and takes
    // the keyboard focus.
    void open (int slot);
    // Makes `slot` (clamped to 1..2) the slot the popup edits.
    void setActiveSlot (int slot);
    int getActiveSlot() const noexcept { return activeSlot; }

    // Filled by the editor: closes the popup.
    std::function<void()> onClose;

    SampleEditorBay bayA, bayB;
    std::unique_ptr<FeatureHelpHotspot> helpHotspot;
    bool helpModeActive = false; // the editor's help mode

private:
    int activeSlot = 1;
};
