// The sound state's record of the oscillators' samples ("SampleAssets"), the withdrawal of
// the published samples before a restore and the reloads after it.
#include "processor/samples/OscillatorSampleSlots.h"

#include "core/OrluneDataPaths.h"
#include "processor/state/restore/StateSyncParameterWrites.h"

using ORLUNE::Sampling::SampleAssetDescriptor;
using ORLUNE::Sampling::SampleAssetManager;

namespace orlune::samples
{
namespace
{
const juce::Identifier kSampleAssetsNode{"SampleAssets"};
const juce::Identifier kOscSampleNode{"OscSample"};

namespace Key
{
const juce::Identifier schemaVersion{"schemaVersion"};
const juce::Identifier osc{"osc"};
const juce::Identifier assetId{"assetId"};
const juce::Identifier displayName{"displayName"};
const juce::Identifier cachedRelativePath{"cachedRelativePath"};
const juce::Identifier originalPath{"originalPath"};
const juce::Identifier contentHash{"contentHash"};
const juce::Identifier detectedRootNote{"detectedRootNote"};
const juce::Identifier rootDetected{"rootDetected"};
const juce::Identifier sourceSampleRate{"sourceSampleRate"};
const juce::Identifier numChannels{"numChannels"};
const juce::Identifier lengthSamples{"lengthSamples"};
const juce::Identifier missing{"missing"};
} // namespace Key

juce::ValueTree toOscSample (int osc, const SampleAssetDescriptor& d)
{
    juce::ValueTree node (kOscSampleNode);
    node.setProperty (Key::osc, osc, nullptr);
    node.setProperty (Key::assetId, d.assetId, nullptr);
    node.setProperty (Key::displayName, d.displayName, nullptr);
    node.setProperty (Key::cachedRelativePath, d.cachedRelativePath, nullptr);
    node.setProperty (Key::originalPath, d.originalPath, nullptr);
    node.setProperty (Key::contentHash, d.contentHash, nullptr);
    node.setProperty (Key::detectedRootNote, d.detectedRootNote, nullptr);
    node.setProperty (Key::rootDetected, d.rootDetected, nullptr);
    node.setProperty (Key::sourceSampleRate, d.sourceSampleRate, nullptr);
    node.setProperty (Key::numChannels, d.numChannels, nullptr);
    node.setProperty (Key::lengthSamples, (juce::int64)d.lengthSamples, nullptr);
    node.setProperty (Key::missing, d.missing, nullptr);
    return node;
}

SampleAssetDescriptor fromOscSample (const juce::ValueTree& node, int osc)
{
    SampleAssetDescriptor d;
    // The oscillator is stored too, so a sample found missing is written back under its own
    // number and found again by the next restore.
    d.osc = osc;
    d.assetId = node.getProperty (Key::assetId, juce::String()).toString();
    d.displayName = node.getProperty (Key::displayName, juce::String()).toString();
    d.cachedRelativePath = node.getProperty (Key::cachedRelativePath, juce::String()).toString();
    d.originalPath = node.getProperty (Key::originalPath, juce::String()).toString();
    d.contentHash = node.getProperty (Key::contentHash, d.assetId).toString();
    d.detectedRootNote = (int)node.getProperty (Key::detectedRootNote, 60);
    d.rootDetected = (bool)node.getProperty (Key::rootDetected, false);
    d.sourceSampleRate = (double)node.getProperty (Key::sourceSampleRate, 44100.0);
    d.numChannels = (int)node.getProperty (Key::numChannels, 0);
    d.lengthSamples = (juce::int64)node.getProperty (Key::lengthSamples, (juce::int64)0);
    d.missing = (bool)node.getProperty (Key::missing, false);
    return d;
}
} // namespace

void OscillatorSampleSlots::writeStateInto (juce::ValueTree& state) const
{
    juce::ValueTree assets (kSampleAssetsNode);
    assets.setProperty (Key::schemaVersion, 1, nullptr);
    for (int osc = 1; osc <= 2; ++osc)
        if (hasDescriptor[(size_t)osc])
            assets.appendChild (toOscSample (osc, descriptors[(size_t)osc]), nullptr);
    orlune::state::replaceStateChild (state, assets);
}

void OscillatorSampleSlots::commitState()
{
    writeStateInto (soundState);
}

bool OscillatorSampleSlots::clearPublishedForRestore()
{
    // What plays now, kept so a refused withdrawal can be undone.
    const std::array<std::shared_ptr<const ORLUNE::Sampling::SampleAsset>, 2> before{
        publications[0].snapshot(), publications[1].snapshot()};

    // A refused withdrawal leaves its publication as it was; the other one, withdrawn, gets its
    // asset back, so a failed restore changes nothing the voices play.
    const std::array<bool, 2> cleared{publications[0].clearForRestore(),
                                      publications[1].clearForRestore()};
    if (! cleared[0] || ! cleared[1])
    {
        for (size_t k = 0; k < 2; ++k)
            if (cleared[k] && before[k] != nullptr)
                publications[k].publish (before[k]);
        return false;
    }

    if (loader != nullptr)
    {
        loader->invalidateSlot (1);
        loader->invalidateSlot (2);
    }

    for (size_t slot = 0; slot < 3; ++slot)
        reset (slot);
    ++revision;
    sourcesChanged();
    return true;
}

void OscillatorSampleSlots::syncFromState()
{
    if (loader == nullptr)
        return;
    const auto assets = soundState.getChildWithName (kSampleAssetsNode);
    if (! assets.isValid())
        return;

    const auto dataRoot = orlune::OrluneDataPaths::getSampleDataRoot();
    for (const auto& node : assets)
    {
        if (! node.hasType (kOscSampleNode))
            continue;
        const int osc = (int)node.getProperty (Key::osc, 0);
        if (osc != 1 && osc != 2)
            continue;

        const auto slot = (size_t)osc;
        auto descriptor = fromOscSample (node, osc);
        descriptors[slot] = descriptor;
        hasDescriptor[slot] = true;
        ++revision;

        // The cached copy first, then the user's source file. Only regular files count, and a
        // cached path only inside the sample cache: a stored path must never name just any
        // file, nor a pipe that would block the loader.
        juce::File file = SampleAssetManager::resolveCachedCopy (dataRoot, descriptor.cachedRelativePath);
        auto kind = SampleAssetManager::SourceKind::CachedCopy;
        if (file == juce::File() && juce::File::isAbsolutePath (descriptor.originalPath))
        {
            const juce::File original (descriptor.originalPath);
            if (SampleAssetManager::isRegularFile (original))
            {
                file = original;
                kind = SampleAssetManager::SourceKind::ReferencedFile;
            }
        }

        if (file == juce::File())
        {
            descriptors[slot].missing = true;
            ++revision;
            status[slot] = SampleSlotUIState::Missing;
            messages[slot] = "Sample file is missing.";
            continue;
        }

        status[slot] = SampleSlotUIState::Loading;
        messages[slot] = "Restoring " + descriptor.displayName;

        SampleAssetManager::LoadRequest request;
        request.osc = osc;
        request.path = file.getFullPathName();
        request.expectedHash = descriptor.contentHash.isNotEmpty() ? descriptor.contentHash : descriptor.assetId;
        request.descriptor = descriptor;
        request.sourceKind = kind;
        request.hasDescriptor = true;
        loader->enqueueRequest (std::move (request));
    }

    commitState();
    changes.sendChangeMessage();
}
} // namespace orlune::samples
