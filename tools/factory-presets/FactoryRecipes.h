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

// How a sound of a category is auditioned: its held take (notes that suit it) and, for the
// categories heard in phrases (arp, pluck, stab), a phrase; other categories' phrase is empty.
Performance heldPerformanceFor (const juce::String& category);
Performance phraseFor (const juce::String& category);
} // namespace orlune::factory
