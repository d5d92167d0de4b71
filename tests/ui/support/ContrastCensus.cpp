#include "ui/support/ContrastCensus.h"

#include "ui/foundation/ColourContrast.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace orlune::test::ui
{
namespace
{
using SavedState = juce::RenderingHelpers::SoftwareRendererSavedState;

// The software renderer keeps its transform, target image and clip in a state stack JUCE does
// not publish; a class derived from it may name it.
struct RendererState : juce::LowLevelGraphicsSoftwareRenderer
{
    static SavedState& of (juce::LowLevelGraphicsSoftwareRenderer& renderer)
    {
        auto& stack = renderer.*(&RendererState::stack);
        return *stack;
    }
};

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

// One transparency layer: its image, where it lies in the layer (or picture) below, and the
// opacity it is drawn there with.
struct Layer
{
    juce::Image image;
    juce::Point<int> position;
    float opacity = 1.0f;
};

// The glyphs of one text as they arrive.
struct OpenText
{
    MeasuredText text;
    std::vector<float> ratios;
    std::vector<juce::Colour> backgrounds;
    std::vector<juce::Point<int>> where;     // each measured pixel's place in the picture, in the
    std::vector<juce::Point<int>> whereTop; // topmost image at the time
    const juce::Typeface* face = nullptr;
    float fontHeight = 0.0f;
    float baseline = 0.0f, nextX = 0.0f;
};

class MeasuringContext : public juce::LowLevelGraphicsContext
{
public:
    MeasuringContext (const juce::Image& picture, std::vector<MeasuredText>& results)
        : renderer (picture)
        , base (picture)
        , measured (results)
    {
    }

    // Measures the text still open; call once the drawing is done.
    void finish() { closeText(); }

    bool isVectorDevice() const override { return false; }
    void setOrigin (juce::Point<int> o) override { renderer.setOrigin (o); }
    void addTransform (const juce::AffineTransform& t) override { renderer.addTransform (t); }
    float getPhysicalPixelScaleFactor() override { return renderer.getPhysicalPixelScaleFactor(); }
    bool clipToRectangle (const juce::Rectangle<int>& r) override { return renderer.clipToRectangle (r); }
    bool clipToRectangleList (const juce::RectangleList<int>& r) override { return renderer.clipToRectangleList (r); }
    void excludeClipRectangle (const juce::Rectangle<int>& r) override { renderer.excludeClipRectangle (r); }
    void clipToPath (const juce::Path& p, const juce::AffineTransform& t) override { renderer.clipToPath (p, t); }
    void clipToImageAlpha (const juce::Image& i, const juce::AffineTransform& t) override
    {
        renderer.clipToImageAlpha (i, t);
    }
    bool clipRegionIntersects (const juce::Rectangle<int>& r) override { return renderer.clipRegionIntersects (r); }
    juce::Rectangle<int> getClipBounds() const override { return renderer.getClipBounds(); }
    bool isClipEmpty() const override { return renderer.isClipEmpty(); }
    void saveState() override { renderer.saveState(); }
    void restoreState() override { renderer.restoreState(); }

    void beginTransparencyLayer (float opacity) override
    {
        closeText();
        auto& before = RendererState::of (renderer);
        const auto bounds = before.clip != nullptr ? before.clip->getClipBounds() : juce::Rectangle<int>();
        const auto below = before.image;
        renderer.beginTransparencyLayer (opacity);
        auto& after = RendererState::of (renderer);
        // An empty clip makes no layer image: drawing there draws nothing.
        layers.push_back ({after.image, after.image == below ? juce::Point<int>() : bounds.getPosition(), opacity});
    }

    void endTransparencyLayer() override
    {
        closeText();
        renderer.endTransparencyLayer();
        if (!layers.empty())
            layers.pop_back();
    }

    void setFill (const juce::FillType& f) override { renderer.setFill (f); }
    void setOpacity (float opacity) override { renderer.setOpacity (opacity); }
    void setInterpolationQuality (juce::Graphics::ResamplingQuality q) override { renderer.setInterpolationQuality (q); }

    void fillRect (const juce::Rectangle<int>& r, bool replace) override { closeText(), renderer.fillRect (r, replace); }
    void fillRect (const juce::Rectangle<float>& r) override { closeText(), renderer.fillRect (r); }
    void fillRectList (const juce::RectangleList<float>& list) override { closeText(), renderer.fillRectList (list); }
    void fillPath (const juce::Path& p, const juce::AffineTransform& t) override { closeText(), renderer.fillPath (p, t); }
    void drawImage (const juce::Image& i, const juce::AffineTransform& t) override { closeText(), renderer.drawImage (i, t); }
    void drawLine (const juce::Line<float>& l) override { closeText(), renderer.drawLine (l); }

    void setFont (const juce::Font& f) override { renderer.setFont (f); }
    const juce::Font& getFont() override { return renderer.getFont(); }

    void drawGlyph (int glyph, const juce::AffineTransform& t) override
    {
        measureGlyph (glyph, t);
        renderer.drawGlyph (glyph, t);
    }

private:
    // The pixel at `p` of the topmost image, composited down through every layer onto the
    // picture, then onto black; `inPicture` is where it lies in the picture.
    juce::Colour backgroundAt (juce::Point<int> p, juce::Point<int>* inPicture = nullptr) const
    {
        if (layers.empty())
        {
            if (inPicture != nullptr)
                *inPicture = p;
            return juce::Colours::black.overlaidWith (base.getPixelAt (p.x, p.y));
        }
        std::vector<juce::Colour> stack;
        auto at = p;
        for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer)
        {
            stack.push_back (layer->image.getPixelAt (at.x, at.y).withMultipliedAlpha (layer->opacity));
            at += layer->position;
        }
        auto colour = juce::Colours::black.overlaidWith (base.getPixelAt (at.x, at.y));
        for (auto c = stack.rbegin(); c != stack.rend(); ++c)
            colour = colour.overlaidWith (*c);
        if (inPicture != nullptr)
            *inPicture = at;
        return colour;
    }

    // Where the topmost image's (0, 0) lies in the picture.
    juce::Point<int> pictureOffset() const
    {
        juce::Point<int> offset;
        for (const auto& layer : layers)
            offset += layer.position;
        return offset;
    }

    // The product of the layers' opacities, which the ink of a text inside them meets too.
    float layerOpacity() const
    {
        float opacity = 1.0f;
        for (const auto& layer : layers)
            opacity *= layer.opacity;
        return opacity;
    }

    void measureGlyph (int glyph, const juce::AffineTransform& t)
    {
        auto& state = RendererState::of (renderer);
        const auto& font = state.font;
        const auto& fill = state.fillType;
        auto* face = font.getTypefacePtr().get();
        if (state.clip == nullptr || face == nullptr)
            return;

        juce::Path outline;
        face->getOutlineForGlyph (glyph, outline);
        if (outline.isEmpty())
            return;
        const auto toUser = juce::AffineTransform::scale (font.getHeight() * font.getHorizontalScale(), font.getHeight())
                                .followedBy (t);
        const auto toDevice = toUser.followedBy (state.transform.getTransform());
        outline.applyTransform (toDevice);

        const auto area = outline.getBounds().getSmallestIntegerContainer().expanded (1)
                              .getIntersection (state.clip->getClipBounds())
                              .getIntersection (state.image.getBounds());
        if (area.isEmpty())
            return;

        // Which pixels the glyph covers: at least half of each.
        juce::Image mask (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true,
                          juce::SoftwareImageType());
        {
            juce::Graphics mg (mask);
            mg.setColour (juce::Colours::white);
            mg.fillPath (outline, juce::AffineTransform::translation (-area.toFloat().getPosition()));
        }

        const auto userCentre = juce::Path (outline).getBounds().getCentre().transformedBy (
            state.transform.getTransform().inverted());
        const auto ink = inkAt (fill, userCentre).withMultipliedAlpha (layerOpacity());
        if (ink.getAlpha() == 0)
            return;

        const auto deviceScale = std::sqrt (std::abs (state.transform.getTransform().getDeterminant()));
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
            open->text.ink = ink;
            open->text.area = area + pictureOffset();
        }
        else if (origin.x > open->nextX + 0.25f * font.getHeight())
        {
            open->text.text << ' ';
        }
        open->text.text += juce::String::charToString (character);
        open->text.area = open->text.area.getUnion (area + pictureOffset());
        open->nextX = origin.x + font.getStringWidthFloat (juce::String::charToString (character));

        const juce::Image::BitmapData coverage (mask, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
                if (*coverage.getPixelPointer (x, y) >= 128)
                {
                    const juce::Point<int> top (area.getX() + x, area.getY() + y);
                    juce::Point<int> inPicture;
                    const auto under = backgroundAt (top, &inPicture);
                    open->ratios.push_back (OrluneUI::contrastRatio (under.overlaidWith (ink), under));
                    open->backgrounds.push_back (under);
                    open->where.push_back (inPicture);
                    open->whereTop.push_back (top);
                }
    }

    void closeText()
    {
        if (open == nullptr)
            return;
        auto finished = std::move (open);
        if (finished->ratios.empty())
            return;
        std::vector<std::size_t> order (finished->ratios.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        const auto quartile = order.size() / 4;
        std::nth_element (order.begin(), order.begin() + (std::ptrdiff_t)quartile, order.end(),
                          [&] (std::size_t a, std::size_t b) { return finished->ratios[a] < finished->ratios[b]; });
        finished->text.ratio = finished->ratios[order[quartile]];
        finished->text.background = finished->backgrounds[order[quartile]];
        // How its pixels look once drawn, to find out later whether something covered it.
        DrawnText drawn;
        for (std::size_t i = 0; i < finished->where.size(); ++i)
            drawn.pixels.push_back ({finished->where[i], backgroundAt (finished->whereTop[i])});
        measured.push_back (std::move (finished->text));
        drawnTexts.push_back (std::move (drawn));
    }

    juce::LowLevelGraphicsSoftwareRenderer renderer;
    juce::Image base;
    std::vector<MeasuredText>& measured;
    std::vector<Layer> layers;
    std::unique_ptr<OpenText> open;

public:
    // Each measured text's pixels as they were once it was drawn: where they lie in the
    // picture and their colour there.
    struct DrawnText
    {
        std::vector<std::pair<juce::Point<int>, juce::Colour>> pixels;
    };
    std::vector<DrawnText> drawnTexts;
};

// Whether most of a text's pixels changed clearly after it was drawn: something was drawn
// over it (a modal backdrop, a card), so it is not what the user reads there.
bool coveredLater (const MeasuringContext::DrawnText& drawn, const juce::Image& picture)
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
    return "\"" + text + "\" " + juce::String (height, 1) + " px" + (bold ? " bold" : "") + ", ink " +
           ink.toDisplayString (true) + " on " + background.toDisplayString (false) + ": " + juce::String (ratio, 2) +
           ":1 < " + juce::String (required(), 1) + ":1";
}

std::vector<MeasuredText> measureTexts (int width, int height, const std::function<void (juce::Graphics&)>& draw,
                                        juce::Image* picture)
{
    std::vector<MeasuredText> texts;
    juce::Image image (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), false,
                       juce::SoftwareImageType());
    image.clear (image.getBounds(), juce::Colours::black);
    std::vector<MeasuredText> drawn;
    {
        MeasuringContext context (image, drawn);
        {
            juce::Graphics g (context);
            draw (g);
        }
        context.finish();
        for (std::size_t i = 0; i < drawn.size(); ++i)
            if (!isUnderlay (drawn, i) && !coveredLater (context.drawnTexts[i], image))
                texts.push_back (drawn[i]);
    }
    if (picture != nullptr)
        *picture = image;
    return texts;
}

std::vector<MeasuredText> measureTexts (juce::Component& component, juce::Image* picture)
{
    return measureTexts (component.getWidth(), component.getHeight(),
                         [&] (juce::Graphics& g) { component.paintEntireComponent (g, true); }, picture);
}
} // namespace orlune::test::ui
