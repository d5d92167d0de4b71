/*
 * Checks the behavior models from both ends: the values a new precompute gives and the document
 * already embedded. Both tests get their text from one helper, which constructs a processor while
 * an environment variable names an output file in a temporary folder. The first test pins selected
 * models and, on request, rewrites the source document from that text. The second loads both
 * documents through the library, then compares their JSON trees, so line endings and number
 * formatting don't matter.
 */
#include "intent/perception/EmbeddedWavetableBehaviorData.h"
#include "intent/perception/WavetableBehaviorLibrary.h"
#include "processor/PluginProcessor.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The developer precompute over the built-in bank, run by a processor's construction, and the
// embedded document it is the source of.

namespace
{
using ORLUNE::Perception::WavetableBehaviorLibrary;
using ORLUNE::Perception::WavetableBehaviorModel;

// getSiblingFile replaces the last part of the source directory's path, so a directory ending in
// "a/src" gives "a/resources/wavetables/...".
juce::File embeddedSource()
{
    return juce::File (ORLUNE_SOURCE_DIR).getSiblingFile ("resources/wavetables/wavetable_behavior_models.json");
}

// The document a processor writes while it is constructed with the variable set.
juce::String freshDocument()
{
    orlune::test::TempFolder folder;
    const auto output = folder / "behavior/models.json";
    {
        // Must be set before the processor is constructed; locals are destroyed in reverse order,
        // so it also outlives the processor.
        orlune::test::ScopedEnvironmentVariable variable ("ORLUNE_WAVETABLE_BEHAVIOR_PRECOMPUTE_OUTPUT",
                                                          output.getFullPathName().toRawUTF8());
        MirewhelpAudioProcessor processor;
        // The precompute must leave the selected table at its default.
        EXPECT_EQ (processor.getValueTreeState().getParameter ("OSC1_WT_TABLE")->getValue(),
                   processor.getValueTreeState().getParameter ("OSC1_WT_TABLE")->getDefaultValue());
    }
    // Read while the temporary folder still exists. A file that was not written gives an empty
    // string, which the first test's line-ending check rejects.
    return output.loadFileAsString();
}

TEST (ProcessorBehaviorPrecompute, BuiltInBankGivesTheKnownModels)
{
    const auto text = freshDocument();
    ASSERT_TRUE (text.endsWith ("\r\n"));
    WavetableBehaviorLibrary library;
    juce::String error;
    ASSERT_TRUE (library.loadFromJson (text, &error)) << error;
    ASSERT_EQ (library.models().size(), 34u);

    // Regeneration comes after the parse and the model count, so a document failing either never
    // replaces the source.
    if (std::getenv ("ORLUNE_REGENERATE_GOLDEN") != nullptr)
    {
        ASSERT_TRUE (embeddedSource().replaceWithText (text.trimEnd() + "\n", false, false, "\n"));
    }

    struct Row
    {
        int slot, points;
        float proxy, calmStart, calmEnd, onset;
    };
    // The positions fit evenly spaced points: with 4 points, steps of 1/3 give 0.333 and 0.667;
    // with 64, 11/63 is 0.175 and 18/63 is 0.286. The 0.0015 tolerance covers this rounding yet is
    // far below one step of 1/63, about 0.016.
    const Row rows[] = {
        {1, 4, 0.5f, 0.333f, 0.667f, 1.0f},
        {7, 64, 0.512f, 0.0f, 0.175f, 0.286f},
        {22, 64, 0.648f, 0.0f, 0.143f, 0.19f},
    };
    for (const auto& row : rows)
    {
        const auto* model = library.findBySlot (row.slot);
        ASSERT_NE (model, nullptr) << row.slot;
        EXPECT_NEAR (model->aggregate.brightnessProxy01, row.proxy, 0.0015f) << row.slot;
        EXPECT_EQ (model->aggregate.brightnessConfidence01, 1.0f) << row.slot;
        EXPECT_NEAR (model->curve.calmRegionStart01, row.calmStart, 0.0015f) << row.slot;
        EXPECT_NEAR (model->curve.calmRegionEnd01, row.calmEnd, 0.0015f) << row.slot;
        EXPECT_NEAR (model->curve.dangerOnset01, row.onset, 0.0015f) << row.slot;
        EXPECT_EQ (model->curve.points, row.points) << row.slot;
        EXPECT_FLOAT_EQ (model->curve.curveConfidence01, 0.85f) << row.slot;
        EXPECT_TRUE (model->curve.authoritative) << row.slot;
    }
    EXPECT_EQ (library.findBySlot (1)->stableId, "orlune.basic.shapes");
    EXPECT_EQ (library.findBySlot (1)->origin, 0);
    EXPECT_EQ (library.findBySlot (34)->origin, 1);
}

TEST (ProcessorBehaviorPrecompute, EmbeddedDocumentEqualsAFreshRun)
{
    const auto embeddedText = ORLUNE::Perception::getEmbeddedWavetableBehaviorJson();
    const auto freshText = freshDocument();
    WavetableBehaviorLibrary embedded, fresh;
    juce::String error;
    ASSERT_TRUE (embedded.loadFromJson (embeddedText, &error)) << error;
    ASSERT_TRUE (fresh.loadFromJson (freshText, &error)) << error;
    ASSERT_EQ (embedded.models().size(), fresh.models().size());
    EXPECT_EQ (embedded.getSchemaVersion(), "1.0.0");

    // Every number of the two documents, read as the same JSON tree, within 1e-6.
    std::function<void (const juce::var&, const juce::var&, const juce::String&)> compare;
    // Captured by reference because the lambda calls itself through the std::function. A failed
    // ASSERT returns from the current call only, so sibling values are still compared.
    compare = [&compare] (const juce::var& a, const juce::var& b, const juce::String& path)
    {
        if (auto* objectA = a.getDynamicObject())
        {
            auto* objectB = b.getDynamicObject();
            ASSERT_NE (objectB, nullptr) << path;
            ASSERT_EQ (objectA->getProperties().size(), objectB->getProperties().size()) << path;
            // Looked up by name, so the order of properties may differ.
            for (const auto& property : objectA->getProperties())
                compare (property.value, b[property.name], path + "." + property.name.toString());
        }
        else if (auto* arrayA = a.getArray())
        {
            ASSERT_TRUE (b.isArray()) << path;
            ASSERT_EQ (arrayA->size(), b.getArray()->size()) << path;
            for (int i = 0; i < arrayA->size(); ++i)
                compare (arrayA->getReference (i), b.getArray()->getReference (i), path + "[" + juce::String (i) + "]");
        }
        else if (a.isString() || a.isBool())
            EXPECT_EQ (a, b) << path;
        else
            EXPECT_NEAR ((double)a, (double)b, 1.0e-6) << path;
    };
    compare (juce::JSON::parse (embeddedText), juce::JSON::parse (freshText), "");
}
} // namespace
