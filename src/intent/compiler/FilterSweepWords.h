#pragma once

#include "intent/OrluneIntentTypes.h"

#include <array>

// A filter sweep the words of a new sound ask for ("slow sweeping filter pad", "a pad with a
// filter sweep", "strings with a moving filter"): on every candidate a free-running sine LFO on
// the first filter's cutoff, whole cycles within a held note of a second or so wherever the
// LFO stands when the note starts, over a cutoff low enough for its opening and closing to be
// heard. Pure; any thread.
namespace orlune::intent
{
// The prompt asks a new sound for a filter sweep: a sweep word ("sweep", "sweeping", "swept",
// "sweepy"), or a filter word beside a motion word ("a moving filter", "filter movement"),
// not turned down or away; an effect or a riser that sweeps rises instead (SoundWords.cpp),
// and a wobble has its own filter LFO.
bool promptAsksForFilterSweep (const OrluneIntentSpec& spec);

struct FilterSweep
{
    float rateHz = 0.0f;
    float depth = 0.0f;    // the route's depth on the cutoff's perceptual position
    float cutoffHz = 0.0f; // the cutoff the sweep moves about, at most
};

// The sweep of candidate slot `slot` (its index mod 4): slower or faster as the words by the
// sweep say ("a slow sweep", "a fast filter sweep").
FilterSweep filterSweepFor (const OrluneIntentSpec& spec, int slot);
} // namespace orlune::intent
