#pragma once

#include "intent/OrluneIntentTypes.h"
#include "intent/PresetSearchSnapshot.h"

#include <vector>

namespace orlune::intent
{
// One preset scored against a parsed prompt.
struct IntentPresetSearchResult
{
    PresetSearchSnapshot::Entry entry;
    float score = 0.0f;        // above 0 in every returned result
    juce::StringArray reasons; // one line per tag match, in the order found
};

// Ranks library presets as seeds for a prompt: 3.0 for each type tag that names the spec's
// sound type, 1.0 for each character tag equal to one of its descriptors, and for an analysed
// preset up to 1.0 for the closeness of each of brightness, movement and bass energy. Holds
// no data; any thread.
class IntentPresetSearch
{
public:
    // The best presets, at most `limit` (none for a limit of 0 or less), by descending score;
    // equal scores keep the snapshot's order. Presets that score 0 are never returned.
    static std::vector<IntentPresetSearchResult> findSeeds (const OrluneIntentSpec& spec,
                                                            const PresetSearchSnapshot& snapshot, int limit);
};
} // namespace orlune::intent
