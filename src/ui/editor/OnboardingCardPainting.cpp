// How the tour card draws itself: backdrop, panel and the current step. The panel with its
// step is drawn into an image again only on a new step, size or screen scale, or, for a step
// with glyphs (they breathe with the card's alpha), when the alpha has moved by 1/256; the
// other frames of the fade and the settled card only copy it. The colours are the
// card's own and do not follow the theme; the buttons are children and draw themselves.
#include "ui/editor/OnboardingCard.h"

#include "ui/foundation/text/OrluneFonts.h"

namespace
{
using Card = OnboardingCard;

const juce::Colour kPanelTop{0xff171b24};
const juce::Colour kPanelBottom{0xff080a0f};
const juce::Colour kOrange{0xffff8c00};
const juce::Colour kHeadline{0xfff7f1e8};
const juce::Colour kAmber{0xffffc07a};
const juce::Colour kMediaFill{0xff060910};
const juce::Colour kLetterbox{0xff0a0d13};

constexpr auto kCentredLeft = juce::Justification::centredLeft;
constexpr auto kCentred = juce::Justification::centred;
constexpr auto kTopLeft = juce::Justification::topLeft;
constexpr auto kCentredTop = juce::Justification::centredTop;

juce::Colour withAlphaByte (juce::Colour colour, int alphaByte) { return colour.withAlpha ((juce::uint8)alphaByte); }

juce::Rectangle<float> toFloat (juce::Rectangle<int> r) { return r.toFloat(); }

// Takes `amount` (at most what is left) off the top of `r`.
void dropTop (juce::Rectangle<int>& r, int amount) { r.removeFromTop (std::min (std::max (0, amount), r.getHeight())); }

void drawFitted (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> r, juce::Justification j,
                 int lines)
{
    if (r.getWidth() > 0 && r.getHeight() > 0)
        g.drawFittedText (text, r, j, lines, 1.0f);
}
} // namespace

void OnboardingCard::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (juce::jlimit (0.0f, 1.0f, 0.88f * alpha)));

    const auto layout = calculateLayout();
    if (layout.card.isEmpty())
        return;
    refreshPanelImage (layout, g.getInternalContext().getPhysicalPixelScaleFactor());

    // The panel fades and grows as one layer; once settled it is copied straight.
    const auto card = layout.card.toFloat();
    juce::Graphics::ScopedSaveState state (g);
    if (std::abs (scale - 1.0f) > 0.0005f)
    {
        // A few frames of a growing card: a plain resampling is enough and keeps them cheap.
        g.addTransform (juce::AffineTransform::scale (scale, scale, card.getCentreX(), card.getCentreY()));
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    }
    g.setOpacity (alpha < 0.995f ? juce::jlimit (0.0f, 1.0f, alpha) : 1.0f);
    g.drawImageTransformed (panelImage, juce::AffineTransform::scale (1.0f / panelImageScale)
                                            .translated (card.getX(), card.getY()));
}

void OnboardingCard::refreshPanelImage (const Layout& layout, float pixelScale)
{
    const auto& step = getCurrentStep();
    const bool breathes = step.showGlyph || !step.glyphRow.empty();
    const int glyphPhase = breathes ? juce::roundToInt (alpha * 256.0f) : 0;
    if (panelImage.isValid() && panelImageStep == getCurrentIndex() && panelImageBounds == layout.card &&
        panelImageScale == pixelScale && panelImageGlyphPhase == glyphPhase)
        return;

    panelImageStep = getCurrentIndex();
    panelImageBounds = layout.card;
    panelImageScale = pixelScale;
    panelImageGlyphPhase = glyphPhase;
    panelImage = juce::Image (juce::Image::ARGB, std::max (1, juce::roundToInt ((float)layout.card.getWidth() * pixelScale)),
                              std::max (1, juce::roundToInt ((float)layout.card.getHeight() * pixelScale)), true);
    juce::Graphics g (panelImage);
    g.addTransform (juce::AffineTransform::translation ((float)-layout.card.getX(), (float)-layout.card.getY())
                        .scaled (pixelScale));

    const auto card = layout.card.toFloat();
    g.setGradientFill (juce::ColourGradient::vertical (kPanelTop, card.getY(), kPanelBottom, card.getBottom()));
    g.fillRoundedRectangle (card, 20.0f);
    g.setColour (withAlphaByte (kOrange, 0x33));
    g.drawRoundedRectangle (card.reduced (1.0f), 19.0f, 1.2f);
    g.setColour (withAlphaByte (juce::Colours::white, 0x26));
    g.drawRoundedRectangle (card, 20.0f, 1.0f);
    g.setColour (withAlphaByte (kOrange, 0xc7));
    g.fillRoundedRectangle (card.getX() + 1.0f, card.getY() + 1.0f, std::max (0.0f, card.getWidth() - 2.0f), 3.0f,
                            1.5f);

    if (step.kind == 3)
        paintHero (g, layout, step);
    else
        paintStandard (g, layout, step);
}

