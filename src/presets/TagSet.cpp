/*
 * Joins the lists of a tag set into one new vector.
 */
#include "presets/TagSet.h"

namespace orlune
{
std::vector<juce::String> TagSet::flattenAll() const
{
    std::vector<juce::String> all;
    all.reserve (type.size() + genre.size() + character.size() + engine.size() + freeform.size());
    // Pointers let the loop read the member lists without copying them first.
    for (const auto* list : { &type, &genre, &character, &engine, &freeform })
        all.insert (all.end(), list->begin(), list->end());
    return all;
}
} // namespace orlune
