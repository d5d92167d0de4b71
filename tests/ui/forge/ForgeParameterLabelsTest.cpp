/*
 * Feeds recipe, key and name combinations to the panel's label builder and compares the label that
 * comes out with the expected text. The first test covers the whole builder, so its rows also fix
 * which rule wins when several could apply. The second test asks the recipe table and the owner
 * wording directly, which helps to tell a wrong entry from a wrong order of rules. No panel is
 * created and no state passes from one row to the next.
 */
#include "dsp/generators/ParameterInfo.h"
#include "ui/forge/ForgePanel.h"
#include "ui/support/ForgePanelTestAccess.h"

#include <gtest/gtest.h>

namespace forge_parameter_labels_test
{
// Fills in just the key and the name; the other fields of the info keep their defaults.
ORLUNE::Generators::ParameterInfo parameter (const char* key, const char* name)
{
    ORLUNE::Generators::ParameterInfo info;
    info.key = key;
    info.name = name;
    return info;
}

TEST (ForgeParameterLabels, ReadTheRecipeTableThenTheKey)
{
    // Recipe and key choose the rule, name is the fallback wording, and label is the expected
    // result.
    struct Case
    {
        const char* recipe;
        const char* key;
        const char* name;
        const char* label;
    };
    // Read a voice path as a binary number plus one: a.b.a is 010, which is 2, so Voice 3. One
    // token before the parameter gives an oscillator instead, so a.ratio is Osc A Ratio.
    const Case cases[] = {
        // No key: the name, whatever the recipe.
        {"Metallic Bell", "", "Bell Tone", "Bell Tone"},
        {"Classic Saw", "", "Detune", "Detune"},
        // The recipe's own words, matched exactly.
        {"Metallic Bell", "a.a.ratio", "Ratio", "Bell Fundamental"},
        {"Metallic Bell", "b.b.ratio", "Ratio", "Bell Partial 3"},
        {"Classic Saw", "a.a.ratio", "Ratio", "Voice 1 Ratio"},
        {"metallic bell", "a.a.ratio", "Ratio", "Voice 1 Ratio"},
        {"Gritty PWM", "b.pulsewidth", "Pulse Width", "PWM Width"},
        {"FM Growl", "modulator.ratio", "Ratio", "Modulator Ratio"},
        {"Harmonic Drone", "b.ratio", "Ratio", "Sub Ratio"},
        // Voice paths: a = 0, b = 1, the first token the highest digit.
        {"Classic Saw", "a.b.ratio", "Ratio", "Voice 2 Ratio"},
        {"Classic Saw", "b.a.ratio", "Ratio", "Voice 3 Ratio"},
        {"Classic Saw", "b.b.ratio", "Ratio", "Voice 4 Ratio"},
        {"Classic Saw", "a.b.a.ratio", "Ratio", "Voice 3 Ratio"},
        {"Classic Saw", "a.b.detune", "Detune", "Voice 2 Detune"},
        // Owner words.
        {"Classic Saw", "a.ratio", "Ratio", "Osc A Ratio"},
        {"Classic Saw", "b.pulsewidth", "Pulse Width", "Osc B PWM"},
        {"Classic Saw", "a.detune", "Detune", "Osc A Detune"},
        {"Classic Saw", "a.x.ratio", "Ratio", "Osc A x Ratio"},
        {"Classic Saw", "b.carrier.ratio", "Ratio", "Osc B Carrier Ratio"},
        {"Classic Saw", "a.carrier.ratio", "Ratio", "Carrier Ratio"},
        {"Classic Saw", "a.modulator.index", "Index", "Modulator Index"},
        {"Classic Saw", "carrier.ratio", "Ratio", "Carrier Ratio"},
        {"Classic Saw", "x.y.ratio", "Ratio", "x y Ratio"},
        // The FM rule.
        {"Classic Saw", "fm.index", "Index", "FM Index"},
        {"Classic Saw", "a.fm.index", "Index", "FM Index"},
        // No owner: the parameter word, or the name for a word the table does not know.
        {"Classic Saw", "ratio", "Frequency Ratio", "Ratio"},
        {"Classic Saw", "drive", "Drive", "Drive"},
        {"Classic Saw", "a.drive", "", ""},
    };
    for (const auto& c : cases)
    {
        // All rows share one assertion, so the trace is what tells which recipe and key failed.
        SCOPED_TRACE (juce::String (c.recipe) + " / " + c.key);
        EXPECT_EQ (ForgePanelTestAccess::buildParameterLabel (c.recipe, parameter (c.key, c.name)),
                   juce::String (c.label));
    }
}

TEST (ForgeParameterLabels, TheTableAndTheOwnerWordsAnswerOnlyForWhatTheyHold)
{
    // An entry belongs to one recipe and one key: Dirty Sub renames a.pulsewidth but has no
    // wording for b.pulsewidth.
    EXPECT_EQ (ForgePanelTestAccess::lookupRecipeSpecificInspectorLabel ("Dirty Sub", "a.pulsewidth"), "Square PWM");
    EXPECT_EQ (ForgePanelTestAccess::lookupRecipeSpecificInspectorLabel ("Buzzy Reed", "fm.index"), "FM Index");
    EXPECT_EQ (ForgePanelTestAccess::lookupRecipeSpecificInspectorLabel ("Dirty Sub", "b.pulsewidth"), "");
    EXPECT_EQ (ForgePanelTestAccess::lookupRecipeSpecificInspectorLabel ("Chaos Core", "a.ratio"), "");
    EXPECT_EQ (ForgePanelTestAccess::lookupRecipeSpecificInspectorLabel ("", ""), "");

    // Tokens are case-sensitive, and an unknown one comes back unchanged: A stays A and x stays x.
    // That is how x.y.ratio reads x y Ratio in the test above.
    const std::pair<const char*, const char*> words[] = {
        {"a", "Osc A"}, {"b", "Osc B"}, {"carrier", "Carrier"}, {"modulator", "Modulator"}, {"fm", "FM"}, {"A", "A"},
        {"x", "x"},     {"", ""},
    };
    for (const auto& [token, word] : words)
        EXPECT_EQ (ForgePanel::tokenToOwnerLabel (token), juce::String (word)) << token;
}
} // namespace forge_parameter_labels_test
