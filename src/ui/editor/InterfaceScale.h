#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

// The rules of the interface scale, apart from any window. The editor lays everything out
// at a fixed logical size and scales it as a unit; the window is the logical size times the
// scale. Pure functions; any thread.
namespace orlune::ui
{
constexpr int kEditorLogicalHeight = 832;
constexpr int kEditorClosedDockWidth = 1170;
constexpr int kEditorOpenDockWidth = 1340;

// The logical window width with the macro dock open or closed.
constexpr int editorLogicalWidth (bool macroDockOpen)
{
    return macroDockOpen ? kEditorOpenDockWidth : kEditorClosedDockWidth;
}

// A scale as the interface can take it: clamped to 0.5..2.0, infinities included. NaN (a
// damaged setting or state) reads as 1.
float clampUiScale (double scale);

// The scale the editor starts at: the UI settings' "uiScaleGlobal" when it is above 0 (1
// when the key is absent), else the sound state's "uiScale" when present, else 1; clamped.
// Pass the values as stored; absent keys as nullopt. A NaN in either store counts as 1.
float startUpUiScale (std::optional<double> settingsScale, std::optional<double> stateScale);

// The largest scale, rounded down to hundredths and kept within 0.5..2.0, at which the
// window fits a display's user area with 80 pixels to spare in each direction.
float fitScaleToUserArea (juce::Rectangle<int> userArea, bool macroDockOpen);

// Where a window goes after a fit: where it is when it lies inside `area`, else moved the
// shortest way inside it; a window larger than the area keeps its top-left corner in it.
juce::Rectangle<int> keepWindowInside (juce::Rectangle<int> window, juce::Rectangle<int> area);
} // namespace orlune::ui
