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

// clang-format off
const std::array<std::string_view, 72> kStyleWords{
    // styles
    "ambient", "techno", "house", "trance", "psytrance", "dubstep", "dnb", "jungle", "edm", "disco", "funk",
    "jazz", "pop", "rock", "metal", "soul", "rnb", "reggae", "dub", "garage", "grime", "synthwave",
    "vaporwave", "chillwave", "lofi", "lo fi", "chill", "chillout", "orchestral", "film", "game", "hip hop",
    "hiphop", "electronica", "downtempo", "experimental",
    // waveforms and sources
    "saw", "sawtooth", "square", "sine", "triangle", "pulse", "noise", "synth", "synthesizer", "wobble",
    "reese", "growl", "voice", "chime", "blip", "whoosh", "siren", "zap", "laser",
    // characters
    "heavy", "eerie", "spooky", "funky", "groovy", "detuned", "weird", "strange", "haunting", "mysterious",
    "happy", "sad", "epic", "retro", "vintage", "80s", "90s"};
// clang-format on
} // namespace orlune::intent::lexicon
