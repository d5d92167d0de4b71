#pragma once

#include <array>
#include <string_view>

// The phrasings that suggest how a prompt wants to start: from a library preset, from
// scratch, or from the current sound. Cues begin and end with one space so that they match
// whole words of a normalised text. Constant data, any thread.
namespace orlune::intent::lexicon
{
// "similar to", "sounds like", ...: start from a library preset.
extern const std::array<std::string_view, 10> kLibrarySeedCues;
// "create", "make a", "from scratch", ...: make a new sound.
extern const std::array<std::string_view, 17> kCreateCues;
// "make it", "turn up", "remove delay", comparatives, ...: change the current sound.
extern const std::array<std::string_view, 79> kTransformCues;
// Instrument names that ask for a new sound as plainly as the sound-table terms do; bare
// words, without the framing spaces.
extern const std::array<std::string_view, 35> kInstrumentWords;
// Adjustment words and effect names: change the current sound when nothing else decides.
extern const std::array<std::string_view, 34> kEditCues;
// Sound words that are also amounts of a sound ("more bass", "less sub", "too short", "more
// plucky"), and the amount words that, directly before one, make it an amount rather than the
// name of a new sound. Bare words, without the framing spaces.
extern const std::array<std::string_view, 8> kAmountSoundWords;
extern const std::array<std::string_view, 14> kAmountWords;
} // namespace orlune::intent::lexicon
