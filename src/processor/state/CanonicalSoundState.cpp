// The processor's canonical sound state, canonical blob and session blob.

#include "processor/PluginProcessor.h"

#include "processor/samples/OscillatorSampleSlots.h"
#include "processor/state/FxRackStateTrees.h"
#include "processor/state/transitions/MidiLearnStateParticipant.h"
#include "processor/state/restore/StateSyncParameterWrites.h"
#include "processor/state/transitions/StateTransitionCoordinator.h"
#include "processor/wavetables/GeneratedWavetableRegistry.h"

namespace
{
const juce::Identifier midiLearnMapType{"MidiLearnMap"};
const juce::Identifier versionProperty{"version"};
const juce::Identifier cutoffEnvLawVersionProperty{"cutoffEnvLawVersion"};
const juce::Identifier parameterEntryType{"PARAM"};
const juce::Identifier parameterIdProperty{"id"};
const juce::Identifier parameterValueProperty{"value"};

// A copy of the live state whose parameter entries carry the parameters' current values.
// Unlike copyState(), which first flushes pending values into the live tree under the
// parameter tree's lock, it writes nothing into the live tree and takes no lock, so it is
// safe from inside a parameter's gesture callback. Message thread: the tree's writers are
// there.
juce::ValueTree copyWithCurrentParameterValues (juce::AudioProcessorValueTreeState& parameters)
{
    auto copy = parameters.state.createCopy();
    for (auto entry : copy)
        if (entry.hasType (parameterEntryType))
            if (const auto* raw = parameters.getRawParameterValue (entry.getProperty (parameterIdProperty).toString()))
                entry.setProperty (parameterValueProperty, raw->load(), nullptr);
    return copy;
}

void removeMidiLearnMaps (juce::ValueTree& state)
{
    for (int i = state.getNumChildren(); --i >= 0;)
        if (state.getChild (i).hasType (midiLearnMapType))
            state.removeChild (i, nullptr);
}

juce::MemoryBlock toBinary (const juce::ValueTree& state)
{
    juce::MemoryBlock blob;
    if (state.isValid())
        if (const auto xml = state.createXml())
            juce::AudioProcessor::copyXmlToBinary (*xml, blob);
    return blob;
}
} // namespace

void MirewhelpAudioProcessor::writeEngineOwnedStateInto (juce::ValueTree& state)
{
    // Sound state kept outside the tree is written into the copy here, in this order: the
    // sample slots, the generated wavetables, the FX chain and module states from the running
    // rack (the module states kept last), the descriptions of routes into EQ lanes; and the
    // stable ids of the tables the oscillators play.

    // The sample slots, the rack's module list and the EQ owners belong to the message thread:
    // there the copy takes the sample slots, the chain and the module states afresh (the live
    // tree is left alone) and the route descriptions are brought up to date in the live tree
    // and the copy; a save that runs elsewhere (no message loop left) keeps the last ones,
    // which the copy already carries.
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        sampleSlots().writeStateInto (state);
        generatedWavetables().writeStateInto (state);
        if (zuzorudivEngine != nullptr)
        {
            writeZuzorudivChainStateInto (state);
            orlune::state::replaceStateChild (state, createZuzorudivModuleStateTree());
        }
        refreshOrluneEQRouteDescriptionsInState();
        refreshOrluneEQRouteDescriptionsIn (state);
    }

    writeWavetableStableIdsInto (state);
    state.setProperty (cutoffEnvLawVersionProperty, sound.getCutoffEnvLawVersion(), nullptr);
}

juce::ValueTree MirewhelpAudioProcessor::createCanonicalFullSoundState()
{
    // Copy first: a save must not edit the live tree.
    auto state = copyWithCurrentParameterValues (apvts);
    if (!state.isValid())
        return {};

    writeEngineOwnedStateInto (state);
    removeMidiLearnMaps (state);
    return state;
}

juce::MemoryBlock MirewhelpAudioProcessor::createCanonicalFullSoundBlob()
{
    return toBinary (createCanonicalFullSoundState());
}

juce::MemoryBlock MirewhelpAudioProcessor::createSessionStateBlobWithoutCoordinator()
{
    // A host saves from its own thread while the message thread may be editing the live
    // tree: the copy is made there, between two edits, and this thread waits for it.
    juce::MemoryBlock blob;
    sound.coordinator().runOnMessageThreadAndWait (
        [this, &blob]
        {
            auto state = createCanonicalFullSoundState();
            if (!state.isValid())
                return;

            if (sound.getMidiLearnParticipant() != nullptr)
            {
                juce::ValueTree map (midiLearnMapType);
                map.setProperty (versionProperty, 1, nullptr);
                sound.getMidiLearnParticipant()->appendSessionMapEntries (map);
                state.appendChild (map, nullptr);
            }
            blob = toBinary (state);
        });
    return blob;
}
