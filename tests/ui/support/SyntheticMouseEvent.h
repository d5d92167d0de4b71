#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A mouse event on a component from the main mouse source, built by hand so a test can call a
// control's mouse handlers directly: `at` and `pressedAt` are in the component's coordinates,
// and the event counts as a drag once they differ.
namespace orlune::test::ui
{
inline juce::MouseEvent syntheticMouseEvent (juce::Component& on, juce::Point<float> at, juce::Point<float> pressedAt,
                                             juce::ModifierKeys mods, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &on, &on, now, pressedAt, now, clicks, at != pressedAt);
}
} // namespace orlune::test::ui
