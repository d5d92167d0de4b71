/*
 * Draws a round help button and, on a click, looks for the component that can show its topic. The
 * click runs through onClick to a walk up the parents, so the button holds no pointer to a host
 * and works wherever it is placed below one. Painting takes its sizes from the button's bounds and
 * its colours from the theme on every call.
 */
#include "ui/editor/FeatureHelpHotspot.h"

#include "ui/editor/FeatureHelpHost.h"
#include "ui/foundation/lookandfeel/NearestThemeMaterials.h"

FeatureHelpHotspot::FeatureHelpHotspot (juce::String helpIdentifier, juce::String stateKeyText)
    : juce::Button ("Contextual help")
    , helpId (std::move (helpIdentifier))
    , stateKey (std::move (stateKeyText))
{
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setVisible (false);
    onClick = [this] { presentThroughHost(); };
}

void FeatureHelpHotspot::presentThroughHost()
{
    // The walk starts at the button itself and stops at the first host, so an inner host hides an
    // outer one. With none above it, the click does nothing.
    for (auto* component = static_cast<juce::Component*> (this); component != nullptr;
         component = component->getParentComponent())
    {
        if (auto* host = dynamic_cast<orlune::help::FeatureHelpHost*> (component))
        {
            host->presentFeatureHelp (helpId, *this, stateKey);
            return;
        }
    }
}

void FeatureHelpHotspot::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const float width = (float)getWidth();
    const float height = (float)getHeight();
    if (width <= 0.0f || height <= 0.0f)
        return;

    // The disc grows with the button up to 14 px.
    const float diameter = juce::jmin (juce::jmin (width, height) * 0.68f, 14.0f);
    // A 16 x 16 button gets a 10.88 px disc, 2.56 px in from each side; a pressed one sinks by
    // 0.45 px.
    const float left = width * 0.5f - diameter * 0.5f;
    const float top = height * 0.5f - diameter * 0.5f + (down ? 0.45f : 0.0f);

    const auto& materials = OrluneUI::nearestThemeMaterials (*this);
    const auto surface = materials.shell.surfaceRaised;
    const auto ink = materials.shell.textPrimary;
    const auto accent = materials.fxDisplays.signalBlue;

    const auto ring = highlighted ? accent.withAlpha ((juce::uint8)0xe6) : ink.withAlpha ((juce::uint8)0x94);
    const auto fillAlpha = (juce::uint8) (highlighted ? 0xf5 : 0xe0);
    const float ringWidth = highlighted ? 1.15f : 0.9f;
    const auto glyphColour = highlighted ? accent : ink;
    const auto fill = surface.interpolatedWith (juce::Colours::black, 0.18f).withAlpha (fillAlpha);

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8)0x47));
    g.fillEllipse (left, top + 1.0f, diameter, diameter);
    g.setColour (fill);
    g.fillEllipse (left, top, diameter, diameter);
    g.setColour (ring);
    // The outline is centred 0.55 px inside the disc's edge, so that its stroke, at most 1.15 px
    // wide, stays about within the fill.
    const float ringSize = juce::jmax (0.0f, diameter - 1.1f);
    g.drawEllipse (left + 0.55f, top + 0.55f, ringSize, ringSize, ringWidth);

    g.setColour (glyphColour.withAlpha ((juce::uint8) (down ? 0xc7 : 0xf0)));
    g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), diameter * 0.72f, juce::Font::bold));
    const int side = juce::roundToInt (diameter);
    g.drawText ("?", juce::Rectangle<int> (juce::roundToInt (left), juce::roundToInt (top) - 1, side, side),
                juce::Justification::centred, false);
}
