#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orlune::intent
{
// The medium prompt-to-patch surface. For now the editor's placeholder of the surface; it
// takes the mini surface's view model and controller once those exist. Message thread.
class VelmiraMediumPanel : public juce::Component
{
public:
    void paint (juce::Graphics&) override;
};
} // namespace orlune::intent
