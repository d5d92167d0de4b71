// The Key Seal page's drawing: the frame, the note bar, the lock list and the status toast,
// with the painters the inspector shares.
#include "ui/keyseal/KeysealPanel.h"

#include "keyseal/Controller.h"
#include "keyseal/TargetRegistry.h"
#include "keyseal/ValueCodec.h"
#include "ui/foundation/colour/ColourContrast.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/readouts/OrluneParameterReadouts.h"
#include "ui/foundation/pixels/RendererPixels.h"
#include "ui/keyseal/KeysealInteractionService.h"
#include "ui/keyseal/KeysealPanelColours.h"

#include <cmath>

namespace
{
namespace KS = ORLUNE::KeySeal;
using namespace KeysealPanelColours;

// Like the other helpers here it leaves its colour set on the context, so code that draws after it
// has to choose its own colour first.
void fillRounded (juce::Graphics& g, juce::Rectangle<float> area, float radius, juce::Colour colour)
{
    g.setColour (colour);
    g.fillRoundedRectangle (area, radius);
}

void strokeRounded (juce::Graphics& g, juce::Rectangle<float> area, float radius, juce::Colour colour, float thickness)
{
    g.setColour (colour);
    g.drawRoundedRectangle (area.reduced (0.5f), radius, thickness);
}

// The gradient runs between the area's own top and bottom, so the two colours land exactly on its
// edges whatever its height. It replaces the context's current colour as the fill.
void fillVertical (juce::Graphics& g, juce::Rectangle<float> area, float radius, juce::Colour top, juce::Colour bottom)
{
    g.setGradientFill (juce::ColourGradient::vertical (top, area.getY(), bottom, area.getBottom()));
    g.fillRoundedRectangle (area, radius);
}

void line (juce::Graphics& g, float x1, float y1, float x2, float y2, juce::Colour colour, float thickness)
{
    g.setColour (colour);
    g.drawLine (x1, y1, x2, y2, thickness);
}
} // namespace

//==============================================================================
float KeysealPanel::textPixels (float units, float scale) noexcept
{
    // A scale under 1 counts as 1, so text does not shrink with the page: 9.2 units stay 9.2
    // pixels at a scale of 0.8 and become 13.8 at 1.5. Whatever comes out is then lifted to
    // minimumTextPixels if it is smaller.
    return juce::jmax (units * juce::jmax (scale, 1.0f), minimumTextPixels);
}

const juce::Font& KeysealPanel::font (float units, bool bold) const
{
    return fontOfHeight (textPixels (units, computeLayout().scale), bold);
}

// Fonts are made on first use and kept in the fonts cache. The reference returned points into that
// cache, so emptying it while a caller still holds the reference would leave that caller with a
// dead font.
const juce::Font& KeysealPanel::fontOfHeight (float pixels, bool bold) const
{
    // The height is rounded to a 64th of a pixel and the lowest bit carries the weight, so a plain
    // and a bold font of one height get different keys. Bold at 10.2 pixels gives 652.8, rounded
    // to 653, then 653 * 2 + 1 = 1307. Heights that round alike share the font made first.
    const int key = juce::roundToInt (pixels * 64.0f) * 2 + (bold ? 1 : 0);
    auto found = fonts.find (key);
    if (found == fonts.end())
        found = fonts.emplace (key, OrluneFonts::make (juce::jmax (pixels, 1.0f), bold)).first;
    return found->second;
}

// A text counts as capitals when it has at least two upper-case letters and no lower-case one;
// digits, spaces and signs are passed over. "3 STORED LOCKS" qualifies, while a note name such as
// "C4" has a single capital and keeps its ordinary size.
bool KeysealPanel::isInCapitals (const juce::String& text)
{
    int capitals = 0;
    for (const auto c : text)
    {
        if (juce::CharacterFunctions::isLowerCase (c))
            return false;
        if (juce::CharacterFunctions::isUpperCase (c))
            ++capitals;
    }
    return capitals >= 2;
}

// Enlarges text set in capitals until the capitals themselves, not the font's nominal height,
// reach minimumCapitalPixels times the scale. The result lies between the ordinary font and that
// wanted size, held back by the width on offer.
const juce::Font& KeysealPanel::fontForCapitals (const juce::String& text, float units, bool bold, float width) const
{
    // The face's capital height as a share of its font height, measured once per face.
    static const auto capitalShare = [] (bool isBold)
    {
        // The capital H is laid out at a font height of 100, so the height of its outline divided
        // by 100 is the share. The floor of 0.1 keeps the later division sound when the outline
        // comes out empty.
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (OrluneFonts::make (100.0f, isBold), "H", 0.0f, 0.0f);
        juce::Path outline;
        glyphs.createPath (outline);
        return juce::jmax (outline.getBounds().getHeight() / 100.0f, 0.1f);
    };
    static const float shares[2] = {capitalShare (false), capitalShare (true)};

    const auto& own = font (units, bold);
    // Dividing by the share turns a height for the capitals into a font height: with a share of
    // 0.7, capitals 7 pixels tall need a font of 10. The scale is floored at 1 here just as in
    // textPixels, so both sizes grow together.
    const float wanted = minimumCapitalPixels * juce::jmax (computeLayout().scale, 1.0f) / shares[bold ? 1 : 0];
    if (wanted <= own.getHeight())
        return own;
    // The width grows with the height: as large as the area's width holds.
    const float ownWidth = own.getStringWidthFloat (text);
    // Width is taken as proportional to height: a 10-pixel font that sets the text 50 wide may
    // grow to 12 in an area 60 wide. A text with no width has nothing to overflow, so it gets the
    // wanted size and the division is skipped.
    const float fits = ownWidth > 0.0f ? own.getHeight() * width / ownWidth : wanted;
    // Rounding down to a quarter pixel keeps the text within the width and limits how many
    // different fonts the cache collects: 12.3 becomes 12.25. When even the ordinary font is too
    // wide, the lower limit wins and the drawing call has to shorten or squeeze the text.
    return fontOfHeight (juce::jlimit (own.getHeight(), wanted, std::floor (fits * 4.0f) / 4.0f), bold);
}

// The shared way to put text on the page: it makes the string drawable, picks the font, raises the
// ink's contrast and then draws. The capitals test looks at the string after
// OrluneFonts::drawable, the same one that is measured and drawn.
void KeysealPanel::drawText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, float units,
                             bool bold, juce::Colour colour, juce::Justification justification, int fittedLines,
                             bool dimmed) const
{
    const auto drawn = OrluneFonts::drawable (text);
    // The width handed over is that of the rounded rectangle used for drawing below, so the size
    // is fitted to the space the glyphs really get. The fit is for a single line, even when
    // fittedLines permits more.
    const auto& f = isInCapitals (drawn) ? fontForCapitals (drawn, units, bold, (float)area.toNearestInt().getWidth())
                                         : font (units, bold);
    const auto& s = materials.shell;
    // The ink is checked against three shell surfaces because this method isn't told which one
    // lies underneath. The contrast asked for follows the height of the font finally chosen, so
    // text enlarged for its capitals is judged at its enlarged size. Dimmed text asks for
    // dimmedFloor instead, which lets disabled labels look different from enabled ones.
    g.setColour (OrluneUI::inkReaching (colour, {s.surface, s.surfaceRaised, s.surfaceSunken},
                                        dimmed ? dimmedFloor : OrluneUI::inkContrastFor (f.getHeight(), bold)));
    g.setFont (f);
    // With a positive line count JUCE may wrap and squeeze the text into that many lines. With
    // zero it stays on one line and ends in an ellipsis if it is too long.
    if (fittedLines > 0)
        g.drawFittedText (drawn, area.toNearestInt(), justification, fittedLines);
    else
        g.drawText (drawn, area.toNearestInt(), justification, true);
}

// At half its brightness the amber fell under 3.5:1 on the light face's raised buttons.
juce::Colour KeysealPanel::accentInk (juce::Colour accent) const { return light() ? accent.darker (3.0f) : accent; }

bool KeysealPanel::hintsBold() const
{
    return !OrluneUI::plainSmallTextReads (materials.control.valueText, materials.shell.surface);
}

// The contrast is the one asked for plain text 11 pixels high, whatever size the hint is later
// drawn at. The result usually goes through drawText, which applies its own floor for the real
// font on top of this one.
juce::Colour KeysealPanel::hintInk() const
{
    const auto& s = materials.shell;
    return OrluneUI::inkReaching (at (materials.control.valueText, 0xf0), {s.surface, s.surfaceRaised},
                                  OrluneUI::inkContrastFor (11.0f, false));
}

