#pragma once

#include "intent/telemetry/ProjectionState.h"
#include "intent/telemetry/TelemetryEnvelope.h"

#include <initializer_list>

namespace orlune::intent::telemetry
{
// A new upload object under construction, filled key by key in the order the keys are set.
// An event starts with its envelope. One thread.
struct TelemetryEvent
{
    // A plain object, without envelope (a candidate summary).
    TelemetryEvent()
        : object (new juce::DynamicObject())
        , event (object)
    {
    }

    TelemetryEvent (const juce::var& line, const juce::String& eventType, const juce::String& generationId)
        : TelemetryEvent()
    {
        addEnvelope (*object, line, eventType, generationId);
    }

    void set (const char* name, const juce::var& value) { object->setProperty (name, value); }

    // The source's values under the same names, null where it has none.
    void copy (const juce::var& source, std::initializer_list<const char*> names)
    {
        for (const auto* name : names)
            set (name, propertyOf (source, name));
    }

    // The source's values under the same names as text, "" where it has none.
    void copyText (const juce::var& source, std::initializer_list<const char*> names)
    {
        for (const auto* name : names)
            set (name, stringProp (source, name));
    }

    // The source's values under the same names, only those it has.
    void copyPresent (const juce::var& source, std::initializer_list<const char*> names)
    {
        for (const auto* name : names)
            if (const auto value = propertyOf (source, name); !value.isVoid())
                set (name, value);
    }

    // The map's entry for the key, only when it has one.
    template <typename Map> void setEntry (const char* name, const Map& map, const juce::String& key)
    {
        if (const auto found = map.find (key); found != map.end())
            set (name, found->second);
    }

    juce::DynamicObject* object;
    juce::var event; // owns object
};
} // namespace orlune::intent::telemetry
