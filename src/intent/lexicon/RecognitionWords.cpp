#include "intent/lexicon/RecognitionWords.h"

#include "intent/lexicon/LexiconRoleWords.h"

namespace orlune::intent::lexicon
{
// clang-format off
const std::array<std::string_view, 59> kDrumWords{
    "kick drum", "kick drums", "bass drum", "bass drums", "snare drum", "snare drums", "floor tom", "tom tom",
    "hi hat", "hi hats", "high hat", "high hats", "open hat", "closed hat", "crash cymbal", "ride cymbal",
    "hand clap", "rim shot", "drum kit", "drum kits", "drum loop", "drum loops", "drum beat", "drum beats",
    "drum break", "drum fill", "drum hit", "drum hits", "drum machine",
    "kick", "kicks", "kickdrum", "bassdrum", "snare", "snares", "clap", "claps", "handclap", "hihat",
    "hihats", "hat", "hats", "cymbal", "cymbals", "tom", "toms", "rimshot", "drum", "drums", "drumkit",
    "beat", "beats", "percussion", "perc", "percs", "shaker", "tambourine", "cowbell", "conga"};
// clang-format on

const std::array<std::string_view, 6> kDrumMachineWords{roles::kDrumMachineTerm, roles::kSecondDrumMachineTerm,
                                                        "tr",    "machine",
                                                        "kit",   "drumset"};

const std::array<std::string_view, 4> kDrumGenrePhrases{"drum and bass", "drum n bass", "drum bass", "drumstep"};

const std::array<std::string_view, 9> kPitchedDrumPhrases{"steel drum",  "steel drums", "steel pan",
                                                          "tongue drum", "tongue drums", "hang drum",
                                                          "handpan",     "tuned percussion", "timpani"};

const std::array<std::string_view, 7> kTextureWords{"ambient",     "ambience",    "ambiance", "soundscape",
                                                    "soundscapes", "atmospheric", "backdrop"};
} // namespace orlune::intent::lexicon
