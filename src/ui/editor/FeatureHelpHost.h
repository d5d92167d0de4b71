#pragma once

namespace juce
{
class Component;
class String;
} // namespace juce

namespace orlune::help
{
// The contextual-help host: the editor implements it, and a help hotspot finds it by walking
// up the component hierarchy from itself. Message thread only.
class FeatureHelpHost
{
public:
    virtual ~FeatureHelpHost() {}

    // Shows the help topic `helpId` next to `anchor`; `stateKey` names the state the topic
    // describes (may be empty).
    virtual void presentFeatureHelp (const juce::String& helpId, juce::Component& anchor,
                                     const juce::String& stateKey) = 0;
    // Closes the help shown, if any.
    virtual void dismissFeatureHelp() = 0;
};
} // namespace orlune::help