void OnboardingCard::paintHero (juce::Graphics& g, const Layout& layout, const Step& step) const
{
    const auto badge = layout.badge.toFloat();
    if (step.showGlyph)
    {
        g.setColour (withAlphaByte (kOrange, 0x1f));
        g.fillEllipse (badge.expanded (10.0f));
        OrluneIconography::drawGlyph (g, badge, step.glyph, kOrange, 1.0f, alpha);
    }

    auto text = layout.header;
    if (step.eyebrow.isNotEmpty())
    {
        const int h = std::min (22, text.getHeight());
        g.setColour (kOrange);
        g.setFont (OrluneFonts::bold (15.5f));
        g.drawText (step.eyebrow, text.withHeight (h).toFloat(), kCentred, true);
        dropTop (text, h);
        dropTop (text, std::min (text.getHeight(), 4));
    }
    g.setColour (kHeadline);
    g.setFont (OrluneFonts::bold (38.0f));
    drawFitted (g, step.title, text.withHeight (std::min (58, text.getHeight())), kCentred, 2);

    auto lower = layout.heroText;
    if (!step.glyphRow.empty())
    {
        const int n = (int)step.glyphRow.size();
        const int r = std::min (34, lower.getHeight());
        int x = lower.getX() + (lower.getWidth() - 42 * n) / 2;
        const int y0 = lower.getY() - (34 - r) / 2;
        int rem = 42 * n;
        for (auto chip : step.glyphRow)
        {
            const int cw = std::min (34, rem);
            OrluneIconography::drawGlyph (g, juce::Rectangle<int> (x + 4, y0 + 4, std::max (0, cw - 8), 26).toFloat(),
                                          chip, kAmber, 0.76f, alpha);
            rem -= cw;
            const int gap = std::min (8, rem);
            x += cw + gap;
            rem -= gap;
        }
        dropTop (lower, r + std::min (lower.getHeight() - r, 8));
    }
    g.setColour (withAlphaByte (juce::Colours::white, 0xe0));
    g.setFont (OrluneFonts::regular (18.5f));
    drawFitted (g, step.body,
                {lower.getX() + 24, lower.getY(), std::max (0, lower.getWidth() - 48), std::max (0, lower.getHeight())},
                kCentredTop, 4);
}

