#include "ui/intent/VelmiraColours.h"

#include "ui/foundation/colour/ColourContrast.h"
#include "ui/foundation/theme/ThemeMaterials.h"

namespace orlune::intent
{
VelmiraColours VelmiraColours::from (const OrluneUI::ThemeMaterials& materials) noexcept
{
    VelmiraColours colours;
    colours.shellElevated = materials.shell.surfaceRaised;
    colours.shellBase = materials.shell.surfaceSunken;
    colours.edgeStrong = materials.shell.highlightStrong;
    colours.edgeSoft = materials.shell.highlightFaint;
    colours.shadow = materials.shell.shadow;
    colours.hoverTint = materials.shell.highlight;
    colours.controlFace = materials.control.body;
    colours.textPrimary = materials.filterCore.textPrimary;
    colours.textSecondary = materials.filterCore.textSecondary;
    colours.accentWarm = materials.filterCore.semanticAmber;

    // The surfaces are dark glass with light text in every theme. A light theme keeps its
    // screens dark inside light bezels: the panel takes that screen's colours and rim instead
    // of the paper, on which the light texts would not read.
    if (materials.shell.tone == 1)
    {
        const auto& screen = materials.display;
        colours.shellBase = screen.screen;
        colours.shellElevated = screen.screenTintTop;
        colours.controlFace = screen.screenTintTop;
        colours.edgeStrong = screen.screenRim;
        colours.edgeSoft = screen.glassEdge;
        colours.hoverTint = screen.glassEdge;
        colours.textPrimary = juce::Colour (0xE6FFFFFFu);
        colours.textSecondary = juce::Colour (0x9EFFFFFFu);
    }
    return colours;
}

juce::Colour VelmiraColours::readable (juce::Colour ink, float height, bool bold) const noexcept
{
    // The bodies are drawn at 0xf2 of their alpha at least: over a light page they come out lighter.
    const auto overLightPage = [] (juce::Colour plate)
    { return juce::Colours::white.overlaidWith (plate.withAlpha ((juce::uint8)0xf2)); };
    return OrluneUI::inkReaching (
        ink, {overLightPage (shellBase), overLightPage (displayTop), overLightPage (displayBottom)},
        OrluneUI::inkContrastFor (height, bold));
}

} // namespace orlune::intent
