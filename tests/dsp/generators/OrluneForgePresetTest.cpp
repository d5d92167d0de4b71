/*
 * Turns small JSON texts into designs and back, and compares the fields that come out. Reading
 * goes from text through juce::JSON::parse to fromVar; writing goes through toVar and
 * juce::JSON::toString. The tests cover what a field becomes when it is missing or malformed, how
 * corner and tweak lists of unusual shape are placed, and whether a design survives being saved.
 * Each test builds its own designs, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "dsp/generators/OrluneForgePreset.h"

using ORLUNE::ForgeFinishMode;
using ORLUNE::OrluneForgePreset;

namespace
{
// juce::JSON::parse reports text it cannot parse as a void var, not as an error, so a typo in a
// test literal reaches fromVar as input without a wrapper.
OrluneForgePreset read (const char* json)
{
    return OrluneForgePreset::fromVar (juce::JSON::parse (json));
}
} // namespace

// What the reader makes of missing, malformed and out-of-range parts of a design.
TEST (OrluneForgePreset, FromVarFillsDefaultsForWhatIsMissingOrMalformed)
{
    // There are two sets of fallbacks. Without the "OrluneForgePreset" wrapper the result is a
    // default design: "Untitled", puck at 0.5 / 0.5, version 2. With the wrapper present, a
    // missing field reads as an empty name, puck 0 / 0 and version 1. The finish mode and the z
    // range fall back to the same values in both.
    struct Case
    {
        const char* json;
        const char* name;
        float x, y;
        int version;
        ForgeFinishMode finish;
        float zStart, zEnd;
    };
    // The z range is limited to 0..1 and put in order: 0.8 and 0.2 read as 0.2 and 0.8, -3 and 7
    // as 0 and 1. Finish mode text matches regardless of case and surrounding spaces, while a
    // number or an unknown word gives Standard. A puck value given as the text "nan" reads as 0,
    // and a version of 1e300 stops at 1000000000.
    const Case cases[] = {
        {"{}", "Untitled", 0.5f, 0.5f, 2, ForgeFinishMode::Standard, 0.0f, 1.0f},
        {"[1, 2]", "Untitled", 0.5f, 0.5f, 2, ForgeFinishMode::Standard, 0.0f, 1.0f},
        // A bare design without its wrapper is not read.
        {R"({"presetName": "Bare", "xyPadX": 0.1})", "Untitled", 0.5f, 0.5f, 2, ForgeFinishMode::Standard, 0.0f, 1.0f},
        {R"({"OrluneForgePreset": {}})", "", 0.0f, 0.0f, 1, ForgeFinishMode::Standard, 0.0f, 1.0f},
        {R"({"OrluneForgePreset": {"zStart": 0.8, "zEnd": 0.2}})", "", 0.0f, 0.0f, 1, ForgeFinishMode::Standard, 0.2f,
         0.8f},
        {R"({"OrluneForgePreset": {"zStart": -3, "zEnd": 7}})", "", 0.0f, 0.0f, 1, ForgeFinishMode::Standard, 0.0f, 1.0f},
        {R"({"OrluneForgePreset": {"zEnd": 0.4}})", "", 0.0f, 0.0f, 1, ForgeFinishMode::Standard, 0.0f, 0.4f},
        {R"({"OrluneForgePreset": {"finishMode": " gentle "}})", "", 0.0f, 0.0f, 1, ForgeFinishMode::Gentle, 0.0f, 1.0f},
        {R"({"OrluneForgePreset": {"finishMode": "RAW"}})", "", 0.0f, 0.0f, 1, ForgeFinishMode::Raw, 0.0f, 1.0f},
        {R"({"OrluneForgePreset": {"finishMode": 1}})", "", 0.0f, 0.0f, 1, ForgeFinishMode::Standard, 0.0f, 1.0f},
        {R"({"OrluneForgePreset": {"finishMode": "loud"}})", "", 0.0f, 0.0f, 1, ForgeFinishMode::Standard, 0.0f, 1.0f},
        // The puck is limited to the pad; numbers beyond float stay finite.
        {R"({"OrluneForgePreset": {"xyPadX": 2.5, "xyPadY": 1e300, "snapshotSchemaVersion": 1e300}})", "", 1.0f, 1.0f,
         1000000000, ForgeFinishMode::Standard, 0.0f, 1.0f},
        {R"({"OrluneForgePreset": {"xyPadX": -0.5, "xyPadY": 1e999}})", "", 0.0f, 1.0f, 1, ForgeFinishMode::Standard,
         0.0f, 1.0f},
        {R"({"OrluneForgePreset": {"xyPadX": "nan", "xyPadY": 0.3}})", "", 0.0f, 0.3f, 1, ForgeFinishMode::Standard, 0.0f,
         1.0f},
    };

    for (const auto& c : cases)
    {
        // The expectations below are shared by every row, so the JSON text is attached to a
        // failure to tell which row it came from.
        SCOPED_TRACE (c.json);
        const auto preset = read (c.json);
        EXPECT_EQ (preset.presetName, c.name);
        // EXPECT_FLOAT_EQ allows a few units in the last place, and NaN never passes it.
        EXPECT_FLOAT_EQ (preset.xyPadX, c.x);
        EXPECT_FLOAT_EQ (preset.xyPadY, c.y);
        EXPECT_EQ (preset.snapshotSchemaVersion, c.version);
        EXPECT_EQ (preset.finishMode, c.finish);
        EXPECT_FLOAT_EQ (preset.zStart, c.zStart);
        EXPECT_FLOAT_EQ (preset.zEnd, c.zEnd);
        // No row contains corners, so each corner must come back without a recipe or tweaks.
        for (const auto& corner : preset.corners)
        {
            EXPECT_TRUE (corner.recipe.isEmpty());
            EXPECT_TRUE (corner.tweaks.empty());
        }
    }
}

TEST (OrluneForgePreset, CornersAndTweaks)
{
    // The list runs past index 3. Finding "D" there shows that the surplus "E" and "F" neither
    // shift nor overwrite the fourth entry.
    const auto six = read (R"({"OrluneForgePreset": {"snapshotSchemaVersion": 2, "corners": [
        {"recipe": "A"}, {"recipe": "B"}, {"recipe": "C"}, {"recipe": "D"}, {"recipe": "E"}, {"recipe": "F"}]}})");
    EXPECT_EQ (six.corners[3].recipe, "D");

    // Two entries leave the corners at index 2 and 3 empty. The first tweak list mixes objects
    // with a bare number and an array.
    const auto two = read (R"({"OrluneForgePreset": {"corners": [
        {"recipe": "Classic Saw", "tweaks": [{"id": 100, "value": 2.5}, 7, [1], {"id": 3, "key": "k", "value": 0.25}]},
        {"recipe": "Chaos Core"}]}})");
    EXPECT_EQ (two.corners[1].recipe, "Chaos Core");
    EXPECT_TRUE (two.corners[2].recipe.isEmpty());
    EXPECT_TRUE (two.corners[3].recipe.isEmpty());

    const auto& tweaks = two.corners[0].tweaks;
    // Malformed elements keep their place instead of being dropped, so the last object stays at
    // index 3. The check is an ASSERT because the lines below index up to that element.
    ASSERT_EQ (tweaks.size(), 4u);
    EXPECT_EQ (tweaks[0].id, 100);
    EXPECT_TRUE (tweaks[0].key.isEmpty());
    EXPECT_FLOAT_EQ (tweaks[0].value, 2.5f);
    // Elements that are not objects read as id -1, no key, value 0.
    for (size_t i : {1u, 2u})
    {
        EXPECT_EQ (tweaks[i].id, -1);
        EXPECT_TRUE (tweaks[i].key.isEmpty());
        EXPECT_EQ (tweaks[i].value, 0.0f);
    }
    EXPECT_EQ (tweaks[3].key, "k");
    // Without "snapshotSchemaVersion" every tweak carries the legacy numbering.
    for (const auto& tweak : tweaks)
        EXPECT_EQ (tweak.schemaVersion, 1);
}

// Writing and reading back gives the design again, its tweaks carrying its schema version;
// the JSON text is the same when written twice.
TEST (OrluneForgePreset, RoundTripsThroughJsonText)
{
    OrluneForgePreset design;
    design.presetName = "Glass";
    // Each tweak is given as id, key, value and schema version. The second has an empty key and is
    // known by its id alone.
    design.corners[0] = {"Metallic Bell", {{100, "ratio", 1.5f, 1}, {3, {}, 0.25f, 1}}};
    design.corners[2].recipe = "Chaos Core";
    // The fractions used here are exact in binary, so a change after the round trip cannot be
    // blamed on decimal rounding.
    design.xyPadX = 0.25f;
    design.xyPadY = 0.75f;
    design.finishMode = ForgeFinishMode::Gentle;
    design.zStart = 0.125f;
    design.zEnd = 0.625f;

    const auto text = juce::JSON::toString (design.toVar());
    // The texts match although the tweaks go in with version 1 and come back with 2, so a tweak's
    // own version is not part of the text.
    EXPECT_EQ (juce::JSON::toString (OrluneForgePreset::fromVar (juce::JSON::parse (text)).toVar()), text);

    const auto back = OrluneForgePreset::fromVar (juce::JSON::parse (text));
    EXPECT_EQ (back.presetName, "Glass");
    EXPECT_EQ (back.corners[0].recipe, "Metallic Bell");
    ASSERT_EQ (back.corners[0].tweaks.size(), 2u);
    EXPECT_EQ (back.corners[0].tweaks[0].key, "ratio");
    EXPECT_EQ (back.corners[0].tweaks[1].id, 3);
    // The design was left at its default version 2, and reading stamps that on the tweak in place
    // of the 1 it was built with.
    EXPECT_EQ (back.corners[0].tweaks[1].schemaVersion, 2);
    EXPECT_EQ (back.corners[2].recipe, "Chaos Core");
    EXPECT_EQ (back.finishMode, ForgeFinishMode::Gentle);
    EXPECT_FLOAT_EQ (back.xyPadY, 0.75f);
    EXPECT_FLOAT_EQ (back.zStart, 0.125f);
    EXPECT_FLOAT_EQ (back.zEnd, 0.625f);
}
