// The sound state's record of the generated wavetables and their assignments
// ("GeneratedWavetables"): written from the registry, and read back on a restore.
#include "processor/wavetables/GeneratedWavetableRegistry.h"

#include "dsp/generators/WavetableSet.h"

namespace orlune::wavetables
{
namespace
{
// These names are the saved format: restoreFromState finds its nodes by them, so a changed name
// would leave the records in existing states unread.
const juce::Identifier kGeneratedWavetablesNode ("GeneratedWavetables");
const juce::Identifier kGeneratedWavetableNode ("GeneratedWavetable");
const juce::Identifier kOscGeneratedWTNode ("OscGeneratedWT");
} // namespace

// Returns false when the state holds no record. Both assignments are already cleared by then,
// while the registered tables are left as they were.
bool GeneratedWavetableRegistry::restoreFromState()
{
    for (auto& assigned : assignedIds)
        assigned.clear();

    // A state holding two records (an older writer appended a new one after a stale one)
    // follows the last: it is the newest.
    juce::ValueTree container;
    for (const auto& child : soundState)
        if (child.hasType (kGeneratedWavetablesNode))
            container = child;
    if (!container.isValid())
        return false;

    std::array<juce::String, 2> pending;
    for (const auto& child : container)
    {
        if (child.hasType (kGeneratedWavetableNode))
        {
            auto d = Descriptor::fromTree (child);
            // A record without an id is skipped, and of two records with the same id the first one
            // wins.
            if (d.generatedId.isEmpty() || slotsById.contains (d.generatedId))
                continue;

            // The cached file must still hold exactly the frames the sound was made with.
            const auto file = resolveFile (d);
            auto table = std::make_shared<WavetableSet>();
            if (file == juce::File() || !table->loadFromFile (file) || (int)table->frames.size() != d.frameCount)
            {
                // Registered with no table instead of being dropped, so the descriptor is still
                // handed to the registry, marked as missing.
                d.missing = true;
                registerTable (d, nullptr);
                continue;
            }
            // Name and source have to be set before registerTable, because the pointer is moved
            // away there.
            table->name = d.displayName.toStdString();
            table->sourceFile = file;
            registerTable (d, std::move (table));
        }
        else if (child.hasType (kOscGeneratedWTNode))
        {
            // Oscillators are numbered 1 and 2 in the state but indexed 0 and 1 here. An absent
            // "osc" reads as 0 and fails the range check.
            const int osc = child.getProperty ("osc", 0);
            if ((osc == 1 || osc == 2) && (bool)child.getProperty ("assigned", false))
                pending[(size_t)(osc - 1)] = child.getProperty ("generatedId", juce::String()).toString();
        }
    }
    // Taken over after the loop, so assignment records may stand before or after the table
    // records. The ids are not checked against the registry.
    assignedIds = pending;
    return true;
}

void GeneratedWavetableRegistry::commitState()
{
    writeStateInto (soundState);
}

void GeneratedWavetableRegistry::writeStateInto (juce::ValueTree& state) const
{
    // Going from the last child down means that a removal does not shift the children still to be
    // visited.
    for (int i = state.getNumChildren(); --i >= 0;)
        if (state.getChild (i).hasType (kGeneratedWavetablesNode))
            state.removeChild (i, nullptr);

    juce::ValueTree container (kGeneratedWavetablesNode);
    container.setProperty ("schemaVersion", 1, nullptr);
    for (const auto& entry : registry)
    {
        if (entry.descriptor.generatedId.isEmpty())
            continue;
        juce::ValueTree record (kGeneratedWavetableNode);
        entry.descriptor.writeInto (record);
        container.appendChild (record, nullptr);
    }
    for (int osc = 1; osc <= 2; ++osc)
    {
        const auto& assigned = assignedIds[(size_t)(osc - 1)];
        if (assigned.isEmpty())
            continue;
        juce::ValueTree record (kOscGeneratedWTNode);
        record.setProperty ("osc", osc, nullptr);
        record.setProperty ("generatedId", assigned, nullptr);
        record.setProperty ("assigned", true, nullptr);
        container.appendChild (record, nullptr);
    }

    // With nothing to save the state gets no node at all, and restoreFromState then returns false.
    if (container.getNumChildren() > 0)
        state.appendChild (container, nullptr);
}
} // namespace orlune::wavetables
