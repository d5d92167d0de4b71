/*
 * Builds wavetable behaviour models by arithmetic on the slot and the point index, with no random
 * input, so repeated runs get equal models. makeShippedShapeModels calls makeBehaviorModel once
 * per slot, and tests bend single fields of a result to get an invalid or curve-less model. Both
 * functions are inline so that several sources can include the header.
 */
#pragma once

#include "intent/perception/WavetableBehaviorLibrary.h"

#include <cmath>
#include <vector>

// Behaviour models for tests and benchmarks: one valid model, and the shipped document's
// shape (42 models for slots 1 to 42, slot 1 with a 4-point curve, the rest with 64 points).
namespace orlune::test
{
inline ORLUNE::Perception::WavetableBehaviorModel makeBehaviorModel (int slot, const juce::String& stableId,
                                                                     int points = 4, int origin = 1)
{
    ORLUNE::Perception::WavetableBehaviorModel model;
    model.slot = slot;
    model.stableId = stableId;
    model.origin = origin;
    model.analysisVersion = "atlas-structure-r1_behavior-r2_regions-provisional-1";
    auto& a = model.aggregate;
    const float base = (float)(slot % 17) / 17.0f;
    // A field gets base plus 0.0371 times its distance in floats from roughness01, and fmod wraps
    // the sum below 1. For slot 3, roughness01 itself is 3/17, about 0.176. Reordering the
    // aggregate's members therefore changes the values.
    for (auto* field : {&a.roughness01, &a.flatness01, &a.volatility01, &a.crestFactor01, &a.entropy01,
                        &a.centroidJitter01, &a.frameDeltaEnergy01, &a.continuity01, &a.correlationMean01,
                        &a.correlationMin01, &a.zeroCrossDensity01, &a.derivativeEnergy01, &a.outlierEnergy01,
                        &a.resolutionAdequacy01, &a.classMargin01, &a.shellWorthiness01, &a.brightnessProxy01,
                        &a.brightnessConfidence01, &a.confidence01})
        *field = std::fmod (base + 0.0371f * (float)(field - &a.roughness01), 1.0f);
    a.displayClass = slot % 4;
    a.available = true;

    auto& c = model.curve;
    c.points = points;
    for (int i = 0; i < points; ++i)
    {
        c.brightness01.push_back (0.5f + 0.45f * std::sin ((float)(i + slot) * 0.37f));
        c.roughness01.push_back (0.5f + 0.45f * std::cos ((float)(i * slot) * 0.11f));
    }
    // With 0 points these are the values of a default curve, which the writer leaves out.
    // Otherwise the calm region is in order and an authoritative curve has confidence above 0, as
    // the loader demands.
    c.calmRegionStart01 = points > 0 ? 0.1f : 0.0f;
    c.calmRegionEnd01 = points > 0 ? 0.4f : 1.0f;
    c.dangerOnset01 = points > 0 ? 0.6f : 1.0f;
    c.curveConfidence01 = points > 0 ? 0.85f : 0.0f;
    c.authoritative = points > 0;
    return model;
}

inline std::vector<ORLUNE::Perception::WavetableBehaviorModel> makeShippedShapeModels()
{
    std::vector<ORLUNE::Perception::WavetableBehaviorModel> models;
    models.push_back (makeBehaviorModel (1, "orlune.basic.shapes", 4, 0));
    for (int slot = 2; slot <= 34; ++slot)
        models.push_back (makeBehaviorModel (slot, "orlune.factory.procedural.slot_" + juce::String (slot).paddedLeft ('0', 2),
                                             64, 1));
    for (int slot = 35; slot <= 42; ++slot)
        models.push_back (makeBehaviorModel (slot, "native:factory:file:Pack/Table " + juce::String (slot) + ".wav", 64, 2));
    return models;
}
} // namespace orlune::test
