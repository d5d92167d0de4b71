/*
 * Builds the key from live parameter values and state-tree properties without writing to either.
 * The source text is settled first, because the seed text falls back on it when no usable seed is
 * stored.
 */
#include "ui/mutation/RebakeSignature.h"

#include "processor/mutation/MutationSeeds.h"

#include <cstdio>

namespace
{
float rawOr (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float missing)
{
    // An id the tree doesn't hold gives a null pointer; `missing` then stands in for the value.
    const auto* raw = tree.getRawParameterValue (id);
    return raw != nullptr ? raw->load() : missing;
}

juce::String fixed7 (float value)
{
    // The longest finite float needs a sign, 39 digits, the point, 7 decimals and the terminator,
    // 49 characters in all.
    char text[64];
    std::snprintf (text, sizeof (text), "%.7f", (double)value);
    return text;
}
} // namespace

namespace orlune::ui
{
juce::String buildRebakeSignature (juce::AudioProcessorValueTreeState& tree, int osc, bool zozFlux)
{
    const juce::String n = osc == 1 ? "OSC1_" : "OSC2_";
    const auto& state = tree.state;
    const bool forge = rawOr (tree, osc == 1 ? "osc1_forge_mode" : "osc2_forge_mode", 0.0f) > 0.5f;

    juce::String source;
    bool seedCounts = false;
    juce::Identifier seedKey;
    if (forge)
    {
        seedKey = n + "FORGE_MUTATE_SEED";
        // The JSON enters as a 64-bit hash, which keeps the key short however long the JSON is.
        source = "forge:" + juce::String (state.getProperty (n + "FORGE_JSON").toString().hashCode64());
        seedCounts = state.hasProperty (seedKey) && ORLUNE::seedFromVar (state.getProperty (seedKey)) != 0;
    }
    else
    {
        seedKey = n + "MUTATE_SEED";
        const bool mutated = (bool)state.getProperty (n + "IS_MUTATED", false);
        const juce::Identifier sourceTable (n + "MUTATE_SRC_TABLE");
        // A mutated oscillator is named by its stored source table, so its key stays the same when
        // WT_TABLE changes.
        source = "table:"
                 + (mutated && state.hasProperty (sourceTable)
                        ? state.getProperty (sourceTable).toString()
                        : juce::String ((int)rawOr (tree, n + "WT_TABLE", 0.0f)));
        seedCounts = mutated && state.hasProperty (seedKey) && ORLUNE::seedFromVar (state.getProperty (seedKey)) != 0;
    }
    // A stored seed that reads as 0 counts as no seed.
    const juce::String seedText = seedCounts ? state.getProperty (seedKey).toString() : "auto_bootstrap:" + source;

    return "osc=" + juce::String (osc) + "|forge=" + (forge ? "1" : "0") + "|zoz=" + (zozFlux ? "1" : "0")
           + "|mode=" + juce::String ((int)rawOr (tree, n + "MUTATE_MODE", 0.0f))
           + "|amt=" + fixed7 (rawOr (tree, n + "MUTATE_AMOUNT", 0.0f))
           + "|a=" + fixed7 (rawOr (tree, n + "MUTATE_SMF_DENSITY", 1.0f))
           + "|b=" + fixed7 (rawOr (tree, n + "MUTATE_SMF_DECAY", 1.0f))
           + "|c=" + fixed7 (rawOr (tree, n + "MUTATE_SMF_GAIN", 1.0f)) + "|seed=" + seedText + "|" + source;
}
} // namespace orlune::ui
