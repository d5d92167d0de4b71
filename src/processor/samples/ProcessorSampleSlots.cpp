// The oscillators' sample slots: what each plays (its descriptor), what the interface shows
// (status and message), the loads, locates and clears the oscillator panel asks for, and the
// loader's answers.
#include "processor/PluginProcessor.h"

using ORLUNE::Sampling::SampleAsset;
using ORLUNE::Sampling::SampleAssetDescriptor;
using ORLUNE::Sampling::SampleAssetManager;

namespace
{
// Message for a publish call that returns false, whether it was to set a sample or to withdraw
// one.
const char* const saturatedMessage = "Sample source retirement capacity is temporarily saturated.";

// Callers use the number as an array index straight after this test, and samplePublications is
// read at the number minus one, so 0 must not pass.
bool isOscillator (int osc) noexcept
{
    return osc == 1 || osc == 2;
}
} // namespace

// Differs from locating in two ways: the verb shown and the source kind, which decides whether a
// stored hash is demanded.
void MirewhelpAudioProcessor::loadSampleForOsc (int osc, const juce::File& file)
{
    submitSampleLoad (osc, file, "Loading ", SampleAssetManager::SourceKind::FreshFile);
}

void MirewhelpAudioProcessor::locateMissingSampleForOsc (int osc, const juce::File& file)
{
    submitSampleLoad (osc, file, "Locating ", SampleAssetManager::SourceKind::ReferencedFile);
}

void MirewhelpAudioProcessor::submitSampleLoad (int osc, const juce::File& file, const char* verb,
                                                SampleAssetManager::SourceKind kind)
{
    // Without a manager nothing could answer, so the slot is left as it was rather than stuck in
    // Loading.
    if (! isOscillator (osc) || sampleAssetManager == nullptr)
        return;

    // The panel's state is written before the request goes out, so whatever the answer writes
    // comes later and stands.
    sampleSlotStatus[(size_t)osc] = SampleSlotUIState::Loading;
    sampleSlotMessages[(size_t)osc] = verb + file.getFileName();
    ++sampleSlotRevision;

    // The file is looked at by the loader; the sample playing now plays on until it answers.
    // A located file must hold the audio the slot's stored hash names.
    SampleAssetManager::LoadRequest request;
    request.osc = osc;
    request.path = file.getFullPathName();
    // Only a located file is tied to the slot's earlier content. With no descriptor there is no
    // hash to demand, and the request goes out without one.
    if (kind == SampleAssetManager::SourceKind::ReferencedFile && sampleSlotHasDescriptor[(size_t)osc])
        request.expectedHash = sampleSlotDescriptors[(size_t)osc].contentHash;
    request.sourceKind = kind;
    sampleAssetManager->enqueueRequest (std::move (request));
    sendChangeMessage();
}

// Resets the four stored parts of a slot together so that they agree. It neither withdraws the
// published sample nor raises the revision; clearing and setting do that around it.
void MirewhelpAudioProcessor::resetSampleSlot (size_t slot)
{
    sampleSlotDescriptors[slot] = {};
    sampleSlotHasDescriptor[slot] = false;
    sampleSlotStatus[slot] = SampleSlotUIState::Empty;
    sampleSlotMessages[slot].clear();
}

void MirewhelpAudioProcessor::reportSampleSlotErrorForOsc (int osc, const juce::String& message)
{
    if (! isOscillator (osc))
        return;

    // Only the status, the message and the revision change. A published sample stays published,
    // and the saved state is not rewritten.
    sampleSlotStatus[(size_t)osc] = SampleSlotUIState::Error;
    sampleSlotMessages[(size_t)osc] = message.isNotEmpty() ? message : juce::String ("Unsupported sample file.");
    ++sampleSlotRevision;
    sendChangeMessage();
}

