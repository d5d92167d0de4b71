/*
 * Holds the label arrays that the parameter files hand to ParamSpec::choice, along with a named
 * index for a common default. LayoutBuilder::add turns each label into a juce::String through its
 * plain char constructor, so labels should stay ASCII.
 */
#pragma once

// Label lists that several parameter families share. The index of a label is the value the
// parameter stores, so the order of every list is part of the stored sound format.
namespace orlune::layout::choices
{
// From index 3 the labels run in threes, plain, dotted, triplet: 1/4 is 6, 1/4D is 7, 1/4T is 8.
// Inserting a label shifts the hand-written indices such as kSyncQuarterNote.
inline constexpr const char* sync[] = {"4 Bars", "2 Bars", "1 Bar", "1/2",  "1/2D", "1/2T",  "1/4",   "1/4D",
                                       "1/4T",   "1/8",    "1/8D",  "1/8T", "1/16", "1/16D", "1/16T", "1/32"};
inline constexpr const char* filterTypes[] = {"LP24 Ladder",  "LP12",    "HP12",         "BP12",  "Notch",
                                              "Peak",         "Formant", "Comb",         "Morph", "Vowel",
                                              "Phase Filter", "SEM",     "Varislope LPF"};
inline constexpr const char* oversampling[] = {"1x (Off)", "2x (High)", "4x (Ultra)"};
inline constexpr const char* filterCharacter[] = {"Mode 1", "Mode 2", "Mode 3", "Mode 4"};
inline constexpr const char* lfoShapes[] = {"Sine", "Saw", "Square", "Triangle", "S&H", "S&G"};
// Even appending changes host automation, which is normalised over the list length: "Up/Down" is
// 2/3 of four labels, but 2/3 of five rounds to index 3, "Random".
inline constexpr const char* arpModes[] = {"Up", "Down", "Up/Down", "Random"};
inline constexpr const char* distAlgos[] = {"Tape", "Tube", "Diode", "HardClip", "BitCrush", "RateReduce", "Wavefold"};
inline constexpr const char* engines[] = {"Virtual Analog", "Wavetable", "Sample"};
inline constexpr const char* sampleModes[] = {"One-Shot", "Gate", "Loop"};
inline constexpr const char* warpModes[] = {"Off", "Bend +/-", "Sync",          "Mirror",
                                            "FM",  "Quantize", "Formant Shift", "Soft Sync"};
inline constexpr const char* mutateModes[] = {"Spectral FM",    "HCM",        "Wavefold",         "Spectral Resonator",
                                              "Velmira Recomb", "Chaos Core", "Spectral Lattice", "Harmonic Manifold"};
inline constexpr const char* wtQuality[] = {"Linear (Fast)", "Cubic (High Fidelity)"};

inline constexpr int kSyncQuarterNote = 6; // "1/4"
} // namespace orlune::layout::choices