// Reads the live pointer position, whereas contentPartKey decides on a redraw from hoverHit and
// hoverOnArm. A hover look drawn through here appears when one of those also changes the part's
// key. isMouseOver comes first because the relative position is still reported when the pointer is
// outside the panel.
bool KeysealPanel::isHovered (juce::Rectangle<float> area) const
{
    return isMouseOver() && area.contains (getMouseXYRelative().toFloat());
}

// Builds a frame from the bottom up: shadows, shaded body, amber wash, outline, then the light
// upper and dark lower edge. The order matters because the fills would cover the lines if they
// came later. Its pixel offsets do not grow with the layout's scale.
void KeysealPanel::drawPanelFrame (juce::Graphics& g, juce::Rectangle<float> area, float r, bool raised,
                                   bool accent) const
{
    const auto& s = materials.shell;
    if (raised)
    {
        // The two shadows set how far a raised frame reaches past its area: this one goes 2.4
        // pixels below, and the next goes one pixel to the sides, 0.2 above and 1.8 below. The row
        // bounds in contentPartBounds leave room for them, so larger offsets here need larger
        // bounds there.
        fillRounded (g, area.translated (0, 2.4f), r + 1.1f, times (s.shadow, lightOr (0.64f, 0.24f)));
        fillRounded (g, area.expanded (1.0f, 0).withY (area.getY() - 0.2f).withHeight (area.getHeight() + 2.0f), r + 1.6f,
                     times (s.shadow, lightOr (0.26f, 0.10f)));
    }
    const auto base = raised ? s.surfaceSunken : s.surface;
    const auto topMix = light() ? 0.08f : (raised ? 0.11f : 0.07f);
    const auto bottomMix = light() ? 0.045f : (raised ? 0.21f : 0.15f);
    fillVertical (g, area, r, mix (base, s.highlightFaint, topMix), mix (base, s.shadow, bottomMix));

    if (accent)
    {
        const auto inner = area.reduced (1.0f);
        g.setGradientFill ({at (kSealAmberHot, light() ? 0x0e : 0x1c), inner.getTopLeft(),
                            at (kSealAmber, light() ? 0x06 : 0x0e), inner.getBottomRight(), false});
        // The wash sits one pixel inside the frame, so its radius is one less to keep the corners
        // parallel. The floor of 1 covers frames with a very small radius.
        g.fillRoundedRectangle (inner, juce::jmax (1.0f, r - 1.0f));
        strokeRounded (g, area, r, times (juce::Colour (kSealAmberHot), 0.82f), 1.35f);
    }
    else
    {
        strokeRounded (g, area, r, times (s.highlightStrong, lightOr (0.62f, 0.78f)), 0.85f);
    }
    // The edge lines start and stop one radius short of the sides, where the rounded corners
    // begin; drawn over the full width they would stick out of the shape.
    line (g, area.getX() + r, area.getY() + 1.0f, area.getRight() - r, area.getY() + 1.0f,
          times (s.highlightFaint, lightOr (0.58f, 0.54f)), 0.75f);
    line (g, area.getX() + r, area.getBottom() - 1.1f, area.getRight() - r, area.getBottom() - 1.1f,
          times (s.shadow, lightOr (0.40f, 0.14f)), 0.8f);
    if (accent)
        strokeRounded (g, area.reduced (1.5f), juce::jmax (1.0f, r - 1.4f), at (kSealAmberHot, light() ? 0x38 : 0x4c),
                       0.7f);
}

// Draws a recessed field from a table of numbers, so the note selector and the list's column band
// share one painter. Where the look holds a pair, lightOr picks the member for the current theme.
// Of its lengths, only highlightInset is multiplied by the layout's scale.
void KeysealPanel::drawInset (juce::Graphics& g, juce::Rectangle<float> area, const InsetLook& look) const
{
    const auto& s = materials.shell;
    const auto pick = [this] (const float (&pair)[2]) { return lightOr (pair[0], pair[1]); };
    const auto inset = look.highlightInset * computeLayout().scale;
    fillRounded (g, area.translated (0, look.shadowDrop), look.radius + 0.5f, times (s.shadow, pick (look.shadow)));
    fillVertical (g, area, look.radius, mix (s.surfaceRaised, s.surface, pick (look.topMix)),
                  mix (s.surfaceRaised, s.shadow, pick (look.bottomMix)));
    strokeRounded (g, area, look.radius, times (s.highlightStrong, pick (look.outline)), look.outlineWidth);
    line (g, area.getX() + inset, area.getY() + 1.0f, area.getRight() - inset, area.getY() + 1.0f,
          times (s.highlightFaint, pick (look.highlight)), look.highlightWidth);
}

// An active segment keeps its amber wash, amber outline and thicker line when it is disabled, so
// the chosen option can still be told apart; it is the strengths that drop.
void KeysealPanel::drawSegment (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text, bool active,
                                bool enabled) const
{
    const auto& s = materials.shell;
    const auto base = active ? mix (materials.control.body, juce::Colour (kSealAmber), lightOr (0.16f, 0.08f))
                             : s.surfaceRaised;
    fillRounded (g, area.translated (0, 1.3f), 4.5f, times (s.shadow, enabled ? lightOr (0.42f, 0.14f) : 0.12f));
    fillVertical (g, area, 4.0f, mix (base, s.highlightFaint, lightOr (0.10f, 0.07f)),
                  mix (base, s.shadow, lightOr (0.16f, 0.025f)));
    if (active)
        fillRounded (g, area.reduced (1.0f), 3.2f, at (kSealAmberHot, light() ? 0x0e : 0x1a));
    const auto outline = active ? juce::Colour (kSealAmberHot) : s.highlightStrong;
    // Being disabled is tested first, so it overrides the active strength: a disabled segment gets
    // 0x2e whether active or not, against 0xd1 for active and 0x8a for idle when enabled.
    strokeRounded (g, area, 4.0f, at (outline, !enabled ? 0x2e : active ? 0xd1 : 0x8a), active ? 1.15f : 0.8f);
    line (g, area.getX() + 5.0f, area.getY() + 1.0f, area.getRight() - 5.0f, area.getY() + 1.0f,
          times (s.highlightFaint, enabled ? lightOr (0.36f, 0.48f) : 0.12f), 0.6f);
    const auto ink = active ? accentInk (juce::Colour (kSealAmberHot)) : materials.control.valueTextDim;
    drawText (g, text, area, 10.2f, true, at (ink, enabled ? 0xf0 : 0x5c), juce::Justification::centred, 0, !enabled);
}

// Paints one button straight into the context. Its look depends on the area, the text, the three
// flags and the pointer, and drawKeptButton spells out exactly these in its key, so a new
// influence on the look has to be added there as well.
void KeysealPanel::drawButton (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text, bool enabled,
                               bool active, bool danger) const
{
    const auto& s = materials.shell;
    const bool hovered = enabled && isHovered (area);
    auto base = enabled ? materials.control.body : s.surfaceRaised;
    if (hovered)
        base = mix (base, s.highlightFaint, lightOr (0.12f, 0.08f));
    // Danger wins over active, so a button with both flags is red. The hue reaches the outline,
    // the wash and the active label, while an idle enabled button keeps the ordinary value ink for
    // its text.
    const auto accent = juce::Colour (danger ? kSealRed : active ? kSealAmberHot : kSealCyan);

    fillRounded (g, area.translated (0, 1.7f), 4.5f,
                 times (s.shadow, enabled ? lightOr (0.52f, 0.18f) : lightOr (0.22f, 0.08f)));
    fillVertical (g, area, 4.0f, mix (base, s.highlightFaint, enabled ? lightOr (0.11f, 0.08f) : 0.02f),
                  mix (base, s.shadow, enabled ? lightOr (0.18f, 0.035f) : 0.06f));
    if (enabled && active)
        fillRounded (g, area.reduced (1.0f), 3.2f, at (accent, light() ? 0x0e : 0x1a));

    // Later tests override earlier ones. An idle button has 0.34, or 0.42 for danger; hovering
    // makes it 0.48, being active 0.78 and being disabled 0.18. A hovered active button therefore
    // stays at 0.78, and a disabled one gets 0.18 whatever else is set.
    float factor = danger ? 0.42f : 0.34f;
    if (hovered)
        factor = 0.48f;
    if (active)
        factor = 0.78f;
    if (!enabled)
        factor = 0.18f;
    strokeRounded (g, area, 4.0f, times (enabled ? accent : s.textSecondary, factor), active ? 1.15f : 0.8f);
    line (g, area.getX() + 5.0f, area.getY() + 1.0f, area.getRight() - 5.0f, area.getY() + 1.0f,
          times (s.highlightFaint, enabled ? lightOr (0.44f, 0.50f) : 0.14f), 0.65f);
    line (g, area.getX() + 5.0f, area.getBottom() - 1.0f, area.getRight() - 5.0f, area.getBottom() - 1.0f,
          times (s.shadow, enabled ? lightOr (0.36f, 0.12f) : 0.12f), 0.7f);
    // An empty text leaves the face bare for a caller that draws its own sign on it, as
    // drawChevronButton does.
    if (text.isNotEmpty())
        drawText (g, text, area.reduced (5.0f, 1.0f), 9.6f, true,
                  enabled ? at (active ? accentInk (accent) : materials.control.valueText, 0xf0)
                          : at (materials.control.valueTextFaint, 0x75),
                  juce::Justification::centred, 1, !enabled);
}

