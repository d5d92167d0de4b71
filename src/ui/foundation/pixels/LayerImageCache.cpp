#include "ui/foundation/pixels/LayerImageCache.h"

#include "ui/foundation/pixels/RendererPixels.h"

#include <algorithm>
#include <cstring>

namespace OrluneUI
{
namespace
{
constexpr int maxTotalPixels = 4 * 1024 * 1024;
constexpr int maxImagePixels = 1024 * 1024;

int pixelCount (const juce::Image& image) noexcept
{
    return image.getWidth() * image.getHeight();
}
} // namespace

LayerKey& LayerKey::add (std::uint32_t value) noexcept
{
    jassert (size < (int)words.size());
    if (size < (int)words.size())
        words[(std::size_t)size++] = value;
    return *this;
}

LayerKey& LayerKey::add (float value) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return add (bits);
}

bool LayerKey::operator== (const LayerKey& other) const noexcept
{
    return size == other.size && std::equal (words.begin(), words.begin() + size, other.words.begin());
}

std::optional<LayerImageCache::Placement> LayerImageCache::placeOnDevice (juce::Graphics& g,
                                                                          juce::Rectangle<float> area)
{
    const auto transform = orlune::ui::softwareRendererTransformOf (g);
    if (!transform || area.isEmpty())
        return std::nullopt;

    const auto& t = *transform;
    if (t.mat01 != 0.0f || t.mat10 != 0.0f || t.mat00 != t.mat11 || t.mat00 <= 0.0f)
        return std::nullopt;

    Placement p;
    p.scale = t.mat00;
    p.origin = {t.mat02, t.mat12};
    const auto onDevice = (area * p.scale) + p.origin;
    p.device = onDevice.getSmallestIntegerContainer();
    if (p.device.getWidth() * p.device.getHeight() > maxImagePixels)
        return std::nullopt;
    p.offsetInImage = p.origin - p.device.getPosition().toFloat();
    p.wholePixels = p.device.toFloat() == onDevice;
    return p;
}

std::uint64_t LayerKey::hash() const noexcept
{
    constexpr std::uint64_t offsetBasis = 1469598103934665603u, prime = 1099511628211u;
    std::uint64_t h = offsetBasis ^ (std::uint64_t)(std::uint32_t)size;
    for (int i = 0; i < size; ++i)
        h = (h ^ words[(std::size_t)i]) * prime;
    return h;
}

std::uint64_t LayerImageCache::signatureOf (const LayerKey& key, const Placement& p,
                                            juce::Image::PixelFormat format) noexcept
{
    LayerKey placement;
    placement.add (p.scale).add (p.offsetInImage.x).add (p.offsetInImage.y);
    placement.add ((std::uint32_t)p.device.getWidth()).add ((std::uint32_t)p.device.getHeight()).add ((std::uint32_t)format);
    constexpr std::uint64_t golden = 0x9E3779B97F4A7C15u;
    return key.hash() ^ (placement.hash() * golden);
}

const juce::Image* LayerImageCache::find (const LayerKey& key, const Placement& p, juce::Image::PixelFormat format)
{
    const auto signature = signatureOf (key, p, format);
    for (std::size_t i = 0; i < signatures.size(); ++i)
    {
        if (signatures[i] != signature)
            continue;
        auto& e = entries[i];
        if (e.scale == p.scale && e.offsetInImage == p.offsetInImage && e.image.getWidth() == p.device.getWidth() &&
            e.image.getHeight() == p.device.getHeight() && e.image.getFormat() == format && e.key == key)
        {
            e.lastUse = ++useCounter;
            return &e.image;
        }
    }
    return nullptr;
}

const juce::Image& LayerImageCache::store (const LayerKey& key, const Placement& p, juce::Image image)
{
    int total = pixelCount (image);
    for (const auto& e : entries)
        total += pixelCount (e.image);

    while (!entries.empty() && (entries.size() >= maxEntries || total > maxTotalPixels))
    {
        const auto oldest = std::min_element (entries.begin(), entries.end(),
                                              [] (const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
        total -= pixelCount (oldest->image);
        signatures.erase (signatures.begin() + (oldest - entries.begin()));
        entries.erase (oldest);
    }

    signatures.push_back (signatureOf (key, p, image.getFormat()));
    entries.push_back ({key, p.scale, p.offsetInImage, std::move (image), ++useCounter});
    return entries.back().image;
}

void LayerImageCache::blit (juce::Graphics& g, const juce::Image& image, const Placement& p, Copy copy)
{
    blitWith (g, image, p, copy, nullptr);
}

void LayerImageCache::blit (juce::Graphics& g, const juce::Image& image, const orlune::ui::InkRuns& runs,
                            const Placement& p)
{
    blitWith (g, image, p, Copy::blend, &runs);
}

void LayerImageCache::blitWith (juce::Graphics& g, const juce::Image& image, const Placement& p, Copy copy,
                                const orlune::ui::InkRuns* runs)
{
    // Only the part of the image the clip reaches: the renderer builds an edge table over the
    // whole image it is handed and cuts it to the clip, which for a strip of a large layer
    // costs more than the strip's pixels. The clip's bounds come back rounded outwards, so
    // on the device they hold every pixel the clip reaches (and at a scale of 1 no more).
    if (g.isClipEmpty())
        return;
    const auto reached = ((g.getClipBounds().toFloat() * p.scale) + p.origin).getSmallestIntegerContainer();
    const auto part = reached.getIntersection (p.device);
    if (part.isEmpty())
        return;

    // Drawing one to one into an ARGB image through a clip of rectangles, the pixels are laid
    // straight (with the renderer's arithmetic): the renderer's image fill builds an edge table
    // for the part and blends it a pixel at a time.
    if (const auto target = orlune::ui::pixelTargetOf (g); target && target->image.getFormat() == juce::Image::ARGB)
    {
        if (runs != nullptr && image.getFormat() == juce::Image::ARGB)
            orlune::ui::layImageInPlace (*target, image, *runs, p.device.getPosition(), part);
        else
            orlune::ui::layImageInPlace (*target, image, p.device.getPosition(), part, copy == Copy::replace);
        return;
    }

    const auto source = part == p.device ? image : image.getClippedImage (part - p.device.getPosition());

    // Undo the scale, so the image's pixels map one to one onto the device's, and let the
    // renderer round the position to whole pixels rather than resample.
    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::scale (1.0f / p.scale));
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.setColour (juce::Colours::black);
    g.drawImageTransformed (source, juce::AffineTransform::translation (part.getPosition().toFloat() - p.origin));
}
} // namespace OrluneUI
