/*
 * Checks how one approved parameter value becomes a stored, reported write through
 * setApprovedParamNative. Each test builds a small state tree, makes one or more writes, then
 * compares both the tree and the lines in the report. The later tests hand the compiler a
 * GuardFixture, whose wavetable models let the guard lower a level or swap a table. The compiler
 * is declared const, yet beginCompileContext and guardState() change what later calls do, so the
 * context is begun first, the tolerance is set next and the writes follow.
 */
#include "intent/WavetableBehaviorAccess.h"
#include "intent/compiler/OrlunePatchCompiler.h"
#include "intent/perception/WavetableBehaviorFixtures.h"
#include "intent/perception/WavetableBehaviorLibrary.h"
#include "intent/compiler/CompilerFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using orlune::intent::IntentApprovedParameter;
using orlune::intent::OrluneCompileReport;
using orlune::intent::OrlunePatchCompiler;
using orlune::intent::readNativeParamValue;
using orlune::test::approvedRow;
using orlune::test::makeSeedState;

// An out-of-range request meets one of two rules. Counts, levels and unison modes clamp to the
// nearest end, so 40 voices become 16. Type and algorithm choices fall back to a fixed or stored
// value instead, because the nearest index would be an unrelated choice.
TEST (ApprovedParamWrite, ValueRulesClampRoundAndFallBack)
{
    // Built by hand to show where the fallback comes from: a request of 8 ends as 2, a number that
    // appears nowhere in this row.
    IntentApprovedParameter mutateMode{"OSC1_MUTATE_MODE", 0.0f, 7.0f, 0.0f, true, false, {}};
    struct Case
    {
        IntentApprovedParameter row;
        double seed;
        float request;
        float written;
    };
    // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, while a switch turns on
    // from 0.5 upwards. FILTER1_TYPE depends on the seed: request 13 keeps a stored 4, but a
    // stored 20 is no usable fallback and becomes 1.
    const Case cases[]{
        {approvedRow ("ARP_ON"), 1.0, 0.49f, 0.0f},          {approvedRow ("ARP_ON"), 0.0, 0.5f, 1.0f},
        {approvedRow ("OSC1_UNISON_VOICES"), 4.0, 0.0f, 1.0f}, {approvedRow ("OSC1_UNISON_VOICES"), 4.0, 40.0f, 16.0f},
        {approvedRow ("OSC2_UNISON_MODE"), 3.0, -3.0f, 0.0f},  {approvedRow ("OSC2_UNISON_MODE"), 3.0, 9.0f, 6.0f},
        {approvedRow ("FILTER1_TYPE"), 4.0, 13.0f, 4.0f},      {approvedRow ("FILTER1_TYPE"), 20.0, 13.0f, 1.0f},
        {approvedRow ("DIST_ALGO"), 3.0, 7.0f, 0.0f},          {approvedRow ("REVERB_ALGORITHM"), 2.0, 4.0f, 0.0f},
        {approvedRow ("OSC1_WARP_MODE"), 3.0, 8.0f, 0.0f},     {mutateMode, 0.0, 8.0f, 2.0f},
        {approvedRow ("ARP_RATE_SYNC"), 12.0, 2.5f, 2.0f},     {approvedRow ("ARP_RATE_SYNC"), 12.0, 3.5f, 4.0f},
        {approvedRow ("OSC1_LEVEL"), 0.5, 1.7f, 1.0f},
    };

    const OrlunePatchCompiler compiler;
    for (const auto& c : cases)
    {
        // A fresh state for each row keeps one write from becoming the stored value of the next.
        // The raw id pointer stays valid because the row lives in the cases array.
        auto state = makeSeedState ({{c.row.id.toRawUTF8(), c.seed}});
        OrluneCompileReport report;
        EXPECT_TRUE (compiler.setApprovedParamNative (state, c.row, c.request, report)) << c.row.id;
        EXPECT_EQ (readNativeParamValue (state, c.row.id), c.written) << c.row.id << " requested " << c.request;
    }
}

