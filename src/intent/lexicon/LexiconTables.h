#pragma once

#include "intent/OrluneIntentTypes.h"

#include <array>
#include <string_view>

// The lexicon's compiled-in term tables. Terms are lower-case words joined by single spaces
// and match whole words only; rows are read in table order, which decides ties, the typo
// corrector's vocabulary and the clamped order in which descriptors apply. Constant data,
// readable from any thread.
namespace orlune::intent::lexicon
{
// A term that votes for a sound type with a weight.
struct SoundEntry
{
    SoundType type;
    std::string_view term;
    float weight;
};

// The target columns of a descriptor's deltas, in the lexicon's own order.
namespace delta
{
enum Column : int
{
    br, // brightness
    mv, // movement
    be, // bassEnergy
    nz, // noisiness
    ag, // aggression
    wa, // warmth
    wi, // width
    we, // wetness
    pl, // pluckiness
    su, // sustain
    an, // analog
    di, // digital
    me, // metallic
    fo, // formant
    kNumColumns
};
} // namespace delta

// Optional tags a descriptor adds to the genre, FX and performance lists; empty means none.
struct DescriptorTags
{
    std::string_view genre{};
    std::string_view fx{};
    std::string_view performance{};
};

// A term that moves the fourteen targets and names a canonical intent.
struct DescriptorEntry
{
    std::string_view term;
    std::string_view canonicalIntent;
    std::array<float, delta::kNumColumns> deltas;
    DescriptorTags tags;
};

// A synonym rule: every whole-word occurrence of `from` becomes `to`.
struct Syn
{
    std::string_view from;
    std::string_view to;
};

inline constexpr std::size_t kNumSoundEntries = 163;
inline constexpr std::size_t kNumSecondarySoundEntries = 26;
inline constexpr std::size_t kNumDescriptorEntries = 431;
inline constexpr std::size_t kNumSynonyms = 389;

// Instruments, archetypes and sound words; scored first.
extern const std::array<SoundEntry, kNumSoundEntries> kSoundEntries;
// Stab and keys words and the character words; scored after the first table.
extern const std::array<SoundEntry, kNumSecondarySoundEntries> kSecondarySoundEntries;
// Rows 1-70: sound archetypes (their intents name the compiler's archetype recipes);
// 71-150: timbre, width, space, motion, articulation and effect words; 151-431: moods,
// characters, materials, motion images, instruments, playing techniques and genres.
extern const std::array<DescriptorEntry, kNumDescriptorEntries> kDescriptorEntries;
// Effect removal, timbre, comparatives, instruments, sound-type phrases, character words.
extern const std::array<Syn, kNumSynonyms> kSynonyms;
} // namespace orlune::intent::lexicon
