/*
 * Turns a modulation depth of -1..1 into a change of a knob's value, back again, and into text.
 * resolve looks the destination id up in kRules and returns a Contract, whose domain selects the
 * arithmetic and whose span scales it. Travel domains move through the room left between the base
 * and the end of the range; the others, apart from None, add depth * span to the base. Depths pass
 * through snapDepth on the way in and out, so the knob value and the texts agree on what counts as
 * zero or full depth.
 */
#include "ui/panels/OrluneModAmount.h"

#include "core/OrluneParameterTravel.h"
#include "core/PerceptualCutoff.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <iterator>

namespace OrluneModAmount
{
namespace
{
// The smallest span or remaining room that targetValueToDepth will divide by.
constexpr float kNoRoom = 0.000001f;

// The domains measured along the slider's own proportion. CutoffTravel is left out because its
// positions come from PerceptualCutoff.
bool isTravel (Domain d) noexcept
{
    return d == Domain::SemitoneTravel || d == Domain::NormalisedTravel || d == Domain::RatioTravel;
}

// From position p by the signed travel t: into the room above for t >= 0, below otherwise.
float travelStep (float p, float t) noexcept
{
    // From 0.25, a travel of 0.5 gives 0.25 + 0.5 * 0.75 = 0.625 and -0.5 gives 0.125. Full travel
    // therefore reaches the end exactly, wherever p lies.
    return juce::jlimit (0.0f, 1.0f, t >= 0.0f ? p + t * (1.0f - p) : p + t * p);
}

// A slider's limits as floats. hi is raised to lo if the maximum lies below the minimum, since
// jlimit needs ordered bounds.
struct SliderRange
{
    float lo, hi;

    explicit SliderRange (const juce::Slider& slider)
        : lo ((float)slider.getMinimum())
        , hi ((float)juce::jmax (slider.getMinimum(), slider.getMaximum()))
    {
    }

