/*
 * Turns the parameter tree and its catalog into a strand of rungs, and keeps a window of that
 * strand filled with live values. The static build makes the descriptors first, then the strand
 * and its region runs, then the window; each step reads the one before. After that, capture()
 * republishes values only, while refreshEngagedTopologyIfNeeded() swaps in a new strand when its
 * signature differs. The ready, failed and buildAttempted flags limit the build to one attempt
 * until reset(). The methods share snapshot and valueSnapshot without locking.
 */
#include "ui/performance/GenomeSemanticModelBridge.h"

#include "dsp/fx/ZuzorudivEngine.h"
#include "processor/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstring>

namespace orlune::performance
{
namespace
{
// Bipolar gives 1, any type beginning with "stepped" (such as "stepped_enum") 2, toggle 3, and
// everything else, including an empty type, 0 for continuous.
int controlKindFor (const juce::String& controlType)
{
    if (controlType.equalsIgnoreCase ("bipolar"))
        return 1;
    if (controlType.startsWithIgnoreCase ("stepped"))
        return 2;
    if (controlType.equalsIgnoreCase ("toggle"))
        return 3;
    return 0;
}
} // namespace

juce::String GenomeSemanticModelBridge::staticSelectorDisplayName (const juce::String& id, float value)
{
    if (id.equalsIgnoreCase ("OSC1_UNISON_MODE") || id.equalsIgnoreCase ("OSC2_UNISON_MODE"))
    {
        static const char* const modes[] = {"Classic", "Hyper", "Diffused", "Binaural", "Chaos", "Shadow", "Fifth"};
        // The value is itself the mode index, rounded to the nearest integer; the limit keeps
        // values outside 0..6 inside the array.
        return modes[juce::jlimit (0, 6, (int)std::nearbyint (value))];
    }
    if (id.equalsIgnoreCase ("DELAY_RHYTHM") || id.endsWithIgnoreCase ("_delay_rhythm"))
    {
        static const char* const patterns[] = {"Quarter notes / linear", "Eighth notes", "Dotted eighths", "Triplets",
                                               "Gallop"};
        // Here the value is 0..1 and is cut into five nearly equal bands. 0.5 gives 2.4995, so
        // index 2, "Dotted eighths". The factor stays just under 5 so that 1.0 lands on index 4
        // rather than one past the end.
        return patterns[juce::jlimit (0, 4, (int)std::floor (juce::jlimit (0.0f, 1.0f, value) * 4.999f))];
    }
    return {};
}

GenomeSemanticModelBridge::GenomeSemanticModelBridge (juce::AudioProcessorValueTreeState& tree) : apvts (tree)
{
    // Looks the engine up on every call instead of storing it, so a null engine or a different
    // processor type simply reads as an empty rack.
    const auto rack = [this]() -> ZuzorudivEngine*
    {
        auto* synth = dynamic_cast<MirewhelpAudioProcessor*> (&apvts.processor);
        return synth != nullptr ? synth->getZuzorudivEngine() : nullptr;
    };
    rackModuleCount = [rack]
    {
        auto* engine = rack();
        return engine != nullptr ? engine->getMirrorCount() : 0;
    };
    rackModuleAt = [rack] (int position)
    {
        auto* engine = rack();
        // A position outside the chain returns a default module with empty strings and lane -1, so
        // the engine is never indexed out of range.
        if (engine == nullptr || position < 0 || position >= engine->getMirrorCount())
            return RackModule{};
        const auto& entry = engine->getMirrorEntry (position);
        return RackModule{entry.type, entry.id, entry.lane};
    };
}

void GenomeSemanticModelBridge::fail (const juce::String& message)
{
    lastError = message;
    ready = false;
    failed = true;
}

juce::RangedAudioParameter* GenomeSemanticModelBridge::parameter (juce::StringRef id) const
{
    return apvts.getParameter (id);
}

const GenomeParameterDescriptor* GenomeSemanticModelBridge::findDescriptor (const juce::Identifier& handle) const
{
    // Linear search. The returned pointer refers into snapshot.descriptors, so it must not be kept
    // across anything that appends a descriptor or resets the snapshot.
    for (const auto& descriptor : snapshot.descriptors)
        if (descriptor.handle == handle)
            return &descriptor;
    return nullptr;
}

int GenomeSemanticModelBridge::strandIndexOf (const juce::Identifier& handle) const
{
    const auto& strand = snapshot.strandOrder;
    for (size_t i = 0; i < strand.size(); ++i)
        if (strand[i] == handle)
            return (int)i;
    return -1;
}

const ParameterValueCell* GenomeSemanticModelBridge::findValueCell (const juce::Identifier& handle) const
{
    for (const auto& cell : valueSnapshot.cells)
        if (cell.handle == handle)
            return &cell;
    return nullptr;
}

bool GenomeSemanticModelBridge::ensureStaticSnapshot()
{
    if (ready)
        return true;
    // A failed build is not retried on each capture; reset() clears both flags and allows another
    // attempt.
    if (failed || buildAttempted)
        return false;
    if (! loadAddressingMap())
        return false;
    // Revision 0 is left to mean nothing built. A first build gets 1, and since reset() raises the
    // seed, the build after it gets 2.
    if (revisionSeed == 0)
        revisionSeed = 1;
    buildAttempted = true;

    snapshot = StaticPatchGenomeSnapshot{};
    snapshot.revision = snapshot.topologyRevision = revisionSeed;

    int rangedCount = 0;
    for (auto* base : apvts.processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (base);
        if (ranged == nullptr)
            continue;
        // Counts each ranged parameter, also those skipped below. If the second of three has no
        // catalog row, the two descriptors carry indices 0 and 2, so this is not a position in
        // snapshot.descriptors.
        const int parameterIndex = rangedCount++;
        const auto id = ranged->getParameterID();
        const auto row = addressing.find (id.toStdString());
        if (row == addressing.end() || row->second.region.equalsIgnoreCase ("UI"))
            continue;
        const auto& meta = row->second;
        GenomeParameterDescriptor descriptor;
        descriptor.handle = juce::Identifier (id);
        descriptor.id = id;
        descriptor.display = meta.display.isNotEmpty() ? meta.display : ranged->getName (128);
        descriptor.region = meta.region;
        descriptor.controlType = meta.controlType;
        descriptor.rangeOrChoices = meta.rangeOrChoices;
        descriptor.defaultText = meta.defaultText;
        descriptor.parameterIndex = parameterIndex;
        descriptor.choiceCount = ranged->getAllValueStrings().size();
        const auto& range = ranged->getNormalisableRange();
        descriptor.rangeStart = range.start;
        descriptor.rangeEnd = range.end;
        descriptor.defaultNormalised = ranged->getDefaultValue();
        descriptor.defaultValue = ranged->convertFrom0to1 (descriptor.defaultNormalised);
        snapshot.descriptors.push_back (std::move (descriptor));
    }
    if (rangedCount == 0)
    {
        fail ("live APVTS enumeration produced zero RangedAudioParameter entries");
        return false;
    }

    // Has to follow the loop above, because the tables refer to descriptors by their index in the
    // finished list, and the strand computation relies on the tables.
    compileStrandTables();
    const auto& computed = computeEngagedTopology();
    // Copied, because computeEngagedTopology() returns a reference to storage that its next call
    // reuses.
    snapshot.strandOrder = computed.handles;
    topologySignature = juce::String::fromUTF8 (computed.signature.data(), (int)computed.signature.size());
    rebuildRegionRunsForCurrentTopology();
    if (snapshot.strandOrder.empty())
    {
        fail ("sparse-region genome strand produced zero live mapped entries");
        return false;
    }

    snapshot.windowStart = 0;
    snapshot.windowSize = std::min ((int)snapshot.strandOrder.size(), maxWindowSize);
    updateVisibleWindowSnapshot();
    ready = true;
    failed = false;
    lastError.clear();
    return true;
}

void GenomeSemanticModelBridge::updateVisibleWindowSnapshot()
{
    snapshot.visibleHandles.clear();
    snapshot.windowEntries.clear();
    const int n = (int)snapshot.strandOrder.size();
    if (n == 0)
        return;
    int size = snapshot.windowSize > 0 ? snapshot.windowSize : std::min (n, maxWindowSize);
    size = juce::jlimit (1, n, size);
    snapshot.windowSize = size;
    // Keeps the window inside the strand after it shrinks. With 100 rungs and a size of 48 the
    // last valid start is 52; when the whole strand fits, the start is 0.
    snapshot.windowStart = juce::jlimit (0, std::max (n - size, 0), snapshot.windowStart);
    const int end = std::min (snapshot.windowStart + size, n);

    for (int i = snapshot.windowStart; i < end; ++i)
    {
        const auto& handle = snapshot.strandOrder[(size_t)i];
        const auto* descriptor = findDescriptor (handle);
        if (descriptor == nullptr)
            continue;
        snapshot.visibleHandles.push_back (handle);
        GenomeWindowEntry entry;
        entry.handle = handle;
        entry.id = descriptor->id;
        entry.display = descriptor->display;
        entry.region = descriptor->region;
        entry.controlType = descriptor->controlType;
        entry.controlKind = controlKindFor (descriptor->controlType);
        const auto colour = regionColorFor (descriptor->region);
        entry.r = colour.r;
        entry.g = colour.g;
        entry.b = colour.b;
        // Later sources override earlier ones: the default, then the last published cell, then the
        // live parameter. Rack header rungs have no live parameter and stop at one of the first
        // two.
        entry.value01 = descriptor->defaultNormalised;
        if (const auto* cell = findValueCell (handle))
            entry.value01 = cell->normalised;
        if (const auto* live = parameter (descriptor->id))
            entry.value01 = juce::jlimit (0.0f, 1.0f, live->getValue());
        snapshot.windowEntries.push_back (std::move (entry));
    }
}

void GenomeSemanticModelBridge::publishVisibleValueSnapshot()
{
    auto& values = valueSnapshot;
    values.version = 1;
    values.staticRevision = snapshot.revision;
    ++values.sequence;
    // A rung whose value has not moved keeps its text: most ticks change nothing.
    previousCells.swap (values.cells);
    // After the swap this holds the cells from two publications ago; clearing them keeps the
    // vector's capacity for reuse. Following reset() or disable() the swapped-out list is empty,
    // so no old text is carried over.
    values.cells.clear();
    values.cells.reserve (snapshot.visibleHandles.size());
    // Compares by window slot, not by searching. When the window scrolls by one rung, the handles
    // no longer line up and the texts are made again. The returned pointer stays valid through the
    // loop because previousCells is not touched there.
    const auto unchangedText = [this] (size_t position, const juce::Identifier& handle, float normalised) -> const juce::String*
    {
        if (position >= previousCells.size())
            return nullptr;
        const auto& previous = previousCells[position];
        return previous.handle == handle && previous.normalised == normalised ? &previous.text : nullptr;
    };

    const auto setEntryValue = [this] (const juce::Identifier& handle, float normalised)
    {
        for (auto& entry : snapshot.windowEntries)
            if (entry.handle == handle)
            {
                entry.value01 = normalised;
                return;
            }
    };

    for (const auto& handle : snapshot.visibleHandles)
    {
        const auto* descriptor = findDescriptor (handle);
        if (descriptor == nullptr)
            continue;
        if (auto* live = parameter (descriptor->id))
        {
            const auto normalised = juce::jlimit (0.0f, 1.0f, live->getValue());
            const auto value = live->convertFrom0to1 (normalised);
            // The resolver's names may change under an unchanged value.
            const bool resolved = valueLabelResolver
                                  && (descriptor->id.equalsIgnoreCase ("OSC1_WT_TABLE")
                                      || descriptor->id.equalsIgnoreCase ("OSC2_WT_TABLE"));
            // The current cell count is the slot about to be filled, which is the slot to compare
            // with in the last publication.
            const auto* kept = resolved ? nullptr : unchangedText (values.cells.size(), handle, normalised);
            // The text comes from the first source that gives one: the kept text, the fixed
            // selector name, the resolver for wavetable slots, the parameter's own text, and
            // finally the number with four decimals.
            auto text = kept != nullptr ? *kept : staticSelectorDisplayName (descriptor->id, value);
            if (text.isEmpty() && resolved)
                text = valueLabelResolver (descriptor->id, value);
            if (text.isEmpty())
                text = live->getText (normalised, 96);
            if (text.isEmpty())
                text = juce::String (value, 4);
            setEntryValue (handle, std::max (0.0f, normalised));
            values.cells.push_back ({handle, normalised, value, std::move (text)});
        }
        else if (descriptor->id.startsWithIgnoreCase ("__zuzorudiv_header_"))
        {
            // A rack module's header rung has no parameter behind it, so it shows its descriptor's
            // default value, with "Loaded" when there is no default text.
            setEntryValue (handle, juce::jlimit (0.0f, 1.0f, descriptor->defaultNormalised));
            values.cells.push_back ({handle, descriptor->defaultNormalised, descriptor->defaultValue,
                                     descriptor->defaultText.isNotEmpty() ? descriptor->defaultText : juce::String ("Loaded")});
        }
    }
}

bool GenomeSemanticModelBridge::centerWindowOnIndex (int index)
{
    if (! enabled || ! ensureStaticSnapshot() || ! ready)
        return false;
    const int n = (int)snapshot.strandOrder.size();
    if (n == 0 || index < 0 || index >= n)
        return false;
    // With 100 rungs and a window of 48, index 60 starts the window at 36. Near the ends the rung
    // cannot sit in the middle: index 10 gives start 0 and index 90 gives 52.
    const int start = juce::jlimit (0, std::max (n - snapshot.windowSize, 0), index - snapshot.windowSize / 2);
    if (start == snapshot.windowStart)
        return false;
    snapshot.windowStart = start;
    // The handles must be rebuilt before publishing, since the value cells are made from
    // visibleHandles.
    updateVisibleWindowSnapshot();
    publishVisibleValueSnapshot();
    return true;
}

void GenomeSemanticModelBridge::refreshEngagedTopologyIfNeeded()
{
    const auto& computed = computeEngagedTopology();
    const auto& signature = computed.signature;
    // Compares the raw bytes, so an unchanged strand costs no new juce::String. The cleared
    // signature left by disable() differs from any non-empty one, which forces the strand to be
    // adopted again.
    if (signature.size() == topologySignature.getNumBytesAsUTF8()
        && std::memcmp (signature.data(), topologySignature.toRawUTF8(), signature.size()) == 0)
        return;
    snapshot.strandOrder = computed.handles;
    topologySignature = juce::String::fromUTF8 (signature.data(), (int)signature.size());
    rebuildRegionRunsForCurrentTopology();
    // Only the topology revision moves; snapshot.revision stays, as the descriptors were not
    // rebuilt from the catalog.
    ++snapshot.topologyRevision;
    updateVisibleWindowSnapshot();
}

bool GenomeSemanticModelBridge::capture()
{
    if (! enabled || ! ensureStaticSnapshot())
        return false;
    publishVisibleValueSnapshot();
    return true;
}

void GenomeSemanticModelBridge::reset()
{
    // Keeps the enabled flag and the loaded catalog rows. The next build rereads the catalog
    // anyway.
    ++revisionSeed;
    ready = failed = buildAttempted = false;
    topologySignature.clear();
    snapshot = StaticPatchGenomeSnapshot{};
    valueSnapshot = VisibleValueSnapshot{};
    compiledDescriptorCount = 0;
}

void GenomeSemanticModelBridge::disable()
{
    // Leaves ready and the static snapshot as they are, so enabling again needs no rebuild.
    enabled = false;
    topologySignature.clear();
    valueSnapshot.cells.clear();
}
} // namespace orlune::performance
