// The oscillator panel's engine bay: its palette and the look-and-feel its engine toggles are drawn with.

#include "ui/panels/OscillatorPanel.h"

#include "ui/foundation/drawing/OrluneIconography.h"
#include "ui/panels/OscillatorChromeColours.h"

namespace
{
using orlune::ui::oscillator::isLight;

// Derives the engine bay's colours from the theme and draws each engine toggle as stacked hexagons
// with a glyph on top. applyMaterials fills the stored colours, and drawToggleButton reads them on
// every paint, so a theme change has to go through applyMaterials before the next repaint. The
// button's text is the key that selects both its engine colour and its glyph. The small helpers
// turn alpha factors and fractions into bytes within range.
juce::Colour scaledAlpha (juce::Colour colour, float factor)
{
    return colour.withAlpha ((juce::uint8)juce::jmin (255, juce::roundToInt (colour.getAlpha() * factor)));
}

// Converts an opacity fraction to a byte, so 0.88 becomes 224. The clamp comes before the cast,
// because a value outside 0 to 255 would otherwise wrap.
juce::uint8 alphaOf (float fraction)
{
    return (juce::uint8)juce::jlimit (0, 255, juce::roundToInt (fraction * 255.0f));
}

// A regular hexagon centred in the box with flat top and bottom edges.
juce::Path chromeHexagon (juce::Rectangle<float> box)
{
    juce::Path path;
    // The radius is half the shorter side, so the corners touch the box across its width while the
    // flat edges stay inside it: a 28 pixel box gives a hexagon 28 wide and about 24 high.
    // Starting 30 degrees before the top puts two corners level there, which makes the flat edge.
    path.addPolygon (box.getCentre(), 6, juce::jmin (box.getWidth(), box.getHeight()) * 0.5f,
                     -juce::MathConstants<float>::pi / 6.0f);
    return path;
}
} // namespace

// ---- Engine-bay chrome -----------------------------------------------------------------

OscillatorPanel::EngineChromePalette
OscillatorPanel::EngineChromePalette::pearlLight (const OrluneUI::ThemeMaterials& materials)
{
    // A fully transparent accent counts as not set and is replaced by a fixed red, so the engine
    // drawn with it cannot vanish.
    const auto brand = materials.brand.accent;
    return {juce::Colour (0xFFB46F4Cu), juce::Colour (0xFFD84A3Au),
            brand.getAlpha() != 0 ? brand : juce::Colour (0xFFC92F2Fu), juce::Colour (0xFF567386u)};
}

OscillatorPanel::EngineBayChromeLookAndFeel::EngineBayChromeLookAndFeel()
{
    // Default materials give every stored colour a value, so the look-and-feel can draw before a
    // theme is applied.
    applyMaterials ({});
}

// Can be called again for each theme change. The light branch derives the chrome from the theme's
// materials; the other uses fixed dark colours and keeps only the copied shell, screen and light
// flag from the theme.
void OscillatorPanel::EngineBayChromeLookAndFeel::applyMaterials (const OrluneUI::ThemeMaterials& materials)
{
    shell = materials.shell;
    screen = materials.display;
    light = isLight (materials);
    if (light)
    {
        engines = EngineChromePalette::pearlLight (materials);
        plateTop = screen.bezel.brighter (0.06f);
        plateBottom = screen.screenDeep;
        bezelTop = screen.screenTintTop.brighter (0.08f);
        bezelBottom = screen.screenTintBottom.brighter (0.04f);
        faceTop = screen.screenTintTop.brighter (0.26f);
        faceBottom = screen.screenTintBottom.brighter (0.12f);
        // A factor above 1 strengthens the outline, with the helper capping it: an alpha of 200
        // becomes 230, and 240 would become 276 but stops at 255.
        plateOutline = scaledAlpha (screen.glassEdge, 1.15f);
        plateEdge = scaledAlpha (shell.shadow, 0.85f);
        idleGlyph = scaledAlpha (shell.textSecondary, 0.7f);
        return;
    }
    const juce::Colour plate (0xFF0B0D12u), bezel (0xFF111317u);
    // Restores the palette's default colours, which matters when switching back from a light theme
    // that replaced them.
    engines = {};
    plateTop = plate.brighter (0.12f);
    plateBottom = plate.darker (0.12f);
    bezelTop = juce::Colours::black.withAlpha ((juce::uint8)242);
    bezelBottom = bezel;
    faceTop = bezel.brighter (0.1f);
    faceBottom = bezel.darker (0.1f);
    plateOutline = juce::Colours::white.withAlpha ((juce::uint8)31);
    plateEdge = juce::Colours::black.withAlpha ((juce::uint8)140);
    idleGlyph = juce::Colour (0xFF7A828Fu);
}