void MirewhelpAudioProcessor::clearSampleForOsc (int osc)
{
    if (! isOscillator (osc))
        return;

    // Comes first, so that an answer to an earlier load no longer matches the latest generation
    // and cannot bring a sample back after the clear.
    if (sampleAssetManager != nullptr)
        sampleAssetManager->invalidateSlot (osc);

    // Everything else waits for this withdrawal. If it is refused, the descriptor and the saved
    // state go on describing the sample that is still published.
    if (getSamplePublication (osc).publish (nullptr))
    {
        // Emptied before the commit below, so that the state is saved without this sample.
        resetSampleSlot ((size_t)osc);
        ++sampleSlotRevision;
        commitSampleAssetStateToAPVTS();
        updateVoiceSourceAssignments();
    }
    else
    {
        sampleSlotStatus[(size_t)osc] = SampleSlotUIState::Error;
        sampleSlotMessages[(size_t)osc] = saturatedMessage;
    }
    sendChangeMessage();
}

MirewhelpAudioProcessor::SampleSlotUIState MirewhelpAudioProcessor::getSampleSlotUIState (int osc) const
{
    SampleSlotUIState state;
    if (! isOscillator (osc))
        return state;

    const auto slot = (size_t)osc;
    // The revision is copied into the record, so a caller can compare two records to see whether
    // the slot data moved on between them. It is shared by both oscillators.
    state.revision = sampleSlotRevision.load();
    state.status = sampleSlotStatus[slot];
    state.message = sampleSlotMessages[slot];

    const bool described = sampleSlotHasDescriptor[slot];
    if (described)
    {
        const auto& d = sampleSlotDescriptors[slot];
        state.hasDescriptor = true;
        state.displayName = d.displayName;
        state.originalPath = d.originalPath;
        state.cachedRelativePath = d.cachedRelativePath;
        state.contentHash = d.contentHash;
        state.missing = d.missing;
        state.rootDetected = d.rootDetected;
        state.detectedRootNote = d.detectedRootNote;
        state.sourceSampleRate = d.sourceSampleRate;
        state.numChannels = d.numChannels;
        state.lengthSamples = d.lengthSamples;
    }

    // These two states are kept even when a sample is published: after a failed load the old
    // sample still plays, yet the panel must show the error.
    const bool busy = state.status == SampleSlotUIState::Loading || state.status == SampleSlotUIState::Error;
    // One snapshot serves both the test and the name, so the asset cannot vanish between them.
    // Oscillator 1 is at index 0 here, unlike in the slot arrays.
    if (const auto asset = samplePublications[slot - 1].snapshot())
    {
        // The descriptor's name wins; the asset's name fills in when there is no descriptor or its
        // name is empty.
        if (state.displayName.isEmpty())
            state.displayName = asset->displayName;
        if (! busy)
            state.status = SampleSlotUIState::Loaded;
    }
    else if (described && sampleSlotDescriptors[slot].missing)
    {
        // Applies only when no sample is published, and then replaces the stored status, Loading
        // and Error included.
        state.status = SampleSlotUIState::Missing;
    }
    else if (! described && ! busy)
    {
        // With no sample and no descriptor, a leftover Loaded or Missing reads as Empty, while a
        // first load in progress still shows as Loading.
        state.status = SampleSlotUIState::Empty;
    }
    return state;
}

