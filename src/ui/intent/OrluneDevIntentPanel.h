#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MirewhelpAudioProcessor;

namespace orlune::intent
{
// The mini prompt-to-patch surface. For now the editor's placeholder of the surface: it
// keeps the states the editor's rail reads (data sharing, welcome seen, details and feedback
// sections) and whether a surface is shown. Message thread.
class OrluneDevIntentPanel : public juce::Component
{
public:
    explicit OrluneDevIntentPanel (MirewhelpAudioProcessor&) { setWantsKeyboardFocus (true); }

    void paint (juce::Graphics&) override;

    // Re-reads whether the user shares generation data (the data-sharing switch comes with
    // the panel's own work; for now the panel counts the requests).
    void refreshVelmiraParticipationState() { ++participationRefreshes; }
    // A prompt-to-patch surface is shown; the argument is not used.
    void notifyVelmiraSurfaceVisibility (bool) { surfaceShown = true; }

    int participationRefreshes = 0;
    bool participationEnabled = false; // data sharing
    bool welcomeSeen = false;
    bool detailsExpanded = false;
    bool feedbackExpanded = false;
    juce::String feedbackText;
    bool surfaceShown = false;
};
} // namespace orlune::intent
