#pragma once

#include <juce_core/juce_core.h>

#include <vector>

class MirewhelpAudioProcessor;

namespace orlune::factory
{
// The author every factory preset names.
constexpr const char* kFactoryAuthor = "ORLUNE Factory";
// The level the library's sounds are brought to: the loudest 50 ms of each one's audition at
// this RMS level, unless that would put its peak above kPeakCeilingDb.
constexpr float kTargetLoudDb = -16.0f;
constexpr float kPeakCeilingDb = -6.0f;

// Which recipes of the book a run makes: those named, or (without names) every `parts`-th one
// from `part` on, so that a few processes can share the book.
struct RecipeSelection
{
    juce::StringArray names;
    int part = 0, parts = 1;
};

// One line of a run's table, with the index in the book of the recipe it is about.
struct TableLine
{
    int recipe;
    juce::String text;
};

// The table's header.
juce::String tableHeader();

// Removes every preset file from `folder`.
void removeFactoryPresets (const juce::File& folder);

// Makes the selected recipes' sounds on `processor` and writes each into `folder` with its
// sidecar. `lines` receives a line of measures per preset and a line per problem. False when any
// recipe could not be made, saved, loaded or played, or a selected name has no recipe.
bool writeFactoryLibrary (MirewhelpAudioProcessor& processor, const juce::File& folder, const RecipeSelection& selection,
                          std::vector<TableLine>& lines);
} // namespace orlune::factory
