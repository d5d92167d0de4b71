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
// "make it", "turn up", "remove delay", comparatives, width verbs ("widen", "spread it"), ...:
// change the current sound.
extern const std::array<std::string_view, 84> kTransformCues;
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

// What stands beside a sound word that names a change of the current sound rather than a new
// sound: "a filter sweep", "sweep the filter", "hit right away", "a short reverb", "put it in a
// cathedral". Bits of SoundWordAsChange::before and ::after.
enum ChangeNeighbour : unsigned
{
    filterWord = 1u << 0, // kFilterWords: "a filter sweep", "sweep the cutoff"
    pitchWord = 1u << 1,  // "pitch": "a pitch rise", "rising pitch"
    onsetWord = 1u << 2,  // kOnsetWords, how soon the note speaks: "hit right away"
    spaceWord = 1u << 3,  // a word of the reverb table (SpaceWords.h): "a short reverb"
    stageWord = 1u << 4,  // kEnvelopeStageWords: "a short release"
    placeWord = 1u << 5,  // kPlaceWords up to three words before: "put it in a cathedral"
};

// A sound word and the neighbours that make it a change: `before` right before it past
// kWordsAfterANeighbour ("the filter a slow sweep"), `after` right after it past
// kWordsBeforeANeighbour ("sweep the filter slowly").
struct SoundWordAsChange
{
    std::string_view word;
    unsigned before;
    unsigned after;
};
extern const std::array<SoundWordAsChange, 6> kSoundWordsAsChanges;

// Verbs that change what already plays, and the determiners of the sound at hand: after both,
// a sound word is the current sound ("spread the strings out", "brighten the piano a bit").
// Bare words.
extern const std::array<std::string_view, 40> kChangeVerbs;
extern const std::array<std::string_view, 6> kCurrentSoundDeterminers;

extern const std::array<std::string_view, 6> kFilterWords;
// "right away", "instantly", "immediately", "straight away", "at once", "sooner" ...
extern const std::array<std::string_view, 10> kOnsetWords;
extern const std::array<std::string_view, 8> kEnvelopeStageWords;
extern const std::array<std::string_view, 4> kPlaceWords;
// Articles, rate and degree words that may stand between the neighbour before a sound word and
// the word itself ("give the filter a slow sweep").
extern const std::array<std::string_view, 29> kWordsAfterANeighbour;
// Articles, softeners and prepositions that may stand between a sound word and the neighbour
// after it.
extern const std::array<std::string_view, 16> kWordsBeforeANeighbour;
} // namespace orlune::intent::lexicon
