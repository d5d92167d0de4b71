// The generated-wavetable registry: tables converted from samples, registered by generated id
// in the catalog and the realtime slots, and found again in the cache folder at start-up.
#include "processor/wavetables/GeneratedWavetableRegistry.h"

#include "core/OrluneDataPaths.h"
#include "core/ShallowParsing.h"
#include "processor/assets/SampleAssetManager.h"
#include "processor/assets/WavetableCatalog.h"

#include <algorithm>

namespace orlune::wavetables
{
namespace
{
constexpr const char* kGeneratedCacheFolder = "Generated/Wavetables";

// The id becomes part of the stable id, so a table with generatedId "a1" is listed as
// "generated:sample:a1", and that id also serves as its name when the descriptor has no display
// name.
ORLUNE::WavetableCatalog::Entry makeGeneratedEntry (const ORLUNE::GeneratedWT::GeneratedWavetableDescriptor& d,
                                                    const juce::File& file)
{
    ORLUNE::WavetableCatalog::Entry entry;
    entry.stableId = "generated:sample:" + d.generatedId;
    entry.name = d.displayName.isNotEmpty() ? d.displayName : d.generatedId;
    entry.kind = ORLUNE::WavetableCatalog::GeneratedFromSample;
    entry.categoryPath = juce::StringArray ("Generated", "From Samples");
    entry.file = file;
    // Made after the other fields are filled in, because the signature is computed from the entry
    // itself.
    entry.sourceSignature = ORLUNE::WavetableCatalog::makeSourceSignature (entry);
    return entry;
}
} // namespace

// Both arguments are kept as references, so the catalog and the tree must outlive the registry.
GeneratedWavetableRegistry::GeneratedWavetableRegistry (ORLUNE::WavetableCatalog& wavetableCatalog, juce::ValueTree& state)
    : catalog (wavetableCatalog), soundState (state)
{
}

juce::File GeneratedWavetableRegistry::resolveFile (const Descriptor& descriptor) const
{
    // A path from a state or a metadata file may only name a file of the cache.
    return ORLUNE::Sampling::SampleAssetManager::resolveCachedFileIn (orlune::OrluneDataPaths::getSampleDataRoot(),
                                                                     descriptor.cacheRelativePath, kGeneratedCacheFolder);
}

int GeneratedWavetableRegistry::slotOf (const juce::String& generatedId) const
{
    return slotsById.contains (generatedId) ? slotsById[generatedId] : 0;
}

juce::String GeneratedWavetableRegistry::idAtSlot (int slot) const
{
    // Entries recorded missing hold slot 0; skipping them keeps a lookup of slot 0 from returning
    // one of their ids.
    for (const auto& entry : registry)
        if (entry.slot == slot && !entry.descriptor.missing)
            return entry.descriptor.generatedId;
    return {};
}

juce::String GeneratedWavetableRegistry::assignedId (int osc) const
{
    return assignedIds[osc == 1 ? 0 : 1];
}

void GeneratedWavetableRegistry::assign (int osc, const juce::String& generatedId)
{
    // Changes only the assignment in memory; the sound state names it after commitState, which
    // callers run next.
    assignedIds[osc == 1 ? 0 : 1] = generatedId;
}

// Works by id in three cases: an id already in slotsById keeps its slot, a null table is recorded
// as missing and gives 0, and a table for an id not yet in the map is installed in the catalog and
// entered here.
int GeneratedWavetableRegistry::registerTable (Descriptor descriptor, std::shared_ptr<WavetableSet> table)
{
    const auto id = descriptor.generatedId;
    if (id.isEmpty())
        return 0;

    // Registered with a table before: it keeps its slot and table while the catalog still
    // names that slot.
    if (slotsById.contains (id))
    {
        const int slot = slotsById[id];
        if (catalog.getEntryForSlot (slot).slot == slot)
            return slot;
        auto entry = makeGeneratedEntry (descriptor, resolveFile (descriptor));
        catalog.reattachGeneratedTable (std::move (entry), slot, std::move (table));
        return slot;
    }

    const auto byId = [&id] (const Entry& e) { return e.descriptor.generatedId == id; };
    // Finds an entry recorded missing earlier. If "a1" was scanned without a readable file, its
    // entry has slot 0; when a table for "a1" arrives, that entry is overwritten in place, so the
    // id keeps its position and gets no duplicate.
    auto existing = std::find_if (registry.begin(), registry.end(), byId);

    if (table == nullptr)
    {
        if (existing == registry.end())
        {
            descriptor.missing = true;
            registry.push_back ({descriptor, nullptr, 0});
        }
        // The catalog looks at the file itself: one that is there but failed to read keeps a
        // slot and is read again on first use.
        catalog.addOrRefreshFileBackedEntry (makeGeneratedEntry (descriptor, resolveFile (descriptor)));
        // The id stays out of slotsById, so slotOf also gives 0 for it and a later call with a
        // table can still install it.
        return 0;
    }

    auto entry = makeGeneratedEntry (descriptor, resolveFile (descriptor));
    entry.loaded = true;
    entry.missing = false;
    entry.available = true;
    // The table is passed without a move because the registry entry below shares ownership of it.
    const int slot = catalog.installGeneratedTable (std::move (entry), table);
    // Nothing in the registry has changed yet, so after a failed install an earlier missing entry
    // stays as it was.
    if (slot <= 0)
        return 0;

    descriptor.missing = false;
    Entry registered{descriptor, std::move (table), slot};
    if (existing != registry.end())
        *existing = std::move (registered);
    else
        registry.push_back (std::move (registered));
    slotsById.set (id, slot);
    return slot;
}

void GeneratedWavetableRegistry::scanCacheMetadata()
{
    const auto root = orlune::OrluneDataPaths::getGeneratedWavetableRoot();
    if (!root.isDirectory())
        return;

    for (const auto& file : root.findChildFiles (juce::File::findFiles, true, "metadata.json"))
    {
        // JUCE counts arrays as objects too; only a JSON object describes a table.
        const auto parsed = orlune::parsing::parseJson (file.loadFileAsString());
        if (parsed.getDynamicObject() == nullptr)
        {
            catalog.addDiagnostic ("Skipped generated wavetable metadata " + file.getFullPathName() +
                                   ": not a JSON object");
            continue;
        }

        auto d = Descriptor::fromJson (parsed);
        if (d.metadataRelativePath.isEmpty())
            d.metadataRelativePath = file.getFileName();
        // A file without an id takes its folder's name: "Pad1/metadata.json" registers as "Pad1".
        // This must precede the display name, which falls back to the id, and the registration,
        // which refuses an empty id.
        if (d.generatedId.isEmpty())
            d.generatedId = file.getParentDirectory().getFileName();
        if (d.displayName.isEmpty())
            d.displayName = d.generatedId;

        const auto wav = resolveFile (d);
        auto table = std::make_shared<WavetableSet>();
        // An unresolved path gives an empty File, and the test for it comes first so that no load
        // is tried on it.
        if (wav == juce::File() || !table->loadFromFile (wav))
        {
            d.missing = true;
            registerTable (d, nullptr);
            continue;
        }

        // The loaded table only fills gaps: a recorded count of 0 becomes 64 for a file of 64
        // frames, while a recorded 32 stays 32. It is done before registering because the registry
        // stores its own copy of the descriptor.
        if (d.frameCount < 1)
            d.frameCount = (int32_t)table->frames.size();
        if (d.frameSize < 1)
            d.frameSize = WavetableSet::kFrameSize;
        table->name = d.displayName.toStdString();
        table->sourceFile = wav;
        registerTable (d, std::move (table));
    }
}
} // namespace orlune::wavetables
