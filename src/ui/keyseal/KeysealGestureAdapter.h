#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// Turns a control's gesture into per-note locks while Key Seal WRITE is on: a control asks
// beginGesture on mouse-down and, when it has begun, sends its new values here instead of
// writing its parameter, then ends or cancels the gesture. Values are native (the parameter's
// own units); discrete targets take choice indices.
//
// This form is the neutral one: it takes no gesture (beginGesture answers NotHandled, so every
// control behaves as without Key Seal), writes nothing and shows nothing. The lock-writing
// adapter replaces it in the Key Seal interaction service; tests put recording fakes there.
// Message thread only.
class KeysealGestureAdapter
{
public:
    // Results of beginGesture.
    enum BeginResult : int
    {
        NotHandled = 0, // no Key Seal gesture: the control does its normal work
        Began = 1,      // the lock gesture runs for the selected note
        Blocked = 2,    // Key Seal took the press and refused it: the control changes nothing
    };

    struct NativeUpdate
    {
        juce::String parameterId;
        float value = 0.0f;
    };

    struct DiscreteUpdate
    {
        juce::String parameterId;
        int index = 0;
    };

    virtual ~KeysealGestureAdapter() = default;

    // A BeginResult for a gesture of `component` over the parameters.
    virtual int beginGesture (juce::Component& component, const juce::StringArray& parameterIds,
                              const juce::String& gestureName);
    // A target's native value when the gesture began, and the value last written; 0 for an
    // id outside the gesture.
    virtual float getInitialNativeValue (const juce::String& parameterId) const;
    virtual float getCurrentNativeValue (const juce::String& parameterId) const;
    // Write the selected note's lock(s); true when written.
    virtual bool updateNativeValue (const juce::String& parameterId, float value);
    virtual bool updateNativeValues (const std::vector<NativeUpdate>& updates);
    virtual bool updateDiscreteIndex (const juce::String& parameterId, int index);
    virtual bool updateDiscreteIndices (const std::vector<DiscreteUpdate>& updates);
    // Commits the running gesture's locks; nothing when none runs.
    virtual void endGesture();
    // Abandons the running gesture, restoring the locks as they were before it.
    virtual void cancelUserGesture();
    // Removes the selected note's lock on the target; non-zero when Key Seal handled the
    // request (removed, or explained why not next to the component).
    virtual int removeSelectedLock (juce::Component& component, const juce::String& parameterId);
    // Whether a gesture runs, and the control it belongs to (null when none).
    virtual bool isGestureActive() const;
    virtual juce::Component* getGestureOwner() const;
};
