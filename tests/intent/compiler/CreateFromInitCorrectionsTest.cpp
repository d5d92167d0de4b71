/*
 * Tests two corrections that the patch compiler makes for sounds created from the init seed:
 * keeping the weaker oscillator audible, and lowering a planned filter cutoff so that a brightness
 * macro has room to open it. Tables of cases run each correction alone on a small seed tree, after
 * beginCompileContext. Whole compiles then check which seed modes reach it and whether its result
 * survives the other stages. The body correction writes to the tree, whereas the brightness
 * correction edits the filter plan, which a later step of the compile writes.
 */
#include "intent/IntentCatalogs.h"
#include "intent/IntentSpecFixtures.h"
#include "intent/compiler/CompilerFixtures.h"
#include "intent/compiler/OrlunePatchCompiler.h"
#include "intent/compiler/ParamTreeLookup.h"

#include <gtest/gtest.h>

namespace
{
using namespace orlune::intent;
using orlune::test::makeSeedState;
using orlune::test::specFor;

const juce::String kLostMix = "A2 direct-body correction lost approved parameter authority for MIX.";
const juce::String kInvariant =
    "A2 generic direct-body invariant could not be satisfied with bounded OSC1/OSC2 level and Mix controls.";

// Takes the ratio as text, so a test pins the four printed decimals as well as the value.
juce::String correctionLine (const char* ratio)
{
    return juce::String ("A2 GENERIC_CREATE_DUAL_BODY correction applied; direct-body ratio=") + ratio + ".";
}

juce::String classifierLine (const char* ratio)
{
    return juce::String ("A2 oscillator body classifier=GENERIC_CREATE_DUAL_BODY; direct-body ratio=") + ratio + ".";
}

// Keeps the order of the lines and drops those without the "A2 " prefix, such as the "Set approved
// APVTS parameter" line that comes with a write.
juce::StringArray a2Lines (const juce::StringArray& lines)
{
    juce::StringArray found;
    for (const auto& line : lines)
        if (line.startsWith ("A2 "))
            found.add (line);
    return found;
}

OrlunePatchRecipe createRecipe (const juce::String& seedMode = "CreateFromInit")
{
    OrlunePatchRecipe recipe;
    recipe.seedMode = seedMode;
    recipe.variationAxis = VelmiraVariationAxis::HarmonicBody;
    return recipe;
}

// The expected ratios follow from these three values: oscillator 1 counts as level1 * (1 - mix),
// oscillator 2 as level2 * mix, and the ratio is the weaker over the stronger. Levels 1 and 0.2 at
// mix 0.5 give 0.5 and 0.1, so 0.2, which is below the 0.35 that the correction aims for.
juce::ValueTree bodySeed (double level1, double level2, double mix)
{
    return makeSeedState ({{"OSC1_LEVEL", level1}, {"OSC2_LEVEL", level2}, {"MIX", mix}});
}

TEST (CreateFromInitBodyCorrection, KeepsTheWeakerOscillatorAudibleOrFailsTheCompile)
{
    struct Case
    {
        // The values stored in the seed before the stage runs.
        double level1, level2, mix;
        juce::StringArray bodyLines; // the A2 lines, in order
        // Ids in the order of their writes; an empty list means that the stage left the tree's
        // values alone.
        juce::StringArray changedIds;
        bool fails; // the MIX branch: both error lines lead the errors
        float level1After, level2After, mixAfter;
    };
    // In the failing rows a level alone cannot reach 0.35. With full levels at mix 0.1 the shares
    // are 0.9 and 0.1, a ratio of 0.1111, and OSC2_LEVEL would have to be 0.35 * 0.9 / 0.1 = 3.15.
    // The levels then stay as they are and the compile gets its errors.
    const Case cases[]{
        {1, 1, 0.5, {classifierLine ("1.0000")}, {}, false, 1.0f, 1.0f, 0.5f},
        {1, 0.2, 0.5, {correctionLine ("0.3500"), classifierLine ("0.3500")}, {"OSC2_LEVEL"}, false, 1.0f, 0.35f, 0.5f},
        // Oscillator 1 weaker; its level can be raised without touching MIX.
        {0.1, 1, 0.5, {correctionLine ("0.3500"), classifierLine ("0.3500")}, {"OSC1_LEVEL"}, false, 0.35f, 1.0f, 0.5f},
        // Both directions need MIX, which the feature may not change.
        {1, 1, 0.1, {correctionLine ("0.1111"), classifierLine ("0.1111")}, {}, true, 1.0f, 1.0f, 0.1f},
        {1, 1, 0.9, {correctionLine ("0.1111"), classifierLine ("0.1111")}, {}, true, 1.0f, 1.0f, 0.9f},
        // A silent oscillator 2 is switched on first; the mix still gives it nothing.
        {1, 0, 0, {correctionLine ("0.0000"), classifierLine ("0.0000")}, {"OSC2_LEVEL"}, true, 1.0f, 1.0f, 0.0f},
        {0, 1, 1, {correctionLine ("0.0000"), classifierLine ("0.0000")}, {"OSC1_LEVEL"}, true, 1.0f, 1.0f, 1.0f},
        // Both silent: nothing to balance.
        {0, 0, 0.5, {classifierLine ("1.0000")}, {}, false, 0.0f, 0.0f, 0.5f},
    };

    // The stage alone: in a whole compile the body stages write the levels first.
    const OrlunePatchCompiler compiler;
    const IntentParameterCatalog catalog;
    const auto spec = specFor (SoundType::pad);
    for (const auto& c : cases)
    {
        const auto where = juce::String (c.level1) + ", " + juce::String (c.level2) + ", " + juce::String (c.mix);
        auto state = bodySeed (c.level1, c.level2, c.mix);
        // The stage is called without a surrounding compile, so the test opens the context itself,
        // and does so before the stage runs.
        compiler.beginCompileContext (state, spec);
        OrluneCompileReport report;
        compiler.applyCreateFromInitBodyCorrection (state, catalog, report);
        EXPECT_EQ (a2Lines (report.appliedActions), c.bodyLines) << where;

        juce::StringArray changed;
        // Cuts each change line at its colon, which leaves the bare id to compare.
        for (const auto& change : report.parameterChanges)
            changed.add (change.upToFirstOccurrenceOf (":", false, false));
        EXPECT_EQ (changed, c.changedIds) << where;

        if (c.fails)
        {
            // Stops here when there are too few errors, since the next checks depend on the first
            // two positions.
            ASSERT_GE (report.errors.size(), 2) << where;
            EXPECT_EQ (report.errors[0], kLostMix) << where;
            EXPECT_EQ (report.errors[1], kInvariant) << where;
        }
        else
        {
            EXPECT_FALSE (report.errors.contains (kLostMix)) << where;
            EXPECT_FALSE (report.errors.contains (kInvariant)) << where;
        }
        // No row expects a negative value, so -1 makes an absent parameter fail the comparison.
        const auto read = [&] (const char* id) { return readNativeParamValue (state, id).value_or (-1.0f); };
        EXPECT_NEAR (read ("OSC1_LEVEL"), c.level1After, 1.0e-6f) << where;
        EXPECT_NEAR (read ("OSC2_LEVEL"), c.level2After, 1.0e-6f) << where;
        EXPECT_NEAR (read ("MIX"), c.mixAfter, 1.0e-6f) << where;
    }
}

TEST (CreateFromInitBodyCorrection, AbsentLevelsAndMixCountAsTheLayoutDefaults)
{
    const OrlunePatchCompiler compiler;
    const IntentParameterCatalog catalog;
    const auto spec = specFor (SoundType::bass);

    // Only OSC2_LEVEL present and low: levels 1 and 0.1 at MIX 0.5 need OSC2_LEVEL 0.35.
    auto state = makeSeedState ({{"OSC2_LEVEL", 0.1}});
    compiler.beginCompileContext (state, spec);
    OrluneCompileReport report;
    compiler.applyCreateFromInitBodyCorrection (state, catalog, report);
    // Compares the whole list rather than the A2 lines, which also fixes the order: the write
    // comes first, then the correction, then the classifier.
    EXPECT_EQ (report.appliedActions,
               juce::StringArray ("Set approved APVTS parameter " + report.parameterChanges[0], correctionLine ("0.3500"),
                                 classifierLine ("0.3500")));
    EXPECT_TRUE (report.parameterChanges[0].startsWith ("OSC2_LEVEL:"));
    EXPECT_TRUE (report.errors.isEmpty());
    EXPECT_FALSE (findParamChild (state, "MIX").isValid()) << "MIX is read, never injected";
}

TEST (CreateFromInitBodyCorrection, OnlyCreatedSoundsAreBalanced)
{
    const auto catalogs = makeIntentCatalogs();
    const OrlunePatchCompiler compiler;
    const juce::String donorLine = "A2 oscillator body classifier=DONOR_OWNED; donor oscillator asymmetry preserved.";
    for (const char* mode : {"RetrievalSeed", "VariationOfCurrent"})
    {
        // Mix 0.1 is chosen because the same seed fails the balance check in the table above. Here
        // it has to pass through unchanged and without that error, which shows that a donor's
        // balance is not judged at all.
        const auto result = compiler.compile (createRecipe (mode), bodySeed (1, 1, 0.1), catalogs, specFor (SoundType::pad));
        EXPECT_EQ (a2Lines (result.report.appliedActions), juce::StringArray (donorLine)) << mode;
        EXPECT_EQ (readNativeParamValue (result.state, "OSC1_LEVEL"), 1.0f) << mode;
        EXPECT_NEAR (readNativeParamValue (result.state, "MIX").value_or (-1.0f), 0.1f, 1.0e-6f) << mode;
        EXPECT_FALSE (result.report.errors.contains (kInvariant)) << mode;
    }

    // The body correction compares the seed mode ignoring case (the audible mapping writes
    // OSC2_LEVEL 0.725 first, so oscillator 1 is the weaker one).
    const auto result = compiler.compile (createRecipe ("createfrominit"), bodySeed (0.1, 1, 0.5), catalogs,
                                          specFor (SoundType::pad));
    // At an even mix the ratio starts at 0.1 / 0.725, about 0.14, so OSC1_LEVEL has to rise to
    // about 0.25 before 0.35 is reached.
    EXPECT_EQ (a2Lines (result.report.appliedActions),
               juce::StringArray (correctionLine ("0.3500"), classifierLine ("0.3500")));
}
// ---- Brightness headroom ----

VelmiraFilterStagePlan lowPass (const char* model, float cutoffHz, const char* role = "body")
{
    // Some cases pass other models, such as "hp12", to see which ones the correction takes up;
    // nothing here limits the name to a low-pass.
    VelmiraFilterStagePlan stage;
    stage.active = true;
    stage.role = role;
    stage.model = model;
    stage.cutoffHz = cutoffHz;
    return stage;
}

VelmiraMacroPlan brightnessMacro (int index, std::initializer_list<std::pair<const char*, float>> routes,
                                  const char* role = "brightness")
{
    // Routes keep the order of the list, and the depth is signed: a negative one closes its
    // destination as the macro is turned up.
    VelmiraMacroPlan macro;
    macro.macroIndex = index;
    macro.role = role;
    macro.label = "Bright";
    for (const auto& [destination, depth] : routes)
        macro.routes.add ({destination, depth});
    return macro;
}

// One row of input for the brightness tests. A filterB left at its defaults is inactive with a
// cutoff of 20 kHz, which is why so many rows expect 20000 back for it. The default prompt,
// descriptors and brightness of 0.5 give no reason to keep the cutoff, so a row sets just the one
// it is about.
struct BrightnessCase
{
    const char* what;
    SoundType type = SoundType::bass;
    VelmiraFilterStagePlan filterA;
    VelmiraFilterStagePlan filterB{};
    bool link = false;
    juce::Array<VelmiraMacroPlan> macros;
    const char* prompt = "";
    juce::StringArray descriptors{};
    float brightness = 0.5f;
};

// These four texts are compared in full. The two for a lowered cutoff belong in appliedActions,
// the two for a preserved one in skippedActions.
const juce::String kLoweredA =
    "A1 CreateFromInit lowered planned Filter-A cutoff by a bounded sound-family-safe amount to create BRIGHTNESS headroom.";
const juce::String kLoweredB =
    "A1 CreateFromInit lowered planned Filter-B cutoff by a bounded sound-family-safe amount to create BRIGHTNESS headroom.";
const juce::String kKept = "A1 CreateFromInit preserved planned static cutoff because required BRIGHTNESS headroom would "
                           "materially alter sound-design intent.";
// Reported when no lowering is needed because another route of the macro, such as one to the
// resonance, can already be heard.
const juce::String kServed =
    "A1 CreateFromInit preserved planned cutoff because another BRIGHTNESS route can serve primary impact.";

OrlunePatchRecipe brightnessRecipe (const BrightnessCase& c, const juce::String& seedMode = "CreateFromInit")
{
    auto recipe = createRecipe (seedMode);
    // Has to be a reference into the recipe, since changes to a copy would not reach the compiler.
    auto& filter = recipe.candidatePlan.filterCorePlan;
    filter.enabled = true;
    filter.filterA = c.filterA;
    filter.filterB = c.filterB;
    filter.link = c.link;
    recipe.candidatePlan.performancePlan.macros = c.macros;
    return recipe;
}

OrluneIntentSpec brightnessSpec (const BrightnessCase& c)
{
    auto spec = specFor (c.type, c.prompt, c.descriptors);
    // Set after specFor so that the row's value is the one that counts.
    spec.brightness = c.brightness;
    return spec;
}

// In the rows, maxBase is the highest static cutoff that leaves the macro its headroom: 12405 Hz
// with one route at depth 0.4 and 11560 Hz with two. The drop is judged in semitones against a
// limit for the sound type. From 13000 to 12405 Hz is about 0.81, which a bass accepts and a pad,
// with its limit of 0.5, refuses. From 12800 Hz it is about 0.54, within a lead's 0.75. The same
// 12000 Hz thus stays with one route and is lowered with two.
TEST (BrightnessHeadroomCorrection, LowersAStaticCutoffOnlyWhereTheSoundAllowsIt)
{
    struct Expected
    {
        // Cutoffs in the plan after the correction, followed by the complete report lists. A row
        // with both lists empty expects the correction to stay silent, as for a high-pass or a
        // closing route.
        float cutoffA, cutoffB;
        juce::StringArray applied, skipped;
    };
    // The common case, macro 1 opening Cutoff1 by 0.4, on which many rows change a single thing.
    const auto oneRoute = [] { return juce::Array<VelmiraMacroPlan> (brightnessMacro (1, {{"Cutoff1", 0.4f}})); };
    const std::pair<BrightnessCase, Expected> cases[]{
        {{"one route: maxBase 12405 Hz", SoundType::bass, lowPass ("lp12", 13000.0f), {}, false, oneRoute()},
         {12405.0f, 20000.0f, {kLoweredA}, {}}},
        // Filter-B is off, so the second route neither needs headroom nor serves: only the span narrows.
        {{"two routes: maxBase 11560 Hz", SoundType::bass, lowPass ("LP24_Ladder", 12000.0f), {}, false,
          {brightnessMacro (1, {{"Cutoff1", 0.4f}, {"Cutoff2", 0.4f}})}},
         {11560.0f, 20000.0f, {kLoweredA}, {}}},
        {{"20 kHz lies too far above", SoundType::bass, lowPass ("lp12", 20000.0f), {}, false, oneRoute()},
         {20000.0f, 20000.0f, {}, {kKept}}},
        {{"a pad may drop half a semitone", SoundType::pad, lowPass ("lp12", 13000.0f), {}, false, oneRoute()},
         {13000.0f, 20000.0f, {}, {kKept}}},
        {{"a lead three quarters", SoundType::lead, lowPass ("sem", 12800.0f), {}, false, oneRoute()},
         {12405.0f, 20000.0f, {kLoweredA}, {}}},
        {{"fx never", SoundType::fx, lowPass ("lp12", 12500.0f), {}, false, oneRoute()}, {12500.0f, 20000.0f, {}, {kKept}}},
        {{"riser never", SoundType::riser, lowPass ("lp12", 12500.0f), {}, false, oneRoute()},
         {12500.0f, 20000.0f, {}, {kKept}}},
        {{"the word bright", SoundType::bass, lowPass ("lp12", 13000.0f), {}, false, oneRoute(), "a bright bass"},
         {13000.0f, 20000.0f, {}, {kKept}}},
        {{"a wide open filter", SoundType::bass, lowPass ("lp12", 13000.0f), {}, false, oneRoute(), "wide open bass"},
         {13000.0f, 20000.0f, {}, {kKept}}},
        {{"a crisp descriptor", SoundType::bass, lowPass ("lp12", 13000.0f), {}, false, oneRoute(), "", {"Crisp"}},
         {13000.0f, 20000.0f, {}, {kKept}}},
        {{"a bright target", SoundType::bass, lowPass ("lp12", 13000.0f), {}, false, oneRoute(), "", {}, 0.82f},
         {13000.0f, 20000.0f, {}, {kKept}}},
        {{"resonance heard at its own depth", SoundType::bass, lowPass ("lp12", 13000.0f), {}, false,
          {brightnessMacro (1, {{"Cutoff1", 0.4f}, {"Resonance1", 0.3f}})}},
         {13000.0f, 20000.0f, {}, {kServed}}},
        {{"resonance heard at its nominal span", SoundType::bass, lowPass ("lp12", 13000.0f), {}, false,
          {brightnessMacro (1, {{"Cutoff1", 0.4f}, {"Resonance1", 0.05f}})}},
         {13000.0f, 20000.0f, {}, {kServed}}},
        // Closing a resonance that is already 0 moves nothing, so the cutoff has to make room.
        {{"resonance closing from nothing", SoundType::bass, lowPass ("lp12", 12000.0f), {}, false,
          {brightnessMacro (1, {{"Cutoff1", 0.4f}, {"Resonance1", -0.05f}})}},
         {11560.0f, 20000.0f, {kLoweredA}, {}}},
        {{"Filter-B on its own", SoundType::bass, lowPass ("lp12", 1000.0f), lowPass ("morph", 13000.0f, "color"), false,
          {brightnessMacro (1, {{"Cutoff2", 0.4f}})}},
         {1000.0f, 12405.0f, {kLoweredB}, {}}},
        {{"two macros, two lowerings", SoundType::bass, lowPass ("lp12", 13000.0f), lowPass ("lp12", 13000.0f, "color"), false,
          {brightnessMacro (1, {{"Cutoff1", 0.4f}}), brightnessMacro (2, {{"Cutoff2", 0.4f}})}},
         {12405.0f, 12405.0f, {kLoweredA, kLoweredB}, {}}},
        {{"a linked Filter-B follows Filter-A", SoundType::bass, lowPass ("lp12", 1000.0f), lowPass ("lp12", 13000.0f, "color"),
          true, {brightnessMacro (1, {{"Cutoff2", 0.4f}})}},
         {1000.0f, 13000.0f, {}, {}}},
        {{"a high-pass stage", SoundType::bass, lowPass ("hp12", 13000.0f), {}, false, oneRoute()},
         {13000.0f, 20000.0f, {}, {}}},
        {{"already below maxBase", SoundType::bass, lowPass ("lp12", 12000.0f), {}, false, oneRoute()},
         {12000.0f, 20000.0f, {}, {}}},
        {{"a closing route", SoundType::bass, lowPass ("lp12", 13000.0f), {}, false,
          {brightnessMacro (1, {{"Cutoff1", -0.4f}})}},
         {13000.0f, 20000.0f, {}, {}}},
        {{"another role", SoundType::bass, lowPass ("lp12", 13000.0f), {}, false, {brightnessMacro (1, {{"Cutoff1", 0.4f}}, "tone")}},
         {13000.0f, 20000.0f, {}, {}}},
        {{"the role trimmed, any case", SoundType::bass, lowPass ("lp12", 13000.0f), {}, false,
          {brightnessMacro (1, {{"Cutoff1", 0.4f}}, " Brightness ")}},
         {12405.0f, 20000.0f, {kLoweredA}, {}}},
    };

    const OrlunePatchCompiler compiler;
    const IntentParameterCatalog catalog;
    for (const auto& [c, expected] : cases)
    {
        const auto recipe = brightnessRecipe (c);
        const auto spec = brightnessSpec (c);
        // Equal levels at an even mix, so the oscillator balance plays no part in the result.
        auto state = bodySeed (1, 1, 0.5);
        compiler.beginCompileContext (state, spec);
        // A copy, because the correction changes the plan in place while the recipe keeps the
        // cutoff that was asked for.
        auto plan = recipe.candidatePlan.filterCorePlan;
        OrluneCompileReport report;
        compiler.applyBrightnessHeadroomCorrection (plan, state, state, recipe, spec, catalog, report);

        // The table holds rounded frequencies, hence the tolerance of 1 Hz.
        EXPECT_NEAR (plan.filterA.cutoffHz, expected.cutoffA, 1.0f) << c.what;
        EXPECT_NEAR (plan.filterB.cutoffHz, expected.cutoffB, 1.0f) << c.what;
        // The full lists are compared, so an extra line fails the row just as a missing one does.
        EXPECT_EQ (report.appliedActions, expected.applied) << c.what;
        EXPECT_EQ (report.skippedActions, expected.skipped) << c.what;
        EXPECT_TRUE (report.errors.isEmpty()) << c.what;
        EXPECT_TRUE (report.parameterChanges.isEmpty()) << c.what << ": the correction writes nothing";
    }
}

TEST (BrightnessHeadroomCorrection, TheCompileAppliesTheLoweredPlanOnlyForAnExactCreateFromInit)
{
    // A reese keeps its own filter, so the cutoff the correction plans is the one written; a
    // plain bass would be closed further by the words that keep basses dark.
    const BrightnessCase bass{"bass", SoundType::bass, lowPass ("lp12", 13000.0f), {}, false,
                              {brightnessMacro (1, {{"Cutoff1", 0.4f}})}, "reese bass"};
    const auto catalogs = makeIntentCatalogs();
    const OrlunePatchCompiler compiler;

    // This spelling must match exactly for the brightness correction to run. The lowered cutoff is
    // then checked in the returned plan and in the tree, since a stage after the correction could
    // still write something else.
    auto result = compiler.compile (brightnessRecipe (bass), bodySeed (1, 1, 0.5), catalogs, brightnessSpec (bass));
    EXPECT_TRUE (result.report.appliedActions.contains (kLoweredA));
    EXPECT_NEAR (result.filterCorePlan.filterA.cutoffHz, 12405.0f, 1.0f);
    EXPECT_NEAR (readNativeParamValue (result.state, "FILTER1_CUTOFF").value_or (0.0f), 12405.0f, 1.0f);

    // Any other spelling still balances the oscillators but keeps the planned cutoff.
    result = compiler.compile (brightnessRecipe (bass, "createfrominit"), bodySeed (0.1, 1, 0.5), catalogs,
                               brightnessSpec (bass));
    // Looks through both lists, because the correction reports a preserved cutoff among the
    // skipped actions and would otherwise go unnoticed.
    for (const auto* lines : {&result.report.appliedActions, &result.report.skippedActions})
        for (const auto& line : *lines)
            EXPECT_FALSE (line.startsWith ("A1 CreateFromInit")) << line;
    // Proves that the lower-case mode still counted as a created sound for the body correction, so
    // the missing A1 lines come from the stricter comparison and not from a compile that skipped
    // both.
    EXPECT_TRUE (result.report.appliedActions.contains (classifierLine ("0.3500")));
    // The plan and the tree both have to keep the 13000 Hz that was asked for, although it lies
    // above the 12405 Hz limit.
    EXPECT_NEAR (result.filterCorePlan.filterA.cutoffHz, 13000.0f, 1.0f);
    EXPECT_NEAR (readNativeParamValue (result.state, "FILTER1_CUTOFF").value_or (0.0f), 13000.0f, 1.0f);
}
} // namespace
