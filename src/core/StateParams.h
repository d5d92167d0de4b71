#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <map>

namespace orlune
{
// Parameter id -> value, in code-point order of the ids (every upper-case letter before
// every lower-case one).
using StateParamMap = std::map<juce::String, double>;

// Fills the map from every node below the tree (the tree itself is not examined), walking
// the children in child order, depth first. A node's id is its "id" property, or "ID" when
// that is missing or empty; a node with an id stores its "value" property, else its "Value"
// property, converted to a double as juce::var does (a text gives the number it begins
// with). A later node with the same id overwrites the earlier value. Any thread, on a tree
// no other thread changes.
void collectStateParams (const juce::ValueTree& tree, StateParamMap& map);

// Removes the "value" of each "PARAM" child of the state whose value is no finite number (a
// damaged file's "nan", "inf" or "-inf", in any spelling juce::var reads as one, or a number
// too large for a float), so that the parameter tree gives those parameters their defaults
// when it takes the state. Any thread, on a tree no other thread changes.
void dropNonFiniteParameterValues (juce::ValueTree& state);
} // namespace orlune
