#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <optional>
#include <unordered_map>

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

// The first descendant of `tree` that names `id`, or an invalid tree.
juce::ValueTree findIntentParamChild (const juce::ValueTree& tree, const juce::String& id);

// The value of `id` by the lookup above, read as a float; empty for an invalid tree or when
// no value is found.
std::optional<float> readIntentNativeValueFromState (const juce::ValueTree& tree, const juce::String& id);

// Writes `value` (as a double) where readIntentNativeValueFromState would read it: the root
// property when the root has it, else the found descendant's "value", else its "Value";
// nothing when none exists. No undo manager.
void writeIntentNativeValueToState (juce::ValueTree& tree, const juce::String& id, float value);

// The same reads for many IDs of one tree: the first descendant naming each ID is indexed
// in one walk. The tree must not change while the reader is used.
class IntentStateReader
{
public:
    explicit IntentStateReader (const juce::ValueTree& tree);

    std::optional<float> read (const juce::String& id) const;

private:
    struct Hash
    {
        size_t operator() (const juce::String& s) const noexcept { return (size_t)s.hashCode64(); }
    };

    void index (const juce::ValueTree& node);

    juce::ValueTree root;
    std::unordered_map<juce::String, juce::ValueTree, Hash> firstNamed;
};
} // namespace orlune::state
