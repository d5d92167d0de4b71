#pragma once

#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/widgets/PanelBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MirewhelpAudioProcessor;
class MirewhelpAudioProcessorEditor;
class LogoPanel;
class LfoHubPanel;
class FeatureHelpHotspot;

// The global page (page 4): a top band with the logo and the oversampling selector
// ("Quality"), the LFO hub below it, and the help hotspot in the top-right corner. The
// selector edits "OVERSAMPLING" through an attachment in the editor's list. Message thread.
class GlobalPanel : public PanelBase
{
public:
    GlobalPanel (MirewhelpAudioProcessor& processor, MirewhelpAudioProcessorEditor& editor,
                 juce::AudioProcessorValueTreeState& parameters, SliderAttachments& sliders,
                 ComboBoxAttachments& comboBoxes, ButtonAttachments& buttons);
    ~GlobalPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    // Loads the theme into the selector's look and draws the logo in the ink that reads best
    // on the theme's background.
    void applyThemeDescriptor (const ThemeDescriptor& descriptor);

    MirewhelpAudioProcessor& processor;
    std::unique_ptr<LogoPanel> logo;
    juce::ComboBox oversamplingBox;
    juce::Label oversamplingLabel;
    std::unique_ptr<LfoHubPanel> lfoHub;
    std::unique_ptr<FeatureHelpHotspot> helpHotspot;
    bool helpHotspotVisible = false; // help mode is on and the hotspot shows
    CustomLookAndFeel oversamplingLookAndFeel;
    juce::Colour logoInk = juce::Colours::whitesmoke; // the logo's title colour

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlobalPanel)
};
