#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

// Perceptual models of the wavetables: how rough, bright and steady each table sounds as a
// whole and along its position axis. The patch compiler reads them to keep gentle prompts
// away from harsh tables, positions and levels. Plain values; any thread may hold a copy.
namespace ORLUNE::Perception
{
// True when the value is finite and within 0..1 (negative zero counts as 0).
bool isUnitInterval (float value) noexcept;

// Whole-table measures, each 0..1 unless stated.
struct WavetableBehaviorAggregate
{
    float roughness01 = 0.0f;
    float flatness01 = 0.0f;
    float volatility01 = 0.0f;
    float crestFactor01 = 0.0f;
    float entropy01 = 0.0f;
    float centroidJitter01 = 0.0f;
    float frameDeltaEnergy01 = 0.0f;
    float continuity01 = 0.0f;
    float correlationMean01 = 0.0f;
    float correlationMin01 = 0.0f;
    float zeroCrossDensity01 = 0.0f;
    float derivativeEnergy01 = 0.0f;
    float outlierEnergy01 = 0.0f;
    float resolutionAdequacy01 = 0.0f;
    float classMargin01 = 0.0f;
    float shellWorthiness01 = 0.0f;
    int32_t displayClass = 0; // 0..3: the atlas's structure class
    float brightnessProxy01 = 0.0f;
    float brightnessConfidence01 = 0.0f;
    float confidence01 = 0.0f;
    bool available = false; // not part of validity

    // displayClass 0..3 and every float within 0..1.
    bool isValid() const noexcept;
};

// Measures along the table position: `points` equally spaced positions from 0 to 1, and the
// calm region where the table stays gentle.
struct WavetablePositionCurve
{
    int32_t points = 0;
    std::vector<float> brightness01;
    std::vector<float> roughness01;
    float calmRegionStart01 = 0.0f;
    float calmRegionEnd01 = 1.0f;
    float dangerOnset01 = 1.0f; // from here on the table turns harsh
    float curveConfidence01 = 0.0f;
    bool authoritative = false; // the curve may steer position choices

    // Without points: both lists empty and not authoritative. With points: each list holds
    // one value per point, everything within 0..1, the region not reversed, and an
    // authoritative curve has a confidence above 0.
    bool isValid() const noexcept;
};

struct WavetableBehaviorModel
{
    int32_t slot = 0;       // catalog slot of the table
    juce::String stableId;  // stable id of the catalog entry, trimmed
    juce::String productId; // carried along, not interpreted; trimmed, may be empty
    int32_t origin = 0;     // kind of the catalog entry, 0..4
    WavetableBehaviorAggregate aggregate;
    WavetablePositionCurve curve;
    juce::String analysisVersion; // version of the analysis behind the numbers, trimmed

    // A slot of at least 1, a stable id and an analysis version that are not blank, origin
    // 0..4, and a valid aggregate and curve.
    bool isValid() const noexcept;
};
} // namespace ORLUNE::Perception
