#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orlune::ui
{
// For painters that write the software renderer's pixels themselves, or that make an image
// the renderer then copies one to one, instead of drawing through juce::Graphics.
//
// What this relies on in JUCE 7's software renderer, none of which JUCE publishes:
// - juce::LowLevelGraphicsSoftwareRenderer keeps its state stack in the protected member
//   `stack` of its base (RenderingHelpers::StackBasedLowLevelGraphicsContext); a class derived
//   from the renderer may name it. The current SoftwareRendererSavedState holds the image drawn
//   into (`image`), the user-to-device transform (`transform`: isOnlyTranslated, offset,
//   getTransform()) and the clip (`clip`, a ClipRegions<>::RectangleListRegion while it is
//   made of rectangles).
// - A solid fill lays a premultiplied colour over a pixel as PixelARGB::blend does: each
//   channel becomes source + destination x (256 - source alpha) / 256, limited at 255.
// RendererPixelsTest fails when an update of JUCE changes either; then this file, and only
// this file, needs mending.

// The user-to-device transform of g, when g is the software renderer.
std::optional<juce::AffineTransform> softwareRendererTransformOf (juce::Graphics& g);

// The pixels g draws into, where it draws them one to one: the software renderer with only
// a whole-pixel offset and a clip of rectangles. `origin` is where g's (0, 0) lies in
// `image`, `clip` the image's rectangles g may still draw in (valid until g's state
// changes). A painter may then write those pixels itself.
struct PixelTarget
{
    juce::Image image;
    juce::Point<int> origin;
    const juce::RectangleList<int>* clip = nullptr;
};
std::optional<PixelTarget> pixelTargetOf (juce::Graphics& g);

// Whether g's clip reaches any pixel of `area` (in g's coordinates), as g.clipRegionIntersects
// answers, without its heap call: the renderer tests a clip of rectangles against a list it
// makes of the one rectangle.
bool clipReaches (juce::Graphics& g, juce::Rectangle<int> area);

// Replaces the target's pixels inside `area` (in g's coordinates, where `source`'s (0, 0)
// lies at g's (0, 0)) and its clip by those of `source`, an ARGB image, row by row.
void copyInPlace (const PixelTarget& target, const juce::Image& source, juce::Rectangle<int> area);

// Lays `source` (ARGB or RGB) onto the target's pixels as the renderer draws an image one to
// one with an opaque colour: an ARGB source blended over them (blendOver), an RGB one replacing
// them. `at` is where the source's (0, 0) lies in the target's image; only the pixels inside
// `area` (in the target's image) and the target's clip are drawn. The target must be ARGB.
// `opaqueThere`: the caller knows the source's pixels are opaque wherever they land, so an
// ARGB source replaces the target's pixels as well (its rows copied, which blending an opaque
// pixel gives too).
void layImageInPlace (const PixelTarget& target, const juce::Image& source, juce::Point<int> at,
                      juce::Rectangle<int> area, bool opaqueThere = false);

// Where an ARGB image holds pixels that are not clear, row by row: each row's runs of
// columns holding them (clear gaps of under `bridged` pixels inside a run, where another run
// costs more than looking at a few clear pixels; rows are looked at four pixels at a time, so
// a run may take in a few clear pixels more). Worked out once as the image is drawn, so
// that laying the image, which leaves the pixels under its clear ones as they are, visits only
// its runs. The storage is kept from one image to the next.
class InkRuns
{
public:
    static constexpr int bridged = 8;
    struct Run
    {
        int begin, end; // columns [begin, end)
    };

    // The runs of `image` as it is now: an ARGB image's, any other's one run over each row.
    void measure (const juce::Image& image);
    // No image measured: no rows.
    void reset() noexcept
    {
        height = width = 0;
        rowStarts.assign (1, 0);
        runs.clear();
    }
    int getHeight() const noexcept { return height; }
    const Run* rowBegin (int y) const noexcept { return runs.data() + rowStarts[(std::size_t)y]; }
    const Run* rowEnd (int y) const noexcept { return runs.data() + rowStarts[(std::size_t)y + 1]; }
    // The pixels the runs hold in all.
    int pixels() const noexcept;

private:
    // Appends row y's runs to `to`.
    static void measureRow (const juce::Image::BitmapData&, bool argb, int y, std::vector<Run>& to);

    // One array of all rows' runs (a lay reads them row after row), row y's at
    // runs[rowStarts[y] .. rowStarts[y + 1]).
    std::vector<int> rowStarts{0};
    std::vector<Run> runs;
    int height = 0, width = 0;
};

// layImageInPlace of an ARGB `source` whose runs are `runs` (measured on it as it is): the
// same pixels, visiting only its runs.
void layImageInPlace (const PixelTarget& target, const juce::Image& source, const InkRuns& runs, juce::Point<int> at,
                      juce::Rectangle<int> area);

// Makes every pixel of `image` zero (transparent black), as image.clear (its bounds) does, a
// row at a time rather than through a renderer made for it.
void clearPixels (juce::Image& image);

// g.fillPath (path, transform) (or g.strokePath's, for a stroke made with strokeFor), with
// the pixels the renderer lays, from an edge table of only the rows and columns the path
// reaches: the renderer's own spans the whole clip, every row of which it builds, sorts and
// walks however small the path. Any context but the software renderer itself is g's own.
void fillPathTightly (juce::Graphics& g, const juce::Path& path, const juce::AffineTransform& transform = {});
// g.strokePath (path, type) through fillPathTightly, the stroke made into `stroke`.
void strokePathTightly (juce::Graphics& g, const juce::Path& path, const juce::PathStrokeType& type, juce::Path& stroke);

// A path filled again where it stands (the same path, place on the device and clip bounds as
// the fill before, a ring that stays while the picture round it is drawn again): the renderer
// scan-converts the path on every fill; this keeps its edge table and has the renderer fill
// that, through g's clip and with g's colour, as g.fillPath does. A path that changed since the
// fill before, or where g is not the software renderer itself, is g.fillPath's. Message thread.
class SteadyPathFill
{
public:
    void fillPath (juce::Graphics& g, const juce::Path& path);

private:
    juce::Path path;
    juce::AffineTransform transform;
    juce::Rectangle<int> clipBounds;
    std::optional<juce::EdgeTable> table;
};

// A radial gradient fill of shapes that stay within one area while the gradient stands (a
// shape turning about the gradient's centre): the renderer works each pixel's colour out
// afresh on every fill (a square root per pixel); this works them out once over the area and
// fills from there, with the renderer's edge table and blending, so the pixels are those of
// g.setGradientFill and g.fillPath. The colours are worked out at a fill whose gradient, place
// on the device and area are those of the fill before (a gradient that changes from fill to
// fill is filled as g fills it), where g is the software renderer itself drawing one to one
// (pixelTargetOf) into ARGB; any other fill is g's own. Message thread.
class RadialGradientFill
{
public:
    // Fills `path` with `gradient` (radial) through g; `area` (g's coordinates) holds every
    // pixel the path may reach while the colours are reused.
    void fillPath (juce::Graphics& g, juce::ColourGradient gradient, const juce::Path& path, juce::Rectangle<int> area);

private:
    // The gradient as it lands on the device and the device's area of the colours.
    struct Key
    {
        juce::Point<float> centre, edge;
        std::array<std::pair<double, juce::uint32>, 4> stops{};
        int count = 0;
        juce::Rectangle<int> area;
        bool operator== (const Key&) const = default;
    };
    Key key;
    bool keyKnown = false, coloursMade = false;
    std::vector<juce::PixelARGB> colours; // the area's rows
};

// A premultiplied ARGB pixel laid over another with the renderer's byte arithmetic.
inline juce::uint32 blendOver (juce::uint32 dst, juce::uint32 src) noexcept
{
    const juce::uint32 keep = 0x100u - (src >> 24);
    juce::uint32 rb = (src & 0x00ff00ffu) + ((((dst & 0x00ff00ffu) * keep) >> 8) & 0x00ff00ffu);
    juce::uint32 ag = ((src >> 8) & 0x00ff00ffu) + (((((dst >> 8) & 0x00ff00ffu) * keep) >> 8) & 0x00ff00ffu);
    rb = (rb | (0x01000100u - ((rb >> 8) & 0x00ff00ffu))) & 0x00ff00ffu;
    ag = (ag | (0x01000100u - ((ag >> 8) & 0x00ff00ffu))) & 0x00ff00ffu;
    return rb | (ag << 8);
}

// A premultiplied ARGB pixel with each channel scaled by extraAlpha / 256 (0 .. 256), as
// PixelARGB::blend (source, extraAlpha) scales its source.
inline juce::uint32 scaledPixel (juce::uint32 src, juce::uint32 extraAlpha) noexcept
{
    return ((((src & 0x00ff00ffu) * extraAlpha) >> 8) & 0x00ff00ffu) | ((((src >> 8) & 0x00ff00ffu) * extraAlpha) & 0xff00ff00u);
}

namespace detail
{
// blendOver of `count` sources along as many pixels, each scaled first when `scaled`.
template <bool scaled>
inline void blendRowOver (juce::uint32* row, const juce::uint32* sources, int count, juce::uint32 extraAlpha) noexcept
{
    int x = 0;
#if defined(__SSE2__)
    // The same byte arithmetic in 16-bit lanes: a channel times 256 at most stays under 65536,
    // and packing limits the sums at 255.
    const auto zero = _mm_setzero_si128();
    [[maybe_unused]] const auto whole = _mm_set1_epi16 (0x100);
    [[maybe_unused]] const auto scale = _mm_set1_epi16 ((short)extraAlpha);
    [[maybe_unused]] const auto blendHalf = [&] (__m128i pixels, __m128i source)
    {
        if constexpr (scaled)
            source = _mm_srli_epi16 (_mm_mullo_epi16 (source, scale), 8);
        // Each pixel's alpha spread over its four lanes.
        const auto alpha =
            _mm_shufflehi_epi16 (_mm_shufflelo_epi16 (source, _MM_SHUFFLE (3, 3, 3, 3)), _MM_SHUFFLE (3, 3, 3, 3));
        return _mm_add_epi16 (_mm_srli_epi16 (_mm_mullo_epi16 (pixels, _mm_sub_epi16 (whole, alpha)), 8), source);
    };
    // Unscaled, the channels are scaled in place, two to a pixel's 16-bit halves: blue and red
    // by the mask, green and alpha shifted down (a channel times 256 at most stays under
    // 65536), and the sum limited at 255 by a saturating add.
    [[maybe_unused]] const auto lowChannels = _mm_set1_epi32 (0x00ff00ff);
    [[maybe_unused]] const auto highChannels = _mm_set1_epi32 ((int)0xff00ff00u);
    [[maybe_unused]] const auto whole32 = _mm_set1_epi32 (0x100);
    for (; x + 4 <= count; x += 4)
    {
        // Four clear sources leave the pixels as they are (a layer is often clear round what
        // it draws).
        const auto source = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (sources + x));
        if (_mm_movemask_epi8 (_mm_cmpeq_epi32 (source, zero)) == 0xffff)
            continue;
        const auto pixels = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (row + x));
        if constexpr (scaled)
        {
            const auto low = blendHalf (_mm_unpacklo_epi8 (pixels, zero), _mm_unpacklo_epi8 (source, zero));
            const auto high = blendHalf (_mm_unpackhi_epi8 (pixels, zero), _mm_unpackhi_epi8 (source, zero));
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (row + x), _mm_packus_epi16 (low, high));
        }
        else
        {
            const auto keep32 = _mm_sub_epi32 (whole32, _mm_srli_epi32 (source, 24));
            const auto keep = _mm_or_si128 (keep32, _mm_slli_epi32 (keep32, 16));
            const auto rb = _mm_srli_epi16 (_mm_mullo_epi16 (_mm_and_si128 (pixels, lowChannels), keep), 8);
            const auto ag = _mm_and_si128 (_mm_mullo_epi16 (_mm_srli_epi16 (pixels, 8), keep), highChannels);
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (row + x), _mm_adds_epu8 (source, _mm_or_si128 (rb, ag)));
        }
    }
