#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace orlune::intent
{
// Everything the patch compiler did for one candidate, as text lines in the order they were
// appended. Later stages, the validator and the candidate report read these lines by exact
// prefixes, so their texts never change. A parameterChanges line is the parameter id, ": ",
// the old value (or "(absent in seed)"), " -> " and the new value, written only by the
// compiler's write path. Plain value record; message thread.
struct OrluneCompileReport
{
    bool passed = false;
    // Set when a Transform candidate changed no parameter; never serialised.
    bool zeroChangeTransform = false;
    juce::StringArray warnings;
    juce::StringArray errors; // a compile fails exactly when this is not empty at its end
    juce::StringArray appliedActions;
    juce::StringArray skippedActions;
    juce::StringArray parameterChanges;
    juce::StringArray requestedCapabilities;
    juce::StringArray appliedCapabilities; // appended without duplicates
    juce::StringArray degradationReasons;  // appended without duplicates
    juce::StringArray substitutePlans;
    std::int32_t degradationCount = 0; // kept equal to degradationReasons.size() by whoever adds one

    bool operator== (const OrluneCompileReport&) const = default;
};

// Appends a message to the report's errors.
inline void addError (OrluneCompileReport& report, const juce::String& message)
{
    report.errors.add (message);
}
} // namespace orlune::intent