TEST (ApprovedParamWrite, StoresWhereTheParameterLivesAndReportsEachWriteOnce)
{
    const OrlunePatchCompiler compiler;
    const auto level = approvedRow ("OSC1_LEVEL");

    // A root property is updated in place; no child appears.
    juce::ValueTree rootStored ("PARAMS_V2");
    // 0.25 and 0.5 are exact in binary, so the double read back can be compared with EXPECT_EQ.
    // Values such as 0.3 or 0.4 pick up float error when widened and need a tolerance.
    rootStored.setProperty ("OSC1_LEVEL", 0.25, nullptr);
    OrluneCompileReport report;
    EXPECT_TRUE (compiler.setApprovedParamNative (rootStored, level, 0.5f, report));
    EXPECT_EQ (rootStored.getNumChildren(), 0);
    EXPECT_EQ ((double)rootStored["OSC1_LEVEL"], 0.5);
    // Comparing the whole list, not searching it, also proves that no second line was added.
    EXPECT_EQ (report.parameterChanges, juce::StringArray ("OSC1_LEVEL: 0.250000 -> 0.500000"));
    EXPECT_EQ (report.appliedActions, juce::StringArray ("Set approved APVTS parameter OSC1_LEVEL: 0.250000 -> 0.500000"));

    // A missing parameter becomes the last PARAM child; the same value again changes nothing,
    // also when the state is a compile's indexed candidate.
    for (const bool indexed : {false, true})
    {
        // Two seeded children put the new one at index 2, which separates appending from inserting
        // at the front.
        auto state = makeSeedState ({{"OSC1_LEVEL", 0.8}, {"OSC2_LEVEL", 0.6}});
        const orlune::intent::OrluneIntentSpec spec;
        if (indexed)
            compiler.beginCompileContext (state, spec);
        report = {};
        EXPECT_TRUE (compiler.setApprovedParamNative (state, approvedRow ("DELAY_MIX"), 0.3f, report));
        // The repeat still returns true: the result says the request was accepted, not that the
        // state changed. Only skippedActions shows the difference.
        EXPECT_TRUE (compiler.setApprovedParamNative (state, approvedRow ("DELAY_MIX"), 0.3f, report));
        ASSERT_EQ (state.getNumChildren(), 3);
        EXPECT_EQ (state.getChild (2).getType().toString(), "PARAM");
        EXPECT_EQ (state.getChild (2)["id"].toString(), "DELAY_MIX");
        EXPECT_EQ (report.parameterChanges, juce::StringArray ("DELAY_MIX: (absent in seed) -> 0.300000"));
        EXPECT_EQ (report.appliedActions,
                   juce::StringArray ("Injected approved parameter missing from seed DELAY_MIX: (absent in seed) -> 0.300000"));
        EXPECT_EQ (report.skippedActions, juce::StringArray ("Unchanged approved parameter: DELAY_MIX remained 0.300000"));
        EXPECT_EQ (compiler.readParam (state, "DELAY_MIX"), 0.3f);
    }

    // A child holding only "Value" keeps its spelling.
    juce::ValueTree upper ("PARAMS_V2");
    upper.appendChild (juce::ValueTree ("PARAM", {{"ID", "DELAY_MIX"}, {"Value", 0.1}}), nullptr);
    report = {};
    EXPECT_TRUE (compiler.setApprovedParamNative (upper, approvedRow ("DELAY_MIX"), 0.4f, report));
    // A lower-case "value" added beside "Value" would leave two numbers for one parameter.
    EXPECT_FALSE (upper.getChild (0).hasProperty ("value"));
    EXPECT_NEAR ((double)upper.getChild (0)["Value"], 0.4, 1e-7);
}

// The child exists but holds no number, so the report calls the parameter absent in the seed while
// the write reuses that child. The second write then finds 0.3 and counts as unchanged.
TEST (ApprovedParamWrite, AChildWithoutAValueGetsOneInsteadOfASecondChild)
{
    juce::ValueTree state ("PARAMS_V2");
    state.appendChild (juce::ValueTree ("PARAM", {{"id", "DELAY_MIX"}}), nullptr);
    const OrlunePatchCompiler compiler;
    OrluneCompileReport report;

    EXPECT_TRUE (compiler.setApprovedParamNative (state, approvedRow ("DELAY_MIX"), 0.3f, report));
    EXPECT_TRUE (compiler.setApprovedParamNative (state, approvedRow ("DELAY_MIX"), 0.3f, report));

    EXPECT_EQ (state.getNumChildren(), 1);
    EXPECT_NEAR ((double)state.getChild (0)["value"], 0.3, 1e-7);
    EXPECT_EQ (report.parameterChanges, juce::StringArray ("DELAY_MIX: (absent in seed) -> 0.300000"));
    EXPECT_EQ (report.skippedActions, juce::StringArray ("Unchanged approved parameter: DELAY_MIX remained 0.300000"));
}

