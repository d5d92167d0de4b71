#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Sounds saved before the FX rack kept one global set of parameters per effect (DIST_DRIVE,
// REVERB_SIZE, the eight delay taps …). A restored state that carries no FX lane parameter
// at all has its lanes seeded from those values: the lanes of the ten classic module types
// go to their defaults, then each effect's values are copied into the lane the restored
// chain (or the fixed legacy layout) gives it. Message thread only, inside a restore.
namespace orlune::state
{
// One lane parameter of each of seven module types, in the order they are looked for: a
// state holding any of them already has lane parameters and is never seeded.
inline constexpr const char* kLaneMarkerParameterIds[] = {
    "zuzorudiv_0_dist_drive",  "zuzorudiv_1_eq_low_gain", "zuzorudiv_2_delay_time",    "zuzorudiv_3_reverb_size",
    "zuzorudiv_4_chorus_rate", "zuzorudiv_5_phaser_rate", "zuzorudiv_6_parallax_width"};

// Present on the live state only while a restore runs: whether the restored state already
// carried lane parameters.
inline const juce::Identifier loadedHadLaneParamsProperty{"__r22_loaded_had_lane_params"};

// Seeds the lanes from the state's "ZuzorudivChain": each slot with a type takes its stored
// lane, or the lowest free one when that is taken or outside 0..7 (written back into the
// slot), until all eight lanes are taken. Without a chain, or without a usable slot, seeds
// the fixed layout instead.
void seedLegacyZuzorudivStateFromExistingChain (juce::AudioProcessorValueTreeState& parameters);

// Seeds Distortion, EQ, Delay, Reverb, Chorus and Phaser into lanes 0 to 5, and gives a
// state without "ZuzorudivChain" the chain of those six modules.
void seedLegacyFixedZuzorudivState (juce::AudioProcessorValueTreeState& parameters);
} // namespace orlune::state
