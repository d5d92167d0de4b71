/*
 * Maps the focus plot's five lanes between stored values, plot fractions and text, with no state
 * of its own. A lane number indexes the caption, prefix and label tables and selects a case in the
 * switches, so the order of `Lane` and of each table must stay the same. `valueFromFraction` turns
 * a plot position into a value, `fractionFromValue` places a value in the plot, and `valueText`
 * uses the same millisecond conversion for timing. Unknown lanes give empty text or 0.
 */
#include "ui/arp/StepFocusLanes.h"

#include <cmath>

namespace StepFocusLanes
{
namespace
{
// Milliseconds a humanised timing value stands for.
double timingMs (double value, double stepSeconds) noexcept
{
    // A timing value of 0.04 with a 0.125 s step gives 1000 * 0.04 * 0.125 = 5 ms.
    return stepSeconds > 0.0 ? 1000.0 * value * stepSeconds : 1000.0 * value;
}

// "+" before values above half a thousandth, one decimal, no negative zero.
juce::String signedOneDecimal (double value)
{
    // Tiny remainders of the arithmetic, such as -0.0001, become a plain 0 and so print without a
    // sign.
    if (std::abs (value) < 0.0005)
        value = 0.0;
    return (value > 0.0005 ? "+" : "") + juce::String (value, 1);
}

bool valid (int lane) noexcept
{
    // Guards the table lookups; each table has `count` entries.
    return lane >= 0 && lane < count;
}
} // namespace

const char* caption (int lane) noexcept
{
    static const char* const captions[] = {"PITCH", "RATCHET", "PROB", "H-T", "H-V"};
    return valid (lane) ? captions[lane] : "";
}

juce::String parameterId (int lane, int step)
{
    static const char* const prefixes[] = {"arpStepPitch_", "arpStepRatchet_", "arpStepProb_", "arpStepHTiming_",
                                           "arpStepHVel_"};
    return valid (lane) ? juce::String (prefixes[lane]) + juce::String (step) : juce::String();
}

bool isBipolar (int lane) noexcept
{
    // These are the lanes whose value 0 lies at fraction 0.5, for instance (0 + 24) / 48 for
    // pitch.
    return lane == pitch || lane == humanizeTiming || lane == humanizeVelocity;
}

double valueFromFraction (int lane, double f, double stepSeconds) noexcept
{
    switch (lane)
    {
        case pitch:
            // f = 0.75 gives 48 * 0.75 - 24 = +12 semitones.
            return std::round (48.0 * f - 24.0); // halves away from zero
        case ratchet:
            return std::round (7.0 * f + 1.0);
        case probability:
            return f;
        case humanizeTiming:
        {
            const auto seconds = (100.0 * f - 50.0) / 1000.0;
            // The plot spans -50 to +50 ms, but the value stays within 5 % of a step. With a 0.125
            // s step, f = 1 gives 0.05 / 0.125 = 0.4, limited to 0.05; `fractionFromValue` then
            // places that at 6.25 ms, fraction 0.5625.
            return stepSeconds > 0.0 ? juce::jlimit (-0.05, 0.05, seconds / stepSeconds) : seconds;
        }
        case humanizeVelocity:
            return (40.0 * f - 20.0) / 100.0;
        default:
            return 0.0;
    }
}

// Inverse of `valueFromFraction` apart from its rounding and limiting. The result is not clamped:
// a timing value of 0.05 with a 2 s step is 100 ms and gives 1.5.
double fractionFromValue (int lane, double v, double stepSeconds) noexcept
{
    switch (lane)
    {
        case pitch:
            return (v + 24.0) / 48.0;
        case ratchet:
            return (v - 1.0) / 7.0;
        case probability:
            return v;
        case humanizeTiming:
            return (timingMs (v, stepSeconds) + 50.0) / 100.0;
        case humanizeVelocity:
            return (100.0 * v + 20.0) / 40.0;
        default:
            return 0.0;
    }
}

juce::String valueText (int lane, double v, double stepSeconds)
{
    switch (lane)
    {
        case pitch:
        {
            const auto semitones = (int)std::round (v);
            // A minus sign comes from the number itself, so only positive values need a prefix.
            return (semitones >= 1 ? "+" : "") + juce::String (semitones);
        }
        case ratchet:
            return juce::String ((int)std::round (v));
        case probability:
            return juce::String (100.0 * v, 1) + "%";
        case humanizeTiming:
            return signedOneDecimal (timingMs (v, stepSeconds)) + "ms";
        case humanizeVelocity:
            return signedOneDecimal (100.0 * v) + "%";
        default:
            return {};
    }
}

const char* axisLabel (int lane, int which) noexcept
{
    static const char* const labels[count][3] = {{"+24", "0", "-24"}, {"8", "4", "1"}, {"100", "50", "0"},
                                                 {"+50", "0", "-50"}, {"+20", "0", "-20"}};
    return valid (lane) && which >= 0 && which < 3 ? labels[lane][which] : "";
}

double resetValue (int lane) noexcept
{
    // A single hit and full probability are the neutral settings; the bipolar lanes return to
    // their middle.
    return lane == ratchet || lane == probability ? 1.0 : 0.0;
}
} // namespace StepFocusLanes
