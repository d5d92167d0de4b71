#pragma once

#include "presets/PresetIndex.h"
#include "presets/PresetStorage.h"
#include "support/MessagePump.h"

#include <juce_data_structures/juce_data_structures.h>

#include <initializer_list>

namespace orlune::test
{
// A small valid sound state: a PARAMS_V2 root with one PARAM per id.
inline juce::ValueTree makeState (std::initializer_list<const char*> paramIds = { "MASTER_LEVEL" },
                                  const juce::String& rootType = "PARAMS_V2")
{
    juce::ValueTree state { juce::Identifier (rootType) };
    for (const auto* id : paramIds)
    {
        juce::ValueTree param { "PARAM" };
        param.setProperty ("id", juce::String (id), nullptr);
        param.setProperty ("value", 0.5, nullptr);
        state.appendChild (param, nullptr);
    }
    return state;
}

// Writes a valid state file (creating folders) and returns it.
inline juce::File writeStateFile (const juce::File& file, const juce::ValueTree& state = makeState())
{
    file.getParentDirectory().createDirectory();
    const auto xml = state.createXml();
    xml->writeTo (file);
    return file;
}

// The names of a result list, in order.
inline std::vector<juce::String> namesOf (const std::vector<PresetInfo>& entries)
{
    std::vector<juce::String> names;
    for (const auto& entry : entries)
        names.push_back (entry.name);
    return names;
}

// Writes `json` as the sidecar of `stateFile`.
inline void writeSidecar (const juce::File& stateFile, const juce::String& json)
{
    PresetStorage::metaFileFor (stateFile).replaceWithText (json);
}

// Runs one full scan of the index and waits on the message loop for its results; false when
// they did not arrive within `timeoutMs`. Message thread only.
inline bool runFullScan (PresetIndex& index, int timeoutMs = 10000)
{
    struct Done : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { done = true; }
        bool done = false;
    } listener;

    index.addChangeListener (&listener);
    index.startFullScan();
    const bool arrived = pumpMessagesUntil ([&] { return listener.done; }, timeoutMs);
    index.removeChangeListener (&listener);
    return arrived;
}
} // namespace orlune::test
