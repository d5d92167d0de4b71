/*
 * Turns stored settings and display sizes into a scale and a window position, keeping no state.
 * Start-up passes a stored value through clampUiScale, while the display fit applies the same
 * limits itself and then rounds down. keepWindowInside changes only the position, not the size.
 */
#include "ui/editor/InterfaceScale.h"

#include <cmath>

namespace orlune::ui
{
float clampUiScale (double scale)
{
    // A NaN fails both comparisons in jlimit and would come back unchanged.
    if (std::isnan (scale))
        return 1.0f;
    return (float)juce::jlimit (0.5, 2.0, scale);
}

float startUpUiScale (std::optional<double> settingsScale, std::optional<double> stateScale)
{
    // Compared after the NaN rule: a NaN would fail "above 0" and hand over to the state.
    const double global = settingsScale.has_value() && !std::isnan (*settingsScale) ? *settingsScale : 1.0;
    if (global > 0.0)
        return clampUiScale (global);
    if (stateScale.has_value())
        return clampUiScale (*stateScale);
    return 1.0f;
}

float fitScaleToUserArea (juce::Rectangle<int> userArea, bool macroDockOpen)
{
    const double availableWidth = juce::jmax (userArea.getWidth(), 81) - 80;
    const double availableHeight = juce::jmax (userArea.getHeight(), 81) - 80;
    double scale =
        juce::jmin (availableWidth / editorLogicalWidth (macroDockOpen), availableHeight / kEditorLogicalHeight);
    scale = scale < 0.5 ? 0.5 : juce::jmin (scale, 2.0);
    // For 1920 x 1040 with the dock closed, 960 / 832 = 1.153 is the smaller ratio and gives 1.15.
    return (float)(std::floor (scale * 100.0) / 100.0);
}

juce::Rectangle<int> keepWindowInside (juce::Rectangle<int> window, juce::Rectangle<int> area)
{
    if (area.isEmpty() || area.contains (window))
        return window;
    // The start is applied last, so it wins when the window exceeds the area.
    const auto limit = [] (int position, int size, int start, int end)
    { return juce::jmax (start, juce::jmin (position, end - size)); };
    return window.withPosition (limit (window.getX(), window.getWidth(), area.getX(), area.getRight()),
                                limit (window.getY(), window.getHeight(), area.getY(), area.getBottom()));
}
} // namespace orlune::ui
