// The generated-wavetable registry: tables converted from samples, registered by generated id
// in the catalog and the realtime slots, and found again in the cache folder at start-up.
#include "processor/PluginProcessor.h"

#include "core/ShallowParsing.h"
#include "processor/assets/SampleAssetManager.h"

namespace
{
constexpr const char* kGeneratedCacheFolder = "Generated/Wavetables";

ORLUNE::WavetableCatalog::Entry makeGeneratedEntry (const ORLUNE::GeneratedWT::GeneratedWavetableDescriptor& d,
                                                    const juce::File& file)
{
    ORLUNE::WavetableCatalog::Entry entry;
    entry.stableId = "generated:sample:" + d.generatedId;
    entry.name = d.displayName.isNotEmpty() ? d.displayName : d.generatedId;
    entry.kind = ORLUNE::WavetableCatalog::GeneratedFromSample;
    entry.categoryPath = juce::StringArray ("Generated", "From Samples");
    entry.file = file;
    entry.sourceSignature = ORLUNE::WavetableCatalog::makeSourceSignature (entry);
    return entry;
}
} // namespace

juce::File MirewhelpAudioProcessor::resolveGeneratedWavetableFileFromDescriptor (
    const GeneratedWavetableDescriptor& descriptor) const
{
    // A path from a state or a metadata file may only name a file of the cache.
    return ORLUNE::Sampling::SampleAssetManager::resolveCachedFileIn (getSampleDataRootDirectory(),
                                                                     descriptor.cacheRelativePath, kGeneratedCacheFolder);
}

int MirewhelpAudioProcessor::getGeneratedWavetableSlot (const juce::String& generatedId) const
{
    return generatedWavetableSlotsById.contains (generatedId) ? generatedWavetableSlotsById[generatedId] : 0;
}

int MirewhelpAudioProcessor::registerGeneratedWavetable (GeneratedWavetableDescriptor descriptor,
                                                         std::shared_ptr<WavetableSet> table)
{
    const auto id = descriptor.generatedId;
    if (id.isEmpty())
        return 0;

    // Registered with a table before: it keeps its slot and table while the catalog still
    // names that slot.
    if (generatedWavetableSlotsById.contains (id))
    {
        const int slot = generatedWavetableSlotsById[id];
        if (wavetableCatalog.getEntryForSlot (slot).slot == slot)
            return slot;
        auto entry = makeGeneratedEntry (descriptor, resolveGeneratedWavetableFileFromDescriptor (descriptor));
        wavetableCatalog.reattachGeneratedTable (std::move (entry), slot, std::move (table));
        return slot;
    }

    const auto byId = [&id] (const GeneratedWavetableRegistryEntry& e) { return e.descriptor.generatedId == id; };
    auto existing = std::find_if (generatedWavetableRegistry.begin(), generatedWavetableRegistry.end(), byId);

    if (table == nullptr)
    {
        if (existing == generatedWavetableRegistry.end())
        {
            descriptor.missing = true;
            generatedWavetableRegistry.push_back ({descriptor, nullptr, 0});
        }
        // The catalog looks at the file itself: one that is there but failed to read keeps a
        // slot and is read again on first use.
        addOrRefreshFileBackedWavetableCatalogEntry (
            makeGeneratedEntry (descriptor, resolveGeneratedWavetableFileFromDescriptor (descriptor)));
        return 0;
    }

    auto entry = makeGeneratedEntry (descriptor, resolveGeneratedWavetableFileFromDescriptor (descriptor));
    entry.loaded = true;
    entry.missing = false;
    entry.available = true;
    const int slot = wavetableCatalog.installGeneratedTable (std::move (entry), table);
    if (slot <= 0)
        return 0;

    descriptor.missing = false;
    GeneratedWavetableRegistryEntry registered{descriptor, std::move (table), slot};
    if (existing != generatedWavetableRegistry.end())
        *existing = std::move (registered);
    else
        generatedWavetableRegistry.push_back (std::move (registered));
    generatedWavetableSlotsById.set (id, slot);
    return slot;
}

void MirewhelpAudioProcessor::scanGeneratedWavetableCacheMetadata()
{
    const auto root = getGeneratedWavetableRootDirectory();
    if (!root.isDirectory())
        return;

    for (const auto& file : root.findChildFiles (juce::File::findFiles, true, "metadata.json"))
    {
        // JUCE counts arrays as objects too; only a JSON object describes a table.
        const auto parsed = orlune::parsing::parseJson (file.loadFileAsString());
        if (parsed.getDynamicObject() == nullptr)
        {
            wavetableCatalog.addDiagnostic ("Skipped generated wavetable metadata " + file.getFullPathName() +
                                            ": not a JSON object");
            continue;
        }

        auto d = GeneratedWavetableDescriptor::fromJson (parsed);
        if (d.metadataRelativePath.isEmpty())
            d.metadataRelativePath = file.getFileName();
        if (d.generatedId.isEmpty())
            d.generatedId = file.getParentDirectory().getFileName();
        if (d.displayName.isEmpty())
            d.displayName = d.generatedId;

        const auto wav = resolveGeneratedWavetableFileFromDescriptor (d);
        auto table = std::make_shared<WavetableSet>();
        if (wav == juce::File() || !table->loadFromFile (wav))
        {
            d.missing = true;
            registerGeneratedWavetable (d, nullptr);
            continue;
        }

        if (d.frameCount < 1)
            d.frameCount = (int32_t)table->frames.size();
        if (d.frameSize < 1)
            d.frameSize = WavetableSet::kFrameSize;
        table->name = d.displayName.toStdString();
        table->sourceFile = wav;
        registerGeneratedWavetable (d, std::move (table));
    }
}
