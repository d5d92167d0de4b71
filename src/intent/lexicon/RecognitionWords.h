#pragma once

#include <array>
#include <string_view>

// Words that decide whether a prompt asks for something Velmira makes, beyond the term tables:
// the drums it does not make, the names spelt with a drum word that are no drum, the genres
// that need a sound named beside them, and the words for the texture it falls back to.
// Lower-case words joined by single spaces, as in a normalised text. Constant data, any thread.
namespace orlune::intent::lexicon
{
// Drums and percussion by their names and spellings, longer phrases first so that "bass
// drum" goes before its "bass" can count: "kick", "snare", "hi hat", "hihat", "clap",
// "cymbal", "tom", "bongo", "rimshot", "drum loop", "percussion" and the like.
extern const std::array<std::string_view, 89> kDrumWords;

// Words that, with a drum named, name no sound of their own: which machine or kit the drum
// comes from, or that it is one hit ("808 clap" is a clap, "tom hit" a tom; "808" alone is a
// bass, "hit" alone an effect).
extern const std::array<std::string_view, 11> kDrumCompanionWords;

// Genre names spelt with a drum word, which name no drum: "drum and bass", "drum n bass".
extern const std::array<std::string_view, 4> kDrumGenrePhrases;

// Pitched instruments spelt with a drum word, which are tonal sounds: "steel drum", "tongue
// drum", "timpani".
extern const std::array<std::string_view, 9> kPitchedDrumPhrases;

// Words for an ambient texture the term tables do not score ("ambient", "soundscape"): the
// texture a prompt without a sound word falls back to is what they ask for.
extern const std::array<std::string_view, 7> kTextureWords;

// A genre the term tables do not score ("techno", "synthwave"), as it is matched, as the
// answer writes it, and three sounds Velmira makes for it, each a prompt with the genre
// before it ("techno bass").
struct GenreSounds
{
    std::string_view words;
    std::string_view written;
    std::array<std::string_view, 3> sounds;
};

// Longer names first, so that "dub techno" goes before "techno".
extern const std::array<GenreSounds, 53> kGenresNeedingASound;
} // namespace orlune::intent::lexicon
