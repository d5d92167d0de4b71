#pragma once

#include <juce_graphics/juce_graphics.h>

namespace orlune::ui
{
// How the atlas frames its projected box into the viewport content: the share of the content
// it aims to cover, the scale range, vertical bias, margin and re-centring, for the Auto camera
// and (iso*) for the true-isometric one.
struct WavetableAtlasCameraFitSettings
{
    juce::Point<float> fitTarget{0.76f, 0.66f};
    float fitScaleMin = 0.66f;
    float fitScaleMax = 1.04f;
    bool fitNonUniform = false;
    float fitMaxScaleY = 1.3f;
    float fitVerticalBias = 0.0f;
    juce::Point<float> isoFitTarget{0.84f, 0.80f};
    float isoFitScaleMin = 0.86f;
    float isoFitScaleMax = 1.2f;
    float isoFitVerticalBias = 0.0f;
    float fitMargin = 0.035f;
    float fitRecentre = 1.0f;

    bool operator== (const WavetableAtlasCameraFitSettings&) const = default;
};

// What the last fit did; shown by the metrics overlay.
struct WavetableAtlasCameraFitDiagnostics
{
    bool fitApplied = false;
    juce::Point<float> fitTargetUsed;
    juce::Point<float> fitOccupancy;
    juce::Point<float> fitScale{1.0f, 1.0f};
    juce::Rectangle<float> fitBounds;
    double fitCostMs = 0.0;

    // Everything back to the values above except the cost of the last fit.
    void resetKeepingCost() noexcept
    {
        const double cost = fitCostMs;
        *this = {};
        fitCostMs = cost;
    }
};
} // namespace orlune::ui
