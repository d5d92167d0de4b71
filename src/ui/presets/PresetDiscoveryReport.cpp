/*
 * Turns a preset's feature ids into the titled, deduplicated ingredient list that the callout
 * shows. An id gets its label from its text, its category from its prefix and its glyph from the
 * category's table row, and is then appended unless its key was seen before. Ingredients stay in
 * id order here; the display place is there for sorting them later. Nothing but constant tables
 * outlives a call.
 */
#include "ui/presets/PresetDiscoveryReport.h"

#include "presets/PresetInfo.h"

namespace orlune
{
namespace
{
using Glyph = OrluneIconography::GlyphArchetype;

struct CategoryFacts
{
    const char* header;
    Glyph glyph;
    int place;
};

const CategoryFacts& factsOf (PresetIngredientCategory category)
{
    // Indexed by the enum's value, so the rows must stay in enum order and a new category needs
    // its row at the same position. Display order is the separate third field: forge is value 3,
    // hence the fourth row, yet its place 2 lists it ahead of filters at place 3.
    static const CategoryFacts table[] {
        { "Wavetables", Glyph::wave, 1 },      { "Filters", Glyph::curve, 3 },
        { "FX", Glyph::chaos, 4 },             { "Dedav ZOZ", Glyph::structure, 2 },
        { "Modulation", Glyph::mod, 5 },       { "Arp & Sequencing", Glyph::time, 6 },
        { "Warp", Glyph::particles, 7 },       { "Mutate", Glyph::chaos, 8 },
        { "Visualizers", Glyph::analog, 9 },   { "System", Glyph::generic, 10 },
        { "Other", Glyph::generic, 11 },
    };
    // Place 12 puts a value outside the enum behind the real Other group at 11.
    static const CategoryFacts unknown { "Other", Glyph::generic, 12 };
    const auto index = (int) category;
    return index >= 0 && index < (int) std::size (table) ? table[index] : unknown;
}

bool beginsWithAny (const juce::String& key, std::initializer_list<const char*> prefixes)
{
    for (const auto* prefix : prefixes)
        if (key.startsWith (prefix))
            return true;
    return false;
}

// Needs a lower-case key, because these comparisons heed case. The two engine.forge ids are
// matched whole, so "orlune.engine.forge.x" falls through to other.
PresetIngredientCategory categoryOf (const juce::String& key)
{
    using C = PresetIngredientCategory;
    if (key.startsWith ("orlune.wt."))
        return C::wavetables;
    if (key.startsWith ("orlune.filter."))
        return C::filters;
    if (beginsWithAny (key, { "orlune.fx.", "orlune.reverb.", "orlune.dist." }))
        return C::fx;
    if (beginsWithAny (key, { "orlune.env.", "orlune.mod.", "orlune.matrix." }))
        return C::modulation;
    if (key.startsWith ("orlune.arp."))
        return C::arpAndSequencing;
    if (key.startsWith ("orlune.warp."))
        return C::warp;
    if (key.startsWith ("orlune.mutate."))
        return C::mutate;
    if (key.startsWith ("orlune.forge.") || key == "orlune.engine.forge" || key == "orlune.engine.forge.output")
        return C::forge;
    if (key.startsWith ("orlune.viz."))
        return C::visualizers;
    if (beginsWithAny (key, { "orlune.sys.", "orlune.unison." }) || key == "orlune.engine.sample")
        return C::system;
    return C::other;
}
} // namespace

juce::String presetIngredientHeader (PresetIngredientCategory category)
{
    return factsOf (category).header;
}

int presetIngredientDisplayPlace (PresetIngredientCategory category)
{
    return factsOf (category).place;
}

juce::String formatPresetDiscoveryIdFallback (const juce::String& featureId)
{
    auto text = featureId.trim();
    if (text.startsWithIgnoreCase ("orlune."))
        text = text.fromFirstOccurrenceOf ("orlune.", false, true);

    static const char* const prefixes[] { "wt.",     "filter.", "fx.",   "reverb.", "dist.",  "env.",
                                          "mod.",    "matrix.", "arp.",  "warp.",   "mutate.", "forge.",
                                          "viz.",    "sys.",    "engine.", "unison." };
    // The loop goes on after a match, so a prefix later in the table can strip a second word:
    // "fx.reverb.hall" becomes "hall". "engine.forge" ends as "forge".
    for (const auto* prefix : prefixes)
        if (text.startsWithIgnoreCase (prefix))
            text = text.substring (juce::String (prefix).length());

    text = text.replaceCharacters ("._-", "   ").trim();

    juce::StringArray words;
    for (const auto& token : juce::StringArray::fromTokens (text, " ", {}))
    {
        // Neighbouring separators, as in "a__b", leave empty tokens.
        if (token.trim().isEmpty())
            continue;
        auto word = token.substring (0, 1).toUpperCase() + token.substring (1).toLowerCase();
        // The engine's own name for the forge section.
        if (word == "Forge")
            word = "Dedav";
        words.add (word);
    }
    const auto label = words.joinIntoString (" ").trim();
    // An id with nothing left after stripping, such as "orlune.wt.", still gets a row text.
    return label.isEmpty() ? juce::String ("ORLUNE Component") : label;
}

PresetIngredient makePresetDiscoveryIngredient (const juce::String& featureId)
{
    PresetIngredient ingredient;
    ingredient.id = featureId.trim();
    ingredient.label = formatPresetDiscoveryIdFallback (featureId);
    ingredient.category = categoryOf (ingredient.id.toLowerCase());
    ingredient.glyph = factsOf (ingredient.category).glyph;
    return ingredient;
}

void addPresetDiscoveryIngredient (PresetDiscoveryReport& report, const PresetIngredient& ingredient,
                                   std::set<juce::String>& seenKeys)
{
    const auto key = ingredient.id.trim().toLowerCase();
    // The insertion tests and records the key in one step, so the first spelling of an id wins.
    if (key.isEmpty() || ! seenKeys.insert (key).second)
        return;
    report.ingredients.push_back (ingredient);
}

PresetDiscoveryReport makePresetDiscoveryReport (const PresetInfo& preset)
{
    PresetDiscoveryReport report;
    report.title = preset.name.trim();
    if (report.title.isEmpty())
        report.title = "Untitled preset";

    // One list or the other, never a merge: a single runtime entry is enough to set the general
    // list aside.
    const auto& ids = preset.requiredRuntimeCapabilities.empty() ? preset.requiredCapabilities
                                                                 : preset.requiredRuntimeCapabilities;
    std::set<juce::String> seen;
    for (const auto& id : ids)
        addPresetDiscoveryIngredient (report, makePresetDiscoveryIngredient (id), seen);

    // Blank ids add no ingredient, so a list of nothing but blanks gets the first text too.
    report.summary = report.ingredients.empty() ? "No detailed Zizav EDO metadata available yet."
                                                : "All listed Zizav EDO is available.";
    return report;
}
} // namespace orlune