// Draws a button as a kept picture, so an unchanged one is copied instead of painted from its
// gradients and glyphs again.
void KeysealPanel::drawKeptButton (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text, bool enabled,
                                   bool active, bool danger) const
{
    // The button draws inside itself but for its shadow, under two pixels below.
    const auto bounds = juce::Rectangle<float>::leftTopRightBottom (area.getX() - 1.0f, area.getY() - 1.0f,
                                                                    area.getRight() + 1.0f, area.getBottom() + 3.0f);
    juce::String key;
    // The area is in the key because a picture fits only the place it was made for. The flags
    // follow the text with no separator, which works while labels are in capitals and the flags
    // are small letters: "COPY NOTE" enabled and hovered ends in "COPY NOTEeh".
    key << "button " << area.toString() << ' ' << text << (enabled ? "e" : "") << (active ? "a" : "") << (danger ? "d" : "")
        << (enabled && isHovered (area) ? "h" : "");
    drawKept (g, key, bounds.getSmallestIntegerContainer(),
              [&] (juce::Graphics& into) { drawButton (into, area, text, enabled, active, danger); });
}

// The empty face comes from the kept button and the arrow is stroked on top afresh. A direction of
// zero or more points right, a negative one left.
void KeysealPanel::drawChevronButton (juce::Graphics& g, juce::Rectangle<float> area, int direction,
                                      bool enabled) const
{
    drawKeptButton (g, area, {}, enabled, false, false);
    const auto u = computeLayout().scale;
    // The arrow takes 23% of the button's width and 34% of its height, so a 30 by 40 button gets
    // one of 6.9 by 13.6. It is raised by 1.2 units to sit in the optical middle of a face whose
    // shadow falls below.
    const auto box = area.withSizeKeepingCentre (area.getWidth() * 0.23f, area.getHeight() * 0.34f).translated (0, -1.2f * u);
    juce::Path chevron;
    if (direction >= 0)
    {
        chevron.startNewSubPath (box.getTopLeft());
        chevron.lineTo (box.getRight(), box.getCentreY());
        chevron.lineTo (box.getBottomLeft());
    }
    else
    {
        chevron.startNewSubPath (box.getTopRight());
        chevron.lineTo (box.getX(), box.getCentreY());
        chevron.lineTo (box.getBottomRight());
    }
    const auto strokeOf = [] (float width)
    { return juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded); };
    // The shadow is the same path, wider and one unit lower, and has to be stroked before the ink
    // so that it shows just as a rim beneath it.
    g.setColour (times (materials.shell.shadow, enabled ? 0.42f : 0.16f));
    g.strokePath (chevron, strokeOf (2.2f * u), juce::AffineTransform::translation (0, u));
    g.setColour (enabled ? at (materials.control.valueText, 0xeb) : at (materials.control.valueTextFaint, 0x6b));
    g.strokePath (chevron, strokeOf (1.7f * u));
}

//==============================================================================
void KeysealPanel::paint (juce::Graphics& g)
{
    // The layers are copies for JUCE's software renderer; any other context (a test's that
    // watches what is drawn, say) gets the page drawn directly, as the layer caches do.
    if (!orlune::ui::softwareRendererTransformOf (g))
    {
        paintUncached (g);
        return;
    }
    const auto l = computeLayout();
    // The layers are made in device pixels, so text and thin lines stay sharp on a scaled display:
    // a page of 1200 by 700 at a scale of 1.5 gets layers of 1800 by 1050.
    const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // At least one pixel each way, since a panel with no width or height would otherwise ask for
    // an image that is not valid and would fail the size test on each repaint.
    const juce::Point<int> layerSize (juce::jmax (1, juce::roundToInt ((float)getWidth() * pixelScale)),
                                      juce::jmax (1, juce::roundToInt ((float)getHeight() * pixelScale)));
    const auto layerFits = [&] (const juce::Image& layer)
    { return layer.isValid() && layer.getBounds().getBottomRight() == layerSize; };
    // Each layer covers itself whole, so one of the same size is drawn over, not made anew.
    const auto makeLayer = [&] (juce::Image& layer)
    {
        if (!layerFits (layer))
            layer = juce::Image (juce::Image::RGB, layerSize.x, layerSize.y, false);
    };

    // The background is drawn once per size, scale and theme. The content keeps one key per
    // part (the note bar, each visible row, the inspector, the toast...): only the parts whose
    // key changed are drawn again, over the background, with the parts they overlap. Only the
    // pulsing marks are drawn on every repaint.
    juce::RectangleList<int> dirty;
    // The size is the only change noticed here. Anything else that alters the background, such as
    // new colours, has to clear staticLayerValid before the repaint, or the old picture stays.
    if (!staticLayerValid || !layerFits (staticLayer))
    {
        // The background is not opaque everywhere (the page's rim): it is drawn on black, never
        // over what a layer of the same size held before or over memory a new one left as it was.
        makeLayer (staticLayer);
        staticLayer.clear (staticLayer.getBounds());
        juce::Graphics into (staticLayer);
        into.addTransform (juce::AffineTransform::scale (pixelScale));
        drawStaticLayer (into, l);
        staticLayerValid = true;
        // Emptying the keys makes the count test below fail, which forces the whole content to be
        // redrawn over the new background.
        contentPartKeys.clear();
        // Kept pieces contain a copy of the background they were drawn on, so they cannot outlive
        // it.
        keptPieces.clear();
    }
    if (!layerFits (contentLayer) || contentPartKeys.size() != (size_t)contentPartCount)
    {
        makeLayer (contentLayer);
        // The parts start from empty keys, and the loop below fills in the real ones in the same
        // pass. The next repaint can then already find them unchanged.
        contentPartKeys.assign ((size_t)contentPartCount, {});
        dirty.add (getLocalBounds());
    }
    for (int part = 0; part < contentPartCount; ++part)
    {
        auto key = contentPartKey (part);
        // A row slot past the end of the list has an empty key. When a lock is removed, its slot
        // goes from some text to none, which counts as a change, so the old row is wiped even
        // though nothing is drawn in its place.
        if (key != contentPartKeys[(size_t)part])
        {
            // A part's bounds depend on the layout and not on its content, so the one rectangle
            // covers both what was there before and what will be drawn now.
            dirty.add (contentPartBounds (l, part));
            contentPartKeys[(size_t)part] = std::move (key);
        }
    }
    dirty.consolidate();
    // One pass per dirty rectangle (a lone rectangle is the renderer's cheapest clip); many
    // of them are drawn as the one rectangle around them all.
    if (dirty.getNumRectangles() > 4)
        dirty = juce::RectangleList<int> (dirty.getBounds());
    // Lets drawKept use its pictures for the rest of this call and is undone on return. They are
    // built from staticLayer, which is known to match the page at this point; paintUncached runs
    // without the flag and draws the same parts directly.
    const juce::ScopedValueSetter<bool> keeping (keepPieces, true);
    for (const auto& area : dirty)
    {
        juce::Graphics into (contentLayer);
        into.addTransform (juce::AffineTransform::scale (pixelScale));
        // The clip is set after the scale has been added, so it is given in the panel's own
        // coordinates like the part bounds.
        into.reduceClipRegion (area);
        // Copying the background first erases the old content within the clip; without it,
        // translucent fills and text would pile up from one redraw to the next. The inverse scale
        // cancels the one just added, so the layer's pixels land one to one.
        into.drawImageTransformed (staticLayer, juce::AffineTransform::scale (1.0f / pixelScale));
        // An unchanged part that reaches into the area is redrawn too, because the background has
        // just covered that piece of it. Going by part number keeps the stacking the same as in
        // drawContent.
        for (int part = 0; part < contentPartCount; ++part)
            if (area.intersects (contentPartBounds (l, part)))
                drawContentPart (into, l, part);
    }

    // When the layer and the panel have the same size, as at a scale of 1, the pixels are copied
    // straight across without a transform.
    if (layerSize == getLocalBounds().getBottomRight())
        g.drawImageAt (contentLayer, 0, 0);
    else
        g.drawImageTransformed (contentLayer, juce::AffineTransform::scale (1.0f / pixelScale));
    // The pulsing marks go onto the target and not into contentLayer, so the next frame starts
    // without them and their changing strength does not touch the part keys.
    drawPulsing (g, l);
}

