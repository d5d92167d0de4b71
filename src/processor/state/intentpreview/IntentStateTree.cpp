/*
 * Fingerprints a sound-state tree through its XML text and patches single parameter values into a
 * tree in place. The exact restore compares the fingerprints of the snapshot and the live state,
 * while the transform seed copy receives its lane values through the writer.
 */
#include "processor/state/intentpreview/IntentStateTree.h"

#include "core/Sha256Text.h"

namespace orlune::state
{
namespace
{
const juce::Identifier lowerValueProperty{"value"};
const juce::Identifier upperValueProperty{"Value"};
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
    return sha256String (text.toUTF8());
}

void writeIntentNativeValueToState (juce::ValueTree& tree, const juce::String& id, float value)
{
    if (!tree.isValid() || id.isEmpty())
        return;

    const juce::Identifier property (id);
    // A root property wins and ends the write, so a child carrying the same ID keeps its old
    // value.
    if (tree.hasProperty (property))
    {
        tree.setProperty (property, (double)value, nullptr);
        return;
    }

    auto child = findIntentParamChild (tree, id);
    if (!child.isValid())
        return;
    if (child.hasProperty (lowerValueProperty))
        child.setProperty (lowerValueProperty, (double)value, nullptr);
    else if (child.hasProperty (upperValueProperty))
        child.setProperty (upperValueProperty, (double)value, nullptr);
}
} // namespace orlune::state
