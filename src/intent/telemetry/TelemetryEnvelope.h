#pragma once

#include <juce_core/juce_core.h>

// The readers every upload-event projection reads a parsed data-log line with, and the head
// every uploaded event starts with. Pure functions; any thread.
namespace orlune::intent::telemetry
{
// The named property converted to int, or the fallback when the value is no object or the
// property is missing or null.
int intProp (const juce::var& object, const char* name, int fallback);

// The named property converted to text, or "" when the value is no object or the property
// is missing or null.
juce::String stringProp (const juce::var& object, const char* name);

// The property itself, or a void value when the value is no object or lacks it.
juce::var propertyOf (const juce::var& object, const char* name);

// True for the boolean true, a non-zero number, and a text that is "true" in any letter case
// or exactly "1" (no trimming); false for everything else.
bool isTruthy (const juce::var& value);

// Writes the twelve keys every uploaded event starts with: event type, the line's session id,
// the generation id, the line's seq, the telemetry schema, the line's time stamps, the client
// and engine versions and the generator fingerprint.
void addEnvelope (juce::DynamicObject& event, const juce::var& line, const juce::String& eventType,
                  const juce::String& generationId);
} // namespace orlune::intent::telemetry