TEST (ApprovedParamWrite, RefusesEmptyRowsNonFiniteValuesAndStatesWithoutStorage)
{
    const OrlunePatchCompiler compiler;
    auto state = makeSeedState ({{"DELAY_MIX", 0.2}});
    // A ValueTree is a shared handle, so a plain assignment would follow every change and the
    // later comparison could not fail. createCopy makes an independent tree.
    const auto before = state.createCopy();
    OrluneCompileReport report;

    // An id of one space counts as empty, so the row is refused although its value 0.5 is in
    // range.
    EXPECT_FALSE (compiler.setApprovedParamNative (state, IntentApprovedParameter{" ", 0.0f, 1.0f, 0.0f, false, false, {}}, 0.5f, report));
    EXPECT_FALSE (compiler.setApprovedParamNative (state, approvedRow ("DELAY_MIX"), std::numeric_limits<float>::quiet_NaN(), report));
    EXPECT_FALSE (compiler.setApprovedParamNative (state, approvedRow ("DELAY_MIX"), std::numeric_limits<float>::infinity(), report));
    // A default-constructed ValueTree is invalid and has nowhere to keep a property.
    juce::ValueTree invalid;
    EXPECT_FALSE (compiler.setApprovedParamNative (invalid, approvedRow ("DELAY_MIX"), 0.5f, report));

    EXPECT_TRUE (state.isEquivalentTo (before));
    EXPECT_TRUE (report.parameterChanges.isEmpty());
    // Each of the four refusals leaves exactly one line, in call order, and none of them reaches
    // parameterChanges.
    EXPECT_EQ (report.skippedActions, juce::StringArray ({"Rejected empty approved parameter entry.",
                                                         "Rejected non-finite value for approved parameter: DELAY_MIX",
                                                         "Rejected non-finite value for approved parameter: DELAY_MIX",
                                                         "Skipped parameter with unknown state storage: DELAY_MIX"}));

    // A stored "nan" (kept by a library seed) is replaced by a finite write.
    state.getChild (0).setProperty ("value", "nan", nullptr);
    EXPECT_TRUE (compiler.setApprovedParamNative (state, approvedRow ("DELAY_MIX"), 0.5f, report));
    EXPECT_EQ (readNativeParamValue (state, "DELAY_MIX"), 0.5f);
}

// Behaviour models whose measures are set directly: every aggregate measure at `harshness`
// (so the table's harshness is that value), confidences at `trust`, a flat authoritative curve.
ORLUNE::Perception::WavetableBehaviorModel guardModel (int slot, float harshness, float trust)
{
    auto model = orlune::test::makeBehaviorModel (slot, "test.table." + juce::String (slot), 2);
    auto& a = model.aggregate;
    a.roughness01 = a.brightnessProxy01 = a.flatness01 = a.volatility01 = a.zeroCrossDensity01 = a.centroidJitter01 = harshness;
    a.brightnessConfidence01 = a.confidence01 = trust;
    model.curve.brightness01 = model.curve.roughness01 = {harshness, harshness};
    model.curve.curveConfidence01 = trust;
    return model;
}

// A model judged only by its table distance to a neutral prompt (brightness 0.5, nothing
// rough or digital): 0.16 × flatness + 0.08 × (1 − confidence).
ORLUNE::Perception::WavetableBehaviorModel distanceModel (int slot, float flatness, float confidence)
{
    // Harshness 0 clears the other measures first; brightness and flatness must be set after this
    // call or it would overwrite them.
    auto model = guardModel (slot, 0.0f, confidence);
    model.aggregate.brightnessProxy01 = 0.5f;
    model.aggregate.flatness01 = flatness;
    return model;
}

// Holds what the guard reads. access points at the library member of the same object, so a copied
// or moved fixture would still point into the old one. The compiler in turn keeps using access, so
// the fixture is declared before the compiler and outlives it.
struct GuardFixture
{
    explicit GuardFixture (const std::vector<ORLUNE::Perception::WavetableBehaviorModel>& models)
    {
        // The models go through JSON and back, so the tests use the library as loading leaves it.
        EXPECT_TRUE (library.loadFromJson (ORLUNE::Perception::WavetableBehaviorLibrary::serializeModels (models, {})));
        access.library = &library;
        for (const auto& model : models)
        {
            ORLUNE::WavetableCatalogEntry entry;
            entry.slot = model.slot;
            entry.stableId = model.stableId;
            access.catalogEntries.push_back (entry);
            access.selectableSlots.push_back (model.slot);
        }
        spec.brightness = 0.5f;
        spec.aggression = 0.0f;
    }

    ORLUNE::Perception::WavetableBehaviorLibrary library;
    orlune::intent::WavetableBehaviorAccess access;
    orlune::intent::OrluneIntentSpec spec;
};

