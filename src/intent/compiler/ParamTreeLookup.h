#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <optional>
#include <unordered_map>

// How a parameter is found in a sound-state tree that is not the live parameter tree (seed
// copies, candidates, snapshots): a property of the root named by the parameter id; otherwise
// the first descendant, depth first in child order, whose "id" or "ID" property or whose type
// equals the id, with its property "value", or "Value" when it has no "value". Values are read
// as doubles and narrowed to float. Reentrant; any thread, as long as nobody changes the tree.
namespace orlune::intent
{
// The first descendant (pre-order) that names `id`, or an invalid tree.
juce::ValueTree findParamChild (const juce::ValueTree& tree, const juce::String& id);

// The parameter's value by the rule above; empty for an invalid tree, an empty id, or when
// neither the root nor a named descendant holds a value.
std::optional<float> readNativeParamValue (const juce::ValueTree& tree, const juce::String& id);

// Stores a value on a parameter's child: in "value", or in "Value" when the child has only
// that; a child with neither gets "value". Without an undo manager, so listeners hear it.
void writeParamChildValue (juce::ValueTree& child, double value);

// A new "PARAM" child with "id" and "value", not yet in any tree.
juce::ValueTree makeParamChild (const juce::String& id, double value);

// The same lookups for many ids of one tree: the first descendant naming each id is indexed
// in one walk. Root properties are still read from the root first. Children appended after
// indexing are seen only once they are reported with noteAppendedChild; nothing else may
// add, remove, move or rename children while the index is used.
class ParamTreeIndex
{
public:
    ParamTreeIndex() = default;
    explicit ParamTreeIndex (const juce::ValueTree& tree);

    const juce::ValueTree& tree() const noexcept { return root; }

    juce::ValueTree findChild (const juce::String& id) const;
    std::optional<float> read (const juce::String& id) const;

    // Indexes a child (and its subtree) appended behind everything already indexed; names
    // that are already indexed keep their earlier node.
    void noteAppendedChild (const juce::ValueTree& child);

private:
    struct Hash
    {
        size_t operator() (const juce::String& s) const noexcept { return (size_t)s.hashCode64(); }
    };

    void indexNode (const juce::ValueTree& node);

    juce::ValueTree root;
    std::unordered_map<juce::String, juce::ValueTree, Hash> firstNamed;
};
} // namespace orlune::intent
