#pragma once

#include "FactoryAudition.h"
#include "FactoryPatch.h"

#include <functional>
#include <vector>

namespace orlune::factory
{
// One factory sound: what the browser shows of it and how it is made from the init patch.
// `category` is its first type tag (empty for INIT); the other lists hold further tags in
// the browser's own words.
struct Recipe
{
    const char* name;
    const char* description;
    const char* category;
    std::vector<const char*> genre, character, engine, freeform;
    std::function<void (Patch&)> build;
};

// The whole factory library, INIT first, then by category.
const std::vector<Recipe>& factoryRecipes();

// The eleven categories, as their type tags read.
const std::vector<juce::String>& factoryCategories();

// Whether the sounds of a category are played in chords (pads, keys, stabs, textures and
// drones) rather than a note at a time (an arpeggio walks its chord one note at a time).
bool isPlayedInChords (const juce::String& category);

// How a sound of a category is auditioned: its held take (notes that suit it) and, for the
// categories heard in phrases (arp, pluck, stab), a phrase; other categories' phrase is empty.
Performance heldPerformanceFor (const juce::String& category);
Performance phraseFor (const juce::String& category);

// What the library's level is set by and checked with, for a sound of a category: one C3 held
// as long as the category's held take holds its notes (the note a user plays on stepping to the
// sound), and the chord C3 E3 G3 B3 at velocity 100 held as long, which must leave headroom;
// each with half a second after the notes.
Performance levelNoteFor (const juce::String& category);
Performance headroomChordFor (const juce::String& category);
} // namespace orlune::factory