#endif
    for (; x < count; ++x)
        row[x] = blendOver (row[x], scaled ? scaledPixel (sources[x], extraAlpha) : sources[x]);
}
} // namespace detail

// blendOver of `count` sources along as many pixels; four at a time where the processor can,
// skipping clear ones.
inline void blendRowOver (juce::uint32* row, const juce::uint32* sources, int count) noexcept
{
    detail::blendRowOver<false> (row, sources, count, 0x100);
}

// Each of `count` sources laid along as many pixels as PixelARGB::blend (source, extraAlpha)
// lays it: blendOver of the source scaled by extraAlpha / 256 (0 .. 256).
inline void blendRowOver (juce::uint32* row, const juce::uint32* sources, int count, juce::uint32 extraAlpha) noexcept
{
    detail::blendRowOver<true> (row, sources, count, extraAlpha);
}

// blendOver of one source along `count` pixels; four at a time where the processor can.
inline void blendRowOver (juce::uint32* row, int count, juce::uint32 src) noexcept
{
    int x = 0;
#if defined(__SSE2__)
    // The same byte arithmetic in 16-bit lanes: a channel times keep stays under 65536, and
    // packing limits the sums at 255.
    const auto zero = _mm_setzero_si128();
    const auto keep = _mm_set1_epi16 ((short)(0x100u - (src >> 24)));
    const auto source = _mm_unpacklo_epi8 (_mm_set1_epi32 ((int)src), zero);
    for (; x + 4 <= count; x += 4)
    {
        const auto pixels = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (row + x));
        const auto low =
            _mm_add_epi16 (_mm_srli_epi16 (_mm_mullo_epi16 (_mm_unpacklo_epi8 (pixels, zero), keep), 8), source);
        const auto high =
            _mm_add_epi16 (_mm_srli_epi16 (_mm_mullo_epi16 (_mm_unpackhi_epi8 (pixels, zero), keep), 8), source);
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (row + x), _mm_packus_epi16 (low, high));
    }
#endif
    for (; x < count; ++x)
        row[x] = blendOver (row[x], src);
}
} // namespace orlune::ui
