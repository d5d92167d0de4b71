/*
 * Turns stored preferences into limited view settings, and those into the numeric offsets and
 * flags that the renderer starts from.
 */
#include "ui/performance/PerformanceViewSettings.h"

#include <juce_core/juce_core.h>

namespace orlune::ui
{
PerformanceViewSettings readPerformanceViewSettings (const juce::PropertySet& settings,
                                                     const juce::String& startupCamera)
{
    PerformanceViewSettings view;
    if (settings.containsKey ("performanceQualityTier"))
        view.qualityTier = juce::jlimit (0, 3, settings.getIntValue ("performanceQualityTier", 1));
    view.brightnessMode = juce::jlimit (-1, 1, settings.getIntValue ("performanceBrightnessMode", 0));
    view.bloomEnabled = settings.getBoolValue ("performanceBloomEnabled", true);
    view.bloomAmountMode = juce::jlimit (-1, 1, settings.getIntValue ("performanceBloomAmountMode", 0));
    view.autoOrbitEnabled = settings.getBoolValue ("genomeAutoOrbitEnabled", true);
    view.semanticSurfaceVisible = settings.getBoolValue ("genomeSemanticSurfaceVisible", true);
    // The comparison is exact and case-sensitive; any other text selects the overview camera.
    view.freeCamera = startupCamera == "free";
    return view;
}

PerformanceRenderSettings deriveRenderSettings (const PerformanceViewSettings& view)
{
    PerformanceRenderSettings render;
    // The limits are applied again because a view need not come from the reader above: a
    // brightnessMode of 5 counts as 1 and gives +0.2.
    render.qualityTier = juce::jlimit (0, 3, view.qualityTier);
    render.brightnessOffset = 0.2f * (float)juce::jlimit (-1, 1, view.brightnessMode);
    render.bloomAmountOffset = 0.18f * (float)juce::jlimit (-1, 1, view.bloomAmountMode);
    render.bloomEnabled = view.bloomEnabled;
    render.autoOrbitEnabled = view.autoOrbitEnabled;
    // Auto-orbit is passed on twice, as a bool and as bit 0, and both must agree.
    render.renderFlags = view.autoOrbitEnabled ? 1u : 0u;
    return render;
}
} // namespace orlune::ui
