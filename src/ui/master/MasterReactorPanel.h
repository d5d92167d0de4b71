#pragma once

#include "ui/foundation/PanelBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class MirewhelpAudioProcessor;

// The master section at the right edge of the editor: output meter, master level and the
// settings menu. For now the editor's placeholder of the section: it keeps the mirrors the
// editor writes (theme key, interface scale, scale-to-monitor mode) and the macro-dock
// button's slot. Message thread.
class MasterReactorPanel : public PanelBase
{
public:
    MasterReactorPanel (MirewhelpAudioProcessor&, juce::AudioProcessorValueTreeState&, PanelBase::SliderAttachments&,
                        PanelBase::ComboBoxAttachments&, PanelBase::ButtonAttachments&);

    void paint (juce::Graphics&) override;

    // Stores the applied theme's key (its settings menu ticks that theme) and repaints.
    void setCurrentThemeKey (const juce::String& key);

    std::function<void()> onExpandMacroMatrix; // the "Expand Macro Matrix" button

    float interfaceScale = 1.0f; // mirror of the editor's interface scale
    bool scaleToMonitor = false; // mirror of the editor's scale-to-monitor mode
    juce::String currentThemeKey;
};
