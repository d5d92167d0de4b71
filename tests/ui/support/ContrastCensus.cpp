#include "ui/support/ContrastCensus.h"

#include "ui/foundation/colour/ColourContrast.h"
#include "ui/foundation/pixels/RepaintBarrier.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>

namespace orlune::test::ui
{
namespace
{
// The characters of a face by glyph number, found by asking the face for each character.
class GlyphNames
{
public:
    juce::juce_wchar characterOf (juce::Typeface* face, int glyph)
    {
        if (face == nullptr)
            return '?';
        auto& table = tables[face];
        if (table.empty())
        {
            juce::String characters;
            for (juce::juce_wchar c = 32; c < 127; ++c)
                characters += juce::String::charToString (c);
            characters += juce::String::fromUTF8 ("\xc2\xb7\xc2\xb0\xc2\xb5\xe2\x80\xa6\xe2\x80\x93\xe2\x80\x94"
                                                  "\xe2\x88\x86\xe2\x86\x92\xe2\x86\x90\xe2\x96\xb6\xe2\x96\xbc");
            for (const auto c : characters)
            {
                juce::Array<int> glyphs;
                juce::Array<float> offsets;
                face->getGlyphPositions (juce::String::charToString (c), glyphs, offsets);
                if (glyphs.size() == 1)
                    table.emplace (glyphs[0], c);
            }
        }
        const auto found = table.find (glyph);
        return found != table.end() ? found->second : (juce::juce_wchar)'?';
    }

private:
    std::map<juce::Typeface*, std::map<int, juce::juce_wchar>> tables;
};

GlyphNames& glyphNames()
{
    static GlyphNames names;
    return names;
}

// The colour a fill gives a point of user space (the gradient's colour there for a
// gradient, a middle grey for an image fill), with the fill's opacity.
juce::Colour inkAt (const juce::FillType& fill, juce::Point<float> point)
{
    if (fill.isColour())
        return fill.colour;
    if (fill.isGradient())
    {
        const auto& gradient = *fill.gradient;
        const auto p1 = gradient.point1.transformedBy (fill.transform);
        const auto p2 = gradient.point2.transformedBy (fill.transform);
        const auto span = p2 - p1;
        const auto length = span.getDistanceFromOrigin();
        double position = 0.0;
        if (length > 0.0f)
            position = gradient.isRadial ? point.getDistanceFrom (p1) / length
                                         : ((point - p1).getDotProduct (span)) / (length * length);
        const auto colour = gradient.getColourAtPosition (juce::jlimit (0.0, 1.0, position));
        return colour.withMultipliedAlpha (fill.getOpacity());
    }
    return juce::Colour (0xff808080).withAlpha (fill.getOpacity());
}

// What the context keeps of the renderer's state to measure a glyph: the user-to-picture
// transform, the font and the fill (its opacity included), saved and restored with it.
struct DrawingState
{
    juce::AffineTransform transform;
    juce::Font font;
    juce::FillType fill;
    juce::Graphics::ResamplingQuality quality = juce::Graphics::mediumResamplingQuality;
};

// A picture drawn into: the picture itself, or a transparency layer over the part of the one
// below its clip covered when it began, laid onto that one with `opacity` when it ends.
struct Target
{
    juce::Image image;
    std::unique_ptr<juce::LowLevelGraphicsSoftwareRenderer> renderer;
    juce::Point<int> position; // where the image's (0, 0) lies in the picture
    float opacity = 1.0f;
};

// A pixel of the text being measured: how much its glyphs cover it (0..255) and its colour
// just before the text touched it.
struct TextPixel
{
    int coverage = 0;
    juce::Colour before;
};

// The glyphs of one text as they arrive.
struct OpenText
{
    MeasuredText text;
    std::unordered_map<juce::uint32, TextPixel> pixels; // by y << 16 | x in the picture
    std::vector<juce::Point<int>> order;                // the pixels in the order first met
    const juce::Typeface* face = nullptr;
    float fontHeight = 0.0f;
    float baseline = 0.0f, nextX = 0.0f;
};

// Each measured text's pixels that its glyphs cover most, as they were once it was drawn:
// where they lie in the picture and their colour there.
struct DrawnText
{
    std::vector<std::pair<juce::Point<int>, juce::Colour>> pixels;
};

juce::uint32 keyOf (juce::Point<int> p) noexcept
{
    return ((juce::uint32)p.y << 16) | (juce::uint32)(p.x & 0xffff);
}

class MeasuringContext : public juce::LowLevelGraphicsContext
{
public:
    MeasuringContext (const juce::Image& picture, std::vector<MeasuredText>& results)
        : measured (results)
    {
        targets.push_back ({picture, std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (picture), {}, 1.0f});
        states.emplace_back();
    }

