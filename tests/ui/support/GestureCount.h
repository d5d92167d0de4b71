/*
 * Registers itself as a listener on one parameter for its own lifetime and tallies gesture starts
 * and ends separately, so a begin without its end shows; the parameter must outlive it, because
 * the destructor still calls into it.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace orlune::test::ui
{
// Counts the change gestures a parameter begins and ends while it lives.
struct GestureCount : juce::AudioProcessorParameter::Listener
{
    explicit GestureCount (juce::AudioProcessorParameter& p)
        : watched (p)
    {
        watched.addListener (this);
    }
    ~GestureCount() override { watched.removeListener (this); }
    GestureCount (const GestureCount&) = delete;
    GestureCount& operator= (const GestureCount&) = delete;

    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override { (starting ? begins : ends) += 1; }

    juce::AudioProcessorParameter& watched;
    int begins = 0, ends = 0;
};
} // namespace orlune::test::ui
