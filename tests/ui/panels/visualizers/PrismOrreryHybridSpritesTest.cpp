/*
 * Checks sprites laid from a sheet against pictures made by plainer means: a blend pixel by pixel
 * in the first test, the renderer drawing through a clip path in the second. One set of images
 * feeds both the sheet and the reference, and the results must agree exactly, with no tolerance
 * for rounding. Both tests name a sprite by its place in the image list, so the images must go
 * into a new sheet in that order. Backgrounds are seeded noise, the same on each run.
 */
#include "ui/panels/visualizers/PrismOrreryHybridSprites.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace
{
using orlune::ui::ClipCoverage;
using orlune::ui::SpriteSheet;

// Pixels that differ between two images of one size.
int differingPixels (const juce::Image& a, const juce::Image& b)
{
    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            differing += a.getPixelAt (x, y) == b.getPixelAt (x, y) ? 0 : 1;
    return differing;
}

juce::Image noise (juce::Image::PixelFormat format, int width, int height, std::uint32_t seed)
{
    // The generator's sequence is fixed by the C++ standard, so a seed gives the same noise on any
    // platform. In an ARGB image the random top byte gives mixed alphas; an RGB image keeps none.
    std::mt19937 random (seed);
    juce::Image image (format, width, height, true, juce::SoftwareImageType());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint32)random()));
    return image;
}

// The sprites under test: star glyphs as the host makes them (a stroked triangle and cross at a
// quarter-pixel offset, at scales 1 and 2), a square of noise with clear pixels, rows and
// columns inside it, and a clear image.
std::vector<juce::Image> sprites()
{
    std::vector<juce::Image> images;
    for (const float scale : {1.0f, 2.0f})
    {
        juce::Path triangle, cross;
        triangle.addTriangle (0.0f, -1.6f, 1.4f, 0.8f, -1.4f, 0.8f);
        cross.startNewSubPath (0.0f, -2.0f);
        cross.lineTo (0.0f, 2.0f);
        cross.startNewSubPath (-2.0f, 0.0f);
        cross.lineTo (2.0f, 0.0f);
        for (const auto* shape : {&triangle, &cross})
        {
            juce::Path outline;
            juce::PathStrokeType (0.8f).createStrokedPath (outline, *shape);
            // Room for the glyph, its stroke and the sub-pixel shift: at scale 1, ceil (2.5) + 1 =
            // 4 and the side is 9; at scale 2, 5 + 1 = 6 and the side is 13.
            const int pad = (int)std::ceil (2.5f * scale) + 1, side = 2 * pad + 1;
            juce::Image image (juce::Image::ARGB, side, side, true, juce::SoftwareImageType());
            juce::Graphics g (image);
            g.setColour (juce::Colour (0xFFF6E4C8u));
            g.fillPath (outline, juce::AffineTransform::scale (scale).translated ((float)pad + 0.25f, (float)pad + 0.75f));
            images.push_back (image);
        }
    }
    auto holes = noise (juce::Image::ARGB, 11, 9, 7u);
    for (int i = 0; i < 11; ++i)
    {
        holes.setPixelAt (i, 4, juce::Colours::transparentBlack); // a clear row
        holes.setPixelAt (i, 0, juce::Colours::transparentBlack);
        holes.setPixelAt (5, i % 9, juce::Colours::transparentBlack); // a clear column
        // Falls on rows 0, 3 and 6 in turn, which breaks rows 3 and 6 into short runs.
        holes.setPixelAt (i, (i * 3) % 9, juce::Colours::transparentBlack);
    }
    images.push_back (holes);
    images.push_back (juce::Image (juce::Image::ARGB, 6, 6, true, juce::SoftwareImageType()));
    return images;
}
} // namespace

