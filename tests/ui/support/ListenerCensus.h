#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace orlune::test::ui
{
// How many listeners an editor can leave on the processor: the processor's change listeners,
// the listeners of its parameter tree's state handle (the one the pages listen on) and the
// listeners of all its parameters together (the controls' attachments). An editor that
// closes cleanly gives the counts back as they were before it opened. Message thread.
struct ListenerCensus
{
    int changeListeners = 0;
    int stateListeners = 0;
    int parameterListeners = 0;

    bool operator== (const ListenerCensus&) const = default;
};

ListenerCensus takeListenerCensus (juce::ChangeBroadcaster& processor, juce::AudioProcessorValueTreeState& parameters);

// "change 3, state 2, parameters 180", for failure messages.
std::ostream& operator<< (std::ostream&, const ListenerCensus&);
} // namespace orlune::test::ui
