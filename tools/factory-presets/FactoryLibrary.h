#pragma once

#include <juce_core/juce_core.h>

class MirewhelpAudioProcessor;

namespace orlune::factory
{
// The author every factory preset names.
constexpr const char* kFactoryAuthor = "ORLUNE Factory";
// The level the library's sounds are brought to: the loudest 50 ms of each one's audition at
// this RMS level, unless that would put its peak above kPeakCeilingDb.
constexpr float kTargetLoudDb = -16.0f;
constexpr float kPeakCeilingDb = -6.0f;

// Makes every recipe's sound on `processor` and writes it into `folder` (emptied of earlier
// presets first), with its sidecar; with names in `only`, just those, leaving the folder's
// other presets. `lines` receives the table of measures and a line per problem. False when
// any recipe could not be made, saved, loaded or played, or a name in `only` has no recipe.
bool writeFactoryLibrary (MirewhelpAudioProcessor& processor, const juce::File& folder, juce::StringArray& lines,
                          const juce::StringArray& only = {});
} // namespace orlune::factory