    float clamp (float v) const noexcept { return std::isfinite (v) ? juce::jlimit (lo, hi, v) : lo; }
};

float positionOf (juce::Slider& slider, const SliderRange& range, float value)
{
    // The value is clamped before the slider converts it, and a non-finite answer from the
    // slider's mapping counts as position 0.
    const auto p = (float)slider.valueToProportionOfLength ((double)range.clamp (value));
    return std::isfinite (p) ? juce::jlimit (0.0f, 1.0f, p) : 0.0f;
}

juce::String percentText (float snappedDepth)
{
    return formatSigned (snappedDepth * 100.0f, 0) + "%";
}

// How formatDepth writes the moved amount of a domain, by domain value: before + the
// signed amount times factor, with that many decimals + after.
struct DepthText
{
    const char* before;
    float factor;
    int decimals;
    const char* after;
};

constexpr DepthText kDepthTexts[] = {
    {"", 1.0f, 0, ""},                  // None: "-"
    {"", 1.0f, 0, ""},                  // RouteDepth: the percentage alone
    {"", 1.0f, 2, ""},                  // Linear
    {"", 1.0f, 2, ""},                  // LinearAlt
    {"", 1.0f, 0, " st"},               // Semitones
    {"", 48.0f, 0, " st travel"},       // SemitoneTravel
    {"", 1.0f, 0, " ct"},               // Cents
    {"cutoff travel ", 100.0f, 0, "%"}, // CutoffTravel
    {"travel ", 100.0f, 0, "%"},        // NormalisedTravel
    {"", 1.0f, 0, " ms"},               // Milliseconds
    {"", 1.0f, 2, " s"},                // Seconds
    {"", 1.0f, 2, " Hz"},               // RateHz
    {"", 1.0f, 2, " Hz"},               // SweepHz
    {"", 1.0f, 1, " dB"},               // Decibels
    {"", 1.0f, 2, " ratio"},            // Ratio
    {"ratio travel ", 100.0f, 0, "%"},  // RatioTravel
    {"", 1.0f, 2, " FM"},               // FmAmount
};

// Both ends of the id range are inclusive, and span is the change at full depth: 20 for RateHz
// means depth 1 adds 20. Row order matters where ranges overlap: id 90 must meet its own Linear
// row before the wide 89 to 111 Seconds row, which then takes 89.
struct Rule
{
    int first, last;
    Domain domain;
    float span;
    const char* unitKey;
};

// By destination id; the first rule whose range holds the id applies.
constexpr Rule kRules[] = {
    {1, 3, Domain::SemitoneTravel, 1.0f, "stTravel"},
    {4, 4, Domain::Semitones, 1.0f, "st"},
    {5, 6, Domain::Cents, 100.0f, "ct"},
    {7, 7, Domain::Linear, 1.0f, ""},
    {8, 8, Domain::CutoffTravel, 1.0f, "cutoffTravel"},
    {11, 11, Domain::CutoffTravel, 1.0f, "cutoffTravel"},
    {9, 9, Domain::NormalisedTravel, 1.0f, "travel"},
    {12, 12, Domain::NormalisedTravel, 1.0f, "travel"},
    {10, 10, Domain::Decibels, 1.0f, "dB"},
    {13, 13, Domain::Decibels, 1.0f, "dB"},
    {14, 14, Domain::Linear, 1.0f, ""},
    {15, 17, Domain::NormalisedTravel, 1.0f, "travel"},
    {18, 40, Domain::Linear, 1.0f, ""},
    {41, 53, Domain::NormalisedTravel, 1.0f, "travel"},
    {57, 64, Domain::RateHz, 20.0f, "Hz"},
    {65, 72, Domain::NormalisedTravel, 1.0f, "travel"},
    {73, 74, Domain::SweepHz, 8000.0f, "Hz"},
    {75, 75, Domain::Linear, 2.0f, ""},
    {76, 87, Domain::Seconds, 2.0f, "s"},
    {88, 88, Domain::NormalisedTravel, 1.0f, "travel"},
    {95, 95, Domain::NormalisedTravel, 1.0f, "travel"},
    {102, 102, Domain::NormalisedTravel, 1.0f, "travel"},
    {109, 109, Domain::NormalisedTravel, 1.0f, "travel"},
    {90, 90, Domain::Linear, 1.0f, ""},
    {97, 97, Domain::Linear, 1.0f, ""},
    {104, 104, Domain::Linear, 1.0f, ""},
    {111, 111, Domain::Linear, 1.0f, ""},
    {89, 111, Domain::Seconds, 2.0f, "s"}, // the releases, delays, attacks, holds and decays between
    {112, 119, Domain::Linear, 1.0f, ""},
    {120, 120, Domain::RatioTravel, 1.0f, "ratioNorm"},
    {121, 123, Domain::Linear, 1.0f, ""},
    {124, 127, Domain::FmAmount, 4.0f, "FM"},
    {128, 128, Domain::Linear, 1.0f, ""},
    {129, 182, Domain::NormalisedTravel, 1.0f, "travel"},
    {183, 183, Domain::Linear, 1.0f, ""},
    {185, 185, Domain::Linear, 1.0f, ""},
    {184, 184, Domain::Decibels, 1.0f, "dB"},
    {186, 186, Domain::Decibels, 1.0f, "dB"},
    {187, 188, Domain::Linear, 200.0f, ""},
    {189, 190, Domain::Linear, 1.0f, ""},
    {191, 222, Domain::RouteDepth, 1.0f, ""},
    {223, 246, Domain::NormalisedTravel, 1.0f, "travel"},
};
} // namespace

// Makes the ends and the middle easy to hit: 0.985 becomes 1 and 0.0003 becomes 0. The finite test
// comes first because a NaN would fail each comparison below and be returned as it is.
float snapDepth (float depth) noexcept
{
    if (!std::isfinite (depth))
        return 0.0f;
    const float c = juce::jlimit (-1.0f, 1.0f, depth);
    if (c >= 0.98f)
        return 1.0f;
    if (c <= -0.98f)
        return -1.0f;
    return std::abs (c) < 0.0005f ? 0.0f : c;
}

juce::String formatNumber (float value, int decimals)
{
    // Values this close to 0 print as plain zero, so -0.0004 does not show a minus sign.
    return juce::String (std::abs (value) < 0.0005f ? 0.0 : (double)value, decimals);
}

// Only positive values need a sign added; a negative number brings its own, and zero gets none.
juce::String formatSigned (float value, int decimals)
{
    const float v = std::abs (value) < 0.0005f ? 0.0f : value;
    return (v > 0.0f ? "+" : "") + formatNumber (v, decimals);
}

Contract make (ModDestinations::ID destination, int lane, const juce::String& parameterId, Domain domain, float span,
               juce::String unitKey)
{
    Contract c;
    c.destination = destination;
    c.lane = lane;
    c.parameterId = parameterId;
    c.domain = domain;
    c.span = span;
    c.unitKey = std::move (unitKey);
    return c;
}

// Only the destination id selects the rule; lane and parameterId are just carried into the
// contract.
Contract resolve (ModDestinations::ID destination, int lane, const juce::String& parameterId)
{
    for (const auto& rule : kRules)
        if (destination >= rule.first && destination <= rule.last)
            return make (destination, lane, parameterId, rule.domain, rule.span, rule.unitKey);
    // Ids outside the table, such as 54 to 56, get a contract that moves nothing: the target stays
    // at the clamped base, the depth is 0 and the text is "-".
    return make (destination, lane, parameterId, Domain::None, 0.0f, {});
}

//==============================================================================
float Contract::depthToTargetValue (float baseValue, float depth, juce::Slider& slider) const
{
    const SliderRange range (slider);
    // Travel is a share of the room, so it is held to -1..1 even with a larger span. The additive
    // branch below uses the unlimited product: RateHz from 5 at depth 0.5 gives 5 + 0.5 * 20 = 15.
    const float travel = juce::jlimit (-1.0f, 1.0f, snapDepth (depth) * span);
    float target = baseValue;
    if (isTravel (domain))
        target = (float)slider.proportionOfLengthToValue (
            (double)travelStep (positionOf (slider, range, baseValue), travel));
    else if (domain == Domain::CutoffTravel)
        target = PerceptualCutoff::toHz (travelStep (PerceptualCutoff::toPosition (baseValue), travel));
    else if (domain != Domain::None)
        target = baseValue + snapDepth (depth) * span;
    return range.clamp (target);
}

// Reverses depthToTargetValue, except where clamping or snapping lost information. With a slider
// maximum of 20, RateHz from 15 at depth 1 stops at 20, and that target reads back as (20 - 15) /
// 20 = 0.25.
float Contract::targetValueToDepth (float baseValue, float targetValue, juce::Slider& slider) const
{
    // Also keeps the divisions by span below away from zero.
    if (domain == Domain::None || std::abs (span) < kNoRoom)
        return 0.0f;

    const SliderRange range (slider);
    const float target = range.clamp (targetValue);
    float x = 0.0f;
    if (isTravel (domain))
    {
        const float p0 = positionOf (slider, range, baseValue), p1 = positionOf (slider, range, target);
        // The room must be on the side travelStep would use. From 0.25 to 0.625 it is 0.75, giving
        // 0.375 / 0.75 = 0.5; down to 0.125 it is 0.25, giving -0.5.
        const float room = p1 < p0 ? p0 : 1.0f - p0;
        // A base already at the top with the target there too has no room, and yields 0 instead of
        // 0 / 0.
        x = room <= kNoRoom ? 0.0f : (p1 - p0) / room / span;
    }
    else if (domain == Domain::CutoffTravel)
    {
        // The same calculation on PerceptualCutoff positions; the slider contributes only the
        // clamping of target.
        const float cb = PerceptualCutoff::toPosition (baseValue), ct = PerceptualCutoff::toPosition (target);
        const float room = ct >= cb ? 1.0f - cb : cb;
        x = room <= kNoRoom ? 0.0f : juce::jlimit (-1.0f, 1.0f, (ct - cb) / room) / span;
    }
    else
    {
        x = (target - baseValue) / span;
    }
    return snapDepth (x);
}

juce::String Contract::formatDepth (float depth) const
{
    if (domain == Domain::None)
        return "-";
    const float d = snapDepth (depth);
    const auto p = percentText (d);
    const auto index = (size_t)domain;
    if (domain == Domain::RouteDepth || index >= std::size (kDepthTexts))
        return p; // route depths and domains beyond the table
    const auto& text = kDepthTexts[index];
    // The amount is nominal, as no base or range is known here: RateHz at depth 0.5 reads +10.00
    // Hz even if the knob would hit its limit sooner.
    return p + " / " + text.before + formatSigned (d * span * text.factor, text.decimals) + text.after;
}

// Shows where the value starts and ends rather than the amount moved. It works from a
// NormalisableRange, so no slider is needed.
juce::String Contract::formatDepthWithBase (float depth, float baseValue,
                                            const juce::NormalisableRange<float>& range) const
{
    const float d = snapDepth (depth);
    const float travel = d * span;
    const float b = std::isfinite (baseValue) ? juce::jlimit (range.start, range.end, baseValue) : range.start;
    const auto p = percentText (d);
    const auto fromTo = [] (float from, float to, int decimals)
    { return formatNumber (from, decimals) + "->" + formatNumber (to, decimals); };

    switch (domain)
    {
    case Domain::None:
        return "-";
    case Domain::RouteDepth:
        return p;
    case Domain::Linear:
    case Domain::LinearAlt:
        // In a range of 0..1, base 0.8 with depth 0.5 and span 1 reads 0.80->1.00, because the sum
        // 1.3 is limited to the range.
        return p + " / " + fromTo (b, juce::jlimit (range.start, range.end, b + travel), 2) +
               (unitKey.isNotEmpty() ? " " + unitKey : juce::String());
    case Domain::SemitoneTravel:
        return p + " / " + fromTo (b, OrluneParameterTravel::applySignedNormalisedTravel (b, travel, range), 0) +
               " st";
    case Domain::CutoffTravel:
    {
        // Follows the same steps as depthToTargetValue, so the cutoff moves along the perceptual
        // scale and not along range.
        const float reached = PerceptualCutoff::toHz (
            travelStep (PerceptualCutoff::toPosition (baseValue), juce::jlimit (-1.0f, 1.0f, travel)));
        return p + " / " + fromTo (baseValue, reached, 0) + " Hz";
    }
    case Domain::NormalisedTravel:
        return p + " / " + fromTo (b, OrluneParameterTravel::applySignedNormalisedTravel (b, travel, range), 2);
    case Domain::RatioTravel:
        return p + " / ratio " + fromTo (b, OrluneParameterTravel::applySignedNormalisedTravel (b, travel, range), 2);
    case Domain::FmAmount:
        return p + " / FM " + fromTo (b, juce::jlimit (range.start, range.end, b + travel), 2);
    case Domain::Semitones:
    case Domain::Cents:
    case Domain::Milliseconds:
    case Domain::Seconds:
    case Domain::RateHz:
    case Domain::SweepHz:
    case Domain::Decibels:
    case Domain::Ratio:
        break;
    }
    // Seconds at depth 0.25 and span 2 ends in +0.50 s. A domain value without a case above also
    // arrives here.
    return formatDepth (depth); // offsets in their units, without the base
}
} // namespace OrluneModAmount
