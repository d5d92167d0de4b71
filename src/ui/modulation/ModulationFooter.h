#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MirewhelpAudioProcessor;
class OrbCluster;

// The band at the bottom of the matrix page: the common modulation destinations as orbs in
// five titled clusters side by side (oscillator, filter, shape / mix, space, mod FX). It draws
// the full name of the hovered orb above it and switches every orb between its glyph and its
// two-letter code from a context menu. The page writes the orbs' route counts. Message thread.
class ModulationFooter : public juce::Component
{
public:
    // Builds the five clusters and their orbs.
    explicit ModulationFooter (MirewhelpAudioProcessor&);
    ~ModulationFooter() override;

    void mouseDown (const juce::MouseEvent&) override;
    // The hovered orb's label in a small bubble 2 px above it.
    void paintOverChildren (juce::Graphics&) override;
    // Equal shares of the width with 12 px margins and 8 px gaps.
    void resized() override;

    // Opens the label menu for `target` (the footer or a cluster). The footer's own menu
    // toggles the switch; a cluster's sets the opposite of what the menu showed.
    void showLabelMenu (juce::Component& target);
    // Copies the switch into every orb and repaints orbs, clusters and the footer.
    void setShowDestinationLabels (bool show);

    // The tooltip bubble for a label `textWidth` wide over `orbBounds`, in the footer's
    // coordinates for a cluster at `clusterPosition`.
    static juce::Rectangle<int> tooltipBounds (juce::Point<int> clusterPosition, juce::Rectangle<int> orbBounds,
                                               float textWidth);

    MirewhelpAudioProcessor* processor;
    juce::OwnedArray<OrbCluster> clusters;
    bool showDestinationLabels = false;

private:
    const juce::Font tooltipFont;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationFooter)
};
