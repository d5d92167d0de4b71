#include "ui/foundation/colour/ComponentColour.h"

#include <utility>
#include <vector>

namespace OrluneUI
{
namespace
{
// The name the framework stores a component's colour under: "jcclr_" and the colour ID in
// lower-case hexadecimal.
const juce::Identifier& colourPropertyName (int colourId)
{
    thread_local std::vector<std::pair<int, juce::Identifier>> names;
    for (const auto& [id, name] : names)
        if (id == colourId)
            return name;
    names.emplace_back (colourId, "jcclr_" + juce::String::toHexString ((juce::uint32)colourId));
    return names.back().second;
}
} // namespace

juce::Colour componentColour (const juce::Component& c, int colourId)
{
    const auto& properties = c.getProperties();
    if (properties.size() > 0)
        if (const auto* v = properties.getVarPointer (colourPropertyName (colourId)))
            return juce::Colour ((juce::uint32) static_cast<int> (*v));
    return c.getLookAndFeel().findColour (colourId);
}
} // namespace OrluneUI
