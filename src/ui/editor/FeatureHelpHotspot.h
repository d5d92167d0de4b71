#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The "?" button of a page's contextual help: it names the help topic it opens and the state
// key the topic is remembered under. Pages add it hidden; help mode shows it. Its face and
// click come with contextual help. Message thread.
class FeatureHelpHotspot : public juce::Component
{
public:
    FeatureHelpHotspot (juce::String helpIdentifier, juce::String stateKeyText)
        : helpId (std::move (helpIdentifier))
        , stateKey (std::move (stateKeyText))
    {
    }

    const juce::String helpId;
    const juce::String stateKey;
};
