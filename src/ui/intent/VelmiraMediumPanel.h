#pragma once

#include "ui/intent/VelmiraViewModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

namespace orlune::intent
{
// The medium prompt-to-patch surface: a larger presentation of the mini panel's state that
// reads the shared view model and sends every action through the shared controller; it owns
// no feature state. Its controls are stacked plainly for now. Message thread only.
class VelmiraMediumPanel : public juce::Component, private juce::ChangeListener
{
public:
    VelmiraMediumPanel (VelmiraViewModel& model, VelmiraController& controller);
    ~VelmiraMediumPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Copies the view model into the controls.
    void syncFromModel();

    // Set by the owner; an empty slot does nothing.
    std::function<void()> onSwitchToMini;
    std::function<juce::Rectangle<int> (juce::Rectangle<int>)> constrainBounds; // while dragged
    std::function<void()> onResized;                                           // end of resized

    // The view-model flags the owner reads, as last copied.
    bool detailsExpanded = false;
    bool disabledState = false; // data sharing off
    bool welcomeState = false;  // welcome not yet seen

    juce::TextEditor promptEditor;
    std::array<juce::TextButton, 3> modeButtons;
    juce::TextButton generateButton{"Generate Candidates"}, ideaButton{"Idea"}, miniButton{"MINI"}, closeButton{"x"};
    juce::TextButton restoreButton, detailsButton, acceptButton, saveButton;
    juce::TextEditor detailsView;
    std::array<juce::TextButton, 4> candidateRows;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    VelmiraViewModel& viewModel;
    VelmiraController& controller;
    bool syncing = false;
};
} // namespace orlune::intent
