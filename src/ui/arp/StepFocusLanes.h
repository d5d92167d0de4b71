#pragma once

#include <juce_core/juce_core.h>

// The five per-step values the step matrix's focus plot shows one at a time: pitch offset,
// ratchet, probability, humanised timing and humanised velocity. For each: its caption, its
// parameter prefix, how a plot fraction (0 bottom, 1 top) becomes a value and back, the value
// text, the axis labels and the value a double click restores. Humanised timing is stored as
// a fraction of one step and shown in milliseconds, so it needs the step's length (seconds;
// 0 or less shows the raw value as if a step lasted one second).
namespace StepFocusLanes
{
constexpr int count = 5;

enum Lane
{
    pitch,
    ratchet,
    probability,
    humanizeTiming,
    humanizeVelocity
};

const char* caption (int lane) noexcept;
// "arpStepPitch_" … "arpStepHVel_" followed by the 0-based step; empty outside 0..4.
juce::String parameterId (int lane, int step);
// Bipolar lanes draw their bar from the plot's middle.
bool isBipolar (int lane) noexcept;

double valueFromFraction (int lane, double fraction, double stepSeconds) noexcept;
double fractionFromValue (int lane, double value, double stepSeconds) noexcept;
juce::String valueText (int lane, double value, double stepSeconds);
// Top, middle and bottom.
const char* axisLabel (int lane, int which) noexcept;
double resetValue (int lane) noexcept;
} // namespace StepFocusLanes
