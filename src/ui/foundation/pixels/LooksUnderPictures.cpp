/*
 * Gives a parent's labels, sliders and buttons that reach into a picture's area an image of their
 * look, and takes it away once they no longer do. The caller's `keeping` array is the shared
 * record: keepLooksUnderPicture changes it together with the children's cached images, and
 * repaintKeptLooks walks it. A child's painting then goes through its image, where the stale parts
 * are redrawn before the whole is laid onto the destination.
 */
#include "ui/foundation/pixels/LooksUnderPictures.h"

#include "ui/foundation/pixels/LayerImages.h"
#include "ui/foundation/pixels/RendererPixels.h"

namespace OrluneUI
{
namespace
{
// The component's look (with its children's) drawn into an image, drawn again where it was
// repainted, as juce's StandardCachedComponentImage keeps it.
class KeptLook final : public juce::CachedComponentImage
{
public:
    explicit KeptLook (juce::Component& c) : owner (c) {}

    void paint (juce::Graphics& g) override
    {
        const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        const auto bounds = owner.getLocalBounds();
        const auto imageBounds = bounds * scale;
        if (image.isNull() || image.getBounds() != imageBounds)
        {
            // An opaque owner covers all its pixels, so its image needs neither alpha nor
            // clearing. A new image holds no look yet, so validArea is emptied with it.
            image = juce::Image (owner.isOpaque() ? juce::Image::RGB : juce::Image::ARGB,
                                 juce::jmax (1, imageBounds.getWidth()), juce::jmax (1, imageBounds.getHeight()),
                                 !owner.isOpaque(), orlune::ui::layerImageType());
            validArea.clear();
        }
        if (!validArea.containsRectangle (bounds))
        {
            juce::Graphics inImage (image);
            auto& context = inImage.getInternalContext();
            context.addTransform (juce::AffineTransform::scale (scale));
            // With the valid parts clipped out, the full paint of the owner below changes stale
            // pixels alone.
            for (const auto& valid : validArea)
                context.excludeClipRectangle (valid);
            if (!owner.isOpaque())
            {
                // The old pixels must go first, or translucent parts would blend over their former
                // selves; `true` makes this fill replace rather than blend.
                context.setFill (juce::Colours::transparentBlack);
                context.fillRect (bounds, true);
                context.setFill (juce::Colours::black);
            }
            // `true` leaves the owner's own alpha out of the image; it is applied when the image
            // is laid, and would otherwise count twice.
            owner.paintEntireComponent (inImage, true);
        }
        validArea = bounds;

        // One to one and opaque onto the software renderer's pixels: laid row by row with the
        // renderer's own arithmetic (its image fill builds an edge table the clip's size first).
        if (image.getBounds() == bounds && owner.getAlpha() >= 1.0f)
            if (const auto target = orlune::ui::pixelTargetOf (g); target && target->image.getFormat() == juce::Image::ARGB)
            {
                orlune::ui::layImageInPlace (*target, image, target->origin, bounds + target->origin);
                return;
            }
        g.setColour (juce::Colours::black.withAlpha (owner.getAlpha()));
        g.drawImageTransformed (image,
                                juce::AffineTransform::scale ((float)bounds.getWidth() / (float)imageBounds.getWidth(),
                                                              (float)bounds.getHeight() / (float)imageBounds.getHeight()),
                                false);
    }

    bool invalidateAll() override
    {
        validArea.clear();
        return true;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        validArea.subtract (area);
        return true;
    }
    // validArea may stay: the next paint finds the image null and empties it before drawing.
    void releaseResources() override { image = {}; }

private:
    juce::Component& owner;
    juce::Image image;
    juce::RectangleList<int> validArea;
};

bool isPlainControl (const juce::Component& c)
{
    return dynamic_cast<const juce::Label*> (&c) != nullptr || dynamic_cast<const juce::Slider*> (&c) != nullptr
           || dynamic_cast<const juce::Button*> (&c) != nullptr;
}
} // namespace

void keepLooksUnderPicture (juce::Component& parent, juce::Rectangle<int> pictureArea,
                            juce::Array<juce::Component::SafePointer<juce::Component>>& keeping)
{
    for (auto* child : parent.getChildren())
    {
        if (!isPlainControl (*child))
            continue;
        // Membership in `keeping` tells a look set here from one set elsewhere, so the array must
        // be the same one from call to call.
        const bool ours = keeping.contains (child);
        if (!ours && child->getCachedComponentImage() != nullptr)
            continue; // a look kept another way is left as it is
        const bool reaches = !pictureArea.isEmpty() && child->getBounds().intersects (pictureArea);
        if (reaches && !ours)
        {
            // The child owns the KeptLook and deletes it when another, or null, is set in its
            // place.
            child->setCachedComponentImage (new KeptLook (*child));
            keeping.add (child);
        }
        else if (!reaches && ours)
        {
            child->setCachedComponentImage (nullptr);
            keeping.removeAllInstancesOf (child);
        }
    }
}

void repaintKeptLooks (const juce::Array<juce::Component::SafePointer<juce::Component>>& keeping)
{
    // The entries are weak pointers: a child deleted since it was added reads as null.
    for (const auto& kept : keeping)
        if (kept != nullptr)
            kept->repaint();
}
} // namespace OrluneUI
