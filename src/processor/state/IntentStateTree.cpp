/*
 * Reads, writes and hashes parameter values in ValueTrees. A lookup tries the root's property
 * named by the ID, then the first descendant naming it. The free functions walk the tree for each
 * ID, while IntentStateReader fills a map once; both finish in readValue, so they must keep the
 * same match order to give the same answers.
 */
#include "processor/state/IntentStateTree.h"

#include <juce_cryptography/juce_cryptography.h>

namespace orlune::state
{
namespace
{
const juce::Identifier lowerIdProperty{"id"};
const juce::Identifier upperIdProperty{"ID"};
const juce::Identifier lowerValueProperty{"value"};
const juce::Identifier upperValueProperty{"Value"};

// A missing property reads as an empty string, so an empty `id` would match any node without "id"
// or "ID". The value readers and the writer turn empty IDs away first.
bool namesId (const juce::ValueTree& node, const juce::String& id)
{
    return node.getProperty (lowerIdProperty).toString() == id || node.getProperty (upperIdProperty).toString() == id ||
           node.getType().toString() == id;
}

const juce::var* valueOfChild (const juce::ValueTree& child)
{
    if (const auto* value = child.getPropertyPointer (lowerValueProperty))
        return value;
    return child.getPropertyPointer (upperValueProperty);
}

std::optional<float> readValue (const juce::ValueTree& root, const juce::String& id, const juce::ValueTree& child)
{
    if (!root.isValid())
        return {};
    // The value goes through double, so a number stored as text converts too: "0.5" gives 0.5f.
    if (const auto* value = root.getPropertyPointer (juce::Identifier (id)))
        return (float)(double)*value;
    if (!child.isValid())
        return {};
    if (const auto* value = valueOfChild (child))
        return (float)(double)*value;
    return {};
}
} // namespace

juce::String hashIntentValueTree (const juce::ValueTree& tree)
{
    if (!tree.isValid())
        return "invalid";

    const auto xml = tree.createXml();
    if (xml == nullptr)
        return "invalid";

    juce::MemoryOutputStream text;
    xml->writeTo (text, juce::XmlElement::TextFormat().singleLine());
    return "sha256:" + juce::SHA256 (text.getData(), text.getDataSize()).toHexString();
}

juce::ValueTree findIntentParamChild (const juce::ValueTree& tree, const juce::String& id)
{
    for (const auto& child : tree)
    {
        if (namesId (child, id))
            return child;
        // A child's own descendants come before its next sibling, so a match nested in the first
        // child beats a direct second child.
        if (auto found = findIntentParamChild (child, id); found.isValid())
            return found;
    }
    return {};
}

std::optional<float> readIntentNativeValueFromState (const juce::ValueTree& tree, const juce::String& id)
{
    if (!tree.isValid() || id.isEmpty())
        return {};
    if (tree.hasProperty (juce::Identifier (id)))
        return readValue (tree, id, {});
    return readValue (tree, id, findIntentParamChild (tree, id));
}

void writeIntentNativeValueToState (juce::ValueTree& tree, const juce::String& id, float value)
{
    if (!tree.isValid() || id.isEmpty())
        return;

    const juce::Identifier property (id);
    if (tree.hasProperty (property))
    {
        tree.setProperty (property, (double)value, nullptr);
        return;
    }

    // The child is a handle to the shared node, so setting its property changes `tree` itself.
    auto child = findIntentParamChild (tree, id);
    if (!child.isValid())
        return;
    if (child.hasProperty (lowerValueProperty))
        child.setProperty (lowerValueProperty, (double)value, nullptr);
    else if (child.hasProperty (upperValueProperty))
        child.setProperty (upperValueProperty, (double)value, nullptr);
}

IntentStateReader::IntentStateReader (const juce::ValueTree& tree)
    : root (tree)
{
    if (root.isValid())
        index (root);
}

// The root gets no entry, just as findIntentParamChild starts at the children. A child of type
// "PARAM" with "id" set to "gain" and no "ID" is filed under "gain", the empty string and "PARAM";
// read() never looks up the empty key.
void IntentStateReader::index (const juce::ValueTree& node)
{
    for (const auto& child : node)
    {
        // Pre-order, first entry wins: each key keeps the first descendant that names it.
        firstNamed.try_emplace (child.getProperty (lowerIdProperty).toString(), child);
        firstNamed.try_emplace (child.getProperty (upperIdProperty).toString(), child);
        firstNamed.try_emplace (child.getType().toString(), child);
        index (child);
    }
}

std::optional<float> IntentStateReader::read (const juce::String& id) const
{
    if (!root.isValid() || id.isEmpty())
        return {};
    if (root.hasProperty (juce::Identifier (id)))
        return readValue (root, id, {});
    const auto found = firstNamed.find (id);
    return readValue (root, id, found != firstNamed.end() ? found->second : juce::ValueTree());
}
} // namespace orlune::state
