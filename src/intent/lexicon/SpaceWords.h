#pragma once

#include <array>
#include <string_view>

// The words of the reverb and of the spaces it plays, in one table that a new sound's plan and
// a Transform both read: which words name the reverb, which space each asks for, which drench
// a sound in it, and the words that size a room. Lower-case words joined by single spaces,
// matched as whole words of a normalised text. Constant data, any thread.
namespace orlune::intent::lexicon
{
// What a reverb word says of the space. A new sound's plan plays the space of the first of
// room, plate, cathedral, ambient and hall that the prompt names; the other kinds ask for a
// reverb without naming its space.
enum class SpaceKind
{
    room,        // "room", "roomy", "ambience", "close space"
    plate,       // "plate", "bright verb"
    cathedral,   // "cathedral", "cavernous", "huge church"
    ambient,     // "ambient reverb", "washed", "endless reverb"
    hall,        // "hall", "concert space"
    reverb,      // the reverb itself: "reverb", "verb"
    shimmer,     // a shimmering reverb: "shimmer", "shimmery"
    space,       // space without a kind: "space", "spacious"
    drenched,    // drenched in it: "drenched", "soaked", "lots of reverb", "very wet"
    engineSpace, // one of the reverb engines' own spaces: "event horizon", "black hole"
};

struct SpaceWord
{
    std::string_view words;
    SpaceKind kind;
};

extern const std::array<SpaceWord, 76> kSpaceWords;

// A word that sizes a room ("a tiny room", "a bit of room", "a huge room") and the reverb size
// that room plays at (the Legacy engine's 0..1 size: 0.3 is a small room, about 0.9 s to fall
// 60 dB; 0.75 a large one, about 2.2 s). It stands before the room word, at most two words
// before it.
struct RoomSizeWord
{
    std::string_view words;
    float size;
};

extern const std::array<RoomSizeWord, 22> kRoomSizeWords;

// The nouns a size word sizes ("a tiny room", "a big hall", "a small church", "a vast
// cathedral") and the space each is: a room, a hall (a chamber, an arena ...) or a cathedral
// (a church). Not "roomy" (a room already) nor "space" (no kind of its own).
extern const std::array<SpaceWord, 16> kSizedSpaceNouns;
} // namespace orlune::intent::lexicon
