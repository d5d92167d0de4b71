/*
 * Renders twelve compiles into one text, with a heading and three report lists for each, then
 * either stores that text or checks it against the stored one. Both uses go through goldenText, so
 * a change of layout there also calls for a regenerated file.
 */
#include "intent/IntentCatalogs.h"
#include "intent/IntentSpecFixtures.h"
#include "intent/compiler/OrlunePatchCompiler.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Whole Create compiles of three prompts at candidate indices 0-3 on the init seed (a fresh
// processor's parameter tree), compared with the stored reports line by line. Any change to a
// body stage's values, order or texts shows here. Run with ORLUNE_REGENERATE_GOLDEN=1 to
// rewrite tests/data/intent/create_body_golden.txt from the same code path.
namespace
{
using namespace orlune::intent;
using orlune::test::specFor;

juce::ValueTree initSeed()
{
    // Built once, on first use, because it takes a whole processor. The deep copy cuts the tree
    // loose from the processor, which is gone when the lambda returns. Callers share this one
    // tree, so a compile that wrote to its seed would alter the results after it.
    static const juce::ValueTree seed = []
    {
        MirewhelpAudioProcessor processor;
        return processor.getValueTreeState().state.createCopy();
    }();
    return seed;
}

// The order of this list is the order of the sections in the stored file.
std::vector<OrluneIntentSpec> goldenSpecs()
{
    auto pad = specFor (SoundType::pad, "warm evolving pad", {"warm", "evolving"});
    pad.warmth = 0.72f;
    pad.movement = 0.64f;
    pad.sustain = 0.7f;
    pad.polyphony = IntentPolyphony::Poly;
    auto riser = specFor (SoundType::riser, "noise riser", {"noisy"});
    riser.noisiness = 0.7f;
    riser.brightness = 0.6f;
    auto acid = specFor (SoundType::bass, "acid bass", {"acid"});
    acid.aggression = 0.6f;
    acid.movement = 0.55f;
    return {pad, riser, acid};
}

juce::String goldenText()
{
    const auto catalogs = makeIntentCatalogs();
    const OrlunePatchCompiler compiler;
    juce::String text;
    for (const auto& spec : goldenSpecs())
        for (int index = 0; index < 4; ++index)
        {
            OrlunePatchRecipe recipe;
            recipe.candidateIndex = index;
            recipe.variationName = "SafeCore";
            recipe.mono = spec.soundType == SoundType::bass;
            recipe.motionAmount = spec.movement;
            const auto result = compiler.compile (recipe, initSeed(), catalogs, spec);
            // A failed compile still gets its section, marked in the heading, so a change between
            // success and failure shows as a difference even when the three lists stay the same.
            text << "## " << spec.redactedPrompt << " #" << index << (result.success ? "" : " (failed)") << "\n";
            for (const auto& [name, lines] : {std::pair{"parameterChanges", &result.report.parameterChanges},
                                              std::pair{"appliedActions", &result.report.appliedActions},
                                              std::pair{"skippedActions", &result.report.skippedActions}})
            {
                text << name << ":\n";
                for (const auto& line : *lines)
                    text << "  " << line << "\n";
            }
        }
    return text;
}

TEST (CreateBodyGolden, ReportsMatchTheStoredReports)
{
    const juce::File file (juce::String (ORLUNE_TEST_DATA_DIR) + "/intent/create_body_golden.txt");
    const auto fresh = goldenText();
    // Any value switches this on, even 0 or an empty one, since just the variable's presence is
    // tested.
    if (std::getenv ("ORLUNE_REGENERATE_GOLDEN") != nullptr)
    {
        ASSERT_TRUE (file.replaceWithText (fresh));
        std::printf ("Wrote %s\n", file.getFullPathName().toRawUTF8());
        return;
    }
    ASSERT_TRUE (file.existsAsFile()) << "run with ORLUNE_REGENERATE_GOLDEN=1 to create " << file.getFullPathName();
    const auto expected = juce::StringArray::fromLines (file.loadFileAsString());
    const auto actual = juce::StringArray::fromLines (fresh);
    // Running to the longer length catches lines missing at either end: StringArray gives an empty
    // string for an index past its end. The first mismatch stops the test, as one inserted line
    // would shift the rest.
    for (int i = 0; i < std::max (expected.size(), actual.size()); ++i)
        ASSERT_EQ (actual[i], expected[i]) << "first difference at line " << i + 1;
}
} // namespace
