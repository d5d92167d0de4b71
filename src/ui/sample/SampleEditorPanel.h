#pragma once

#include "ui/foundation/pixels/LayerImageCache.h"
#include "ui/sample/SampleAdvancedDock.h"
#include "ui/sample/SampleEditorBay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include "ui/foundation/timing/ShowingTimer.h"

class FeatureHelpHotspot;

// The sample editor popup over the synth page: a header plate with six buttons, one bay per
// oscillator slot stacked on the left and the advanced dock on the right. Exactly one slot is
// selected; its bay is marked active and the dock shows it. It starts hidden; open shows it on
// a slot, and while it shows an 18 Hz timer has both bays and the dock re-read the processor.
// Message thread only.
class SampleEditorPanel : public juce::Component, public OrluneUI::ShowingTimer, public juce::Button::Listener
{
public:
    SampleEditorPanel (MirewhelpAudioProcessor&, juce::AudioProcessorValueTreeState&);
    ~SampleEditorPanel() override;

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void timerCallback() override;
    // JUCE tells only the component whose own flag changed: the bays learn of the popup's
    // showing and hiding here (their grain telemetry interest follows it).
    void visibilityChanged() override;

    // Shows the popup in front on `slot` (clamped to 1..2) with the dock closed, refreshes
    // both bays and the dock, starts the 18 Hz timer and takes the keyboard focus.
    void open (int slot);
    // Makes `slot` (clamped to 1..2) the selected one: its bay active, the dock on it, its
    // header button lit.
    void setActiveSlot (int slot);
    int getActiveSlot() const noexcept { return activeSlot; }

    // Set by the editor: every close request (Escape, SAMPLER, X) calls it instead of the
    // popup's own close steps.
    std::function<void()> onClose;

    // The header buttons' look: chamfered command tiles with an LED when lit.
    class ChromeLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& background, bool highlighted,
                                   bool down) override;
        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
        void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
    };

    MirewhelpAudioProcessor& processor;
    juce::AudioProcessorValueTreeState& state;
    int activeSlot = 1;
    bool snapToZero = true; // the SNAP ZERO state, kept for the popup's lifetime
    ChromeLookAndFeel chromeLookAndFeel;
    juce::TextButton samplerButton{"SAMPLER"};
    juce::TextButton closeButton{"X"};
    juce::TextButton oscAButton{"OSC A"};
    juce::TextButton oscBButton{"OSC B"};
    juce::ToggleButton snapZeroToggle{"SNAP ZERO"};
    juce::TextButton fitButton{"FIT"};
    SampleEditorBay bayA, bayB;
    SampleAdvancedDock advancedDock;
    std::unique_ptr<FeatureHelpHotspot> helpHotspot;
    bool helpModeActive = false; // the editor's help mode

private:
    void closePanel();
    // The backdrop, hardware panel, well, texture, header plate, titles and floor strip.
    void paintFace (juce::Graphics&);
    void applyButtonStyle (juce::Button&, bool strong);
    OrluneUI::LayerImageCache faceCache;
    juce::Button* headerButtons[6] = {&samplerButton, &closeButton, &oscAButton,
                                      &oscBButton,    &fitButton,   &snapZeroToggle};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleEditorPanel)
};
