#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MirewhelpAudioProcessor;

namespace orlune::intent
{
// The mini prompt-to-patch surface. For now the editor's placeholder of the surface. Message thread.
class OrluneDevIntentPanel : public juce::Component
{
public:
    explicit OrluneDevIntentPanel (MirewhelpAudioProcessor&) {}

    void paint (juce::Graphics&) override;

    // Re-reads whether the user shares generation data (the data-sharing switch comes with
    // the panel's own work; for now the panel counts the requests).
    void refreshVelmiraParticipationState() { ++participationRefreshes; }

    int participationRefreshes = 0;
};
} // namespace orlune::intent
