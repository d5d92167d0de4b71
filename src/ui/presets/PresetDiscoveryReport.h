#pragma once

#include "ui/foundation/drawing/OrluneIconography.h"

#include <juce_core/juce_core.h>

#include <set>
#include <vector>

namespace orlune
{
struct PresetInfo;

// The groups a preset's ingredients are listed under, named by their header texts.
enum class PresetIngredientCategory
{
    wavetables = 0,
    filters,
    fx,
    forge,
    modulation,
    arpAndSequencing,
    warp,
    mutate,
    visualizers,
    system,
    other
};

// One engine feature a preset's sound uses, as the callout lists it.
struct PresetIngredient
{
    juce::String id;    // the feature id, trimmed
    juce::String label; // the row's text
    PresetIngredientCategory category = PresetIngredientCategory::other;
    OrluneIconography::GlyphArchetype glyph = OrluneIconography::GlyphArchetype::generic;
};

// What the callout shows for one preset: its name, a one-line summary and the ingredients in
// the order they were added, no two with the same id (case and surrounding spaces ignored).
struct PresetDiscoveryReport
{
    juce::String title;
    juce::String summary;
    std::vector<PresetIngredient> ingredients;
};

// The group's header text ("Wavetables", "Dedav ZOZ" ...); "Other" for a value outside the list.
juce::String presetIngredientHeader (PresetIngredientCategory category);
// Where the group is listed (Wavetables 1, Dedav ZOZ 2, Filters 3 ...; unknown values last).
int presetIngredientDisplayPlace (PresetIngredientCategory category);

// The readable label of a feature id: "orlune." and its area words dropped, separators turned
// to spaces, each word capitalised ("orlune.wt.phi_supersaw" is "Phi Supersaw").
juce::String formatPresetDiscoveryIdFallback (const juce::String& featureId);
// One ingredient from one feature id.
PresetIngredient makePresetDiscoveryIngredient (const juce::String& featureId);
// Appends the ingredient unless its key (the id trimmed, lower case) is empty or seen.
void addPresetDiscoveryIngredient (PresetDiscoveryReport& report, const PresetIngredient& ingredient,
                                   std::set<juce::String>& seenKeys);
// The report of a preset entry: its runtime feature list, or its general one when that is empty.
PresetDiscoveryReport makePresetDiscoveryReport (const PresetInfo& preset);
} // namespace orlune
