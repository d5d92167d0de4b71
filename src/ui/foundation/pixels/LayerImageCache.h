#pragma once

#include "ui/foundation/pixels/LayerImages.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace orlune::ui
{
class InkRuns;
}

namespace OrluneUI
{
// What a cached layer depends on, as up to 24 words: the caller adds every value its
// drawing reads (sizes, colours, states, angles). Two keys match when all words do.
class LayerKey
{
public:
    LayerKey& add (float value) noexcept;
    LayerKey& add (std::uint32_t value) noexcept;
    LayerKey& add (juce::Colour colour) noexcept { return add (colour.getARGB()); }
    LayerKey& add (juce::Rectangle<float> r) noexcept
    {
        return add (r.getX()).add (r.getY()).add (r.getWidth()).add (r.getHeight());
    }

    bool operator== (const LayerKey& other) const noexcept;
    // Equal keys hash alike.
    std::uint64_t hash() const noexcept;

private:
    std::array<std::uint32_t, 24> words{};
    int size = 0;
};

// Layers of a widget that do not change from one paint to the next (a knob's body, a combo
// box that does not move), kept as images at the resolution and sub-pixel position they land on in the destination, and
// copied there pixel for pixel. The result equals drawing the layers directly, up to a few
// steps of blending round-off at anti-aliased and translucent pixels.
//
// The copy needs the software renderer drawing without rotation or shear; any other context
// (or an area over a megapixel) gets the layers drawn directly. At most 64 images (or the
// number given) and four megapixels are kept; the least recently used goes first. Message
// thread.
class LayerImageCache
{
public:
    static constexpr std::size_t defaultMaxEntries = 64;
    explicit LayerImageCache (std::size_t maxImages = defaultMaxEntries) noexcept : maxEntries (maxImages) {}

    // Draws the layers paintLayers draws into g (it is called with g, or with an image's
    // context carrying the same scale and sub-pixel offset). `area` holds every pixel they
    // touch, in g's coordinates; `key` must tell apart everything they depend on. `opaque`:
    // the layers cover all of `area` with opaque colour, so where `area` lands on whole
    // device pixels the image keeps no alpha and its copy replaces the pixels under it
    // rather than blending over them. `copy`: Copy::replace for a caller that knows the layers
    // are opaque wherever g's clip lets them land (not necessarily across all of `area`), so
    // their copy replaces the pixels there as well, row by row, instead of blending over them.
    enum class Copy
    {
        blend,
        replace
    };
    template <typename Painter>
    void draw (juce::Graphics& g, const LayerKey& key, juce::Rectangle<float> area, Painter&& paintLayers,
               bool opaque = false, Copy copy = Copy::blend)
    {
        const auto placement = placeOnDevice (g, area);
        if (!placement)
        {
            paintLayers (g);
            return;
        }

        const auto format = opaque && placement->wholePixels ? juce::Image::RGB : juce::Image::ARGB;
        const juce::Image* image = find (key, *placement, format);
        if (image == nullptr)
        {
            juce::Image fresh (format, placement->device.getWidth(), placement->device.getHeight(), true,
                               orlune::ui::layerImageType());
            {
                juce::Graphics layer (fresh);
                layer.addTransform (placement->layerTransform());
                paintLayers (layer);
            }
            image = &store (key, *placement, std::move (fresh));
        }
        blit (g, *image, *placement, copy);
    }

    void clear() noexcept
    {
        entries.clear();
        signatures.clear();
    }

    // Where an area lands in the destination's pixels.
    struct Placement
    {
        float scale = 1.0f;               // device pixels per unit
        juce::Point<float> origin;        // where g's (0, 0) lies in device pixels
        juce::Rectangle<int> device;      // the pixels the area touches
        juce::Point<float> offsetInImage; // g's (0, 0) in the image's pixels
        bool wholePixels = false;         // the area's edges fall on device pixel edges

        juce::AffineTransform layerTransform() const noexcept
        {
            return juce::AffineTransform::scale (scale).translated (offsetInImage);
        }
    };
    // Where `area` of g lands, or nothing when g is not the software renderer, draws rotated
    // or sheared, or the area is empty or over a megapixel.
    static std::optional<Placement> placeOnDevice (juce::Graphics&, juce::Rectangle<float> area);
    // Copies an image made for `placement` (drawn with its layerTransform) to g, its pixels
    // one to one onto the device's (with Copy::replace, as draw says).
    static void blit (juce::Graphics&, const juce::Image&, const Placement&, Copy copy = Copy::blend);
    // The same for an ARGB image (blended) whose runs of pixels that are not clear were
    // measured on it as it is (orlune::ui::InkRuns): only those are laid where g is drawn one to
    // one, which leaves the same pixels.
    static void blit (juce::Graphics&, const juce::Image&, const orlune::ui::InkRuns&, const Placement&);

private:
    struct Entry
    {
        LayerKey key;
        float scale;
        juce::Point<float> offsetInImage;
        juce::Image image;
        std::uint64_t lastUse;
    };

    static void blitWith (juce::Graphics&, const juce::Image&, const Placement&, Copy, const orlune::ui::InkRuns*);

    const juce::Image* find (const LayerKey&, const Placement&, juce::Image::PixelFormat);
    const juce::Image& store (const LayerKey&, const Placement&, juce::Image);

    // The hash of an entry's key and placement, which a lookup compares first.
    static std::uint64_t signatureOf (const LayerKey&, const Placement&, juce::Image::PixelFormat) noexcept;

    std::size_t maxEntries;
    std::vector<Entry> entries;
    std::vector<std::uint64_t> signatures; // entries' signatures, in their order: a short scan
    std::uint64_t useCounter = 0;
};
} // namespace OrluneUI
