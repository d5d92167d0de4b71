#pragma once

#include <array>
#include <string_view>

// Words that decide whether a prompt asks for something Velmira makes, beyond the term tables:
// the drums it does not make, the names spelt with a drum word that are no drum, and the words
// for the texture it falls back to. Lower-case words joined by single spaces, as in a
// normalised text. Constant data, any thread.
namespace orlune::intent::lexicon
{
// Drums and percussion by their names and spellings, longer phrases first so that "bass
// drum" goes before its "bass" can count: "kick", "snare", "hi hat", "hihat", "clap",
// "cymbal", "tom", "rimshot", "drum loop", "percussion" and the like.
extern const std::array<std::string_view, 59> kDrumWords;

// Words that only say which machine or kit a drum comes from; with a drum named they name no
// sound of their own ("808 clap" is a clap, "808" alone a bass).
extern const std::array<std::string_view, 6> kDrumMachineWords;

// Genre names spelt with a drum word, which name no drum: "drum and bass", "drum n bass".
extern const std::array<std::string_view, 4> kDrumGenrePhrases;

// Pitched instruments spelt with a drum word, which are tonal sounds: "steel drum", "tongue
// drum", "timpani".
extern const std::array<std::string_view, 9> kPitchedDrumPhrases;

// Words for an ambient texture the term tables do not score ("ambient", "soundscape"): the
// texture a prompt without a sound word falls back to is what they ask for.
extern const std::array<std::string_view, 7> kTextureWords;
} // namespace orlune::intent::lexicon
