#include "ui/keyseal/KeysealGestureAdapter.h"

int KeysealGestureAdapter::beginGesture (juce::Component&, const juce::StringArray&, const juce::String&)
{
    return NotHandled;
}

float KeysealGestureAdapter::getInitialNativeValue (const juce::String&) const
{
    return 0.0f;
}

float KeysealGestureAdapter::getCurrentNativeValue (const juce::String&) const
{
    return 0.0f;
}

bool KeysealGestureAdapter::updateNativeValue (const juce::String&, float)
{
    return false;
}

bool KeysealGestureAdapter::updateNativeValues (const std::vector<NativeUpdate>&)
{
    return false;
}

bool KeysealGestureAdapter::updateDiscreteIndex (const juce::String&, int)
{
    return false;
}

bool KeysealGestureAdapter::updateDiscreteIndices (const std::vector<DiscreteUpdate>&)
{
    return false;
}

void KeysealGestureAdapter::endGesture() {}

void KeysealGestureAdapter::cancelUserGesture() {}

int KeysealGestureAdapter::removeSelectedLock (juce::Component&, const juce::String&)
{
    return 0;
}

bool KeysealGestureAdapter::isGestureActive() const
{
    return false;
}

juce::Component* KeysealGestureAdapter::getGestureOwner() const
{
    return nullptr;
}
