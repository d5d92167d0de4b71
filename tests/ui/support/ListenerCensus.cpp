#include "ui/support/ListenerCensus.h"

#include <ostream>

// JUCE keeps its listener lists private and offers no count. An explicit instantiation may
// name private members, so each Expose instantiation below hands out a pointer to one list
// through a friend function that the tag type declares.
namespace
{
template <typename Tag, typename Tag::Type member>
struct Expose
{
    friend typename Tag::Type memberOf (Tag) { return member; }
};

struct ChangeListenersOfBroadcaster
{
    using Type = juce::ListenerList<juce::ChangeListener> juce::ChangeBroadcaster::*;
    friend Type memberOf (ChangeListenersOfBroadcaster);
};
template struct Expose<ChangeListenersOfBroadcaster, &juce::ChangeBroadcaster::changeListeners>;

struct ListenersOfValueTree
{
    using Type = juce::ListenerList<juce::ValueTree::Listener> juce::ValueTree::*;
    friend Type memberOf (ListenersOfValueTree);
};
template struct Expose<ListenersOfValueTree, &juce::ValueTree::listeners>;

struct ListenersOfParameter
{
    using Type = juce::Array<juce::AudioProcessorParameter::Listener*> juce::AudioProcessorParameter::*;
    friend Type memberOf (ListenersOfParameter);
};
template struct Expose<ListenersOfParameter, &juce::AudioProcessorParameter::listeners>;
} // namespace

namespace orlune::test::ui
{
ListenerCensus takeListenerCensus (juce::ChangeBroadcaster& processor, juce::AudioProcessorValueTreeState& parameters)
{
    ListenerCensus census;
    census.changeListeners = (processor.*memberOf (ChangeListenersOfBroadcaster{})).size();
    census.stateListeners = (parameters.state.*memberOf (ListenersOfValueTree{})).size();
    for (auto* parameter : parameters.processor.getParameters())
        census.parameterListeners += (parameter->*memberOf (ListenersOfParameter{})).size();
    return census;
}

std::ostream& operator<< (std::ostream& out, const ListenerCensus& census)
{
    return out << "change " << census.changeListeners << ", state " << census.stateListeners << ", parameters "
               << census.parameterListeners;
}
} // namespace orlune::test::ui
