#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The preview picture of the LFO and envelope orbs: a round plate in the component's
// background colour, lit from the top left, and on it the path with a fading fill, a glow in
// `colour` and a white stroke, clipped to the plate. A path without a line or curve, or an
// empty area, draws nothing. The glow is a blurred shadow, rendered on every call. Message
// thread.
void drawHolographicPath (juce::Component& component, juce::Graphics& g, const juce::Path& path,
                          juce::Rectangle<float> area, juce::Colour colour);
