#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The small round "?" button a page puts next to a section. A click asks the nearest help
// host up the component hierarchy (the editor) to show the topic `helpId`, opened on the tab
// `stateKey` (empty: the overview). Pages add it hidden and show it while help mode is on.
// It takes its colours from the first themed look-and-feel up its parents. Message thread.
class FeatureHelpHotspot : public juce::Button
{
public:
    FeatureHelpHotspot (juce::String helpIdentifier, juce::String stateKeyText);

    const juce::String helpId;
    const juce::String stateKey;

protected:
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

private:
    void presentThroughHost();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FeatureHelpHotspot)
};
