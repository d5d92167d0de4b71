/*
 * Holds the fixed vocabulary recipes draw on and the lookups into it. The three finders share one
 * linear search that ignores case, and the alias finders return copies. Alias rows refer to
 * capabilities by id, so the lists in the factory have to agree with each other.
 */
#include "intent/IntentCatalogs.h"

namespace orlune::intent
{
namespace
{
// The first element whose name, trimmed and lower-cased like the key, equals it.
template <typename Row, typename NameOf>
const Row* findByName (const std::vector<Row>& rows, const juce::String& name, NameOf nameOf)
{
    // Only the key is trimmed, so row names must be stored without outer blanks to be found.
    const auto key = name.trim().toLowerCase();
    // A blank name is a miss before any row is compared.
    if (key.isEmpty())
        return nullptr;
    for (const auto& row : rows)
        if (nameOf (row).toLowerCase() == key)
            return &row;
    return nullptr;
}

template <typename Row> std::optional<Row> copyOf (const Row* row)
{
    // Copying lets the result outlive the catalogs; a null row becomes an empty optional.
    return row != nullptr ? std::optional<Row> (*row) : std::nullopt;
}
} // namespace

bool IntentCatalogs::isKnownCapability (const juce::String& id) const
{
    // The explicit reference return type avoids copying a string for each row compared.
    return findByName (capabilities, id, [] (const IntentCapability& c) -> const juce::String& { return c.id; }) !=
           nullptr;
}

std::optional<IntentForgeAlias> IntentCatalogs::findForgeAlias (const juce::String& alias) const
{
    return copyOf (
        findByName (forgeAliases, alias, [] (const IntentForgeAlias& a) -> const juce::String& { return a.alias; }));
}

std::optional<IntentModulationRouteAlias> IntentCatalogs::findModulationRouteAlias (const juce::String& alias) const
{
    return copyOf (findByName (modulationRouteAliases, alias,
                               [] (const IntentModulationRouteAlias& a) -> const juce::String& { return a.alias; }));
}

IntentCatalogs makeIntentCatalogs()
{
    IntentCatalogs catalogs;
    catalogs.capabilities = {
        {"forge_basic", "Approved Dedav alias generation."},
        {"lfo_basic", "Approved LFO modulation aliases."},
        {"filter_drive", "Filter drive and saturation in approved ranges."},
        {"advanced_unison", "Generated unison beyond one voice."},
        {"zuzorudiv_basic", "Approved Zuzorudiv scene aliases."},
        {"arp_basic", "Approved arpeggiator controls."},
    };
    // The values are positional: corners, puck X and Y, then bake start and end. The first alias
    // puts the puck at 0.62, 0.38 and bakes from 0.15 to 0.85. Two swapped floats would still
    // compile. The last field must match a capability id above.
    catalogs.forgeAliases = {
        {"neuro_formant_growl",
         {"FM Growl", "Vowel Morph", "Digital Aggression", "Harmonic Manifold Engine"},
         0.62f,
         0.38f,
         0.15f,
         0.85f,
         "forge_basic"},
        {"glassy_motion",
         {"Glassy Pad", "Aetheric Glass", "Crystalline Formant", "Phase Scatter"},
         0.45f,
         0.65f,
         0.1f,
         0.9f,
         "forge_basic"},
    };
    // Source, destination and depth in that order. A second row with the same alias would never be
    // returned, as the search stops at the first.
    catalogs.modulationRouteAliases = {
        {"motion_to_wavetable_position", "lfo1", "osc1_wt_position", 0.35f, "lfo_basic"},
        {"motion_to_filter_cutoff", "lfo1", "filter1_cutoff", 0.25f, "lfo_basic"},
    };
    return catalogs;
}
} // namespace orlune::intent
