/*
 * Pins down the default values of the intent spec and the text names of its enums, including what
 * the name functions return for values outside their tables. The two tests share no state and need
 * no engine or processor.
 */
#include <gtest/gtest.h>

#include "intent/OrluneIntentTypes.h"

#include <string>

using namespace orlune::intent;

TEST (OrluneIntentTypes, DefaultSpecHoldsTheNeutralTargetsInFieldOrder)
{
    const OrluneIntentSpec spec;
    EXPECT_EQ (spec.schemaVersion, "1.0.0");
    EXPECT_STREQ (soundTypeName (spec.soundType), "texture");
    EXPECT_STREQ (polyphonyName (spec.polyphony), "mono");
    EXPECT_TRUE (spec.constraints.allowSamples);
    EXPECT_EQ (spec.constraints.maxCpu, IntentCpuBudget::Normal);

    // Pointers avoid copying the lists, and the braces compile only while all these fields have
    // the same type. A list that starts out filled fails here.
    for (const auto* list : {&spec.genreContext, &spec.descriptors, &spec.performanceDescriptors, &spec.fxDescriptors,
                             &spec.fallbackNotes, &spec.canonicalIntents, &spec.macroLabels})
        EXPECT_TRUE (list->isEmpty());
    EXPECT_TRUE (spec.redactedPrompt.isEmpty());
    EXPECT_TRUE (spec.promptHash.isEmpty());

    // Paired by position with the expected values below, so both arrays have to change together.
    // For example, wetness is the eighth entry here and matches the 0.2 there.
    const float targets[] = {spec.brightness, spec.movement, spec.bassEnergy, spec.noisiness,  spec.width,
                             spec.aggression, spec.warmth,   spec.wetness,    spec.pluckiness, spec.sustain,
                             spec.analog,     spec.digital,  spec.metallic,   spec.formant};
    // Not every neutral value is 0.5: wetness starts at 0.2, and pluckiness, analog, digital,
    // metallic and formant start at 0.
    const float expected[] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.2f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f};
    for (std::size_t i = 0; i < std::size (expected); ++i)
        EXPECT_EQ (targets[i], expected[i]) << "target " << i;
}

TEST (OrluneIntentTypes, NamesFallBackOutsideTheirTables)
{
    struct Case
    {
        // Held as std::string so that EXPECT_EQ compares the text and not the addresses of
        // character arrays.
        std::string actual, expected;
    };
    // The casts create values that no enumerator has, above the range and, for several types, also
    // -1, which a check of the upper bound on a signed value would let through. The fallback names
    // for sound type, CPU budget and polyphony agree with the spec's defaults. An unknown outcome
    // becomes HardSafetyFailure, so a bad value can never read as Success. The values 7 and 9 both
    // give None for the task type, so the fallback covers more than the first number past the
    // range.
    const Case cases[] = {
        {soundTypeName (SoundType::bass), "bass"},
        {soundTypeName (SoundType::riser), "riser"},
        {soundTypeName (SoundType::stab), "stab"},
        {soundTypeName (static_cast<SoundType> (11)), "texture"},
        {soundTypeName (static_cast<SoundType> (-1)), "texture"},
        {variationAxisName (VelmiraVariationAxis::SafeCore), "SafeCore"},
        {variationAxisName (VelmiraVariationAxis::HarmonicBody), "HarmonicBody"},
        {variationAxisName (VelmiraVariationAxis::ExperimentalEdge), "ExperimentalEdge"},
        {variationAxisName (static_cast<VelmiraVariationAxis> (6)), "SafeCore"},
        {variationAxisName (static_cast<VelmiraVariationAxis> (-1)), "SafeCore"},
        {cpuBudgetName (IntentCpuBudget::Eco), "eco"},
        {cpuBudgetName (IntentCpuBudget::High), "high"},
        {cpuBudgetName (static_cast<IntentCpuBudget> (3)), "normal"},
        {polyphonyName (IntentPolyphony::Poly), "poly"},
        {polyphonyName (IntentPolyphony::Chordal), "chordal"},
        {polyphonyName (static_cast<IntentPolyphony> (3)), "mono"},
        {validationSeverityName (VelmiraValidationSeverity::HardReject), "HardReject"},
        {validationSeverityName (VelmiraValidationSeverity::DiagnosticOnly), "DiagnosticOnly"},
        {userOutcomeKindName (VelmiraUserOutcomeKind::Success), "Success"},
        {userOutcomeKindName (VelmiraUserOutcomeKind::PreviewRestored), "PreviewRestored"},
        {userOutcomeKindName (static_cast<VelmiraUserOutcomeKind> (7)), "HardSafetyFailure"},
        {userOutcomeKindName (static_cast<VelmiraUserOutcomeKind> (-1)), "HardSafetyFailure"},
        {transformTaskTypeName (OrluneTransformTaskType::None), "None"},
        {transformTaskTypeName (OrluneTransformTaskType::AtomicCleanup), "AtomicCleanup"},
        {transformTaskTypeName (OrluneTransformTaskType::NewSoundInTransform), "NewSoundInTransform"},
        {transformTaskTypeName (static_cast<OrluneTransformTaskType> (7)), "None"},
        {transformTaskTypeName (static_cast<OrluneTransformTaskType> (9)), "None"},
        {seedModeName (OrluneSeedMode::VariationOfCurrent), "VariationOfCurrent"},
        {seedModeName (OrluneSeedMode::RetrievalSeed), "RetrievalSeed"},
        {seedModeName (static_cast<OrluneSeedMode> (5)), "CreateFromInit"},
        {seedModeName (static_cast<OrluneSeedMode> (-1)), "CreateFromInit"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.actual, c.expected);
}
