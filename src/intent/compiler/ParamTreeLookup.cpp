/*
 * Looks up, reads and writes parameter values in juce::ValueTree data by parameter id. Single
 * reads walk the tree recursively for each query, while ParamTreeIndex walks it once and answers
 * from a hash map. Both go through readWith and differ only in the child search they hand it, so
 * the two visiting orders must stay the same for them to agree.
 */
#include "intent/compiler/ParamTreeLookup.h"

namespace orlune::intent
{
namespace
{
const juce::Identifier lowerIdProperty{"id"};
const juce::Identifier upperIdProperty{"ID"};
const juce::Identifier lowerValueProperty{"value"};
const juce::Identifier upperValueProperty{"Value"};

bool namesId (const juce::ValueTree& node, const juce::String& id)
{
    return node.getProperty (lowerIdProperty).toString() == id || node.getProperty (upperIdProperty).toString() == id ||
           node.getType().toString() == id;
}

std::optional<float> asFloat (const juce::var* value)
{
    if (value == nullptr)
        return {};
    // Text that is not a number converts to 0 here, so only a missing property gives an empty
    // result.
    return (float)(double)*value;
}

// The root property when there is one, else the child's "value", else its "Value".
template <typename FindChild>
std::optional<float> readWith (const juce::ValueTree& root, const juce::String& id, FindChild&& findChild)
{
    // An empty id must stop here: juce::Identifier needs a non-empty name, and missing properties
    // read as empty text, which namesId would take for a match.
    if (!root.isValid() || id.isEmpty())
        return {};
    if (const auto* value = root.getPropertyPointer (juce::Identifier (id)))
        return asFloat (value);
    const juce::ValueTree child = findChild();
    if (!child.isValid())
        return {};
    if (const auto* value = child.getPropertyPointer (lowerValueProperty))
        return asFloat (value);
    // A named child with neither property ends the read empty; later nodes of the same name are
    // not tried.
    return asFloat (child.getPropertyPointer (upperValueProperty));
}
} // namespace

juce::ValueTree findParamChild (const juce::ValueTree& tree, const juce::String& id)
{
    for (const auto& child : tree)
    {
        if (namesId (child, id))
            return child;
        if (auto found = findParamChild (child, id); found.isValid())
            return found;
    }
    return {};
}

std::optional<float> readNativeParamValue (const juce::ValueTree& tree, const juce::String& id)
{
    return readWith (tree, id, [&] { return findParamChild (tree, id); });
}

void writeParamChildValue (juce::ValueTree& child, double value)
{
    const bool upperOnly = !child.hasProperty (lowerValueProperty) && child.hasProperty (upperValueProperty);
    child.setProperty (upperOnly ? upperValueProperty : lowerValueProperty, value, nullptr);
}

juce::ValueTree makeParamChild (const juce::String& id, double value)
{
    juce::ValueTree child ("PARAM");
    child.setProperty (lowerIdProperty, id, nullptr);
    child.setProperty (lowerValueProperty, value, nullptr);
    return child;
}

// ValueTree copies share their node, so values changed after indexing are read without a new walk.
ParamTreeIndex::ParamTreeIndex (const juce::ValueTree& tree)
    : root (tree)
{
    if (root.isValid())
        indexNode (root);
}

void ParamTreeIndex::indexNode (const juce::ValueTree& node)
{
    for (const auto& child : node)
        noteAppendedChild (child);
}

void ParamTreeIndex::noteAppendedChild (const juce::ValueTree& child)
{
    // Pre-order, first entry wins: each name keeps the first descendant that carries it.
    for (const auto& name : {child.getProperty (lowerIdProperty).toString(), child.getProperty (upperIdProperty).toString(),
                             child.getType().toString()})
        if (name.isNotEmpty())
            firstNamed.try_emplace (name, child);
    // Descending only after the node's own names are entered keeps a parent ahead of its
    // descendants, as in findParamChild.
    indexNode (child);
}

juce::ValueTree ParamTreeIndex::findChild (const juce::String& id) const
{
    const auto found = firstNamed.find (id);
    return found != firstNamed.end() ? found->second : juce::ValueTree();
}

std::optional<float> ParamTreeIndex::read (const juce::String& id) const
{
    return readWith (root, id, [&] { return findChild (id); });
}
} // namespace orlune::intent
