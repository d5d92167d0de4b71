#pragma once

#include "ui/editor/PlaceholderThemeTarget.h"
#include "ui/foundation/CustomLookAndFeel.h"
#include "ui/foundation/PanelBase.h"
#include <juce_gui_basics/juce_gui_basics.h>

class MirewhelpAudioProcessor;
class MirewhelpAudioProcessorEditor;

// The global page (page 4): logo, oversampling and the LFO hub. For now the editor's
// placeholder of the page: its own look-and-feel, which the editor re-themes, draws the page,
// and an empty content component stands for what the page will hold. Message thread.
class GlobalPanel : public juce::Component
{
public:
    GlobalPanel (MirewhelpAudioProcessor&, MirewhelpAudioProcessorEditor&, juce::AudioProcessorValueTreeState&,
                 PanelBase::SliderAttachments&, PanelBase::ComboBoxAttachments&, PanelBase::ButtonAttachments&);
    ~GlobalPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    CustomLookAndFeel lookAndFeel; // declared first: it outlives the components that use it
    orlune::ui::PlaceholderThemeTarget content{"globalPanel.content"};
};