    // Measures the text still open; call once the drawing is done.
    void finish() { closeText(); }

    std::vector<DrawnText> drawnTexts;

    bool isVectorDevice() const override { return false; }
    void setOrigin (juce::Point<int> o) override
    {
        state().transform = juce::AffineTransform::translation (o).followedBy (state().transform);
        renderer().setOrigin (o);
    }
    void addTransform (const juce::AffineTransform& t) override
    {
        state().transform = t.followedBy (state().transform);
        renderer().addTransform (t);
    }
    float getPhysicalPixelScaleFactor() override { return renderer().getPhysicalPixelScaleFactor(); }
    bool clipToRectangle (const juce::Rectangle<int>& r) override { return renderer().clipToRectangle (r); }
    bool clipToRectangleList (const juce::RectangleList<int>& r) override { return renderer().clipToRectangleList (r); }
    void excludeClipRectangle (const juce::Rectangle<int>& r) override { renderer().excludeClipRectangle (r); }
    void clipToPath (const juce::Path& p, const juce::AffineTransform& t) override { renderer().clipToPath (p, t); }
    void clipToImageAlpha (const juce::Image& i, const juce::AffineTransform& t) override
    {
        renderer().clipToImageAlpha (i, t);
    }
    bool clipRegionIntersects (const juce::Rectangle<int>& r) override { return renderer().clipRegionIntersects (r); }
    juce::Rectangle<int> getClipBounds() const override { return targets.back().renderer->getClipBounds(); }
    bool isClipEmpty() const override { return targets.back().renderer->isClipEmpty(); }
    void saveState() override
    {
        states.push_back (state());
        renderer().saveState();
    }
    void restoreState() override
    {
        if (states.size() > 1)
            states.pop_back();
        renderer().restoreState();
    }

    // A layer of its own over the clip's bounds, drawn with the state so far. Inside it the
    // clip is those bounds: a clip of another shape holds again where the layer is laid down,
    // through the renderer below.
    void beginTransparencyLayer (float opacity) override
    {
        closeText();
        const auto bounds = clipInPicture();
        states.push_back (state());
        Target layer;
        layer.position = bounds.getPosition();
        layer.opacity = opacity;
        layer.image = juce::Image (juce::Image::ARGB, juce::jmax (1, bounds.getWidth()), juce::jmax (1, bounds.getHeight()),
                                   true, juce::SoftwareImageType());
        layer.renderer = std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (layer.image);
        if (bounds.isEmpty())
            layer.renderer->clipToRectangle ({});
        layer.renderer->addTransform (
            state().transform.translated ((float)-layer.position.x, (float)-layer.position.y));
        layer.renderer->setFill (state().fill);
        layer.renderer->setFont (state().font);
        layer.renderer->setInterpolationQuality (state().quality);
        targets.push_back (std::move (layer));
    }

    void endTransparencyLayer() override
    {
        closeText();
        if (targets.size() < 2)
            return;
        auto layer = std::move (targets.back());
        targets.pop_back();
        if (states.size() > 1)
            states.pop_back();
        // Laid down one to one through the renderer below, with its clip.
        auto& below = renderer();
        const auto toBelow = state().transform.translated ((float)-targets.back().position.x,
                                                           (float)-targets.back().position.y);
        if (toBelow.getDeterminant() == 0.0f)
            return;
        below.saveState();
        below.addTransform (toBelow.inverted());
        below.setFill (juce::FillType (juce::Colours::black.withAlpha (layer.opacity)));
        below.drawImage (layer.image, juce::AffineTransform::translation (layer.position - targets.back().position));
        below.restoreState();
    }

