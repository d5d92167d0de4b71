#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orlune::intent
{
// The medium prompt-to-patch surface. For now the editor's placeholder of the surface: it
// keeps the view-model states the editor's rail reads; it takes the mini surface's view model
// and controller once those exist. Message thread.
class VelmiraMediumPanel : public juce::Component
{
public:
    VelmiraMediumPanel() { setWantsKeyboardFocus (true); }

    void paint (juce::Graphics&) override;

    bool detailsExpanded = false;
    bool disabledState = false; // data sharing off
    bool welcomeState = false;  // welcome not yet seen
};
} // namespace orlune::intent
