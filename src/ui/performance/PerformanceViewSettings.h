#pragma once

#include <cstdint>

namespace juce
{
class PropertySet;
class String;
} // namespace juce

namespace orlune::ui
{
// The performance page's view settings as stored in the UI settings ("performanceQualityTier",
// "performanceBrightnessMode", "performanceBloomEnabled", "performanceBloomAmountMode",
// "genomeAutoOrbitEnabled", "genomeSemanticSurfaceVisible") and the start-up camera, limited
// to the values the page accepts.
struct PerformanceViewSettings
{
    int qualityTier = 1;     // 0..3
    int brightnessMode = 0;  // -1, 0, 1
    bool bloomEnabled = true;
    int bloomAmountMode = 0; // -1, 0, 1
    bool autoOrbitEnabled = true;
    bool semanticSurfaceVisible = true;
    bool freeCamera = false; // else the overview camera
};

// What the renderer starts from.
struct PerformanceRenderSettings
{
    int qualityTier = 1;
    float brightnessOffset = 0.0f;  // -0.2, 0 or +0.2
    float bloomAmountOffset = 0.0f; // -0.18, 0 or +0.18
    bool bloomEnabled = true;
    bool autoOrbitEnabled = true;
    std::uint32_t renderFlags = 1; // bit 0: auto-orbit
};

// Reads the stored settings; absent keys keep their defaults, numbers out of range are
// clamped. `startupCamera` is the text of the stored start-up camera ("free" starts free).
PerformanceViewSettings readPerformanceViewSettings (const juce::PropertySet& settings,
                                                     const juce::String& startupCamera);

PerformanceRenderSettings deriveRenderSettings (const PerformanceViewSettings& view);
} // namespace orlune::ui