    void setFill (const juce::FillType& f) override
    {
        state().fill = f;
        renderer().setFill (f);
    }
    void setOpacity (float opacity) override
    {
        state().fill.setOpacity (opacity);
        renderer().setOpacity (opacity);
    }
    void setInterpolationQuality (juce::Graphics::ResamplingQuality q) override
    {
        state().quality = q;
        renderer().setInterpolationQuality (q);
    }

    void fillRect (const juce::Rectangle<int>& r, bool replace) override { closeText(), renderer().fillRect (r, replace); }
    void fillRect (const juce::Rectangle<float>& r) override { closeText(), renderer().fillRect (r); }
    void fillRectList (const juce::RectangleList<float>& list) override { closeText(), renderer().fillRectList (list); }
    void fillPath (const juce::Path& p, const juce::AffineTransform& t) override { closeText(), renderer().fillPath (p, t); }
    void drawImage (const juce::Image& i, const juce::AffineTransform& t) override { closeText(), renderer().drawImage (i, t); }
    void drawLine (const juce::Line<float>& l) override { closeText(), renderer().drawLine (l); }

    void setFont (const juce::Font& f) override
    {
        state().font = f;
        renderer().setFont (f);
    }
    const juce::Font& getFont() override { return renderer().getFont(); }

    void drawGlyph (int glyph, const juce::AffineTransform& t) override
    {
        measureGlyph (glyph, t);
        renderer().drawGlyph (glyph, t);
    }

private:
    DrawingState& state() { return states.back(); }
    juce::LowLevelGraphicsSoftwareRenderer& renderer() { return *targets.back().renderer; }

    // The clip's bounds in the picture's pixels.
    juce::Rectangle<int> clipInPicture()
    {
        if (renderer().isClipEmpty())
            return {};
        const auto& top = targets.back();
        const auto inUser = renderer().getClipBounds().toFloat();
        return inUser.transformedBy (state().transform)
            .getSmallestIntegerContainer()
            .getIntersection (top.image.getBounds() + top.position);
    }

    // The pixel at `p` of the picture as it would show now: each layer laid down on the one
    // below with its opacity, the picture on black.
    juce::Colour pixelAt (juce::Point<int> p) const
    {
        const auto pixelOf = [p] (const Target& target)
        {
            const auto at = p - target.position;
            return target.image.getBounds().contains (at) ? target.image.getPixelAt (at.x, at.y) : juce::Colour();
        };
        auto colour = pixelOf (targets.back());
        for (auto i = targets.size() - 1; i > 0; --i)
            colour = pixelOf (targets[i - 1]).overlaidWith (colour.withMultipliedAlpha (targets[i].opacity));
        return juce::Colours::black.overlaidWith (colour);
    }

    // The product of the layers' opacities, which the ink of a text inside them meets too.
    float layerOpacity() const
    {
        float opacity = 1.0f;
        for (const auto& target : targets)
            opacity *= target.opacity;
        return opacity;
    }

