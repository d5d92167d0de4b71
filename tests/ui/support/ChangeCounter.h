#pragma once

#include <juce_events/juce_events.h>

namespace orlune::test::ui
{
// Counts the change messages a broadcaster delivers (once the message loop has run).
struct ChangeCounter final : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++messages; }
    int messages = 0;
};
} // namespace orlune::test::ui
