/*
 * Lays out and paints the rail of source orbs and gives the add-route button its own face. The
 * constructor installs two look-and-feels, fills the orb array and wires the button's callback;
 * resized then splits the width into caption, orb cells and button. Colours are taken from the
 * theme materials at each paint, and both passes over the button go through dockButtonLook, so
 * plate and text agree on the state.
 */
#include "ui/modulation/SourceBar.h"

#include "ui/foundation/colour/ColourContrast.h"
#include "ui/foundation/theme/LegacyDarkForgeMaterial.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/modulation/OrluneSourceOrbs.h"
#include "ui/modulation/SourceOrb.h"
#include "ui/modulation/SynapseThemeMaterials.h"

namespace
{
// The add-route button: a rounded plate in the dock's accent, its outline brighter while the
// button is under the mouse, focused or down.
class FilterDockButtonLookAndFeel : public ForgeLookAndFeel
{
public:
    FilterDockButtonLookAndFeel()
        : textFont (OrluneFonts::bold (11.0f))
    {
    }

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool highlighted,
                               bool down) override
    {
        const auto roles = getSourceBarRoles (OrluneUI::nearestThemeMaterials (button));
        const auto look = SourceBar::dockButtonLook (roles.dockAccent, roles.dockButtonFill,
                                                     highlighted || button.hasKeyboardFocus (true), down);
        const float w = (float)button.getWidth(), h = (float)button.getHeight();
        g.setColour (look.fill);
        g.fillRoundedRectangle (0.0f, 0.0f, w, h, 5.0f);
        g.setColour (roles.dockAccent.withMultipliedAlpha (look.edgeOpacity));
        // Moved in by half a pixel so the 1 px stroke falls inside the button; jmax keeps the size
        // from going negative on an empty one.
        g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), 5.0f, 1.0f);
    }

    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) override
    {
        const auto roles = getSourceBarRoles (OrluneUI::nearestThemeMaterials (button));
        // Needs the same arguments as in drawButtonBackground, or the ink would be fitted to a
        // plate other than the one drawn.
        const auto look = SourceBar::dockButtonLook (roles.dockAccent, roles.dockButtonFill,
                                                     highlighted || button.hasKeyboardFocus (true), down);
        g.setFont (textFont);
        // The dock's accent, made to read on the plate where it falls short.
        const auto plate = roles.dockButtonFill.withAlpha (1.0f).overlaidWith (look.fill);
        g.setColour (OrluneUI::inkReaching (roles.dockAccent.withAlpha (look.textAlpha), plate,
                                            OrluneUI::inkContrastFor (textFont.getHeight(), true)));
        g.drawFittedText (button.getButtonText(),
                          juce::Rectangle<int> (2, 2, juce::jmax (button.getWidth() - 4, 0),
                                                juce::jmax (button.getHeight() - 4, 0)),
                          juce::Justification::centred, 1);
    }

private:
    const juce::Font textFont;
};
} // namespace