void OnboardingCard::paintStandard (juce::Graphics& g, const Layout& layout, const Step& step) const
{
    auto text = layout.header;
    const int tw = std::max (0, text.getWidth() - 14);
    if (step.showGlyph)
        OrluneIconography::drawGlyph (g, layout.badge.toFloat(), step.glyph, kOrange, 0.88f, alpha);

    if (step.eyebrow.isNotEmpty())
    {
        const int h = std::min (22, text.getHeight());
        g.setColour (kOrange);
        g.setFont (OrluneFonts::bold (15.0f));
        g.drawText (step.eyebrow, juce::Rectangle<int> (text.getX(), text.getY(), tw, h).toFloat(), kCentredLeft, true);
        dropTop (text, h);
        dropTop (text, std::min (text.getHeight(), 4));
    }

    {
        const int h = std::min (50, text.getHeight());
        g.setColour (kHeadline);
        g.setFont (OrluneFonts::bold (36.0f));
        drawFitted (g, step.title, {text.getX(), text.getY(), tw, h}, kCentredLeft, 2);
        dropTop (text, h);
        dropTop (text, std::min (text.getHeight(), 8));
    }

    if (!step.glyphRow.empty())
    {
        if (text.getWidth() >= 15 && text.getHeight() > 0)
        {
            juce::Rectangle<int> row{text.getX(), text.getY(), tw, std::min (36, text.getHeight())};
            for (auto chip : step.glyphRow)
            {
                const int cw = std::min (34, row.getWidth());
                OrluneIconography::drawGlyph (g,
                                              juce::Rectangle<int> (row.getX() + 4, row.getY() + 4,
                                                                    std::max (0, cw - 8),
                                                                    std::max (0, row.getHeight() - 8))
                                                  .toFloat(),
                                              chip, kAmber, 0.75f, alpha);
                row.removeFromLeft (cw + std::min (row.getWidth() - cw, 8));
            }
        }
        dropTop (text, std::min (42, text.getHeight()));
    }

    const int length = step.body.length();
    g.setColour (withAlphaByte (juce::Colours::white, 0xe0));
    g.setFont (OrluneFonts::regular (paragraphHeightFor (length)));
    drawFitted (g, step.body, {text.getX(), text.getY(), std::max (0, tw - 14), text.getHeight()}, kTopLeft,
                paragraphLinesFor (length));

    const auto media = layout.media;
    if (media.getWidth() >= 1 && media.getHeight() >= 1)
    {
        if (!step.valueCards.empty())
            paintValueCards (g, media, step);
        else if (step.media.type != 0 && step.media.image.isValid())
            paintPicture (g, media, step);
    }

    const int n = (int)steps.size();
    const auto footer = layout.footer;
    if (n >= 2 && footer.getWidth() > 0 && footer.getHeight() > 0)
    {
        int x = footer.getX() + (footer.getWidth() - 14 * n) / 2;
        const int y0 = footer.getY() + (footer.getHeight() - 10) / 2;
        int rem = 14 * n;
        for (int index = 0; index < n; ++index)
        {
            const int slot = std::min (10, rem);
            rem -= slot;
            const int gap = std::min (4, rem);
            g.setColour (index == getCurrentIndex() ? withAlphaByte (kOrange, 0xeb)
                                                    : withAlphaByte (juce::Colours::white, 0x38));
            g.fillEllipse ((float)(x + (slot - 6) / 2), (float)(y0 + 2), 6.0f, 6.0f);
            x += slot + gap;
            rem -= gap;
        }
    }
}

void OnboardingCard::paintValueCards (juce::Graphics& g, juce::Rectangle<int> media, const Step& step) const
{
    g.setColour (kMediaFill);
    g.fillRoundedRectangle (toFloat (media), 18.0f);
    g.setColour (withAlphaByte (juce::Colours::white, 0x1f));
    g.drawRoundedRectangle (toFloat (media), 18.0f, 1.0f);

    const bool withNote = step.valueCardsNote.isNotEmpty();
    juce::Rectangle<int> inner{media.getX() + 18, media.getY() + 16, std::max (0, media.getWidth() - 36),
                               std::max (0, media.getHeight() - 32)};
    juce::Rectangle<int> note;
    if (withNote)
        note = inner.removeFromBottom (std::min (42, inner.getHeight()));

    const auto cards = layoutValueCards (media, (int)step.valueCards.size(), withNote);
    const bool wide = media.getWidth() >= 756;
    for (size_t index = 0; index < cards.size(); ++index)
    {
        const auto& value = step.valueCards[index];
        const auto r = cards[index];
        if (wide)
        {
            g.setColour (value.accent ? withAlphaByte (kOrange, 0x21) : withAlphaByte (juce::Colours::white, 0x0b));
            g.fillRoundedRectangle (toFloat (r), 14.0f);
            g.setColour (value.accent ? withAlphaByte (kOrange, 0x99) : withAlphaByte (juce::Colours::white, 0x1f));
            g.drawRoundedRectangle (toFloat (r), 14.0f, value.accent ? 1.4f : 1.0f);

            const int cx = r.getX() + 16;
            const int cw = std::max (0, r.getWidth() - 32);
            juce::Rectangle<int> rows{cx, r.getY() + 14, cw, std::max (0, r.getHeight() - 28)};
            const auto label = rows.removeFromTop (std::min (20, rows.getHeight()));
            dropTop (rows, 4);
            const auto valueRow = rows.removeFromTop (std::min (54, rows.getHeight()));
            dropTop (rows, 6);
            g.setColour (kAmber);
            g.setFont (OrluneFonts::bold (13.0f));
            g.drawText (value.label, label.toFloat(), kCentredLeft, true);
            g.setColour (kHeadline);
            g.setFont (OrluneFonts::bold (22.0f));
            drawFitted (g, value.value, valueRow, kTopLeft, 2);
            g.setColour (withAlphaByte (juce::Colours::white, 0xcc));
            g.setFont (OrluneFonts::regular (16.2f));
            drawFitted (g, value.detail, rows, kTopLeft, 5);
        }
        else
        {
            g.setColour (value.accent ? withAlphaByte (kOrange, 0x1f) : withAlphaByte (juce::Colours::white, 0x0b));
            g.fillRoundedRectangle (toFloat (r), 12.0f);
            g.setColour (value.accent ? withAlphaByte (kOrange, 0x94) : withAlphaByte (juce::Colours::white, 0x1f));
            g.drawRoundedRectangle (toFloat (r), 12.0f, value.accent ? 1.3f : 1.0f);

            const int span = std::max (0, media.getWidth() - 64);
            const int lw = std::min (96, span);
            const int c = std::max (0, r.getHeight() - 20);
            const int hh = std::min (24, c);
            const int headY = r.getY() + 10;
            g.setColour (kAmber);
            g.setFont (OrluneFonts::bold (12.5f));
            g.drawText (value.label, juce::Rectangle<int> (media.getX() + 32, headY, lw, hh).toFloat(), kCentredLeft,
                        true);
            g.setColour (kHeadline);
            g.setFont (OrluneFonts::bold (19.0f));
            g.drawText (value.value, juce::Rectangle<int> (media.getX() + 32 + lw, headY, span - lw, hh).toFloat(),
                        kCentredLeft, true);
            g.setColour (withAlphaByte (juce::Colours::white, 0xcc));
            g.setFont (OrluneFonts::regular (15.0f));
            drawFitted (g, value.detail, {media.getX() + 32, headY + hh, span, c - hh}, kTopLeft, 2);
        }
    }

    if (withNote && note.getWidth() > 0 && note.getHeight() > 0)
    {
        g.setColour (withAlphaByte (juce::Colours::white, 0xb8));
        g.setFont (OrluneFonts::regular (16.0f));
        drawFitted (g, step.valueCardsNote, note.reduced (6, 2), kCentred, 2);
    }
}