// A sprite laid from its rows is its image's pixels blended one by one at an opacity, over
// pixels with alpha and without, partly outside them, through a clip of rectangles and with a
// rectangle left out.
TEST (PrismOrreryHybridSprites, ASpriteLaysAsTheRendererDrawsItsImage)
{
    const auto images = sprites();
    SpriteSheet sheet;
    for (const auto& image : images)
        (void)sheet.add (image);
    // Leaves gaps for sprites to cross: rows 12 to 14 belong to no rectangle, and the lower two
    // are narrower than the 40 px image.
    juce::RectangleList<int> clip;
    clip.add ({0, 0, 40, 12});
    clip.add ({6, 15, 30, 20});
    clip.add ({0, 35, 17, 5});
    // Lies inside the first clip rectangle, so its pixels are dropped by this rule alone; a 9 px
    // glyph at (9, 1) surrounds it.
    const juce::Rectangle<int> leftOut (12, 3, 5, 6);
    for (const auto format : {juce::Image::ARGB, juce::Image::RGB})
        for (const int alpha : {1, 17, 46, 128, 200, 253})
            for (const auto at : {juce::Point<int> (2, 2), juce::Point<int> (9, 1), juce::Point<int> (-4, 30),
                                  juce::Point<int> (33, -3), juce::Point<int> (12, 16)})
                for (size_t i = 0; i < images.size(); ++i)
                {
                    SCOPED_TRACE ((format == juce::Image::ARGB ? "ARGB sprite " : "RGB sprite ") + juce::String ((int)i) +
                                  " alpha " + juce::String (alpha) + " at " + at.toString());
                    // Two deep copies of one noise image, so any difference at the end comes from
                    // the laying.
                    const auto under = noise (format, 40, 40, 11u);
                    auto drawn = under.createCopy(), laid = under.createCopy();
                    {
                        // Each pixel of the image that is not clear, where it lands inside.
                        juce::Image::BitmapData pixels (drawn, juce::Image::BitmapData::readWrite);
                        const juce::Image::BitmapData from (images[i], juce::Image::BitmapData::readOnly);
                        for (int y = 0; y < from.height; ++y)
                            for (int x = 0; x < from.width; ++x)
                            {
                                const juce::Point<int> p (at.x + x, at.y + y);
                                const auto* source = reinterpret_cast<const juce::PixelARGB*> (from.getPixelPointer (x, y));
                                if (!drawn.getBounds().contains (p) || !clip.containsPoint (p) || leftOut.contains (p) ||
                                    source->getAlpha() == 0)
                                    continue;
                                auto* to = pixels.getPixelPointer (p.x, p.y);
                                // The blend scales by its second argument / 256, so adding 1 turns
                                // an opacity of 0 to 255 into 1 to 256: 128 becomes 129 / 256, and
                                // 255 would leave the source whole. The sheet must round the same
                                // way, as no pixel may differ.
                                if (format == juce::Image::ARGB)
                                    reinterpret_cast<juce::PixelARGB*> (to)->blend (*source, (juce::uint32)alpha + 1);
                                else
                                    reinterpret_cast<juce::PixelRGB*> (to)->blend (*source, (juce::uint32)alpha + 1);
                            }
                    }
                    {
                        juce::Image::BitmapData pixels (laid, juce::Image::BitmapData::readWrite);
                        if (format == juce::Image::ARGB)
                            sheet.lay<juce::PixelARGB> (pixels, clip, (int)i, at, (juce::uint8)alpha, leftOut);
                        else
                            sheet.lay<juce::PixelRGB> (pixels, clip, (int)i, at, (juce::uint8)alpha, leftOut);
                    }
                    EXPECT_EQ (differingPixels (drawn, laid), 0);
                }
}

