#pragma once

#include "intent/OrluneIntentTypes.h"

#include <array>
#include <string_view>

// The sound type a genre implies when a prompt names a genre but no kind of sound. Constant
// data and a pure lookup, any thread.
namespace orlune::intent::lexicon
{
struct GenreDefault
{
    std::string_view genre; // the canonical intent of a genre descriptor row
    SoundType type;
};

inline constexpr std::size_t kNumGenreDefaults = 31;
extern const std::array<GenreDefault, kNumGenreDefaults> kGenreDefaults;

// Scans kGenreDefaults in order; for the first row whose genre equals (exactly) one of the
// descriptors, writes its sound type to `type` and returns true. False when none matches.
bool genreDefaultSoundType (const juce::StringArray& descriptors, SoundType& type);
} // namespace orlune::intent::lexicon
