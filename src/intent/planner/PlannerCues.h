#pragma once

#include "intent/OrluneIntentTypes.h"

#include <initializer_list>
#include <string>

// The yes-or-no questions the recipe planner asks of a parsed prompt. Internal to the planner
// (and its tests). Pure functions; message thread.
namespace orlune::intent::planner
{
using Words = std::initializer_list<const char*>;

// A parsed prompt with its redacted prompt lower-cased once, for the many word tests of one
// plan. Refers to the spec: keep the spec alive while this is used.
struct CueSubject
{
    explicit CueSubject (const OrluneIntentSpec& parsed);

    const OrluneIntentSpec& spec;
    std::string lowerPrompt; // UTF-8
};

// True when a word equals, ignoring case, an entry of the descriptors, FX descriptors,
// performance descriptors or genre context.
bool descriptorPresent (const OrluneIntentSpec& spec, const char* word);
bool descriptorPresentAny (const OrluneIntentSpec& spec, Words words);

// True when the lexicon read a reduction of one of the terms ("less reverb" gives the canonical
// intent "reduce.reverb").
bool promptTurnsDownAny (const OrluneIntentSpec& spec, Words terms);

// True when any word, lower-cased, occurs in the lower-cased redacted prompt as a plain
// substring (no word boundaries: "psy" is found inside "psychedelic").
bool promptContainsAny (const CueSubject& subject, Words words);

// An edgy sound: an edge descriptor, aggression above 0.58 or metallic above 0.46.
bool hasEdgeCue (const OrluneIntentSpec& spec);

// A descriptor that asks for psychedelic or evolving movement.
bool hasPsyMovementCue (const OrluneIntentSpec& spec);

// The prompt's words alone ask for a dry sound: "minimal", "upfront", "no space", "without
// space", or "close" outside the phrases that place an echo, delay, space or reverb close.
bool promptAsksForDry (const CueSubject& subject);

// A dry descriptor, or the prompt's words ask for a dry sound.
bool hasDrySuppressor (const CueSubject& subject);
} // namespace orlune::intent::planner
