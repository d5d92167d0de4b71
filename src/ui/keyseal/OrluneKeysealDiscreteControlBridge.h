#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>

class MirewhelpAudioProcessor;
class KeysealInteractionService;
class KeysealGestureAdapter;

namespace juce
{
class AudioProcessorValueTreeState;
} // namespace juce

// Runs one Key Seal gesture for one discrete (choice) parameter on behalf of a control: the
// combo box, dropdown, toggle and text-button controls that lock a choice per note. The
// owning panel fills `processor`, `parameters` and `parameterId` after construction; without
// them, without a Key Seal service for the processor, or for a parameter that is no discrete
// lockable target the bridge stays out of the way (begin answers 0). Message thread only.
class OrluneKeysealDiscreteControlBridge
{
public:
    OrluneKeysealDiscreteControlBridge() = default;
    // Cancels a gesture the bridge still runs.
    ~OrluneKeysealDiscreteControlBridge();

    // The gesture adapter's BeginResult for a gesture of `control` (0 not handled, 1 began,
    // 2 blocked). While a gesture runs or was refused the same answer again.
    int begin (juce::Component& control, const juce::String& gestureName);
    // Ends the running gesture (one undo step) when it still belongs to the control, then
    // forgets the control; cancel restores the locks instead.
    void end();
    void cancel();
    // The release of a press that flips a two-state choice: a running gesture writes the
    // inverse of the latest index (1 when it is 0, else 0) and ends, or cancels when the
    // write is refused; a refused press just ends.
    void endWithFlippedIndex (const juce::Component& control);

    // The index the gesture last wrote (its start index before that); the parameter's own
    // index when no gesture runs.
    int latestIndex() const;
    // The parameter's own index: its plain value to the nearest integer (halves to even),
    // 0 without such a parameter.
    int parentIndex() const;

    // The plain value of a parameter of the tree to the nearest integer (halves to even);
    // 0 when the tree is null or has no such parameter.
    static int parameterIndex (const juce::AudioProcessorValueTreeState* parameters, const juce::String& parameterId);

    // One click that sets a discrete parameter, as a lock while Key Seal WRITE captures: a
    // gesture begun on `control` writes nextIndex (the latest index) and ends, or cancels when
    // the write is refused; a refused click just ends. Returns the begin result: 0 when Key
    // Seal took no part and the caller writes the parameter itself.
    static int lockIndexOnce (MirewhelpAudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters,
                              const juce::String& parameterId, juce::Component& control,
                              const juce::String& gestureName, const std::function<int (int)>& nextIndex);

    // The service's adapter when its gesture runs for `control`, else null.
    static KeysealGestureAdapter* gestureRunningFor (MirewhelpAudioProcessor* processor,
                                                     const juce::Component* control);

    MirewhelpAudioProcessor* processor = nullptr;
    juce::AudioProcessorValueTreeState* parameters = nullptr;
    juce::String parameterId;
    juce::Component::SafePointer<juce::Component> component; // the control owning the gesture
    std::uint8_t state = 0; // 0 idle, 1 gesture running, 2 refused

    OrluneKeysealDiscreteControlBridge (const OrluneKeysealDiscreteControlBridge&) = delete;
    OrluneKeysealDiscreteControlBridge& operator= (const OrluneKeysealDiscreteControlBridge&) = delete;

private:
    KeysealInteractionService* service() const;
    void finish (bool commit);
};
