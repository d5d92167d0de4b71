#pragma once

#include <juce_core/juce_core.h>

#include <vector>

class MirewhelpAudioProcessor;

namespace orlune::factory
{
// The author every factory preset names.
constexpr const char* kFactoryAuthor = "ORLUNE Factory";
// The level the library's sounds are brought to: one C3 held (levelNoteFor) with its loudest
// 50 ms at targetLoudDbFor its category, unless the chord C3 E3 G3 B3 at velocity 100
// (headroomChordFor) would then peak above kChordPeakCeilingDb or the category's held take
// above kPeakCeilingDb. Nothing after the master level limits the output, so the chord's
// ceiling is each sound's headroom.
constexpr float kTargetLoudDb = -21.5f;
// A sound its category plays in chords sits lower for one note, so that its held chords, some
// 6 dB over one note, sound about as loud as one note of the others.
constexpr float kChordSoundTargetLoudDb = -25.5f;
constexpr float kChordPeakCeilingDb = -1.5f;
constexpr float kPeakCeilingDb = -4.0f;
// INIT keeps the level it has always had: its held take's loudest 50 ms at this level.
constexpr float kInitLoudDb = -16.0f;

float targetLoudDbFor (const juce::String& category);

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
