#include "dsp/generators/ParameterInfo.h"
#include "ui/forge/ForgePanel.h"

#include <map>

namespace
{
using LabelsByKey = std::map<juce::String, juce::String>;

// Recipe name → key → the recipe's own label. Built on first use, never changed.
const std::map<juce::String, LabelsByKey>& aliasRegistry()
{
    static const std::map<juce::String, LabelsByKey> registry = []
    {
        const LabelsByKey carrierAndModulator = {
            {"carrier.ratio", "Carrier Ratio"},
            {"modulator.ratio", "Modulator Ratio"},
            {"fm.index", "FM Index"},
        };
        std::map<juce::String, LabelsByKey> table = {
            {"Metallic Bell",
             {{"a.a.ratio", "Bell Fundamental"},
              {"a.b.ratio", "Bell Partial 1"},
              {"b.a.ratio", "Bell Partial 2"},
              {"b.b.ratio", "Bell Partial 3"}}},
            {"Harmonic Drone",
             {{"a.carrier.ratio", "Carrier Ratio"},
              {"a.modulator.ratio", "Modulator Ratio"},
              {"a.fm.index", "FM Index"},
              {"b.ratio", "Sub Ratio"}}},
            {"Pulse Width Detune",
             {{"a.ratio", "Pulse A Ratio"},
              {"a.pulsewidth", "Pulse A PWM"},
              {"b.ratio", "Pulse B Ratio"},
              {"b.pulsewidth", "Pulse B PWM"}}},
            {"Dirty Sub", {{"a.ratio", "Square Ratio"}, {"a.pulsewidth", "Square PWM"}, {"b.ratio", "Sub Ratio"}}},
            {"Gritty PWM", {{"a.ratio", "Saw Ratio"}, {"b.ratio", "PWM Ratio"}, {"b.pulsewidth", "PWM Width"}}},
            {"Vowel Morph", {{"a.ratio", "Morph A Ratio"}, {"b.ratio", "Morph B Ratio"}}},
        };
        for (const char* recipe : {"Digital Aggression", "FM Growl", "Glassy Pad", "Buzzy Reed"})
            table[recipe] = carrierAndModulator;
        return table;
    }();
    return registry;
}

// The owner word of a key's leading tokens.
juce::String ownerWord (const juce::StringArray& owners)
{
    if (owners.isEmpty())
        return {};
    if (owners.size() == 1)
        return ForgePanel::tokenToOwnerLabel (owners[0]);
    if (owners.size() == 2 && owners[0] == "a")
    {
        if (owners[1] == "carrier")
            return "Carrier";
        if (owners[1] == "modulator")
            return "Modulator";
        if (owners[1] == "fm")
            return "FM";
    }

    // A path of "a" and "b" counts voices in binary, "a" = 0, the first token the highest
    // digit: a.a is voice 1, a.b voice 2, b.a voice 3.
    bool onlyVoices = true;
    int voice = 0;
    for (const auto& token : owners)
    {
        onlyVoices = onlyVoices && (token == "a" || token == "b");
        voice = voice * 2 + (token == "b" ? 1 : 0);
    }
    if (onlyVoices)
        return "Voice " + juce::String (voice + 1);

    juce::StringArray words;
    for (const auto& token : owners)
        words.add (ForgePanel::tokenToOwnerLabel (token));
    return words.joinIntoString (" ");
}

juce::String parameterWord (const juce::String& token, const juce::String& name)
{
    if (token == "ratio")
        return "Ratio";
    if (token == "pulsewidth")
        return "PWM";
    if (token == "index")
        return "Index";
    return name;
}
} // namespace

juce::String ForgePanel::lookupRecipeSpecificInspectorLabel (const juce::String& recipeName, const juce::String& key)
{
    const auto& registry = aliasRegistry();
    const auto recipe = registry.find (recipeName);
    if (recipe == registry.end())
        return {};
    const auto label = recipe->second.find (key);
    return label == recipe->second.end() ? juce::String() : label->second;
}

juce::String ForgePanel::tokenToOwnerLabel (const juce::String& token)
{
    if (token == "a")
        return "Osc A";
    if (token == "b")
        return "Osc B";
    if (token == "carrier")
        return "Carrier";
    if (token == "modulator")
        return "Modulator";
    if (token == "fm")
        return "FM";
    return token;
}

juce::String ForgePanel::buildParameterLabel (const juce::String& recipeName,
                                              const ORLUNE::Generators::ParameterInfo& parameter)
{
    const auto& key = parameter.key;
    if (key.isEmpty())
        return parameter.name;

    if (auto own = lookupRecipeSpecificInspectorLabel (recipeName, key); own.isNotEmpty())
        return own;

    // Every "." splits, so "a..ratio" has an empty owner token between the dots.
    juce::StringArray tokens;
    tokens.addTokens (key, ".", {});
    const auto last = tokens[tokens.size() - 1];
    tokens.remove (tokens.size() - 1);

    const auto owner = ownerWord (tokens);
    const auto word = parameterWord (last, parameter.name);

    if (owner == "FM" && word == "Index")
        return "FM Index";
    if (owner.isEmpty())
        return word.isNotEmpty() ? word : parameter.name;
    if (word.isEmpty())
        return parameter.name;
    return owner + " " + word;
}
