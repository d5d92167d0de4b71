#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

namespace orlune::intent
{
// The prompt-to-patch panel's generation data log. For now it keeps its records in memory;
// the log file and its record formats come with the data log's own work. Message thread only.
class OrluneIntentDataLog
{
public:
    // Records are taken only while this is set.
    bool enabled = false;

    struct Event
    {
        juce::String kind;
        juce::var fields; // an object
    };

    // The difference between an accepted candidate's captured state and a later one, with the
    // capture's four descriptive texts (candidate id, prompt, mode, candidate label).
    struct RefinementDelta
    {
        juce::String baseHash, currentHash;
        juce::StringArray texts;
    };

    void logRefinementDelta (const juce::ValueTree& base, const juce::ValueTree& current, const juce::String& candidateId,
                             const juce::String& prompt, const juce::String& mode, const juce::String& label);
    // Appends one event when enabled.
    void writeEvent (const juce::String& kind, juce::DynamicObject::Ptr fields);
    // A hex SHA-256 of the state's XML text: equal states hash equal.
    static juce::String stateHash (const juce::ValueTree& state);

    std::vector<Event> events;
    std::vector<RefinementDelta> refinementDeltas;
};
} // namespace orlune::intent