SourceBar::SourceBar (MirewhelpAudioProcessor& owner, juce::AudioProcessorValueTreeState& tree,
                      std::function<void (const SourceDetailRequest&)> detailRequest, std::function<void()> addRoute,
                      Presentation)
    : processor (owner)
    , parameters (tree)
    , onDetailRequest (std::move (detailRequest))
    , captionFont (OrluneFonts::bold (11.0f))
{
    barLookAndFeel.applyForgeMaterial (OrluneUI::makeLegacyDarkForgeMaterial());
    // The orbs inherit this look through the component tree; the button gets its own below.
    setLookAndFeel (&barLookAndFeel);

    OrluneSourceOrbs::populateProductionSourceOrbs (orbs, parameters, OrluneSourceOrbs::AdvancedFilter, &processor);
    for (auto* orb : orbs)
        addAndMakeVisible (orb);

    addAndMakeVisible (addRouteButton);
    addRouteButton.onClick = std::move (addRoute);
    addRouteButton.setButtonText ("+ ROUTE");
    addRouteButton.setTooltip ("Add a new modulation route");

    dockButtonLookAndFeel = std::make_unique<FilterDockButtonLookAndFeel>();
    dockButtonLookAndFeel->applyForgeMaterial (OrluneUI::makeLegacyDarkForgeMaterial());
    addRouteButton.setLookAndFeel (dockButtonLookAndFeel.get());
    addRouteButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

SourceBar::~SourceBar()
{
    addRouteButton.setLookAndFeel (nullptr);
    // barLookAndFeel is a member and dies before the Component base that points to it, so the bar
    // must let go of it first.
    setLookAndFeel (nullptr);
}

SourceBar::DockButtonLook SourceBar::dockButtonLook (juce::Colour accent, juce::Colour idleFill, bool emphasised,
                                                     bool down)
{
    // Tested first because a pressed button is usually hovered too: pressing gives the accent at
    // 0x3d (about 24 %), hovering or focus 0x29 (about 16 %), and the idle state keeps its own
    // fill.
    if (down)
        return {accent.withAlpha ((juce::uint8)0x3d), 1.0f, 0xff};
    if (emphasised)
        return {accent.withAlpha ((juce::uint8)0x29), 0.9f, 0xff};
    return {idleFill, 0.58f, 0xe0};
}

void SourceBar::paint (juce::Graphics& g)
{
    const auto roles = getSourceBarRoles (OrluneUI::nearestThemeMaterials (*this));
    const int w = getWidth(), h = getHeight();
    g.setGradientFill (juce::ColourGradient::vertical (roles.railTop, 0.0f, roles.railBottom, (float)h));
    g.fillAll();
    if (w > 0)
    {
        g.setColour (roles.railEdge);
        g.fillRect (0, 0, w, 1);
    }

    // Same caption width as in resized; the two must change together. At c = 116 the text starts
    // at x 16 and is 95 px wide, ending at 111, before the first orb cell.
    const int c = juce::jmin (w / 5, 116);
    // The rail stays dark in every theme; a theme's caption ink too dark to read on it gives
    // way to white of the same alpha.
    g.setFont (captionFont);
    g.setColour (OrluneUI::readableInk (roles.railTop.interpolatedWith (roles.railBottom, 0.5f),
                                        {roles.railCaption, juce::Colours::white.withAlpha (roles.railCaption.getAlpha())}));
    g.drawFittedText ("MODULATION\nSOURCES", juce::Rectangle<int> (c / 7, (h - 42) / 2, juce::jmax (c, 21) - 21, 42),
                      juce::Justification::centredLeft, 2);
}

void SourceBar::resized()
{
    const int w = getWidth(), h = getHeight();
    const int c = juce::jmin (w / 5, 116);
    const int b = juce::jmin (w / 6, 92);
    const int g = juce::jmin (w / 30, 12);
    const int bh = juce::jmin (juce::jmax (h, 8) - 8, 40);
    addRouteButton.setBounds (w - b - g, h / 2 - bh / 2, b, bh);

    const int n = orbs.size();
    if (n == 0)
        return;
    // At w = 900 the band is 900 - (92 + 116 + 12 + 8) = 672 px, or 42 px for each of 16 cells.
    const int band = juce::jmax (w - (b + c + g + juce::jmin (w / 45, 8)), 0);
    for (int i = 0; i < n; ++i)
    {
        // Multiplying before dividing spreads the rounding remainder over the cells, so they meet
        // without gaps and the last ends exactly at the band's end.
        const int start = i * band / n, end = (i + 1) * band / n;
        // In a 42 px cell and a 60 px high bar this is min(48, 38) = 38; a cell or bar that is too
        // small gives 0.
        const int size = juce::jlimit (0, maximumOrbSize, juce::jmin (h - 12, end - start - 4));
        const int centreX = ((start + c) + (end + c)) / 2;
        orbs[i]->setBounds (centreX - size / 2, h / 2 - size / 2, size, size);
    }
}