void OnboardingCard::paintPicture (juce::Graphics& g, juce::Rectangle<int> media, const Step& step) const
{
    g.setColour (kMediaFill);
    g.fillRoundedRectangle (toFloat (media), 18.0f);
    g.setColour (withAlphaByte (juce::Colours::white, 0x21));
    g.drawRoundedRectangle (toFloat (media), 18.0f, 1.1f);
    g.setColour (withAlphaByte (kOrange, 0x57));
    g.drawRoundedRectangle (toFloat (media.reduced (2)), 16.0f, 1.2f);

    const juce::Rectangle<int> imageArea{media.getX() + 14, media.getY() + 14, std::max (0, media.getWidth() - 28),
                                         std::max (0, media.getHeight() - 28)};
    const auto& image = step.media.image;
    const auto source = sourceRectangleForCrop (step.media.crop, image.getWidth(), image.getHeight());

    if (!imageArea.isEmpty())
    {
        const float aspect = (float)source.getWidth() / (float)source.getHeight();
        int dx, dy, dw, dh;
        if ((float)imageArea.getWidth() / (float)imageArea.getHeight() > aspect)
        {
            dh = imageArea.getHeight();
            dw = juce::roundToInt (aspect * (float)imageArea.getHeight());
            dx = imageArea.getX() + (imageArea.getWidth() - dw) / 2;
            dy = imageArea.getY();
        }
        else
        {
            dw = imageArea.getWidth();
            dh = juce::roundToInt ((float)imageArea.getWidth() / aspect);
            dx = imageArea.getX();
            dy = imageArea.getY() + (imageArea.getHeight() - dh) / 2;
        }
        if (dw > 0 && dh > 0)
        {
            juce::Graphics::ScopedSaveState clipped (g);
            g.reduceClipRegion (imageArea);
            g.setColour (kLetterbox);
            g.fillRect (imageArea);
            g.drawImage (image, dx, dy, dw, dh, source.getX(), source.getY(), source.getWidth(), source.getHeight());
        }
    }
    g.setColour (withAlphaByte (juce::Colours::white, 0x14));
    g.drawRoundedRectangle (toFloat (imageArea), 12.0f, 0.8f);
}