void MirewhelpAudioProcessor::setSampleAssetForOsc (int osc, std::shared_ptr<const SampleAsset> asset,
                                                    const SampleAssetDescriptor* descriptor)
{
    if (! isOscillator (osc))
        return;

    const auto slot = (size_t)osc;
    // The one step that can fail, so it runs before any slot data changes. A refusal alters only
    // status and message.
    if (! getSamplePublication (osc).publish (asset))
    {
        sampleSlotStatus[slot] = SampleSlotUIState::Error;
        sampleSlotMessages[slot] = saturatedMessage;
        sendChangeMessage();
        return;
    }

    if (asset != nullptr)
    {
        SampleAssetDescriptor d;
        // Without a hash or an asset ID the descriptor identifies no sample, so none of its fields
        // are used and the asset supplies them.
        if (descriptor != nullptr && (descriptor->contentHash.isNotEmpty() || descriptor->assetId.isNotEmpty()))
            d = *descriptor;
        // The slot's own number replaces whatever the descriptor carried.
        d.osc = osc;
        if (d.assetId.isEmpty())
            d.assetId = asset->assetId;
        if (d.displayName.isEmpty())
            d.displayName = asset->displayName;
        // Only the file name of the cached copy is used, joined with the hash into a relative
        // path, so the saved path does not depend on where the data folder lies.
        if (d.cachedRelativePath.isEmpty())
            d.cachedRelativePath = SampleAssetManager::makeRelativeCachePath (
                asset->contentHash, juce::File (asset->cachedFilePath).getFileName());
        if (d.originalPath.isEmpty())
            d.originalPath = asset->originalPath;
        if (d.contentHash.isEmpty())
            d.contentHash = asset->contentHash;
        // Not conditional like the fields above: the decoded asset is consulted even when the
        // descriptor already had values.
        d.takeDecodedFacts (*asset);

        sampleSlotDescriptors[slot] = d;
        sampleSlotHasDescriptor[slot] = true;
        sampleSlotStatus[slot] = SampleSlotUIState::Loaded;
        sampleSlotMessages[slot] = "Sample loaded.";
    }
    else
    {
        // A null asset, once its publication is accepted, leaves the slot empty; the steps below
        // then save that and update the voices as for a new sample.
        resetSampleSlot (slot);
    }
    ++sampleSlotRevision;

    commitSampleAssetStateToAPVTS();
    updateVoiceSourceAssignments();
    sendChangeMessage();
}

void MirewhelpAudioProcessor::handleSampleLoadResult (SampleAssetManager::LoadResult result)
{
    const int osc = result.osc;
    // Drops answers for unknown oscillators, answers after the manager is gone, and answers to a
    // request that a later load or a clear has outdated.
    if (! isOscillator (osc) || sampleAssetManager == nullptr ||
        sampleAssetManager->getLatestGeneration (osc) != result.generation)
        return;

    const auto slot = (size_t)osc;
    using Status = SampleAssetManager::LoadStatus;
    switch (result.status)
    {
        case Status::Succeeded:
            // The asset is moved out, while the descriptor stays in the local result and is only
            // pointed to. Status, saving and notification are left to the called method.
            if (result.asset != nullptr)
                setSampleAssetForOsc (osc, std::move (result.asset), &result.descriptor);
            return;

        case Status::NotFound:
        {
            // The slot's own descriptor keeps the stored identity (paths, hash).
            auto descriptor = sampleSlotHasDescriptor[slot] ? sampleSlotDescriptors[slot] : result.descriptor;
            descriptor.osc = osc;
            // The flag goes into the descriptor as well as the status, so it is part of what the
            // commit below saves.
            descriptor.missing = true;
            sampleSlotDescriptors[slot] = descriptor;
            sampleSlotHasDescriptor[slot] = true;
            ++sampleSlotRevision;
            sampleSlotStatus[slot] = SampleSlotUIState::Missing;
            sampleSlotMessages[slot] = result.message.isNotEmpty() ? result.message : juce::String ("Sample file is missing.");
            // The sample is withdrawn after the slot is marked. If that fails, Error replaces
            // Missing, but the descriptor remains marked as missing and is still committed.
            if (! getSamplePublication (osc).publish (nullptr))
            {
                sampleSlotStatus[slot] = SampleSlotUIState::Error;
                sampleSlotMessages[slot] = saturatedMessage;
            }
            commitSampleAssetStateToAPVTS();
            updateVoiceSourceAssignments();
            sendChangeMessage();
            return;
        }

        // The saved state and the voices are left alone, since a file that failed to load replaces
        // nothing.
        case Status::Rejected:
        case Status::Failed:
            // The published asset and the descriptor stay: the previous sample keeps playing.
            sampleSlotStatus[slot] = SampleSlotUIState::Error;
            sampleSlotMessages[slot] = result.message.isNotEmpty() ? result.message : juce::String ("Sample load failed.");
            ++sampleSlotRevision;
            sendChangeMessage();
            return;

        // Such an answer has nothing to show, so the slot and its revision stay unchanged.
        case Status::Cancelled:
        case Status::Superseded:
            return;
    }
}