void KeysealPanel::paintUncached (juce::Graphics& g) const
{
    const auto l = computeLayout();
    drawStaticLayer (g, l);
    drawContent (g, l);
    drawPulsing (g, l);
}

// Parts are painted in the order of their numbers, so where two overlap the higher one lies on
// top.
void KeysealPanel::drawContent (juce::Graphics& g, const Layout& l) const
{
    for (int part = 0; part < contentPartCount; ++part)
        drawContentPart (g, l, part);
}

// Draws what moves with the clock, all of it from one phase so that the marks beat together. It
// has to follow the content, which would otherwise cover it.
void KeysealPanel::drawPulsing (juce::Graphics& g, const Layout& l) const
{
    // The phase p swings between 0 and 1, once in about 3142 milliseconds (two pi divided by
    // 0.002). The remainder spans 3141593 milliseconds, a thousand whole swings, so the wrap makes
    // no visible jump. It also keeps the number small enough for a float to hold each millisecond
    // exactly.
    const auto p = 0.5f + 0.5f * std::sin (0.002f * (float)(millisecondClock() % 3141593u));
    drawNoteMarker (g, l, p);
    const int note = pageNote();
    for (int i = 0; i < visibleRows && listScroll + i < (int)locks.size(); ++i)
    {
        const auto& lock = locks[(size_t)(listScroll + i)];
        // drawLockRowContent leaves the dot out for an eligible row and relies on it being drawn
        // here. The two conditions have to stay alike, or a row ends up with two dots or none.
        if (lock.targetKnown && controller.isTargetEligible (lock.persistentTargetId, note))
            drawEligibleDot (g, l, l.row (i), p);
    }
    drawRangeMarkers (g, l, p);
}

// Paints one part by number, for the cached and the direct path alike. Whatever a part reads here
// has to be reflected in contentPartKey, and whatever it draws has to fit in contentPartBounds.
void KeysealPanel::drawContentPart (juce::Graphics& g, const Layout& l, int part) const
{
    const int count = (int)locks.size();
    switch (part)
    {
        case noteBarPart: drawNoteBar (g, l); break;
        case noteMapPart: drawNoteMap (g, l); break;
        case writeBlockPart:
            // All of it follows the WRITE state and the ARM button's hover.
            drawKept (g,
                      "write " + juce::String ((int)service.writeState) + (isHovered (l.design (1108, 93, 70, 44)) ? "h" : ""),
                      contentPartBounds (l, part), [&] (juce::Graphics& into) { drawWriteBlock (into, l); });
            break;
        case listTitlePart: drawListTitle (g, l); break;
        case emptyListPart:
            if (count == 0)
                drawEmptyList (g, l);
            break;
        case listActionsPart: drawListActions (g, l); break;
        case scrollbarPart: drawListScrollbar (g, l); break;
        case inspectorPart: drawInspector (g, l); break;
        case toastPart: drawStatusToast (g, l); break;
        default:
        {
            // Numbers that no case names are row slots. A slot beyond the last lock draws nothing,
            // so the bare background shows there.
            const int row = part - firstRowPart;
            if (row < 0 || row >= visibleRows || listScroll + row >= count)
                break;
            const auto& lock = locks[(size_t)(listScroll + row)];
            const auto area = l.row (row);
            // The frame has three looks, plain, selected and hovered, so a slot keeps at most
            // three pictures under keys such as "row0", "row0s" and "row0h". Selected and hovered
            // cannot both hold, as isRowHovered rules out the selected lock.
            const bool selected = lock.persistentTargetId == selectedTargetId, hovered = isRowHovered (lock, area);
            // A kept frame covers its area whole, so it serves only while no two rows overlap.
            if (contentPartBounds (l, firstRowPart).intersects (contentPartBounds (l, firstRowPart + 1)))
                drawRowFrame (g, area, selected, hovered);
            else
                drawKept (g, "row" + juce::String (row) + (selected ? "s" : hovered ? "h" : ""), contentPartBounds (l, part),
                          [&] (juce::Graphics& into) { drawRowFrame (into, area, selected, hovered); });
            // The text and badge are drawn live over the frame because they change with the lock's
            // values; keeping them too would need a new picture for each value.
            drawLockRowContent (g, l, lock, area);
            break;
        }
    }
}

// These rectangles serve as the area to redraw, the test for which parts to repeat and the size of
// some kept pictures. A stroke that reaches outside its part's rectangle can be cut off or left
// behind as a stale edge, so a part that grows needs its bounds to grow as well.
juce::Rectangle<int> KeysealPanel::contentPartBounds (const Layout& l, int part) const
{
    // Each part's area with room for its shadows, strokes and glyphs reaching past their boxes.
    const auto u = l.scale;
    // The margin grows with the page and has a fixed share for the offsets that do not: 8 pixels
    // at a scale of 1, 11 at 1.5.
    const auto margin = 6.0f * u + 2.0f;
    const auto around = [&] (juce::Rectangle<float> area, float by)
    { return area.expanded (by).getSmallestIntegerContainer(); };
    switch (part)
    {
        case noteBarPart: return around (l.noteSelector, margin);
        case noteMapPart: return around (l.noteMap, margin);
        case writeBlockPart: return around (l.writeBlock, margin);
        case listTitlePart: return around (l.design (29, 183, 771, 27), margin);
        case emptyListPart: return around (l.listRows, margin);
        case listActionsPart: return around (l.listActions, margin);
        case scrollbarPart:
            // The strip is the last 4 units of the row area, the same offset from which
            // drawListScrollbar starts its track.
            return around (l.listRows.withTrimmedLeft (juce::jmax (0.0f, l.listRows.getWidth() - 4 * u)), 2.0f);
        case inspectorPart: return around (l.inspectorCard, margin);
        case toastPart: return around (l.design (672, 633, 135, 49), margin);
        default: break;
    }
    // A row draws inside itself but for its raised frame's shadow (a pixel to the sides and
    // above, under three below), so rows never overlap and a row's redraw leaves its
    // neighbours alone.
    const auto row = l.row (part - firstRowPart);
    return juce::Rectangle<float>::leftTopRightBottom (row.getX() - 2.0f, row.getY() - 1.0f, row.getRight() + 2.0f,
                                                       row.getBottom() + 3.0f)
        .getSmallestIntegerContainer();
}

// Appends what a row and the inspector show of a lock, including values read through the
// controller. A sound changed elsewhere thus alters the text and gets the part redrawn. Numbers
// carry six decimals, so a smaller change does not cause a redraw.
void KeysealPanel::appendLockReads (juce::String& key, const ORLUNE::KeySeal::LockInfo& lock) const
{
    const int note = pageNote();
    key << lock.persistentTargetId << ':' << (int)lock.mode << ':' << juce::String (lock.value, 6) << ':'
        << (lock.hasNativeIndex ? lock.nativeIndex : -1);
    // An unknown target has no definition to look up, so its stored identity, mode, value and
    // index are the whole of its key.
    if (!lock.targetKnown)
        return;
    const auto& d = KS::TargetRegistry::definitionFor (lock.targetId);
    key << ':' << juce::String (parentValueOf (d), 6) << ':' << (controller.isTargetEligible (d.persistentId, note) ? 1 : 0)
        << ':'
        << (d.isDiscrete ? juce::String (controller.readEffectiveDiscreteIndex (note, d.id))
                         : juce::String (controller.readEffectiveNoteBase (note, d.id), 6));
    // The global index goes in beside the effective one, so a change to it redraws the part even
    // where the lock keeps the effective index the same.
    if (d.isDiscrete)
        key << ':' << controller.readGlobalDiscreteIndex (d.id);
    key << ';';
}

