#pragma once

#include "ui/foundation/PanelBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MirewhelpAudioProcessorEditor;
class FeatureHelpHotspot;

// The hub of the eight global LFOs. Layout mode 1 is the global page's full-size layout (two
// pages of four LFO modules); the synth page uses mode 0. For now it keeps its layout mode
// and its help hotspot ("help.lfo"), placed 16 px right of and 11 px below the corner of the
// first module's cell, under the 24 px tab strip; the LFO modules come with the LFO hub.
// Message thread.
class LfoHubPanel : public PanelBase
{
public:
    enum class LayoutMode
    {
        Compact = 0,
        FullPage = 1,
    };

    LfoHubPanel (juce::AudioProcessor&, MirewhelpAudioProcessorEditor&, juce::AudioProcessorValueTreeState& parameters,
                 SliderAttachments& sliders, ComboBoxAttachments& comboBoxes, ButtonAttachments& buttons,
                 LayoutMode mode);
    ~LfoHubPanel() override;

    void resized() override;

    // Shows the help hotspot in front while help mode is on, hides it otherwise.
    void setHelpModeActive (bool active);

    const LayoutMode layoutMode;
    std::unique_ptr<FeatureHelpHotspot> helpHotspot;
    bool helpModeActive = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfoHubPanel)
};
