/*
 * Paints one chain module as a plate with three rows of text, taken in turn from the top of a
 * shrinking rectangle. All state is fixed at construction, so a changed position or bypass needs a
 * new tile.
 */
#include "ui/fx/ChainModuleTile.h"

#include "ui/foundation/OrluneFonts.h"
#include "ui/fx/ModuleBayStyle.h"

namespace Zuzorudiv
{
ChainModuleTile::ChainModuleTile (ModuleType moduleType, juce::String id, int chainPosition, bool isBypassed)
    : type (moduleType)
    , moduleId (std::move (id))
    , position (chainPosition)
    , bypassed (isBypassed)
{
    setInterceptsMouseClicks (false, false);
}

void ChainModuleTile::paint (juce::Graphics& g)
{
    // Bypassing dims the plate's accent and the type name alike, to 45 % of their alpha.
    const auto accent = moduleBayColour (type).withMultipliedAlpha (bypassed ? 0.45f : 1.0f);
    const auto bounds = getLocalBounds().toFloat().reduced (0.5f);
    paintModulePlate (g, bounds, accent);
    // Uses whatever colour paintModulePlate leaves set in `g`.
    g.fillRect (bounds.withHeight (4.0f).reduced (6.0f, 0.0f));

    // The rows need 18 + 30 + 20 = 68 px plus two margins of 16, so a tile under 100 px high
    // squeezes the last ones.
    auto text = getLocalBounds().reduced (14, 16);
    g.setFont (OrluneFonts::bold (14.0f));
    g.setColour (juce::Colours::white.withAlpha (0.6f));
    g.drawFittedText (juce::String (position + 1), text.removeFromTop (18), juce::Justification::centredLeft, 1);
    g.setFont (OrluneFonts::bold (22.0f));
    g.setColour (accent);
    g.drawFittedText (juce::String (getModuleTypeName (type)).toUpperCase(), text.removeFromTop (30),
                      juce::Justification::centredLeft, 1);
    g.setFont (OrluneFonts::regular (14.0f));
    g.setColour (juce::Colours::white.withAlpha (bypassed ? 0.5f : 0.75f));
    g.drawFittedText (bypassed ? "BYPASSED" : moduleBayDescription (type), text.removeFromTop (20),
                      juce::Justification::centredLeft, 1);
}
} // namespace Zuzorudiv
