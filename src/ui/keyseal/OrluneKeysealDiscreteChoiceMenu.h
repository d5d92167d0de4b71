#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class OrluneKeysealDiscreteControlBridge;

namespace juce
{
class AudioProcessorValueTreeState;
} // namespace juce

// What the Key Seal combo box and dropdown share: while WRITE is on, a press opens a menu of
// the parameter's choices (the locked one ticked) whose choice becomes the selected note's
// lock, and a wheel step moves that lock one choice up or down, each its own gesture and
// undo step. The box shows the parameter's own choice again afterwards. The owning control
// holds the bridge, the tree pointer and the id this refers to. Message thread only.
class OrluneKeysealDiscreteChoiceMenu
{
public:
    static constexpr const char* gestureName = "Key Seal Discrete Choice";

    OrluneKeysealDiscreteChoiceMenu (juce::ComboBox& box, OrluneKeysealDiscreteControlBridge& bridge,
                                     juce::AudioProcessorValueTreeState*& parameters, juce::String& parameterId);

    // A press: true when Key Seal took it (the box must not run its own mouse-down).
    bool mouseDown();
    // A wheel step: true when Key Seal took it.
    bool mouseWheelMove (const juce::MouseWheelDetails& wheel);

    // One item per choice (id = index + 1), the bridge's latest index ticked.
    void showKeysealChoiceMenu();
    // Selects the parameter's own choice again, without notification.
    void restoreParentPresentation();

private:
    void menuResult (int result);

    juce::ComboBox& box;
    OrluneKeysealDiscreteControlBridge& bridge;
    juce::AudioProcessorValueTreeState*& parameters;
    juce::String& parameterId;
};
