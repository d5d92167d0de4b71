#pragma once

#include "presets/PresetFixtures.h"
#include "presets/PresetManager.h"
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "support/TempFolder.h"

#include <initializer_list>
#include <utility>

namespace orlune::test
{
// A processor and a preset manager over its parameter tree whose library is a fresh folder,
// with helpers that write presets into it.
struct PresetManagerRig
{
    TempFolder root;
    MirewhelpAudioProcessor processor;
    PresetManager manager{processor.getValueTreeState(), root.get()};

    // The processor's canonical sound with some parameters given new native values.
    juce::ValueTree soundWith (std::initializer_list<std::pair<const char*, float>> nativeValues)
    {
        auto state = processor.createCanonicalFullSoundState();
        for (const auto& [id, value] : nativeValues)
            state.getChildWithProperty ("id", id).setProperty ("value", value, nullptr);
        return state;
    }

    // Writes a preset (state file and, when `sidecarName` is given, a sidecar with that name)
    // at `relativePath` below the library and returns its entry as a scan reads it.
    PresetInfo writePreset (const juce::String& relativePath, const juce::ValueTree& state,
                            PresetSourceType source = PresetSourceType::User, const char* sidecarName = nullptr)
    {
        const auto file = writeStateFile (root / relativePath, state);
        if (sidecarName != nullptr)
            writeSidecar (file, juce::JSON::toString (makeSidecarJson (sidecarName)));
        auto entry = PresetStorage::loadMeta (file);
        entry.source = source;
        return entry;
    }

    // Runs a full scan and waits for it to list `expectedEntries` presets.
    bool rescan (size_t expectedEntries)
    {
        manager.getIndex().startFullScan();
        return pumpMessagesUntil ([&] { return manager.getIndex().getEntries().size() == expectedEntries; });
    }

    float nativeValue (const char* id)
    {
        return processor.getValueTreeState().getRawParameterValue (id)->load();
    }

    void setNative (const char* id, float value)
    {
        auto* parameter = processor.getValueTreeState().getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    juce::var liveProperty (const char* name) { return processor.getValueTreeState().state.getProperty (name); }

private:
    static juce::var makeSidecarJson (const char* name)
    {
        auto* object = new juce::DynamicObject();
        object->setProperty ("name", juce::String::fromUTF8 (name));
        return object;
    }
};
} // namespace orlune::test
