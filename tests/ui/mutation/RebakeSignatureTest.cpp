/*
 * Pins the exact text buildRebakeSignature returns for an oscillator, against a small parameter
 * tree. Table, mode, amount and the forge switch come in as parameters, while the seeds, the
 * source table and the forge design are properties on the tree's state. The main fixture is shared
 * by successive steps, so each builds on what the earlier ones left set; a second, untouched tree
 * checks the defaults.
 */
#include "support/InertAudioProcessor.h"
#include "ui/mutation/RebakeSignature.h"

#include <gtest/gtest.h>

namespace
{
// Oscillator 1's mutation inputs without the three satellites, as the signature's defaults
// describe them.
struct RebakeSignatureTree
{
    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout l;
        l.add (std::make_unique<juce::AudioParameterInt> (juce::ParameterID{"OSC1_WT_TABLE", 1}, "Table", 1, 64, 1));
        l.add (std::make_unique<juce::AudioParameterInt> (juce::ParameterID{"OSC1_MUTATE_MODE", 1}, "Mode", 0, 7, 0));
        l.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID{"OSC1_MUTATE_AMOUNT", 1}, "Amount",
                                                            juce::NormalisableRange<float> (0.0f, 1.0f), 0.0f));
        l.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID{"osc1_forge_mode", 1}, "Dedav", false));
        return l;
    }

    // Takes the plain value and converts it, as the host call wants 0 to 1: table 3 of 1 to 64
    // goes in as 2/63. The id must be in the layout, since getParameter returns null for others.
    void set (const char* id, float value)
    {
        auto* p = tree.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    // Declared before the tree, which takes a reference to it during construction.
    orlune::test::InertAudioProcessor processor{"Signature"};
    juce::AudioProcessorValueTreeState tree{processor, nullptr, "PARAMS_V2", layout()};
};
} // namespace

TEST (RebakeSignature, NamesEveryInputOfTheReMutation)
{
    RebakeSignatureTree fixture;
    auto& state = fixture.tree.state;
    fixture.set ("OSC1_WT_TABLE", 3.0f);
    fixture.set ("OSC1_MUTATE_MODE", 2.0f);
    fixture.set ("OSC1_MUTATE_AMOUNT", 0.5f);
    EXPECT_EQ (orlune::ui::buildRebakeSignature (fixture.tree, 1, false),
               "osc=1|forge=0|zoz=0|mode=2|amt=0.5000000|a=1.0000000|b=1.0000000|c=1.0000000"
               "|seed=auto_bootstrap:table:3|table:3");

    struct Case
    {
        const char* what;
        bool mutated;
        juce::var seed;
        const char* tail;
    };
    // Differs from the parameter's table 3, so the tail tells which one was used: 7 once mutated,
    // 3 when not.
    state.setProperty ("OSC1_MUTATE_SRC_TABLE", 7, nullptr);
    for (const auto& c : {Case{"stored seed", true, juce::var ((juce::int64)123456789012345), "|seed=123456789012345|table:7"},
                          Case{"seed text after a reload", true, juce::var ("42"), "|seed=42|table:7"},
                          Case{"seed 0 is none", true, juce::var (0), "|seed=auto_bootstrap:table:7|table:7"},
                          Case{"seed not a number", true, juce::var ("x"), "|seed=auto_bootstrap:table:7|table:7"},
                          Case{"never mutated", false, juce::var (99), "|seed=auto_bootstrap:table:3|table:3"}})
    {
        SCOPED_TRACE (c.what);
        state.setProperty ("OSC1_IS_MUTATED", c.mutated, nullptr);
        state.setProperty ("OSC1_MUTATE_SEED", c.seed, nullptr);
        EXPECT_TRUE (orlune::ui::buildRebakeSignature (fixture.tree, 1, false).endsWith (c.tail))
            << orlune::ui::buildRebakeSignature (fixture.tree, 1, false);
    }
    EXPECT_TRUE (orlune::ui::buildRebakeSignature (fixture.tree, 1, true).contains ("|zoz=1|"));

    // The Dedav path: its own seed, and the design's hash as the source.
    fixture.set ("osc1_forge_mode", 1.0f);
    state.setProperty ("OSC1_FORGE_JSON", "{\"a\": 1}", nullptr);
    const auto first = orlune::ui::buildRebakeSignature (fixture.tree, 1, false);
    const juce::String hash (juce::String ("{\"a\": 1}").hashCode64());
    EXPECT_TRUE (first.startsWith ("osc=1|forge=1|")) << first;
    // OSC1_MUTATE_SEED still holds 99 from the loop's last row and must not show up here.
    EXPECT_TRUE (first.endsWith ("|seed=auto_bootstrap:forge:" + hash + "|forge:" + hash)) << first;
    // OSC1_IS_MUTATED is still false, yet this seed counts, and a negative one is kept with its
    // sign.
    state.setProperty ("OSC1_FORGE_MUTATE_SEED", (juce::int64)-5, nullptr);
    EXPECT_TRUE (orlune::ui::buildRebakeSignature (fixture.tree, 1, false).endsWith ("|seed=-5|forge:" + hash));
    // Only the text after the last bar is compared, so the source field itself has to change with
    // the design.
    state.setProperty ("OSC1_FORGE_JSON", "{\"a\": 2}", nullptr);
    EXPECT_NE (orlune::ui::buildRebakeSignature (fixture.tree, 1, false).fromLastOccurrenceOf ("|", false, false),
               "forge:" + hash);

    // Missing parameters take their defaults.
    RebakeSignatureTree other;
    // The layout has no OSC2 parameters, so the table reads 0, below the 1 a declared one starts
    // at.
    EXPECT_EQ (orlune::ui::buildRebakeSignature (other.tree, 2, false),
               "osc=2|forge=0|zoz=0|mode=0|amt=0.0000000|a=1.0000000|b=1.0000000|c=1.0000000"
               "|seed=auto_bootstrap:table:0|table:0");
}