    void measureGlyph (int glyph, const juce::AffineTransform& t)
    {
        const auto& font = state().font;
        const auto& fill = state().fill;
        auto* face = font.getTypefacePtr().get();
        if (face == nullptr)
            return;

        juce::Path outline;
        face->getOutlineForGlyph (glyph, outline);
        if (outline.isEmpty())
            return;
        const auto toUser = juce::AffineTransform::scale (font.getHeight() * font.getHorizontalScale(), font.getHeight())
                                .followedBy (t);
        outline.applyTransform (toUser.followedBy (state().transform));

        // A glyph mostly outside the clip (at the edge of a scrolled view, say) shows a sliver
        // no one reads as a letter: it is left out. Its text's other glyphs are measured.
        const auto whole = outline.getBounds().getSmallestIntegerContainer().expanded (1);
        const auto area = whole.getIntersection (clipInPicture());
        if (area.isEmpty() || 2 * (long long)area.getWidth() * area.getHeight() < (long long)whole.getWidth() * whole.getHeight())
            return;

        const auto userCentre = outline.getBounds().getCentre().transformedBy (state().transform.inverted());
        const auto ink = inkAt (fill, userCentre).withMultipliedAlpha (layerOpacity());
        if (ink.getAlpha() == 0)
            return;

        // How much the glyph covers each pixel.
        juce::Image mask (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true,
                          juce::SoftwareImageType());
        {
            juce::Graphics mg (mask);
            mg.setColour (juce::Colours::white);
            mg.fillPath (outline, juce::AffineTransform::translation (-area.toFloat().getPosition()));
        }

        const auto deviceScale = std::sqrt (std::abs (state().transform.getDeterminant()));
        const auto height = font.getHeight() * deviceScale;
        const auto origin = juce::Point<float>().transformedBy (t);
        const auto character = glyphNames().characterOf (face, glyph);

        const bool continues = open != nullptr && open->face == face && open->fontHeight == height &&
                               open->text.ink == ink && std::abs (open->baseline - origin.y) < 0.5f &&
                               origin.x >= open->nextX - 1.0f && origin.x < open->nextX + 2.0f * font.getHeight();
        if (!continues)
        {
            closeText();
            open = std::make_unique<OpenText>();
            open->face = face;
            open->fontHeight = height;
            open->baseline = origin.y;
            open->text.height = height;
            open->text.bold = font.isBold() || face->getStyle().containsIgnoreCase ("bold");
            open->text.family = face->getName();
            open->text.ink = ink;
            open->text.area = area;
        }
        else if (origin.x > open->nextX + 0.25f * font.getHeight())
        {
            open->text.text << ' ';
        }
        open->text.text += juce::String::charToString (character);
        open->text.area = open->text.area.getUnion (area);
        open->nextX = origin.x + font.getStringWidthFloat (juce::String::charToString (character));

        // Every pixel of the glyph's area is taken as it was before the text touched it, the ones
        // the glyph misses too: the next glyph may cover them after this one brushed them.
        const juce::Image::BitmapData coverage (mask, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const juce::Point<int> p (area.getX() + x, area.getY() + y);
                auto [entry, added] = open->pixels.try_emplace (keyOf (p));
                if (added)
                {
                    entry->second.before = pixelAt (p);
                    open->order.push_back (p);
                }
                entry->second.coverage = juce::jmax (entry->second.coverage, (int)*coverage.getPixelPointer (x, y));
            }
    }

    void closeText()
    {
        if (open == nullptr)
            return;
        auto finished = std::move (open);
        int most = 0;
        for (const auto& [key, pixel] : finished->pixels)
            most = juce::jmax (most, pixel.coverage);
        if (most == 0)
            return;

        struct Judged
        {
            float ratio;
            juce::Colour colour, under;
        };
        std::vector<Judged> inked, drawn;
        DrawnText kept;
        const auto& ink = finished->text.ink;
        for (const auto& p : finished->order)
        {
            const auto& pixel = finished->pixels[keyOf (p)];
            if (pixel.coverage == 0)
                continue;
            const auto now = pixelAt (p);
            drawn.push_back ({OrluneUI::contrastRatio (now, pixel.before), now, pixel.before});
            // The ink is judged where the glyphs cover most: at least half of their most.
            if (2 * pixel.coverage >= most)
            {
                const auto inked_ = pixel.before.overlaidWith (ink);
                inked.push_back ({OrluneUI::contrastRatio (inked_, pixel.before), inked_, pixel.before});
                kept.pixels.push_back ({p, now});
            }
        }
        const auto byRatio = [] (const Judged& a, const Judged& b) { return a.ratio < b.ratio; };
        const auto quartile = inked.begin() + (std::ptrdiff_t)(inked.size() / 4);
        std::nth_element (inked.begin(), quartile, inked.end(), byRatio);
        // The second-best pixel, or the 99th percentile of many.
        const auto fromTop = juce::jmin (drawn.size() - 1, (std::size_t)1 + drawn.size() / 100);
        const auto percentile = drawn.end() - 1 - (std::ptrdiff_t)fromTop;
        std::nth_element (drawn.begin(), percentile, drawn.end(), byRatio);

        auto& text = finished->text;
        text.ratio = quartile->ratio;
        text.background = quartile->under;
        text.drawnRatio = percentile->ratio;
        text.drawn = percentile->colour;
        text.drawnOn = percentile->under;
        measured.push_back (std::move (text));
        drawnTexts.push_back (std::move (kept));
    }

