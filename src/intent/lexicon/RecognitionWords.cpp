/*
 * Supplies the vocabulary that tells drums, drum-named genres, pitched percussion and textures
 * apart, and maps genre names to three sounds that can be offered for them. Each array's size is
 * written both in the header and here, so a new word needs both counts raised: a mismatch stops
 * the build, while counts larger than the list leave empty views at its end. Order matters where
 * one entry contains another: "kick drum" stands before "kick", and "nu disco" before "disco".
 * Including the header also gives these const arrays external linkage, which a namespace-scope
 * const would otherwise lack.
 */
#include "intent/lexicon/RecognitionWords.h"

#include "intent/lexicon/LexiconRoleWords.h"

namespace orlune::intent::lexicon
{
// clang-format off
const std::array<std::string_view, 89> kDrumWords{
    "kick drum", "kick drums", "bass drum", "bass drums", "snare drum", "snare drums", "floor tom", "tom tom",
    "hi hat", "hi hats", "high hat", "high hats", "open hat", "closed hat", "crash cymbal", "ride cymbal",
    "china cymbal", "splash cymbal", "hand clap", "rim shot", "rim click", "side stick", "finger snap",
    "finger snaps", "drum kit", "drum kits", "drum loop", "drum loops", "drum beat", "drum beats",
    "drum break", "drum fill", "drum hit", "drum hits", "drum machine",
    "kick", "kicks", "kickdrum", "bassdrum", "snare", "snares", "clap", "claps", "handclap", "hihat",
    "hihats", "hat", "hats", "cymbal", "cymbals", "crash", "crashes", "tom", "toms", "tomtom", "tomtoms",
    "rimshot", "sidestick", "drum", "drums", "drumkit", "beat", "beats", "percussion", "perc", "percs",
    "shaker", "shakers", "tambourine", "cowbell", "conga", "congas", "bongo", "bongos", "djembe", "djembes",
    "tabla", "tablas", "cajon", "timbale", "timbales", "clave", "claves", "maraca", "maracas", "woodblock",
    "woodblocks", "taiko", "taikos"};
// clang-format on

const std::array<std::string_view, 11> kDrumCompanionWords{
    roles::kDrumMachineTerm, roles::kSecondDrumMachineTerm, "tr", "machine", "kit", "drumset", "hit", "hits",
    "one shot", "one shots", "oneshot"};

// The first three entries contain "drum" as a word of its own, which kDrumWords lists too. These
// phrases therefore have to be recognised before a drum word counts, or "drum n bass" would read
// as a request for a drum.
const std::array<std::string_view, 4> kDrumGenrePhrases{"drum and bass", "drum n bass", "drum bass", "drumstep"};

// "steel drum" and "tuned percussion" overlap kDrumWords through "drum" and "percussion", so they
// need the same precedence as the genre phrases. "handpan" and "timpani" contain no drum word and
// are here as pitched names in their own right.
const std::array<std::string_view, 9> kPitchedDrumPhrases{"steel drum",  "steel drums", "steel pan",
                                                          "tongue drum", "tongue drums", "hang drum",
                                                          "handpan",     "tuned percussion", "timpani"};

// "ambience" and "ambiance" are also room words in kSpaceWords, so one prompt word can count both
// as a texture and as a reverb space. Plain "ambient" is in this list alone; the space table has
// it just inside longer phrases such as "ambient reverb".
const std::array<std::string_view, 7> kTextureWords{"ambient",     "ambience",    "ambiance", "soundscape",
                                                    "soundscapes", "atmospheric", "backdrop"};

namespace
{
using Sounds = std::array<std::string_view, 3>;
// Each genre row copies one of these triples, so editing a triple changes the offer for all the
// genres that use it. The array type fixes the length at three. "psy trance" and "psytrance" are
// matched separately but share kTranceSounds and one written form.
constexpr Sounds kClubSounds{"bass", "stab", "pad"};
constexpr Sounds kHouseSounds{"bass", "stab", "keys"};
constexpr Sounds kRetroSounds{"lead", "bass", "pad"};
constexpr Sounds kTranceSounds{"pluck", "lead", "pad"};
constexpr Sounds kBassMusicSounds{"bass", "lead", "pad"};
// Holds the same three words as kChillSounds and kSoulSounds in another order, so the order is
// what sets these groups apart.
constexpr Sounds kBeatSounds{"keys", "bass", "pad"};
constexpr Sounds kDanceSounds{"lead", "bass", "pluck"};
constexpr Sounds kChillSounds{"pad", "keys", "bass"};
constexpr Sounds kPopSounds{"lead", "pluck", "pad"};
// Equal to kRetroSounds today, but a separate constant, so the rock, metal and punk rows can
// change without touching synthwave.
constexpr Sounds kBandSounds{"lead", "bass", "pad"};
constexpr Sounds kSoulSounds{"keys", "pad", "bass"};
constexpr Sounds kChipSounds{"lead", "bass", "arp"};
} // namespace

// clang-format off
const std::array<GenreSounds, 53> kGenresNeedingASound{{
    {"dub techno", "dub techno", kClubSounds}, {"techno", "techno", kClubSounds},
    {"future house", "future house", kHouseSounds}, {"french house", "french house", kHouseSounds},
    {"house", "house", kHouseSounds}, {"garage", "garage", kHouseSounds},
    {"nu disco", "nu disco", kHouseSounds}, {"italo disco", "italo disco", kHouseSounds},
    {"disco", "disco", kHouseSounds}, {"funk", "funk", kHouseSounds},
    {"synthwave", "synthwave", kRetroSounds}, {"retrowave", "retrowave", kRetroSounds},
    {"darkwave", "darkwave", kRetroSounds}, {"outrun", "outrun", kRetroSounds},
    {"psy trance", "psytrance", kTranceSounds}, {"psytrance", "psytrance", kTranceSounds},
    {"trance", "trance", kTranceSounds},
    {"dnb", "dnb", kBassMusicSounds}, {"neurofunk", "neurofunk", kBassMusicSounds},
    {"riddim", "riddim", kBassMusicSounds}, {"grime", "grime", kBassMusicSounds},
    {"trip hop", "trip hop", kChillSounds}, {"lo fi", "lo-fi", kChillSounds},
    {"vaporwave", "vaporwave", kChillSounds}, {"chillwave", "chillwave", kChillSounds},
    {"downtempo", "downtempo", kChillSounds}, {"chillout", "chillout", kChillSounds},
    {"electronica", "electronica", kChillSounds},
    {"hip hop", "hip hop", kBeatSounds}, {"hiphop", "hip hop", kBeatSounds}, {"rap", "rap", kBeatSounds},
    {"edm", "EDM", kDanceSounds}, {"eurodance", "eurodance", kDanceSounds}, {"dance", "dance", kDanceSounds},
    {"rave", "rave", kDanceSounds}, {"breaks", "breaks", kDanceSounds}, {"hardcore", "hardcore", kDanceSounds},
    {"reggaeton", "reggaeton", kDanceSounds}, {"dancehall", "dancehall", kDanceSounds},
    {"afrobeats", "afrobeats", kDanceSounds},
    {"synth pop", "synth-pop", kPopSounds}, {"synthpop", "synth-pop", kPopSounds}, {"k pop", "K-pop", kPopSounds},
    {"pop", "pop", kPopSounds},
    {"rock", "rock", kBandSounds}, {"metal", "metal", kBandSounds}, {"punk", "punk", kBandSounds},
    {"amapiano", "amapiano", kSoulSounds}, {"jazz", "jazz", kSoulSounds}, {"soul", "soul", kSoulSounds},
    {"r b", "R&B", kSoulSounds}, {"rnb", "R&B", kSoulSounds},
    {"chiptune", "chiptune", kChipSounds},
}};
// clang-format on
} // namespace orlune::intent::lexicon
