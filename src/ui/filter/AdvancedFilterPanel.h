#pragma once

#include "ui/filter/AdvancedFilterGraph.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class MirewhelpAudioProcessorEditor;
class FeatureHelpHotspot;

// The dual filter view, shown in place of the synth page's view. For now the editor's
// placeholder of the view with its response graph's live switch and its help hotspot in the
// header strip. Message thread.
class AdvancedFilterPanel : public juce::Component
{
public:
    AdvancedFilterPanel (MirewhelpAudioProcessorEditor&, juce::AudioProcessorValueTreeState&);
    ~AdvancedFilterPanel() override;

    // The fixed header strip at the top of the view.
    static juce::Rectangle<int> headerStrip() { return {0, 0, 1060, 56}; }
    // Where the help hotspot sits: 24 x 24, centred on the header strip's height at x 378.
    static juce::Rectangle<int> helpHotspotBounds();

    void paint (juce::Graphics&) override;

    // Filled by the editor: closes the view; opens the modulation matrix page.
    std::function<void()> onClose, onOpenMatrix;

    AdvancedFilterGraph graph;
    std::unique_ptr<FeatureHelpHotspot> helpHotspot; // "help.filter_core"
    bool helpModeActive = false;                     // the editor's help mode
};
