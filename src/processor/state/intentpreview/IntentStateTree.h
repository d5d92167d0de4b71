#pragma once

#include "intent/compiler/ParamTreeLookup.h"

#include <juce_data_structures/juce_data_structures.h>

#include <optional>

// How the prompt-to-patch transactions read and compare sound-state trees that are not the
// live parameter tree (candidates, seed copies, snapshots). A parameter's value is a
// property of the root named by its ID; otherwise the first descendant (depth first, in
// child order) whose "id" or "ID" property or whose type equals the ID, with its property
// "value", or "Value" when it has none. Any thread; nothing here touches live state.
namespace orlune::state
{
// "sha256:" and the 64 lower-case hexadecimal digits of the SHA-256 of the tree's one-line
// XML text (default declaration, no new lines); "invalid" for an invalid tree. Two trees
// hash alike exactly when their XML texts are byte-identical, property order and number
// formatting included.
juce::String hashIntentValueTree (const juce::ValueTree& tree);

// The lookup of the patch compiler (intent/compiler/ParamTreeLookup.h), used as it is.
inline juce::ValueTree findIntentParamChild (const juce::ValueTree& tree, const juce::String& id)
{
    return orlune::intent::findParamChild (tree, id);
}

inline std::optional<float> readIntentNativeValueFromState (const juce::ValueTree& tree, const juce::String& id)
{
    return orlune::intent::readNativeParamValue (tree, id);
}

// Writes `value` (as a double) where readIntentNativeValueFromState would read it: the root
// property when the root has it, else the found descendant's "value", else its "Value";
// nothing when none exists. No undo manager.
void writeIntentNativeValueToState (juce::ValueTree& tree, const juce::String& id, float value);

// The same reads for many IDs of one tree, indexed in one walk.
using IntentStateReader = orlune::intent::ParamTreeIndex;
} // namespace orlune::state