// The returned text is compared with the one from the last repaint, and a difference marks the
// part for redrawing. Reading too much costs a needless redraw; leaving something out leaves an
// old picture on screen.
juce::String KeysealPanel::contentPartKey (int part) const
{
    // Everything the part shows, as text. A part's hover look follows the hovered region only
    // while that region is its own.
    juce::String key;
    const int note = pageNote();
    const int count = (int)locks.size();
    const auto hovered = [&] (std::initializer_list<HitRegion> regions)
    {
        for (const auto region : regions)
            if (hoverHit.region == region)
                key << "h" << (int)region << ':' << hoverHit.index << (isMouseOver() ? "m" : "") << '|';
    };
    switch (part)
    {
        case noteBarPart:
            // The flag for locked notes is here because it enables the arrows, and it can change
            // through a note other than the one shown.
            key << note << '|' << count << '|' << (service.notesWithLocks.any() ? 1 : 0) << '|';
            hovered ({HitRegion::previousNote, HitRegion::nextNote});
            break;
        case noteMapPart:
            key << note << '|';
            for (size_t n = 0; n < 128; n += 32)
            {
                // The 128 notes are packed into four words of 32 bits and written in hexadecimal,
                // so gaining or losing a single note changes the text. Note 60 is bit 28 of the
                // second word, which alone reads 10000000.
                juce::uint32 bits = 0;
                for (size_t b = 0; b < 32; ++b)
                    bits |= service.notesWithLocks.test (n + b) ? (1u << b) : 0u;
                key << juce::String::toHexString ((int)bits) << ',';
            }
            break;
        case writeBlockPart:
            key << service.writeState << '|' << (hoverOnArm ? "a" : "") << (isMouseOver() ? "m" : "");
            break;
        case listTitlePart: key << note << '|' << count; break;
        // With locks present the key is a constant -1, so changing notes does not redraw an area
        // that shows no message. Going to or from an empty list changes the key, which draws the
        // message or wipes it.
        case emptyListPart: key << (count == 0 ? note : -1); break;
        case listActionsPart:
            key << count << '|';
            hovered ({HitRegion::addLock, HitRegion::copyNote, HitRegion::pasteNote, HitRegion::clearNote});
            break;
        case scrollbarPart: key << count << '|' << listScroll; break;
        case inspectorPart:
            key << note << '|' << selectedTargetId << '|' << (isJumpToControlAvailable() ? "j" : "") << '|';
            if (const auto* lock = selectedLock())
                appendLockReads (key, *lock);
            hovered ({HitRegion::relativeMode, HitRegion::absoluteMode, HitRegion::valueDial, HitRegion::jumpToControl,
                      HitRegion::removeLock});
            break;
        case toastPart: key << statusText << (statusIsError ? "!" : ""); break;
        default:
        {
            const int row = part - firstRowPart;
            if (row < 0 || row >= visibleRows || listScroll + row >= count)
                break;
            const auto& lock = locks[(size_t)(listScroll + row)];
            // The slot's key describes the lock now in it, so scrolling redraws the slots whose
            // lock changed without listScroll being part of the text.
            key << note << '|' << (lock.persistentTargetId == selectedTargetId ? "s" : "") << '|';
            appendLockReads (key, lock);
            if (hoverHit.region == HitRegion::lockRow && hoverHit.index == listScroll + row)
                key << "h" << (isMouseOver() ? "m" : "");
            break;
        }
    }
    return key;
}

// Holds what depends on the size, scale and theme alone. Anything that follows the note, the locks
// or the pointer belongs in a content part, since this picture is not redrawn when those change.
void KeysealPanel::drawStaticLayer (juce::Graphics& g, const Layout& l) const
{
    const auto& s = materials.shell;
    const auto u = l.scale;
    const auto bounds = getLocalBounds().toFloat();
    g.setGradientFill (juce::ColourGradient::vertical (mix (s.background, s.surfaceSunken, lightOr (0.10f, 0.18f)), 0.0f,
                                                       mix (s.background, s.shadow, lightOr (0.16f, 0.035f)),
                                                       bounds.getBottom()));
    g.fillRect (bounds);

    const auto card = l.design (6, 63, 1204, 665);
    fillVertical (g, card, 9.0f, times (s.surface, lightOr (0.18f, 0.22f)), times (s.surfaceRaised, lightOr (0.20f, 0.12f)));
    strokeRounded (g, card, 9.0f, times (s.highlightFaint, lightOr (0.18f, 0.30f)), 0.65f);
    drawHeader (g, l);

    // Note bar and the note selector's inset.
    drawPanelFrame (g, l.noteBar, 7.0f, true, false);
    drawInset (g, l.noteSelector, {5.0f, 1.3f, {0.34f, 0.12f}, {0.12f, 0.30f}, {0.15f, 0.02f}, {0.58f, 0.82f}, 0.85f, 7.0f,
                                   {0.36f, 0.44f}, 0.7f});

    // The note map's block, strip, centre line and octave lines.
    const auto block = l.noteMap;
    fillRounded (g, block, 5.0f, times (s.surface, lightOr (0.74f, 0.62f)));
    strokeRounded (g, block, 5.0f, times (s.highlightStrong, lightOr (0.38f, 0.62f)), 0.7f);
    drawText (g, "NOTE MAP", l.design (291, 84, 100, 13), 8.8f, true, at (materials.control.valueTextFaint, 0xc7),
              juce::Justification::centredLeft);
    const auto strip = l.noteStrip();
    fillRounded (g, strip, 2.0f, times (s.surfaceRaised, lightOr (0.34f, 0.24f)));
    strokeRounded (g, strip, 2.0f, times (s.highlightStrong, lightOr (0.20f, 0.32f)), 0.55f);
    // A strip of two units or less leaves no room for the centre line, which is inset by one unit
    // at both ends.
    if (strip.getWidth() > 2.0f * u)
    {
        g.setColour (times (s.textPrimary, lightOr (0.09f, 0.07f)));
        // Rounding puts the one-pixel line on a whole coordinate, so it isn't smeared over two
        // rows of pixels at a scale of 1. The octave lines below are rounded across for the same
        // reason.
        g.fillRect (strip.getX() + u, std::round (strip.getCentreY()), strip.getWidth() - 2.0f * u, 1.0f);
    }
    const auto cell = strip.getWidth() / 128.0f;
    g.setColour (times (s.textPrimary, lightOr (0.042f, 0.032f)));
    // Steps of 12 from note 0 give eleven lines, the last at 120. On a strip 640 wide a cell is 5,
    // so the line for note 60 stands 300 from the left.
    for (int n = 0; n < 128; n += 12)
        g.fillRect (std::round (strip.getX() + (float)n * cell), strip.getY() + 3 * u, 1.0f, strip.getHeight() - 6 * u);

    // The two cards, the list's column band and labels, the inspector's caption.
    drawPanelFrame (g, l.lockListCard, 7.0f, true, false);
    const auto band = l.listHeader;
    drawInset (g, band, {3.0f, 1.0f, {0.28f, 0.10f}, {0.10f, 0.22f}, {0.12f, 0.01f}, {0.55f, 0.84f}, 0.75f, 4.0f,
                         {0.28f, 0.42f}, 0.6f});
    struct Column
    {
        float from, width;
        const char* label;
    };
    // Starts and widths are shares of the band: each start is the sum of the widths before it and
    // the last column ends at 1. drawLockRowContent repeats the same shares for the rows, and
    // stateDotOf the 0.86, so headings and cells line up only if they are changed together.
    const Column columns[] = {
        {0.0f, 0.43f, "TARGET"}, {0.43f, 0.11f, "MODE"}, {0.54f, 0.17f, "VALUE / \xce\x94"}, {0.71f, 0.15f, "EFFECTIVE"},
        {0.86f, 0.14f, "STATE"}};
    for (const auto& column : columns)
    {
        const juce::Rectangle<float> labelCell (band.getX() + band.getWidth() * column.from, band.getY(),
                                                band.getWidth() * column.width, band.getHeight());
        drawText (g, juce::String::fromUTF8 (column.label), labelCell.reduced (10 * u, 0), 9.2f, true,
                  at (materials.control.valueTextFaint, 0xc7),
                  column.from == 0.0f ? juce::Justification::centredLeft : juce::Justification::centred);
    }
    drawPanelFrame (g, l.inspectorCard, 7.0f, true, false);
    drawText (g, "SELECTED LOCK", l.design (835, 187, 150, 16), 9.0f, true, at (materials.control.valueTextFaint, 0xc2),
              juce::Justification::centredLeft);
}

