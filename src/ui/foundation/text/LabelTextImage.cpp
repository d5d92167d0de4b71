#include "ui/foundation/text/LabelTextImage.h"

#include "ui/foundation/pixels/LayerImageCache.h"
#include "ui/foundation/pixels/RendererPixels.h"
#include "ui/foundation/pixels/LayerImages.h"

#include <optional>
#include <typeinfo>

namespace OrluneUI
{
namespace
{
const juce::Identifier textImageProperty ("orluneLabelTextImage");

constexpr int maxImagePixels = 64 * 1024;

// One drawing of a label's text: its look, the typeface the font resolved to (a font names
// its face; the face behind the name is what draws), the pixels its ink may touch in the
// label (the line with its margin, inside the label) and where they landed on the device.
struct Drawing
{
    LabelTextLook look;
    juce::Typeface::Ptr typeface;
    juce::Rectangle<int> ink;
    float scale = 0.0f;
    juce::Point<float> offsetInImage;
    int deviceWidth = 0, deviceHeight = 0;

    bool looksLike (const LabelTextLook& other, const juce::Typeface* face) const noexcept
    {
        return typeface.get() == face && look.colour == other.colour && look.area == other.area &&
               look.justification == other.justification && look.enabled == other.enabled && look.font == other.font &&
               look.text == other.text;
    }
    bool landsAs (const LayerImageCache::Placement& p) const noexcept
    {
        return scale == p.scale && offsetInImage == p.offsetInImage && deviceWidth == p.device.getWidth() &&
               deviceHeight == p.device.getHeight();
    }
    bool sameAs (const Drawing& other) const noexcept
    {
        return looksLike (other.look, other.typeface.get()) && ink == other.ink && scale == other.scale &&
               offsetInImage == other.offsetInImage && deviceWidth == other.deviceWidth &&
               deviceHeight == other.deviceHeight;
    }
};

// What a label keeps: the drawing its image holds, and the last one drawn directly (a
// drawing seen twice gets an image).
struct KeptText : juce::ReferenceCountedObject
{
    Drawing imaged;
    juce::Image image;
    std::optional<Drawing> lastDirect;
};

KeptText* keptOn (juce::Label& label)
{
    const auto* value = label.getProperties().getVarPointer (textImageProperty);
    return value == nullptr ? nullptr : dynamic_cast<KeptText*> (value->getObject());
}

void drawDirectly (juce::Graphics& g, const LabelTextLook& look)
{
    g.setColour (look.colour);
    g.setFont (look.font);
    g.drawText (look.text, look.area, look.justification, true);
}
} // namespace

void drawLabelText (juce::Graphics& g, juce::Label& label, const LabelTextLook& look)
{
    const auto typeface = look.font.getTypefacePtr();
    // A renderer derived from JUCE's (a test's glyph recorder, say) may watch what is drawn:
    // it is given the text itself.
    const bool copyable = !label.isPaintingUnclipped() &&
                          typeid (g.getInternalContext()) == typeid (juce::LowLevelGraphicsSoftwareRenderer);
    auto* kept = keptOn (label);
    if (kept != nullptr && copyable && kept->image.isValid() && kept->imaged.looksLike (look, typeface.get()))
    {
        const auto& ink = kept->imaged.ink;
        if (const auto placement = LayerImageCache::placeOnDevice (g, ink.toFloat());
            placement && kept->imaged.landsAs (*placement))
        {
            if (orlune::ui::clipReaches (g, ink))
                LayerImageCache::blit (g, kept->image, *placement);
            return;
        }
    }

    const auto& font = look.font;
    const float width = juce::jmin ((float)look.area.getWidth(), font.getStringWidthFloat (look.text));
    const auto line =
        look.justification.appliedToRectangle (juce::Rectangle<float> (width, font.getHeight()), look.area.toFloat());
    const float margin = 2.0f + (font.isItalic() ? 0.3f * font.getHeight() : 0.0f);
    const auto reach = line.expanded (margin, 1.0f).getSmallestIntegerContainer();
    if (!orlune::ui::clipReaches (g, reach))
        return;

    // The label's own clip cuts the ink at its edges; the image is cut there too, so that its
    // copy is what the label paints in full.
    const auto ink = reach.getIntersection (label.getLocalBounds());
    const auto placement =
        !copyable || ink.isEmpty() ? std::nullopt : LayerImageCache::placeOnDevice (g, ink.toFloat());
    if (!placement || placement->device.getWidth() * placement->device.getHeight() > maxImagePixels)
    {
        drawDirectly (g, look);
        return;
    }

    const int imageWidth = placement->device.getWidth(), imageHeight = placement->device.getHeight();
    Drawing now{look, typeface, ink, placement->scale, placement->offsetInImage, imageWidth, imageHeight};
    if (kept == nullptr)
    {
        kept = new KeptText();
        label.getProperties().set (textImageProperty, juce::var (kept));
    }
    if (!kept->lastDirect || !kept->lastDirect->sameAs (now))
    {
        drawDirectly (g, look);
        kept->lastDirect = std::move (now);
        return;
    }

    juce::Image image (juce::Image::ARGB, imageWidth, imageHeight, true, orlune::ui::layerImageType());
    {
        juce::Graphics layer (image);
        layer.addTransform (placement->layerTransform());
        drawDirectly (layer, look);
    }
    kept->image = std::move (image);
    kept->imaged = std::move (now);
    kept->lastDirect.reset();
    LayerImageCache::blit (g, kept->image, *placement);
}
} // namespace OrluneUI
