#pragma once

#include "ui/filter/AdvancedFilterGraph.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class MirewhelpAudioProcessorEditor;

// The dual filter view, shown in place of the synth page's view. For now the editor's
// placeholder of the view with its response graph's live switch. Message thread.
class AdvancedFilterPanel : public juce::Component
{
public:
    AdvancedFilterPanel (MirewhelpAudioProcessorEditor&, juce::AudioProcessorValueTreeState&)
    {
        setWantsKeyboardFocus (true);
    }

    void paint (juce::Graphics&) override;

    // Filled by the editor: closes the view; opens the modulation matrix page.
    std::function<void()> onClose, onOpenMatrix;

    AdvancedFilterGraph graph;
};