// Matches the trimmed text exactly, including case, so renaming a button changes its colour. Other
// texts use the button's own tick colour, or the WT colour if that is fully transparent.
juce::Colour OscillatorPanel::EngineBayChromeLookAndFeel::engineColourFor (const juce::ToggleButton& button) const
{
    const auto text = button.getButtonText().trim();
    if (text == "VA")
        return engines.va;
    if (text == "WT")
        return engines.wt;
    if (text == "FORGE")
        return engines.forge;
    if (text == "SMP")
        return engines.smp;
    const auto tick = button.findColour (juce::ToggleButton::tickColourId);
    return tick.getAlpha() != 0 ? tick : engines.wt;
}

void OscillatorPanel::EngineBayChromeLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                                                    bool highlighted, bool down)
{
    // Hover and press become 0 or 1 factors, so one expression covers every state: a term
    // multiplied by h or d drops out when that state is off.
    const float h = highlighted ? 1.0f : 0.0f, d = down ? 1.0f : 0.0f;
    const bool on = button.getToggleState();
    const float width = (float)button.getWidth(), height = (float)button.getHeight();
    const auto engine = engineColourFor (button);

    const juce::Rectangle<float> plateBox (2.0f, 2.0f, juce::jmax (0.0f, width - 4.0f), juce::jmax (0.0f, height - 4.0f));
    // Stops when a button is 6 pixels or less in either direction, as its plate would be at most 2
    // pixels across.
    if (plateBox.getWidth() <= 2.0f || plateBox.getHeight() <= 2.0f)
        return;
    // The insets keep the three boxes concentric. A 32 pixel button has a plate of 28, a bezel of
    // 23.6 and a face of 20.4, all centred on 16. Changing one inset means adjusting the matching
    // width and height reduction, which is twice the inset's step.
    const juce::Rectangle<float> bezelBox (4.2f, 4.2f, juce::jmax (0.0f, plateBox.getWidth() - 4.4f),
                                           juce::jmax (0.0f, plateBox.getHeight() - 4.4f));
    // Pressing moves only the face, by 1.4 pixels down. The glow, highlight and glyph are measured
    // from this box and so move with it, while plate and bezel stay put.
    const juce::Rectangle<float> faceBox (5.8f, 5.8f + 1.4f * d, juce::jmax (0.0f, bezelBox.getWidth() - 3.2f),
                                          juce::jmax (0.0f, bezelBox.getHeight() - 3.2f));
    const auto plate = chromeHexagon (plateBox), bezel = chromeHexagon (bezelBox), face = chromeHexagon (faceBox);
    const juce::PathStrokeType thin (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    const auto stroke = [] (float thickness)
    { return juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt); };
    // Takes the path by value, so the translation affects a copy and the original hexagon can
    // still be filled and stroked in place.
    const auto offset = [] (juce::Path path, float dx, float dy)
    {
        path.applyTransform (juce::AffineTransform::translation (dx, dy));
        return path;
    };

    // Painting runs from back to front: drop shadow, plate, bezel, face, then the state glow and
    // the glyph. Each layer covers part of the one before, so the order cannot be changed freely.
    g.setColour (juce::Colours::black.withAlpha (alphaOf (0.4f + 0.1f * d)));
    g.fillPath (offset (plate, 1.2f, 1.6f));

    g.setGradientFill (juce::ColourGradient (plateTop.brighter (0.04f * h), 2.0f, 2.0f, plateBottom.darker (0.02f * d),
                                             width - 2.0f, height - 2.0f, false));
    g.fillPath (plate);
    g.setColour (scaledAlpha (plateOutline, 1.0f + 0.33f * h));
    g.strokePath (plate, thin);
    g.setColour (plateEdge);
    g.strokePath (offset (plate, 0.6f, 0.8f), thin);

    g.setGradientFill (juce::ColourGradient (bezelTop, bezelBox.getTopLeft(), bezelBottom, bezelBox.getBottomRight(),
                                             false));
    g.fillPath (bezel);
    g.setColour (juce::Colours::black.withAlpha (alphaOf (0.6f + 0.1f * d)));
    g.strokePath (bezel, stroke (2.2f));
    g.setColour (juce::Colours::black.withAlpha (alphaOf (0.35f + 0.1f * d)));
    g.strokePath (offset (bezel, 0.5f, 0.7f), stroke (2.0f));

    g.setGradientFill (juce::ColourGradient (faceTop.brighter (0.08f * h), faceBox.getTopLeft(),
                                             faceBottom.darker (0.1f * d), faceBox.getBottomRight(), false));
    g.fillPath (face);
    g.setColour (juce::Colours::white.withAlpha (alphaOf (0.1f + 0.06f * h - 0.02f * d)));
    g.strokePath (face, thin);

    if (on)
    {
        // The last argument makes this gradient radial, running from the face centre to the corner
        // of its box. The hexagon ends before that corner, so its tips still show an alpha of
        // roughly 33 rather than the final 13.
        g.setGradientFill (juce::ColourGradient (engine.withAlpha ((juce::uint8)82), faceBox.getCentre(),
                                                 engine.withAlpha ((juce::uint8)13), faceBox.getBottomRight(), true));
        g.fillPath (face);
        g.setColour (engine.withAlpha ((juce::uint8)217));
        g.strokePath (face, stroke (1.25f));
        g.setColour (engine.withAlpha ((juce::uint8)26));
        g.strokePath (plate, stroke (2.6f));
        // The highlight has a minimum radius of 1.4 pixels. On a 20.4 pixel face the proportional
        // value would be 1.02, so the minimum applies until the face is wider than 28.
        const float r = juce::jmax (0.05f * faceBox.getWidth(), 1.4f);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8)46));
        g.fillEllipse (faceBox.getX() + 0.32f * faceBox.getWidth() - r, faceBox.getY() + 0.28f * faceBox.getHeight() - r,
                       2.0f * r, 2.0f * r);
    }
    else if (highlighted)
    {
        // Hover tints the outline only while the toggle is off; when on, the stronger engine
        // outline is already there.
        g.setColour (engine.withAlpha ((juce::uint8)41));
        g.strokePath (face, thin);
    }

    // Margins of 0.34 on both sides of 0.32 add up to 1, which centres the glyph on the face. On a
    // 20.4 pixel face it is about 6.5 pixels wide.
    const juce::Rectangle<float> glyphBox (faceBox.getX() + 0.34f * faceBox.getWidth(),
                                           faceBox.getY() + 0.34f * faceBox.getHeight(), 0.32f * faceBox.getWidth(),
                                           0.32f * faceBox.getHeight());
    // withAlpha replaces the colour's alpha instead of scaling it, so the strength comes from
    // these fractions alone. Hovering an idle glyph raises it from 0.5 to 0.74 on light themes and
    // from 0.3 to 0.55 on dark ones.
    juce::Colour glyph;
    if (on)
        glyph = juce::Colours::white.withAlpha (alphaOf (0.88f));
    else if (light)
        glyph = screen.label.interpolatedWith (engine, 0.22f).withAlpha (alphaOf (0.5f + 0.24f * h));
    else
        glyph = idleGlyph.withAlpha (alphaOf (0.3f + 0.25f * h));

    const auto text = button.getButtonText().trim();
    const float x = glyphBox.getX(), y = glyphBox.getY(), w = glyphBox.getWidth(), gh = glyphBox.getHeight();
    const float cy = y + gh / 2.0f;
    juce::Path line;
    if (text == "VA")
    {
        // One sawtooth period: up to the top at mid-width, straight down, then up again to the
        // centre line.
        line.startNewSubPath (x, cy);
        line.lineTo (x + w / 2.0f, y);
        line.lineTo (x + w / 2.0f, y + gh);
        line.lineTo (x + w, cy);
    }
    else if (text == "WT")
    {
        line.startNewSubPath (x, cy);
        // The control points lie at the top and bottom of the box, but a quadratic curve reaches
        // only halfway to them, so the wave fills half the glyph's height.
        line.quadraticTo (x + w / 4.0f, y, x + w / 2.0f, cy);
        line.quadraticTo (x + 3.0f * w / 4.0f, y + gh, x + w, cy);
    }
    else if (text == "FORGE")
    {
        line.startNewSubPath (x, y);
        line.lineTo (x + w / 2.0f, y + gh);
        line.lineTo (x + w, y);
    }
    else if (text == "SMP")
    {
        // The sample glyph is drawn by the icon library rather than as a path, so it returns
        // before the shared strokes. A text with no match also returns, leaving the chrome without
        // a glyph.
        OrluneIconography::drawGlyph (g, glyphBox.expanded (1.0f), OrluneIconography::GlyphArchetype::sample, glyph,
                                      1.0f, 0.0f);
        return;
    }
    else
        return;

    // The glyph's shadow has alpha 76 when on and 41 when idle on a light theme. On a dark theme
    // an idle glyph gets 0, which makes the shadow stroke invisible.
    const juce::uint8 shadowAlpha = on ? 76 : (light ? 41 : 0);
    g.setColour (juce::Colours::black.withAlpha (shadowAlpha));
    g.strokePath (offset (line, 0.5f, 0.6f), stroke (1.5f));
    g.setColour (glyph);
    g.strokePath (line, stroke (1.6f));
}
