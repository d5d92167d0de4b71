#pragma once

#include "ui/foundation/readouts/KeysealGestureSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class MirewhelpAudioProcessor;
class KeysealInteractionService;

namespace juce
{
class AudioProcessorValueTreeState;
class RangedAudioParameter;
} // namespace juce

// A slider of a parameter that, while Key Seal WRITE is on, writes the selected note's lock
// instead of the parameter: a drag (200 pixels right or up cover the whole range, 1000 with
// Shift, measured from the press), a wheel step (0.15 of the range per unit of delta, 0.03
// with Shift; each step its own gesture) or a double click (the parameter's default). A
// choice parameter shown as a slider writes a discrete lock. While the gesture runs the
// slider shows the note's value, then the parameter's own value again; a refused press
// swallows its drag. Right and Ctrl clicks, and every interaction without `processor`,
// `parameters`, `parameterId` or a Key Seal service, are the slider's own. Each gesture is
// one undo step named "Key Seal Write". Message thread only.
class OrluneKeysealPlainSlider : public juce::Slider, public KeysealGestureSource
{
public:
    static constexpr const char* gestureName = "Key Seal Write";

    using juce::Slider::Slider;
    // Cancels a gesture the slider still runs.
    ~OrluneKeysealPlainSlider() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    int getKeysealGestureState() const noexcept override { return gestureState; }

    MirewhelpAudioProcessor* processor = nullptr;
    juce::AudioProcessorValueTreeState* parameters = nullptr;
    juce::String parameterId;
    float gestureValue = 0.0f;              // the note's value (or index) when the gesture began
    std::function<float (float)> valueFilter; // optional, applied to every value written
    int gestureState = 0;                   // 0 none, 1 a Key Seal gesture runs, 2 a refused one is swallowed
    bool gestureIsDiscrete = false;
    // What the last left press was: 0 the slider's own, 1 a Key Seal gesture, 2 refused. A
    // double click arrives after its second press has ended, and acts on this.
    int lastPressResult = 0;

private:
    KeysealInteractionService* keysealService() const;
    juce::RangedAudioParameter* parameter() const;
    // Writes a native value (an index for a discrete gesture) into the running gesture and
    // shows it when it was written.
    void writeGestureValue (float native);
    // From a unit position of the parameter, through the filter.
    float nativeAtUnit (double unit) const;
    void showParentValue();
    void endOwnGesture();
    void writeDefaultInOwnGesture (KeysealInteractionService& service);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrluneKeysealPlainSlider)
};
