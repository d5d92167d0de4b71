// The oscillators' sample slots: what each plays (its descriptor), what the interface shows
// (status and message), the loads, locates and clears the oscillator panel asks for, and the
// loader's answers.
#include "processor/samples/OscillatorSampleSlots.h"

using ORLUNE::Sampling::SampleAsset;
using ORLUNE::Sampling::SampleAssetDescriptor;
using ORLUNE::Sampling::SampleAssetManager;

namespace orlune::samples
{
namespace
{
// The slot shows this when its publication refuses to take or withdraw a sample.
const char* const saturatedMessage = "Sample source retirement capacity is temporarily saturated.";

// Guards the arrays indexed by oscillator: they have three elements with index 0 unused, so only 1
// and 2 may reach them.
bool isOscillator (int osc) noexcept
{
    return osc == 1 || osc == 2;
}
} // namespace

// The tree and the broadcaster are held by reference, so both must outlive this object. The
// callback is moved in and called without a null check, so it must hold a function.
OscillatorSampleSlots::OscillatorSampleSlots (juce::ValueTree& state, juce::ChangeBroadcaster& changeBroadcaster,
                                              std::function<void()> onSourcesChanged)
    : soundState (state), changes (changeBroadcaster), sourcesChanged (std::move (onSourcesChanged))
{
}

// The loader's callback captures this object, so the loader goes first, while the slots it writes
// to still exist.
OscillatorSampleSlots::~OscillatorSampleSlots()
{
    stopLoader();
}

void OscillatorSampleSlots::startLoader (const juce::File& dataRoot)
{
    loader = std::make_unique<SampleAssetManager> (
        dataRoot, [this] (SampleAssetManager::LoadResult result) { handleLoadResult (std::move (result)); });
}

// Leaves the pointer null, which submitLoad, clear and handleLoadResult all test, so later loads
// and late answers fall through.
void OscillatorSampleSlots::stopLoader()
{
    loader.reset();
}

void OscillatorSampleSlots::collectRetired()
{
    for (auto& p : publications)
        p.collectRetired();
}

void OscillatorSampleSlots::showMessage (int osc, const juce::String& message)
{
    // Changes the text alone: status and revision stay as they are and no change message is sent.
    if (isOscillator (osc))
        messages[(size_t)osc] = message;
}

void OscillatorSampleSlots::load (int osc, const juce::File& file)
{
    submitLoad (osc, file, "Loading ", SampleAssetManager::SourceKind::FreshFile);
}

void OscillatorSampleSlots::locateMissing (int osc, const juce::File& file)
{
    submitLoad (osc, file, "Locating ", SampleAssetManager::SourceKind::ReferencedFile);
}

void OscillatorSampleSlots::submitLoad (int osc, const juce::File& file, const char* verb,
                                                SampleAssetManager::SourceKind kind)
{
    // The loader is null before startLoader and after stopLoader; the slot then keeps its state
    // instead of showing a load that would never finish.
    if (! isOscillator (osc) || loader == nullptr)
        return;

    // Set before the request is queued, so Loading can never overwrite the state an answer leaves.
    // Descriptor and publication are not touched.
    status[(size_t)osc] = SampleSlotUIState::Loading;
    messages[(size_t)osc] = verb + file.getFileName();
    ++revision;

    // The file is looked at by the loader; the sample playing now plays on until it answers.
    // A located file must hold the audio the slot's stored hash names.
    SampleAssetManager::LoadRequest request;
    request.osc = osc;
    request.path = file.getFullPathName();
    // A fresh file may hold any audio, so it carries no expected hash. Neither does a located file
    // when the slot has no descriptor to compare with.
    if (kind == SampleAssetManager::SourceKind::ReferencedFile && hasDescriptor[(size_t)osc])
        request.expectedHash = descriptors[(size_t)osc].contentHash;
    request.sourceKind = kind;
    loader->enqueueRequest (std::move (request));
    changes.sendChangeMessage();
}

// Clears the stored record only. The publication, the revision and the sound state are the
// caller's to update. The index is not checked, so it must be below 3.
void OscillatorSampleSlots::reset (size_t slot)
{
    descriptors[slot] = {};
    hasDescriptor[slot] = false;
    status[slot] = SampleSlotUIState::Empty;
    messages[slot].clear();
}

void OscillatorSampleSlots::reportError (int osc, const juce::String& message)
{
    if (! isOscillator (osc))
        return;

    // The descriptor and the published sample stay, so a sample that was playing plays on behind
    // the error. getUIState lets Error outrank a published asset.
    status[(size_t)osc] = SampleSlotUIState::Error;
    messages[(size_t)osc] = message.isNotEmpty() ? message : juce::String ("Unsupported sample file.");
    ++revision;
    changes.sendChangeMessage();
}

void OscillatorSampleSlots::clear (int osc)
{
    if (! isOscillator (osc))
        return;

    // Done before the withdrawal, so a decode still in flight counts as outdated in
    // handleLoadResult and cannot refill the slot just cleared.
    if (loader != nullptr)
        loader->invalidateSlot (osc);

    // The record is emptied only once the publication has let the sample go. On refusal the
    // descriptor stays, so it still describes what plays.
    if (publication (osc).publish (nullptr))
    {
        // Must come before commitState, which writes a node for each slot that has a descriptor;
        // with the flag off, this slot drops out of the saved state.
        reset ((size_t)osc);
        ++revision;
        commitState();
        sourcesChanged();
    }
    else
    {
        status[(size_t)osc] = SampleSlotUIState::Error;
        messages[(size_t)osc] = saturatedMessage;
    }
    changes.sendChangeMessage();
}

// Builds the record from three sources: the stored status and message, the descriptor, and what is
// published at this moment. The publication can correct the stored status in the returned copy,
// but the slot itself is not changed.
SampleSlotUIState OscillatorSampleSlots::getUIState (int osc) const
{
    SampleSlotUIState state;
    if (! isOscillator (osc))
        return state;

    const auto slot = (size_t)osc;
    state.revision = revision.load();
    state.status = status[slot];
    state.message = messages[slot];

    const bool described = hasDescriptor[slot];
    if (described)
    {
        const auto& d = descriptors[slot];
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

    // Loading and Error outrank a published sample. If oscillator 2 plays one file while another
    // is decoding, the panel shows Loading, not Loaded.
    const bool busy = state.status == SampleSlotUIState::Loading || state.status == SampleSlotUIState::Error;
    // Publications have no unused first element, so slot 1 reads index 0 and slot 2 reads index 1.
    // The snapshot keeps the asset alive while its name is read.
    if (const auto asset = publications[slot - 1].snapshot())
    {
        if (state.displayName.isEmpty())
            state.displayName = asset->displayName;
        if (! busy)
            state.status = SampleSlotUIState::Loaded;
    }
    else if (described && descriptors[slot].missing)
    {
        // Reached only with nothing published. This case does not look at busy, so a missing
        // sample reads as Missing whatever status is stored.
        state.status = SampleSlotUIState::Missing;
    }
    else if (! described && ! busy)
    {
        state.status = SampleSlotUIState::Empty;
    }
    return state;
}

void OscillatorSampleSlots::setAsset (int osc, std::shared_ptr<const SampleAsset> asset,
                                                    const SampleAssetDescriptor* descriptor)
{
    if (! isOscillator (osc))
        return;

    const auto slot = (size_t)osc;
    // Published first, so a refusal returns with the old descriptor and saved state intact. The
    // pointer is not moved here because the asset is read again below.
    if (! publication (osc).publish (asset))
    {
        status[slot] = SampleSlotUIState::Error;
        messages[slot] = saturatedMessage;
        changes.sendChangeMessage();
        return;
    }

    if (asset != nullptr)
    {
        SampleAssetDescriptor d;
        // A descriptor counts only if it carries a hash or an asset ID. One with just a display
        // name is ignored whole, and every field then comes from the asset.
        if (descriptor != nullptr && (descriptor->contentHash.isNotEmpty() || descriptor->assetId.isNotEmpty()))
            d = *descriptor;
        d.osc = osc;
        // Each gap is filled on its own: a descriptor holding only a content hash keeps that hash
        // and takes ID, name and both paths from the asset.
        if (d.assetId.isEmpty())
            d.assetId = asset->assetId;
        if (d.displayName.isEmpty())
            d.displayName = asset->displayName;
        // Built from the asset's hash and the bare file name of its cached copy, so the absolute
        // cache folder does not enter the saved state.
        if (d.cachedRelativePath.isEmpty())
            d.cachedRelativePath = SampleAssetManager::makeRelativeCachePath (
                asset->contentHash, juce::File (asset->cachedFilePath).getFileName());
        if (d.originalPath.isEmpty())
            d.originalPath = asset->originalPath;
        if (d.contentHash.isEmpty())
            d.contentHash = asset->contentHash;
        // Runs after the gaps are filled and whether or not a descriptor was given, so the asset
        // has the last word on the decoded facts.
        d.takeDecodedFacts (*asset);

        descriptors[slot] = d;
        hasDescriptor[slot] = true;
        status[slot] = SampleSlotUIState::Loaded;
        messages[slot] = "Sample loaded.";
    }
    else
    {
        reset (slot);
    }
    ++revision;

    // The descriptor has to be final by now, since commitState serialises the slots as they stand.
    commitState();
    sourcesChanged();
    changes.sendChangeMessage();
}

void OscillatorSampleSlots::handleLoadResult (SampleAssetManager::LoadResult result)
{
    const int osc = result.osc;
    // Only the newest request may change the slot. If two files are asked for in turn and the
    // first answers late, its generation differs from the latest and the answer is dropped.
    if (! isOscillator (osc) || loader == nullptr ||
        loader->getLatestGeneration (osc) != result.generation)
        return;

    const auto slot = (size_t)osc;
    using Status = SampleAssetManager::LoadStatus;
    switch (result.status)
    {
        case Status::Succeeded:
            // The descriptor is passed by address; it lives in the local result, which outlasts
            // the call.
            if (result.asset != nullptr)
                setAsset (osc, std::move (result.asset), &result.descriptor);
            return;

        case Status::NotFound:
        {
            // The slot's own descriptor keeps the stored identity (paths, hash).
            auto descriptor = hasDescriptor[slot] ? descriptors[slot] : result.descriptor;
            // Set again because the descriptor may come from the result, and the number must match
            // the slot it is stored in.
            descriptor.osc = osc;
            descriptor.missing = true;
            descriptors[slot] = descriptor;
            hasDescriptor[slot] = true;
            ++revision;
            status[slot] = SampleSlotUIState::Missing;
            messages[slot] = result.message.isNotEmpty() ? result.message : juce::String ("Sample file is missing.");
            // When the withdrawal is refused the old sample is still published, so the status
            // turns from Missing to Error, which getUIState keeps showing over that sample.
            if (! publication (osc).publish (nullptr))
            {
                status[slot] = SampleSlotUIState::Error;
                messages[slot] = saturatedMessage;
            }
            commitState();
            sourcesChanged();
            changes.sendChangeMessage();
            return;
        }

        // Nothing saved or played has changed, so neither commitState nor sourcesChanged runs;
        // only the panel is told.
        case Status::Rejected:
        case Status::Failed:
            // The published asset and the descriptor stay: the previous sample keeps playing.
            status[slot] = SampleSlotUIState::Error;
            messages[slot] = result.message.isNotEmpty() ? result.message : juce::String ("Sample load failed.");
            ++revision;
            changes.sendChangeMessage();
            return;

        // The slot keeps the status and message it has, and no change message is sent.
        case Status::Cancelled:
        case Status::Superseded:
            return;
    }
}
} // namespace orlune::samples