    std::vector<MeasuredText>& measured;
    std::vector<Target> targets;
    std::vector<DrawingState> states;
    std::unique_ptr<OpenText> open;
};

// Whether most of a text's pixels changed clearly after it was drawn: something was drawn
// over it (a modal backdrop, a card), so it is not what the user reads there.
bool coveredLater (const DrawnText& drawn, const juce::Image& picture)
{
    int changed = 0;
    for (const auto& [at, colour] : drawn.pixels)
    {
        const auto now = juce::Colours::black.overlaidWith (picture.getPixelAt (at.x, at.y));
        const int distance = juce::jmax (std::abs (now.getRed() - colour.getRed()),
                                         std::abs (now.getGreen() - colour.getGreen()),
                                         std::abs (now.getBlue() - colour.getBlue()));
        changed += distance > 40 ? 1 : 0;
    }
    return 2 * changed > (int)drawn.pixels.size();
}
// A text drawn again a moment later at (nearly) the same place is the first one's shadow or
// glow: only the text on top is read.
bool isUnderlay (const std::vector<MeasuredText>& texts, std::size_t i)
{
    const auto& under = texts[i];
    for (std::size_t j = i + 1; j < std::min (texts.size(), i + 8); ++j)
    {
        const auto& over = texts[j];
        const auto offset = over.area.getCentre() - under.area.getCentre();
        const auto near = juce::jmax (2.0f, 0.2f * over.height);
        if (over.text == under.text && std::abs (over.height - under.height) < 0.5f &&
            (float)std::abs (offset.x) <= near && (float)std::abs (offset.y) <= near)
            return true;
    }
    return false;
}
} // namespace

juce::String MeasuredText::describe() const
{
    return "\"" + text + "\" " + juce::String (height, 1) + " px" + (bold ? " bold" : "") + (disabled ? " disabled" : "") +
           ", " + family + ", ink " + ink.toDisplayString (true) + " on " + background.toDisplayString (false) + " " +
           juce::String (ratio, 2) + ":1, drawn " + drawn.toDisplayString (false) + " on " +
           drawnOn.toDisplayString (false) + " " + juce::String (drawnRatio, 2) + ":1 < " + juce::String (required(), 1) +
           ":1";
}

Census takeCensus (int width, int height, const std::function<void (juce::Graphics&)>& draw)
{
    Census census;
    census.picture = juce::Image (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), false,
                                  juce::SoftwareImageType());
    census.picture.clear (census.picture.getBounds(), juce::Colours::black);
    std::vector<MeasuredText> drawn;
    MeasuringContext context (census.picture, drawn);
    {
        juce::Graphics g (context);
        draw (g);
    }
    context.finish();
    for (std::size_t i = 0; i < drawn.size(); ++i)
        (isUnderlay (drawn, i) || coveredLater (context.drawnTexts[i], census.picture) ? census.hidden : census.shown)
            .push_back (drawn[i]);
    return census;
}

Census takeCensus (juce::Component& component)
{
    // Every cached image in the interface but a repaint barrier (which paints the component
    // as it is) comes from setBufferedToImage.
    std::vector<juce::Component*> buffered;
    std::function<void (juce::Component&)> unbuffer = [&] (juce::Component& c)
    {
        if (auto* cached = c.getCachedComponentImage(); cached != nullptr && dynamic_cast<OrluneUI::RepaintBarrier*> (cached) == nullptr)
        {
            c.setBufferedToImage (false);
            buffered.push_back (&c);
        }
        for (auto* child : c.getChildren())
            unbuffer (*child);
    };
    unbuffer (component);
    auto census = takeCensus (component.getWidth(), component.getHeight(),
                              [&] (juce::Graphics& g) { component.paintEntireComponent (g, true); });
    for (auto* c : buffered)
        c->setBufferedToImage (true);
    return census;
}

std::vector<MeasuredText> measureTexts (int width, int height, const std::function<void (juce::Graphics&)>& draw,
                                        juce::Image* picture)
{
    auto census = takeCensus (width, height, draw);
    if (picture != nullptr)
        *picture = census.picture;
    return std::move (census.shown);
}

std::vector<MeasuredText> measureTexts (juce::Component& component, juce::Image* picture)
{
    auto census = takeCensus (component);
    if (picture != nullptr)
        *picture = census.picture;
    return std::move (census.shown);
}
} // namespace orlune::test::ui