void KeysealPanel::drawHeader (juce::Graphics& g, const Layout& l) const
{
    const auto& s = materials.shell;
    const auto u = l.scale;
    const auto y = l.header.getBottom();
    line (g, l.header.getX() + 15 * u, y, l.header.getRight() - 15 * u, y, times (s.shadow, lightOr (0.36f, 0.12f)), 1.5f * u);
    line (g, l.header.getX() + 15 * u, y - 1.0f, l.header.getRight() - 15 * u, y - 1.0f,
          times (s.border, lightOr (0.36f, 0.54f)), 0.75f * u);

    // The badge: a pointy-top hexagon with the glyph inside.
    const auto box = l.design (17, 12, 40, 40);
    const auto centre = box.getCentre();
    // Corners are 60 degrees apart starting from -90, which is straight up because y grows
    // downwards. In design units the badge box is 40 wide, so the outer radius is 0.48 * 40 = 19.2
    // and the first corner lies 19.2 above the centre.
    const auto hexagon = [&] (float radius)
    {
        juce::Path p;
        for (int k = 0; k < 6; ++k)
        {
            const auto angle = juce::MathConstants<float>::pi / 3.0f * (float)k - juce::MathConstants<float>::halfPi;
            const juce::Point<float> corner (centre.x + radius * std::cos (angle), centre.y + radius * std::sin (angle));
            k == 0 ? p.startNewSubPath (corner) : p.lineTo (corner);
        }
        p.closeSubPath();
        return p;
    };
    const auto strokeOf = [] (float width)
    { return juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded); };
    const auto outer = hexagon (0.48f * box.getWidth());
    g.setColour (times (s.shadow, lightOr (0.58f, 0.20f)));
    g.strokePath (outer, strokeOf (3.2f * u), juce::AffineTransform::translation (0, 1.5f * u));
    g.setGradientFill ({at (kSealAmberHot, light() ? 0x1a : 0x29), box.getTopLeft(), at (kSealAmber, light() ? 0x09 : 0x12),
                        box.getBottomRight(), false});
    g.fillPath (outer);
    g.setColour (at (kSealAmberHot, 0xf0));
    g.strokePath (outer, strokeOf (1.9f * u));
    g.setColour (at (kSealAmber, light() ? 0x2e : 0x40));
    // The inner ring is the same shape at 86% of the radius, 16.5 design units against 19.2, so
    // its sides stay parallel to the outer ones.
    g.strokePath (hexagon (0.48f * 0.86f * box.getWidth()), strokeOf (0.7f * u));
    g.setColour (at (kSealAmberHot, 0xfa));
    // The glyph is scaled first and then moved to the badge's centre, so its path has to be built
    // around the origin in design units. Moving it first would scale the offset as well.
    g.fillPath (badgeGlyph, juce::AffineTransform::scale (u).translated (centre));

    drawText (g, "KEY SEAL", l.design (69, 7, 250, 34), 28.0f, true, at (materials.control.valueText, 0xfa),
              juce::Justification::centredLeft);
    drawText (g, "PER-NOTE SOUND STATES", l.design (70, 39, 280, 17), 11.2f, true,
              at (materials.control.valueTextDim, 0xb8), juce::Justification::centredLeft);
}

void KeysealPanel::drawNoteBar (juce::Graphics& g, const Layout& l) const
{
    // The arrows are enabled as soon as one of the 128 notes holds a lock, which may be the note
    // already on the page.
    const bool anyLocked = service.notesWithLocks.any();
    drawChevronButton (g, l.chevron (false), -1, anyLocked);
    drawChevronButton (g, l.chevron (true), 1, anyLocked);
    drawText (g, selectedNoteName(), l.design (82, 86, 128, 36), 24.5f, true, at (materials.control.valueText, 0xfc),
              juce::Justification::centred);
    // Three locks on note 60 read "3 / 16 LOCKS  ·  MIDI 60". The dot goes through fromUTF8
    // because a plain char literal handed to juce::String is expected to be ASCII.
    drawText (g,
              juce::String ((int)locks.size()) + " / 16 LOCKS  " + juce::String::fromUTF8 ("\xc2\xb7") + "  MIDI "
                  + juce::String (pageNote()),
              l.design (82, 123, 128, 20), 9.2f, true, at (materials.control.valueTextDim, 0xc2),
              juce::Justification::centred);
}

void KeysealPanel::drawNoteMap (juce::Graphics& g, const Layout& l) const
{
    const auto u = l.scale;
    drawText (g, juce::String ((int)service.notesWithLocks.count()) + " / 128 NOTES WITH KEY SEAL",
              l.design (750, 84, 151, 13), 8.8f, true, at (materials.control.valueTextFaint, 0xc7),
              juce::Justification::centredRight);

    // Notes holding locks; the page note's cell carries its marker instead (drawPulsing).
    const auto strip = l.noteStrip();
    const auto cell = strip.getWidth() / 128.0f;
    // A gap of 0.35 separates neighbouring notes, but a bar is at least one pixel wide so that it
    // stays visible on a narrow strip: a cell of 5 gives 4.65, and a cell of 1.2 gives 1.
    const auto bar = juce::jmax (cell - 0.35f, 1.0f);
    const int note = pageNote();
    for (int n = 0; n < 128; ++n)
    {
        if (n == note || !service.notesWithLocks.test ((size_t)n))
            continue;
        const auto x = strip.getX() + (float)n * cell;
        // The bar covers the strip from 24% to 80% of its height, so on a strip 20 high it runs
        // from 4.8 to 16.
        const juce::Rectangle<float> occupied (x, strip.getY() + 0.24f * strip.getHeight(), bar, 0.56f * strip.getHeight());
        fillRounded (g, occupied.expanded (u, 1.4f * u), 1.2f * u, at (kSealCyan, light() ? 0x14 : 0x1f));
        fillRounded (g, occupied, 0.8f * u, at (kSealCyan, 0xd1));
    }
}

// Marks the page's note on the map whether or not it holds locks: a soft glow, then a solid core,
// then a thin light rim. The phase p moves the glow's strength much more than the core's, so the
// marker appears to breathe without fading out.
void KeysealPanel::drawNoteMarker (juce::Graphics& g, const Layout& l, float p) const
{
    const auto& s = materials.shell;
    const auto u = l.scale;
    const auto strip = l.noteStrip();
    const auto cell = strip.getWidth() / 128.0f;
    const auto bar = juce::jmax (cell - 0.35f, 1.0f);
    // The cell and bar widths are worked out just as in drawNoteMap, so the marker falls exactly
    // on the cell that method leaves empty.
    const auto x = strip.getX() + (float)pageNote() * cell;
    const auto c = mix (juce::Colour (kSealAmberHot), s.highlightFaint, lightOr (0.06f + 0.07f * p, 0.02f + 0.03f * p));
    fillRounded (g, {x - 1.8f * u, strip.getY() - 2.6f * u, bar + 3.6f * u, strip.getHeight() + 5.2f * u}, 1.8f * u,
                 c.withAlpha (lightOr (0.06f + 0.19f * p, 0.04f + 0.10f * p)));
    const juce::Rectangle<float> core (x - 0.7f * u, strip.getY() - 1.1f * u, bar + 1.4f * u, strip.getHeight() + 2.2f * u);
    fillRounded (g, core, 1.2f * u, c.withAlpha (lightOr (0.86f + 0.14f * p, 0.88f + 0.10f * p)));
    g.setColour (times (s.highlightFaint, lightOr (0.22f, 0.30f)));
    g.drawRoundedRectangle (core.reduced (0.35f * u), u, 0.55f * u);
}

void KeysealPanel::drawWriteBlock (juce::Graphics& g, const Layout& l) const
{
    const auto u = l.scale;
    // Every state but Off counts as armed, so capturing shows the amber frame and the DISARM label
    // too.
    const bool armed = service.writeState != KeysealInteractionService::Off;
    const auto block = l.writeBlock;
    drawPanelFrame (g, block, 6.0f, true, armed);
    if (armed)
    {
        fillRounded (g, block.reduced (1.5f), 4.5f, at (kSealAmberHot, light() ? 0x0f : 0x1a));
        fillRounded (g, {block.getX() + 4 * u, block.getY() + 11 * u, 2.4f * u, block.getHeight() - 22 * u}, 1.0f,
                     at (kSealAmberHot, 0xe0));
    }
    drawText (g, "WRITE", l.design (947, 90, 88, 20), 16.0f, true,
              armed ? accentInk (at (kSealAmberHot, 0xfc)) : at (materials.control.valueText, 0xf0),
              juce::Justification::centredLeft);

    juce::String hint;
    switch (service.writeState)
    {
        case KeysealInteractionService::Off: hint = "Arm, then touch a ORLUNE control"; break;
        case KeysealInteractionService::Capturing: hint = "Capturing local Lock"; break;
        // The default covers each state other than Off and Capturing, so a state added later would
        // show the armed hint until it gets its own.
        default: hint = "Armed" + spacedMiddleDot() + "selected note follows authoring"; break;
    }
    // The hints in the value ink, bold where the thin plain face would not read.
    drawText (g, hint, l.design (947, 113, 150, 22), 8.9f, hintsBold(), hintInk(),
              juce::Justification::centredLeft, 2);
    // The button is drawn directly because drawContentPart keeps the whole block as one picture.
    // The same rectangle is written out there for the hover part of the picture's key, so the two
    // have to move together.
    drawButton (g, l.design (1108, 93, 70, 44), armed ? "DISARM" : "ARM", true, armed, false);
}

