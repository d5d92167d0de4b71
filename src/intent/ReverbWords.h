#pragma once

#include "intent/OrluneIntentTypes.h"
#include "intent/lexicon/SpaceWords.h"

#include <optional>
#include <vector>

// What the prompt says of the reverb and its space, read from the one table of reverb, room
// and space words (lexicon/SpaceWords.h), so that a new sound's plan, its voicing and a
// Transform hear the same words. Whole-word tests of the spec's redacted prompt; pure
// functions, any thread.
namespace orlune::intent
{
// The prompt holds a word of the table of that kind ("a tiny room" is a room, "drown it in
// reverb" drenched).
bool promptSaysSpace (const OrluneIntentSpec& spec, lexicon::SpaceKind kind);

// The prompt holds any word of the table: it speaks of the reverb or of a space it plays.
bool promptNamesTheReverb (const OrluneIntentSpec& spec);

// The space the prompt puts the sound in, as a new sound's plan plays it: "room", "plate",
// "cathedral", "ambient" or "hall", the first of those kinds the prompt names ("throw it in a
// cathedral", "like it's in a big hall"); nothing when it names none.
std::optional<juce::String> namedSpaceStyle (const OrluneIntentSpec& spec);

// Every word of the table, for the rules that test each word their own way ("less room",
// "the reverb is too loud"), and the words of one kind. Built once; the pointers stay valid
// for the program's life.
const std::vector<const char*>& reverbWordTerms();
std::vector<const char*> reverbWordTermsOf (lexicon::SpaceKind kind);

// The reverb size of the room the prompt sizes: a size word right before a room word ("a tiny
// room", "a bit of room", "a medium sized room"), or one word earlier past "a", "sized" or
// another size word; of two, the one further from a small room ("a tiny little room" is
// tiny). "A little more room" sizes nothing. Nothing when no room is sized.
std::optional<float> roomSizeSaid (const OrluneIntentSpec& spec);

// The same for every space a size word sizes (lexicon::kSizedSpaceNouns): the size word said of
// a noun of that kind ("a big hall", "a small chamber", "a vast cathedral", "a tiny church"),
// on the room scale of lexicon::kRoomSizeWords. Nothing when no space of that kind is sized.
std::optional<float> spaceSizeSaid (const OrluneIntentSpec& spec, lexicon::SpaceKind kind);

// The size word said of the space a planned reverb style plays ("room", "hall", "cathedral");
// nothing for any other style.
std::optional<float> spaceSizeSaidForStyle (const OrluneIntentSpec& spec, const juce::String& style);

// spaceSizeSaidForStyle, or, for a hall no size word sizes that the prompt names as an arena or
// a stadium, a big one: those are never small.
std::optional<float> spaceSizeMeantForStyle (const OrluneIntentSpec& spec, const juce::String& style);

// The sound is to be drenched in its reverb: "drenched", "soaked", "swimming in reverb",
// "lots of reverb", "very wet" and the like.
inline bool promptAsksToBeDrenched (const OrluneIntentSpec& spec)
{
    return promptSaysSpace (spec, lexicon::SpaceKind::drenched);
}

// The prompt names one of the reverb engines' spaces ("event horizon", "singularity",
// "black hole", "cosmic wash" ...), which only a reverb plays.
inline bool promptNamesAReverbSpace (const OrluneIntentSpec& spec)
{
    return promptSaysSpace (spec, lexicon::SpaceKind::engineSpace);
}
} // namespace orlune::intent