// A sprite laid through a clip's cover gives, at every place about the clip's edge, what the
// renderer draws of its image through that path into clear pixels; over other pixels, that
// laid at full opacity. At whole and fractional placements and at scales 1, 1.5 and 2.
TEST (PrismOrreryHybridSprites, ThroughAClipsCoverASpriteLaysAsDrawnThroughTheClip)
{
    const auto images = sprites();
    SpriteSheet sheet;
    for (const auto& image : images)
        (void)sheet.add (image);
    juce::Path hexagon, disc;
    // Corners lie left and right at radius 38.4, so this clip has both level and slanted edges;
    // the disc adds curved ones off the pixel grid.
    hexagon.addPolygon ({40.0f, 40.0f}, 6, 40.0f * 0.96f, juce::MathConstants<float>::pi / 6.0f);
    disc.addEllipse (3.3f, 5.1f, 70.0f, 61.0f);
    struct Case
    {
        const juce::Path* path;
        float scale;
        juce::Point<float> origin;
    };
    for (const auto& c : {Case{&hexagon, 1.0f, {}}, Case{&hexagon, 1.0f, {0.25f, 0.5f}}, Case{&hexagon, 2.0f, {}},
                          Case{&hexagon, 1.5f, {0.75f, 0.0f}}, Case{&disc, 1.0f, {}}, Case{&disc, 2.0f, {0.5f, 0.25f}}})
    {
        SCOPED_TRACE ("scale " + juce::String (c.scale) + " origin " + c.origin.toString() +
                      (c.path == &hexagon ? " hexagon" : " disc"));
        // The 14 px margin exceeds the largest sprite's 13 px side, so places wholly outside the
        // clip are tried too. For scale 1.5 at (0.75, 0) the box ends at 120.75, rounds out to 121
        // x 120 and grows to 149 x 148.
        const auto area = (juce::Rectangle<float> (80.0f, 80.0f) * c.scale + c.origin).getSmallestIntegerContainer().expanded (14);
        // Moves the area's top left corner to the image's (0, 0): with that corner at (-14, -14)
        // and an origin of (0.75, 0) the shift is (14.75, 14), which keeps the fraction.
        const auto transform = juce::AffineTransform::scale (c.scale).translated (c.origin - area.getTopLeft().toFloat());
        ClipCoverage cover;
        cover.make (*c.path, transform, area);
        cover.moveTo ({}); // laid into images of the area's own pixels
        // One rectangle over the whole image, so the cover alone does the trimming.
        const std::array<juce::Rectangle<int>, 1> all{area.withZeroOrigin()};
        juce::Image drawn (juce::Image::ARGB, area.getWidth(), area.getHeight(), true, juce::SoftwareImageType());
        juce::Image laid = drawn.createCopy();
        juce::Graphics g (drawn);
        g.reduceClipRegion (*c.path, transform);
        int checked = 0, failed = 0;
        for (size_t i = 0; i < images.size(); ++i)
            for (int y = 0; y + images[i].getHeight() <= area.getHeight(); y += 5)
                for (int x = 0; x + images[i].getWidth() <= area.getWidth(); ++x)
                {
                    // Runs within 1 to 80 as the place changes: at (3, 5) it is 1 + 86 % 80 = 7.
                    const int alpha = 1 + (x * 7 + y * 13) % 80;
                    const juce::Rectangle<int> box (x, y, images[i].getWidth(), images[i].getHeight());
                    g.setOpacity ((float)alpha / 255.0f);
                    g.drawImageAt (images[i], x, y);
                    {
                        juce::Image::BitmapData pixels (laid, juce::Image::BitmapData::readWrite);
                        sheet.lay<juce::PixelARGB> (pixels, all, (int)i, {x, y}, (juce::uint8)alpha, {}, &cover);
                    }
                    // A sparse sample, as it allocates full-size images: y moves in fives, so this
                    // runs at multiples of 17 across and 45 down.
                    if (x % 17 == 0 && y % 9 == 0)
                    {
                        // Over pixels with and without alpha, the cut image laid at full opacity.
                        SpriteSheet cut;
                        // Must be taken before the box is cleared below. The clipped image shares
                        // its pixels with `drawn`, so the copy gives the sheet its own. It already
                        // carries the opacity and the clip's edge, and is therefore laid at 255
                        // with no cover.
                        const int whole = cut.add (drawn.getClippedImage (box).createCopy());
                        for (const auto format : {juce::Image::ARGB, juce::Image::RGB})
                        {
                            const auto under = noise (format, area.getWidth(), area.getHeight(), 5u);
                            auto through = under.createCopy(), overlaid = under.createCopy();
                            {
                                juce::Image::BitmapData a (through, juce::Image::BitmapData::readWrite);
                                juce::Image::BitmapData b (overlaid, juce::Image::BitmapData::readWrite);
                                if (format == juce::Image::ARGB)
                                {
                                    sheet.lay<juce::PixelARGB> (a, all, (int)i, {x, y}, (juce::uint8)alpha, {}, &cover);
                                    cut.lay<juce::PixelARGB> (b, all, whole, {x, y}, 255, {});
                                }
                                else
                                {
                                    sheet.lay<juce::PixelRGB> (a, all, (int)i, {x, y}, (juce::uint8)alpha, {}, &cover);
                                    cut.lay<juce::PixelRGB> (b, all, whole, {x, y}, 255, {});
                                }
                            }
                            ++checked;
                            failed += differingPixels (through, overlaid) == 0 ? 0 : 1;
                        }
                    }
                    // The two in the box, which is then cleared in both for the next place.
                    juce::Image::BitmapData a (drawn, juce::Image::BitmapData::readWrite);
                    juce::Image::BitmapData b (laid, juce::Image::BitmapData::readWrite);
                    bool same = true;
                    for (int row = box.getY(); row < box.getBottom(); ++row)
                    {
                        const auto bytes = (size_t)(box.getWidth() * a.pixelStride);
                        // Compares the raw premultiplied bytes. After a mismatch `same` skips
                        // further compares, but the clearing still runs for the remaining rows:
                        // leftovers would spoil the next place, which overlaps this one by all but
                        // a column.
                        same = same && std::memcmp (a.getPixelPointer (x, row), b.getPixelPointer (x, row), bytes) == 0;
                        std::memset (a.getPixelPointer (x, row), 0, bytes);
                        std::memset (b.getPixelPointer (x, row), 0, bytes);
                    }
                    ++checked;
                    failed += same ? 0 : 1;
                }
        // Failures are counted and reported once per case, not once per place. The lower bound on
        // `checked` shows that the loops ran, without which zero failures would mean nothing.
        EXPECT_GT (checked, 1000);
        EXPECT_EQ (failed, 0);
    }
}
