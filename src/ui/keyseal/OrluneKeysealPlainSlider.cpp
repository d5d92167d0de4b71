/*
 * Turns mouse input on a slider into Key Seal gestures: a handler begins a gesture on the
 * service's adapter, maps movement to a unit position, converts that to a native value through the
 * parameter's range and the optional filter, and writes it as a lock. gestureState carries the
 * outcome of a press to its drag and release, while lastPressResult outlives the release for the
 * double click. The slider updates made here send no notification, so showing a lock does not move
 * the parameter.
 */
#include "ui/keyseal/OrluneKeysealPlainSlider.h"

#include "keyseal/ValueCodec.h"
#include "ui/keyseal/KeysealGestureStart.h"
#include "ui/keyseal/KeysealInteractionService.h"
#include "ui/keyseal/OrluneKeysealDiscreteControlBridge.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>

namespace
{
// At this scale a 50 pixel drag covers 0.25 of the range, or 0.05 with Shift.
constexpr double kPixelsPerRange = 200.0;
constexpr double kShiftDragScale = 0.2;
constexpr double kWheelStep = 0.15;
constexpr double kShiftWheelStep = 0.03;
} // namespace

OrluneKeysealPlainSlider::~OrluneKeysealPlainSlider()
{
    // A gesture still open here is cancelled, not ended, so a half-finished drag is not committed
    // as a lock.
    if (gestureState == 1)
        if (auto* adapter = OrluneKeysealDiscreteControlBridge::gestureRunningFor (processor, this))
            adapter->cancelUserGesture();
    gestureState = 0;
    gestureIsDiscrete = false;
}

KeysealInteractionService* OrluneKeysealPlainSlider::keysealService() const
{
    if (processor == nullptr || parameters == nullptr || parameterId.isEmpty())
        return nullptr;
    return KeysealInteractionService::findFor (*processor);
}

juce::RangedAudioParameter* OrluneKeysealPlainSlider::parameter() const
{
    return parameters != nullptr ? parameters->getParameter (parameterId) : nullptr;
}

float OrluneKeysealPlainSlider::nativeAtUnit (double unit) const
{
    const auto* target = parameter();
    if (target == nullptr)
        return 0.0f;
    // Clamping here lets callers pass positions beyond either end: 1.3 becomes 1.0. The filter
    // runs last, so its result is not clamped again.
    const auto native = target->convertFrom0to1 ((float)juce::jlimit (0.0, 1.0, unit));
    return valueFilter ? valueFilter (native) : native;
}

void OrluneKeysealPlainSlider::writeGestureValue (float native)
{
    auto* service = keysealService();
    if (service == nullptr)
        return;
    auto& adapter = *service->gestureAdapter;
    // A discrete target takes a whole index, so 2.6 is written and shown as 3. In both branches a
    // refused write leaves the slider where it was.
    if (gestureIsDiscrete)
    {
        const int index = ORLUNE::KeySeal::ValueCodec::roundIndex ((double)native);
        if (adapter.updateDiscreteIndex (parameterId, index))
            setValue ((double)index, juce::dontSendNotification);
    }
    else if (adapter.updateNativeValue (parameterId, native))
    {
        setValue ((double)native, juce::dontSendNotification);
    }
}

void OrluneKeysealPlainSlider::showParentValue()
{
    if (const auto* raw = parameters != nullptr ? parameters->getRawParameterValue (parameterId) : nullptr)
        setValue ((double)raw->load(), juce::dontSendNotification);
}

void OrluneKeysealPlainSlider::endOwnGesture()
{
    if (auto* adapter = OrluneKeysealDiscreteControlBridge::gestureRunningFor (processor, this))
        adapter->endGesture();
}

//==============================================================================
void OrluneKeysealPlainSlider::mouseDown (const juce::MouseEvent& e)
{
    auto* service = keysealService();
    if (e.mods.isRightButtonDown() || e.mods.isCtrlDown() || service == nullptr)
    {
        // Clearing the result makes a double click that follows this press plain as well.
        lastPressResult = 0;
        juce::Slider::mouseDown (e);
        return;
    }

    auto& adapter = *service->gestureAdapter;
    lastPressResult = KeysealGestureStart::begin (&adapter, *this, juce::StringArray (parameterId), gestureName);
    if (lastPressResult == KeysealGestureAdapter::Began)
    {
        gestureState = 1;
        gestureIsDiscrete = adapter.isDiscreteTarget (parameterId);
        // The drag starts from the note's value, so a note locked at 0.8 does not jump to a
        // parameter value of 0.3 on the first move.
        gestureValue = gestureIsDiscrete ? (float)adapter.getInitialDiscreteIndex (parameterId)
                                         : adapter.getInitialNativeValue (parameterId);
        setValue ((double)gestureValue, juce::dontSendNotification);
    }
    else if (lastPressResult == KeysealGestureAdapter::Blocked)
    {
        // State 2 makes the coming drag and release bypass juce::Slider, which never saw this
        // press.
        gestureState = 2;
        gestureIsDiscrete = false;
        gestureValue = (float)getValue();
    }
    else
    {
        juce::Slider::mouseDown (e);
    }
}

void OrluneKeysealPlainSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (gestureState == 0)
    {
        if (isEnabled())
            juce::Slider::mouseDrag (e);
        return;
    }
    const auto* target = parameter();
    if (gestureState != 1 || target == nullptr)
        return;

    // Right and up both raise the value; the offsets are whole pixels from the press.
    const double travel = (double)(e.getDistanceFromDragStartX() - e.getDistanceFromDragStartY()) / kPixelsPerRange;
    // gestureValue stays fixed during the drag, so rounding does not build up and returning to the
    // press point restores the start. From unit 0.4, 60 pixels right and 20 up make a travel of
    // 0.4, giving 0.8, or 0.48 with Shift. Changing Shift midway rescales the whole travel.
    const double unit = target->convertTo0to1 (gestureValue) + travel * (e.mods.isShiftDown() ? kShiftDragScale : 1.0);
    writeGestureValue (nativeAtUnit (unit));
}

void OrluneKeysealPlainSlider::mouseUp (const juce::MouseEvent& e)
{
    if (gestureState == 0)
    {
        juce::Slider::mouseUp (e);
        return;
    }
    if (gestureState == 1)
        endOwnGesture();
    // Finished and refused presses both pass here, so neither leaves the note's value on the
    // slider.
    showParentValue();
    gestureState = 0;
    gestureIsDiscrete = false;
}

void OrluneKeysealPlainSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    const auto* target = parameter();
    if (gestureState == 1)
    {
        // A default written while the press still runs joins that gesture; the release remains
        // responsible for ending it.
        if (target != nullptr)
            writeGestureValue (nativeAtUnit (target->getDefaultValue()));
        return;
    }
    if (gestureState == 2)
        return;

    // The double click comes after its second press has ended: it follows what that press was.
    const int press = std::exchange (lastPressResult, 0);
    // The exchange has already emptied lastPressResult, so one press decides at most one double
    // click. A refused press swallows its double click too.
    if (press == KeysealGestureAdapter::Blocked)
        return;
    if (auto* service = keysealService(); press == KeysealGestureAdapter::Began && service != nullptr)
    {
        writeDefaultInOwnGesture (*service);
        return;
    }
    if (isEnabled())
        juce::Slider::mouseDoubleClick (e);
}

void OrluneKeysealPlainSlider::writeDefaultInOwnGesture (KeysealInteractionService& service)
{
    auto& adapter = *service.gestureAdapter;
    const auto* target = parameter();
    // The null test comes first, so no gesture begins when there is no default to write.
    if (target == nullptr ||
        KeysealGestureStart::begin (&adapter, *this, juce::StringArray (parameterId), gestureName)
            != KeysealGestureStart::Locking)
        return;

    gestureState = 1;
    // This must be set before the write, because writeGestureValue uses it to choose between an
    // index and a native value.
    gestureIsDiscrete = adapter.isDiscreteTarget (parameterId);
    writeGestureValue (nativeAtUnit (target->getDefaultValue()));
    endOwnGesture();
    showParentValue();
    gestureState = 0;
    gestureIsDiscrete = false;
}

void OrluneKeysealPlainSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    auto* service = keysealService();
    if (service == nullptr)
    {
        juce::Slider::mouseWheelMove (e, wheel);
        return;
    }

    auto& adapter = *service->gestureAdapter;
    const int began = KeysealGestureStart::begin (&adapter, *this, juce::StringArray (parameterId), gestureName);
    if (began == KeysealGestureAdapter::NotHandled)
    {
        juce::Slider::mouseWheelMove (e, wheel);
        return;
    }

    if (const auto* target = parameter(); began == KeysealGestureAdapter::Began && target != nullptr)
    {
        gestureIsDiscrete = adapter.isDiscreteTarget (parameterId);
        const float start = gestureIsDiscrete ? (float)adapter.getInitialDiscreteIndex (parameterId)
                                              : adapter.getInitialNativeValue (parameterId);
        const double step = e.mods.isShiftDown() ? kShiftWheelStep : kWheelStep;
        // Vertical delta raises the value and horizontal delta lowers it. From unit 0.5, a deltaY
        // of 0.2 gives 0.53, or 0.506 with Shift.
        const double unit = target->convertTo0to1 (start) + (double)(wheel.deltaY - wheel.deltaX) * step;
        gestureState = 1;
        writeGestureValue (nativeAtUnit (unit));
        endOwnGesture();
    }
    else if (began == KeysealGestureAdapter::Began)
    {
        // Without a parameter there is nothing to write, but the gesture has begun and must still
        // be closed or the adapter would stay busy.
        endOwnGesture();
    }
    // A refused step also lands here, having written nothing.
    showParentValue();
    gestureState = 0;
    gestureIsDiscrete = false;
}