//==============================================================================
void KeysealPanel::drawListTitle (juce::Graphics& g, const Layout& l) const
{
    const auto& c = materials.control;
    const int count = (int)locks.size();
    drawText (g, selectedNoteName() + " DIFFERENCES", l.design (29, 185, 280, 23), 15.2f, true, at (c.valueText, 0xf5),
              juce::Justification::centredLeft);
    // The plural depends on exactly one: "0 STORED LOCKS", "1 STORED LOCK", "2 STORED LOCKS".
    drawText (g, juce::String (count) + " STORED LOCK" + (count == 1 ? "" : "S"), l.design (600, 187, 185, 18), 9.2f, true,
              at (c.valueTextFaint, 0xbd), juce::Justification::centredRight);
}

void KeysealPanel::drawEmptyList (juce::Graphics& g, const Layout& l) const
{
    const auto& s = materials.shell;
    const auto u = l.scale;
    auto inner = l.listRows.reduced (8 * u, 12 * u);
    // The message panel takes 82% of the width and 58% of the height of the inset row area. The
    // icon, title and hint are then placed 34, 52 and 88 units from its top, so a lower panel
    // brings the hint closer to its bottom edge.
    const auto panel = inner.withSizeKeepingCentre (inner.getWidth() * 0.82f, inner.getHeight() * 0.58f);
    fillRounded (g, panel, 6.0f, times (s.surfaceRaised, lightOr (0.52f, 0.38f)));
    strokeRounded (g, panel, 6.0f, times (s.highlightStrong, lightOr (0.30f, 0.48f)), 0.7f);
    const juce::Point<float> iconCentre (panel.getCentreX(), panel.getY() + 34 * u);
    g.setColour (accentInk (at (kSealAmber, 0xf0)));
    g.drawEllipse (juce::Rectangle<float> (18 * u, 18 * u).withCentre (iconCentre), 1.4f * u);
    g.fillEllipse (juce::Rectangle<float> (4.6f * u, 4.6f * u).withCentre (iconCentre));
    drawText (g, "NO LOCKS ON " + selectedNoteName(), panel.withTrimmedTop (52 * u).withHeight (31 * u), 16.0f, true,
              hintInk(), juce::Justification::centred);
    drawText (g, "Add a target below, or arm WRITE and move a supported control.",
              panel.withTrimmedTop (88 * u).reduced (34 * u, 0), 10.5f, hintsBold(), hintInk(),
              juce::Justification::centredTop, 2);
}

// The number given to actionButton and to actionButtonEnabled has to be the same for one label, or
// a button would show another one's state. Adding wears the active amber permanently and clearing
// the danger red.
void KeysealPanel::drawListActions (juce::Graphics& g, const Layout& l) const
{
    drawKeptButton (g, l.actionButton (0), "+ ADD LOCK", actionButtonEnabled (0), true, false);
    drawKeptButton (g, l.actionButton (1), "COPY NOTE", actionButtonEnabled (1), false, false);
    drawKeptButton (g, l.actionButton (2), "PASTE NOTE", actionButtonEnabled (2), false, false);
    drawKeptButton (g, l.actionButton (3), "CLEAR NOTE", actionButtonEnabled (3), false, true);
}

void KeysealPanel::drawListScrollbar (juce::Graphics& g, const Layout& l) const
{
    const int count = (int)locks.size();
    // Up to five locks fit without scrolling. Leaving early also keeps the division by count - 5
    // below away from zero.
    if (count < 6)
        return;
    const auto u = l.scale;
    const auto rows = l.listRows;
    const juce::Rectangle<float> track (rows.getRight() - 4 * u, rows.getY(), 2 * u, rows.getHeight());
    fillRounded (g, track, 1.0f, times (materials.shell.highlight, 0.32f));
    // The thumb's share of the track is the share of locks in view. With 10 locks and 300 pixels
    // it is 150 long, and at a scroll of 2 it sits 2 / 5 * 150 = 60 from the top. It stays within
    // the track while listScroll lies between 0 and count - 5, and the fives have to agree with
    // visibleRows.
    const auto thumbHeight = rows.getHeight() * 5.0f / (float)count;
    const auto top = rows.getY() + (float)listScroll / (float)(count - 5) * (rows.getHeight() - thumbHeight);
    fillRounded (g, track.withY (top).withHeight (thumbHeight), 1.0f, at (kSealAmber, 0xa3));
}

// The selected row does not count as hovered, so its amber look stays put while the pointer passes
// over it.
bool KeysealPanel::isRowHovered (const ORLUNE::KeySeal::LockInfo& lock, juce::Rectangle<float> row) const
{
    return lock.persistentTargetId != selectedTargetId && isMouseOver() && row.contains (getMouseXYRelative().toFloat());
}

void KeysealPanel::drawRowFrame (juce::Graphics& g, juce::Rectangle<float> row, bool selected, bool hovered) const
{
    const auto& s = materials.shell;
    const auto u = computeLayout().scale;
    // A hovered row is lifted like a selected one, but the amber accent is left to the selection.
    drawPanelFrame (g, row, 5.0f, selected || hovered, selected);
    if (hovered)
    {
        fillRounded (g, row.reduced (1.2f), 4.0f, times (s.highlightFaint, lightOr (0.08f, 0.12f)));
        strokeRounded (g, row.reduced (0.3f), 4.4f, times (s.highlightStrong, lightOr (0.70f, 0.88f)), 0.8f);
    }
    if (selected)
    {
        const auto inner = row.reduced (1.2f);
        g.setGradientFill ({at (kSealAmberHot, light() ? 0x12 : 0x24), inner.getTopLeft(),
                            at (kSealAmber, light() ? 0x06 : 0x0e), inner.getBottomRight(), false});
        g.fillRoundedRectangle (inner, 4.0f);
        // The marker at the left edge is two bars, a faint one 7 units wide and a bright one of
        // 2.4 units inside it. Both come after the wash, which would otherwise tint them.
        fillRounded (g, {row.getX() + u, row.getY() + 6 * u, 7 * u, row.getHeight() - 12 * u}, 2.2f * u,
                     at (kSealAmberHot, light() ? 0x21 : 0x38));
        fillRounded (g, {row.getX() + 3.1f * u, row.getY() + 8 * u, 2.4f * u, row.getHeight() - 16 * u}, 1.0f,
                     at (kSealAmberHot, 0xf5));
    }
}

// Paints a piece once into its own opaque image and copies it from then on. The key has to name
// everything the drawing depends on, its position included, and the area has to hold everything it
// paints. The piece is made whole even when the context is clipped to a part of it, so it can
// serve later redraws of other parts.
void KeysealPanel::drawKept (juce::Graphics& g, const juce::String& key, juce::Rectangle<int> area,
                             const std::function<void (juce::Graphics&)>& draw) const
{
    if (!keepPieces)
    {
        draw (g);
        return;
    }
    // The piece over the background, kept under its key: every piece sits at its own
    // sub-pixel offset, so it is only ever copied back to where it was drawn.
    const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // Rounding outwards to whole device pixels keeps partly covered edges inside the piece. An
    // area from 11 to 31 at a scale of 1.5 spans 16.5 to 46.5 and gets the pixels 16 to 47.
    const auto device = (area.toFloat() * pixelScale).getSmallestIntegerContainer();
    // Looking up a new key inserts an empty image, which is what the test below takes as the sign
    // that the piece still has to be drawn.
    auto& piece = keptPieces[key];
    if (piece.isNull())
    {
        piece = juce::Image (juce::Image::RGB, juce::jmax (1, device.getWidth()), juce::jmax (1, device.getHeight()), false);
        juce::Graphics into (piece);
        // The background goes in before the transform is added, because staticLayer is already in
        // device pixels and has to be copied one to one. Without it the image, which has no alpha,
        // would show unset pixels around the rounded corners.
        into.drawImageAt (staticLayer, -device.getX(), -device.getY());
        // Maps the panel's coordinates to device pixels and then shifts them by the piece's
        // corner, so the drawing code can use the same coordinates as on the page.
        into.addTransform (juce::AffineTransform::scale (pixelScale).translated ((float)-device.getX(), (float)-device.getY()));
        draw (into);
    }
    g.setOpacity (1.0f); // images are drawn at the current colour's opacity
    // The offset is given in device pixels and the whole is scaled back, which cancels the
    // context's own scale. The piece lands on the exact pixels it was made for and is not
    // resampled.
    g.drawImageTransformed (piece, juce::AffineTransform::translation ((float)device.getX(), (float)device.getY())
                                       .scaled (1.0f / pixelScale));
}

void KeysealPanel::drawLockRow (juce::Graphics& g, const Layout& l, const ORLUNE::KeySeal::LockInfo& lock,
                                juce::Rectangle<float> row) const
{
    drawRowFrame (g, row, lock.persistentTargetId == selectedTargetId, isRowHovered (lock, row));
    drawLockRowContent (g, l, lock, row);
}

