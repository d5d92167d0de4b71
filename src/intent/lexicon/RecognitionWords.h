#pragma once

#include <array>
#include <string_view>

// Words that decide whether a prompt asks for something Velmira makes, beyond the term tables:
// the drums it does not make, and the styles, waveforms and characters a musician names that
// the tables do not score. Lower-case words joined by single spaces, as in a normalised text.
// Constant data, any thread.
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

// Styles, waveforms, sources and characters a prompt may name alone ("techno", "ambient",
// "saw", "noise", "heavy"): the tables do not score them, yet a prompt of them is a musician's
// request, answered with the fallback sound rather than refused.
extern const std::array<std::string_view, 72> kStyleWords;
} // namespace orlune::intent::lexicon
