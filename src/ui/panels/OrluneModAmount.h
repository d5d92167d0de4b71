#pragma once

#include "core/OrluneModRouting.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace juce
{
class Slider;
}

// What a route's depth means for its destination. A depth is -1..1; the interface shows
// where it takes the destination, in the destination's own units ("+25% / +12 st travel"),
// and turns a dragged target value back into a depth. Every destination of the catalog has
// a contract: its value domain, the span a full depth moves and a unit key. Stateless;
// message thread.
//
// Number texts: n(x, k) is juce::String (x, k) after magnitudes below 0.0005 become 0; with
// 0 decimals that is JUCE's default form (440, 12.5, 0.333333).
namespace OrluneModAmount
{
// The value numbers are fixed: stored texts and the conversions dispatch on them.
enum class Domain : std::int32_t
{
    None = 0,              // the destination cannot be modulated from a knob
    RouteDepth = 1,        // the depth of another route
    Linear = 2,            // an offset in the parameter's own units
    LinearAlt = 3,         // as Linear
    Semitones = 4,         // an offset in semitones
    SemitoneTravel = 5,    // normalised travel, written as semitone travel
    Cents = 6,             // an offset in cents
    CutoffTravel = 7,      // travel along the cutoff curve (20..20000 Hz, exponent 0.45)
    NormalisedTravel = 8,  // signed travel of the slider's normalised position
    Milliseconds = 9,      // an offset in milliseconds
    Seconds = 10,          // an offset in seconds
    RateHz = 11,           // an offset in Hz (LFO rates)
    SweepHz = 12,          // an offset in Hz (phase filter sweeps)
    Decibels = 13,         // an offset in dB
    Ratio = 14,            // a ratio offset
    RatioTravel = 15,      // normalised travel of a ratio
    FmAmount = 16,         // an offset in FM amount
};

// A destination's contract. Travel domains move a position: a positive travel t covers the
// fraction t of the room above it, a negative one of the room below.
struct Contract
{
    ModDestinations::ID destination = 0;
    int lane = -1; // the lane given to resolve; only copied
    juce::String parameterId;
    Domain domain = Domain::None;
    float span = 0.0f;    // destination units a depth of 1 moves (travel domains: the fraction of the room)
    juce::String unitKey; // "stTravel", "st", "ct", "cutoffTravel", "travel", "dB", "Hz", "s", "ratioNorm", "FM" or ""

    // The value in the slider's units (within its range) that the depth reaches from the base.
    float depthToTargetValue (float baseValue, float depth, juce::Slider& slider) const;
    // The depth -1..1 that reaches the target (clamped to the slider's range) from the base;
    // 0 without a contract, without span or without room towards the target.
    float targetValueToDepth (float baseValue, float targetValue, juce::Slider& slider) const;
    // "+50% / +24 st travel", "-25% / -25 ct", "+100%"; "-" without a contract.
    juce::String formatDepth (float depth) const;
    // As formatDepth, with the base and the reached value where the domain has them:
    // "+50% / 0.40->0.70", "+50% / FM 1.00->3.00".
    juce::String formatDepthWithBase (float depth, float baseValue, const juce::NormalisableRange<float>& range) const;
};

// A contract holding exactly these values.
Contract make (ModDestinations::ID destination, int lane, const juce::String& parameterId, Domain domain, float span,
               juce::String unitKey);

// The destination's contract, by its id alone; the lane and the parameter id are copied in.
Contract resolve (ModDestinations::ID destination, int lane, const juce::String& parameterId);

// A depth clamped to -1..1: 0.98 or more in magnitude becomes +-1, below 0.0005 becomes 0;
// a NaN becomes 0.
float snapDepth (float depth) noexcept;

// n(value, decimals).
juce::String formatNumber (float value, int decimals);
// n(value, decimals) with "+" in front of a value above 0.
juce::String formatSigned (float value, int decimals);
} // namespace OrluneModAmount