void KeysealPanel::drawLockRowContent (juce::Graphics& g, const Layout& l, const ORLUNE::KeySeal::LockInfo& lock,
                                       juce::Rectangle<float> row) const
{
    const auto& s = materials.shell;
    const auto& c = materials.control;
    const auto u = l.scale;
    const int note = pageNote();
    const bool selected = lock.persistentTargetId == selectedTargetId;

    // A null pointer marks a lock whose target is not known. The name, value, state and colours
    // below branch on it before reading the definition.
    const auto* d = lock.targetKnown ? &KS::TargetRegistry::definitionFor (lock.targetId) : nullptr;
    const bool eligible = d != nullptr && controller.isTargetEligible (d->persistentId, note);
    const auto column = [&] (float from, float width)
    { return juce::Rectangle<float> (row.getX() + row.getWidth() * from, row.getY(), row.getWidth() * width, row.getHeight()); };

    // Target.
    const juce::Point<float> ringCentre (row.getX() + 26 * u, row.getCentreY());
    const auto ring = selected ? at (kSealAmberHot, 0xf5) : at (s.textPrimary, 0xa8);
    g.setColour (ring);
    g.drawEllipse (juce::Rectangle<float> (16 * u, 16 * u).withCentre (ringCentre), 1.6f * u);
    g.setColour (selected ? at (kSealAmberHot, 0xfa) : at (s.textPrimary, 0xbd));
    g.fillEllipse (juce::Rectangle<float> (4.6f * u, 4.6f * u).withCentre (ringCentre));
    const auto targetColumn = column (0.0f, 0.43f);
    // A target without a definition has no display name, so the stored identity is shown instead,
    // in a fainter ink.
    drawText (g, d != nullptr ? juce::String (d->displayName) : lock.persistentTargetId,
              targetColumn.withTrimmedLeft (48 * u).reduced (0, 5 * u), 12.5f, true,
              at (c.valueText, d != nullptr ? 0xf0 : 0xad), juce::Justification::centredLeft, 2);

    // Mode badge.
    const auto badge = column (0.43f, 0.11f).withSizeKeepingCentre (48 * u, 28 * u);
    const bool relative = lock.mode == KS::LockMode::Relative;
    fillRounded (g, badge, 3 * u, relative ? at (kSealAmber, light() ? 0x0e : 0x1a) : at (s.surfaceRaised, 0x94));
    g.setColour (relative ? at (kSealAmber, 0xad) : at (c.valueTextDim, 0x52));
    g.drawRoundedRectangle (badge.reduced (0.5f), 3 * u, 0.75f * u);
    drawText (g, relative ? "REL" : "ABS", badge, 9.8f, true,
              relative ? accentInk (at (kSealAmber, 0xe6)) : at (c.valueTextDim, 0xe6),
              juce::Justification::centred);

    // Value and effective value.
    juce::String value, effective;
    if (d == nullptr)
    {
        value = "LEGACY";
        effective = juce::String::fromUTF8 ("\xe2\x80\x94");
    }
    else if (d->isDiscrete)
    {
        value = formatDiscreteIndex (*d, lockIndexOf (*d, lock));
        effective = formatDiscreteIndex (*d, controller.readEffectiveDiscreteIndex (note, d->id));
    }
    else
    {
        // A relative lock shows its stored value as a signed percentage. An absolute one is
        // decoded to the target's native value first, so it reads in the same form as the
        // effective value beside it.
        value = relative ? OrluneParameterReadouts::formatSignedPercent (lock.value, 1)
                         : formatNative (*d, KS::ValueCodec::decodeNative (*d, parentValueOf (*d), KS::LockMode::Absolute,
                                                                         lock.value));
        effective = formatNative (*d, controller.readEffectiveNoteBase (note, d->id));
    }
    const auto valueColumn = column (0.54f, 0.17f);
    drawText (g, value, valueColumn.withTrimmedLeft (4.0f).withTrimmedRight (4.0f), 10.8f, true, at (c.valueText, 0xe6),
              juce::Justification::centred, 1);
    const auto effectiveColumn = column (0.71f, 0.15f);
    // The effective value is fainter while the lock is dormant, and for an unknown target, where
    // it is just a dash.
    drawText (g, effective, effectiveColumn.withTrimmedLeft (4.0f).withTrimmedRight (4.0f), 10.8f, true,
              at (c.valueTextDim, eligible ? 0xd1 : 0x80), juce::Justification::centred, 1);

    // State.
    const auto stateColumn = column (0.86f, 0.14f);
    // Red stands for an unknown target, green for a lock that can act on this note and amber for
    // one that is stored but dormant. The label further down makes the same three-way choice.
    const auto state = juce::Colour (d == nullptr ? kSealRed : eligible ? kSealGreen : kSealAmber);
    if (!eligible) // an eligible row's dot pulses (drawEligibleDot)
    {
        const auto dot = stateDotOf (l, row);
        g.setColour (at (state, light() ? 0x12 : 0x1c));
        g.fillEllipse (dot.expanded (3 * u));
        g.setColour (at (state, d != nullptr ? 0xad : 0xc7));
        g.fillEllipse (dot);
    }
    drawText (g, d == nullptr ? "LEGACY" : eligible ? "ACTIVE" : "DORMANT",
              juce::Rectangle<float>::leftTopRightBottom (stateColumn.getX() + 24 * u, row.getY(), row.getRight() - 5 * u,
                                                          row.getBottom()),
              9.4f, true, accentInk (at (state, d == nullptr ? 0xd1 : eligible ? 0xf0 : 0xc7)),
              juce::Justification::centredLeft);

    // Row menu affordance.
    g.setColour (at (c.valueTextFaint, 0x94));
    // Three dots of 2 units, 5 units apart, with the middle one on the row's centre line; taking
    // off one more unit centres each dot on its place.
    for (int k = -1; k <= 1; ++k)
        g.fillEllipse (row.getRight() - 10 * u, row.getCentreY() + (float)k * 5 * u - u, 2 * u, 2 * u);
}

juce::Rectangle<float> KeysealPanel::stateDotOf (const Layout& l, juce::Rectangle<float> row)
{
    const auto u = l.scale;
    return juce::Rectangle<float> (7 * u, 7 * u)
        .withPosition (row.getX() + row.getWidth() * 0.86f + 11 * u, row.getCentreY() - 3.5f * u);
}

// Paints a halo, the dot and a small steady centre, in that order, as each is smaller than the one
// before. The centre does not use p, so the mark remains readable at the weakest point of the
// pulse.
void KeysealPanel::drawEligibleDot (juce::Graphics& g, const Layout& l, juce::Rectangle<float> row, float p) const
{
    const auto u = l.scale;
    const auto state = juce::Colour (kSealGreen);
    const auto dot = stateDotOf (l, row);
    const auto pulsed = mix (state, materials.shell.highlightFaint, lightOr (0.06f + 0.08f * p, 0.02f + 0.035f * p));
    g.setColour (pulsed.withAlpha (lightOr (0.075f + 0.215f * p, 0.045f + 0.135f * p)));
    g.fillEllipse (dot.expanded (3 * u));
    g.setColour (pulsed.withAlpha (lightOr (0.84f + 0.15f * p, 0.80f + 0.20f * p)));
    g.fillEllipse (dot);
    g.setColour (at (mix (state, materials.control.valueText, lightOr (0.28f, 0.12f)), 0xfc));
    g.fillEllipse (juce::Rectangle<float> (2.7f * u, 2.7f * u).withCentre (dot.getCentre()));
}

void KeysealPanel::drawStatusToast (juce::Graphics& g, const Layout& l) const
{
    // Nothing is drawn for an empty text. Clearing the status also changes the part's key, so the
    // background wipes the old message.
    if (statusText.isEmpty())
        return;
    const auto accent = juce::Colour (statusIsError ? kSealRed : kSealCyan);
    // The same design rectangle is used for the toast in contentPartBounds. The reduction is in
    // pixels and not scaled: at a scale of 1 the box becomes 127 by 33.
    const auto toast = l.design (672, 633, 135, 49).reduced (4.0f, 8.0f);
    fillRounded (g, toast.translated (0, 1.5f), 4.5f, times (materials.shell.shadow, lightOr (0.42f, 0.16f)));
    fillRounded (g, toast, 4.0f, at (accent, light() ? 0x14 : 0x1f));
    strokeRounded (g, toast, 4.0f, at (accent, 0xb8), 0.8f);
    g.setColour (accentInk (at (accent, 0xe6)));
    // The text height follows the box, about 9.9 pixels for one 33 high, unless minimumTextPixels
    // is greater. A long message is wrapped and squeezed into two lines by the call below.
    g.setFont (OrluneFonts::bold (juce::jmax (0.3f * toast.getHeight(), minimumTextPixels)));
    g.drawFittedText (statusText, toast.toNearestInt(), juce::Justification::centred, 2);
}