TEST (ApprovedParamWrite, PerceptionGuardSoftensALevelOnAHarshTable)
{
    GuardFixture fixture ({guardModel (5, 0.9f, 0.7f), guardModel (6, 0.1f, 0.7f)});
    const OrlunePatchCompiler compiler (&fixture.access);
    auto state = makeSeedState ({{"OSC1_WT_TABLE", 5}, {"OSC1_WT_POSITION", 0.5}, {"OSC1_LEVEL", 0.8}, {"FM_DEPTH_A_B", 0.0}});
    compiler.beginCompileContext (state, fixture.spec);
    // Set after the context begins, which pins the tolerance to a known 0.2, well below the 0.9
    // harshness of table 5.
    compiler.guardState().harshnessTolerance = 0.2f;

    OrluneCompileReport report;
    EXPECT_TRUE (compiler.setApprovedParamNative (state, approvedRow ("OSC1_LEVEL"), 1.0f, report));
    // The guard's line comes before the write's own line, and the change below reports the
    // softened value, not the requested 1.0.
    EXPECT_EQ (report.appliedActions[0], "Perception guard adjusted OSC1_LEVEL from 1.000000 to 0.825467.");
    EXPECT_EQ (report.parameterChanges, juce::StringArray ("OSC1_LEVEL: 0.800000 -> 0.825467"));
    EXPECT_TRUE (compiler.guardState().perceptionGuardAdjusted);

    // FM depth 0 is never guarded; a tolerant prompt switches the level guard off.
    report = {};
    EXPECT_TRUE (compiler.setApprovedParamNative (state, approvedRow ("FM_DEPTH_A_B"), 0.0f, report));
    compiler.guardState().harshnessTolerance = 0.95f;
    EXPECT_TRUE (compiler.setApprovedParamNative (state, approvedRow ("OSC1_LEVEL"), 1.0f, report));
    // Only the level appears, because writing FM depth 0 over a stored 0 changes nothing. The
    // tolerance of 0.95 now lies above the harshness of 0.9, so 1.0 passes whole.
    EXPECT_EQ (report.parameterChanges, juce::StringArray ("OSC1_LEVEL: 0.825467 -> 1.000000"));

    // A level written after a table change is judged against the new, calm table.
    compiler.guardState().harshnessTolerance = 0.2f;
    report = {};
    // The table must be written before the level. Table 6 has harshness 0.1, under the tolerance
    // of 0.2, so 0.9 is stored as requested.
    EXPECT_TRUE (compiler.setApprovedParamNative (state, approvedRow ("OSC1_WT_TABLE"), 6.0f, report));
    EXPECT_TRUE (compiler.setApprovedParamNative (state, approvedRow ("OSC1_LEVEL"), 0.9f, report));
    EXPECT_EQ (report.parameterChanges,
               juce::StringArray ({"OSC1_WT_TABLE: 5.000000 -> 6.000000", "OSC1_LEVEL: 1.000000 -> 0.900000"}));
}

TEST (ApprovedParamWrite, TableChoiceReplacesARequestOnlyByAClearlyCloserTable)
{
    struct Case
    {
        const char* name;
        float requestedFlatness;
        float requestedConfidence;
        float closerFlatness; // 0.16 per unit of flatness
        bool noSelectableSlots;
        int written;
    };
    // With full confidence, flatness 0.625 puts table 7 at distance 0.1. Table 8 at flatness 0 is
    // 0.1 closer and wins; at 0.3125 its distance is 0.05 and that gain is too small. In the third
    // row the request's distance grows to 0.1 + 0.08 × 0.9 = 0.172, yet it stays, so low
    // confidence in the request blocks the swap whatever the gap.
    const Case cases[]{
        {"0.1 closer replaces", 0.625f, 1.0f, 0.0f, false, 8},
        {"0.05 closer stays", 0.625f, 1.0f, 0.3125f, false, 7},
        {"a poorly measured request stays", 0.625f, 0.1f, 0.0f, false, 7},
        {"no selectable slots keep the request", 0.625f, 1.0f, 0.0f, true, 7},
    };
    for (const auto& c : cases)
    {
        GuardFixture fixture ({distanceModel (7, c.requestedFlatness, c.requestedConfidence), distanceModel (8, c.closerFlatness, 1.0f)});
        if (c.noSelectableSlots)
            fixture.access.selectableSlots.clear();
        const OrlunePatchCompiler compiler (&fixture.access);
        auto state = makeSeedState ({{"OSC1_WT_TABLE", 1}});
        compiler.beginCompileContext (state, fixture.spec);
        compiler.guardState().harshnessTolerance = 1.0f; // the table choice does not depend on it

        OrluneCompileReport report;
        EXPECT_TRUE (compiler.setApprovedParamNative (state, approvedRow ("OSC1_WT_TABLE"), 7.0f, report)) << c.name;
        EXPECT_EQ (readNativeParamValue (state, "OSC1_WT_TABLE"), (float)c.written) << c.name;
        // The guard must remember the table actually written, since later level writes are judged
        // against it.
        EXPECT_EQ (compiler.guardState().oscTableSlots[0], c.written) << c.name;
    }
}
} // namespace
