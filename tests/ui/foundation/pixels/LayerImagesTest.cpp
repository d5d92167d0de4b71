#include "ui/foundation/pixels/LayerImages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace
{
// A picture with paths, a gradient, text-free edges and an image drawn over, in every format.
void drawPicture (juce::Image& image)
{
    juce::Graphics g (image);
    g.setGradientFill (juce::ColourGradient (juce::Colours::orange.withAlpha (0.7f), 0.0f, 0.0f,
                                             juce::Colours::teal, (float) image.getWidth(), (float) image.getHeight(), false));
    juce::Path petal;
    petal.addStar ({(float) image.getWidth() * 0.5f, (float) image.getHeight() * 0.5f}, 7, 5.0f, 30.0f, 0.3f);
    g.fillPath (petal);
    g.setColour (juce::Colours::white.withAlpha (0.4f));
    g.drawEllipse (3.5f, 4.25f, 40.0f, 31.0f, 1.3f);
    juce::Image dot (juce::Image::ARGB, 9, 9, true);
    juce::Graphics (dot).fillAll (juce::Colours::red.withAlpha (0.5f));
    g.drawImageAt (dot, 11, 13);
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds() || a.getFormat() != b.getFormat())
        return false;
    const juce::Image::BitmapData x (a, juce::Image::BitmapData::readOnly), y (b, juce::Image::BitmapData::readOnly);
    if (x.lineStride != y.lineStride || x.pixelStride != y.pixelStride)
        return false;
    for (int row = 0; row < a.getHeight(); ++row)
        if (std::memcmp (x.getLinePointer (row), y.getLinePointer (row), (size_t) (a.getWidth() * x.pixelStride)) != 0)
            return false;
    return true;
}
} // namespace

// The kept images are the framework's software images in other memory: the same layout, the
// same pixels drawn, copies and clears included.
TEST (LayerImages, DrawTheSamePixelsAsSoftwareImagesInEveryFormat)
{
    const auto& type = orlune::ui::layerImageType();
    for (const auto format : {juce::Image::ARGB, juce::Image::RGB, juce::Image::SingleChannel})
        for (const auto& [w, h] : {std::pair{61, 47}, std::pair{1, 1}, std::pair{163, 141}})
        {
            SCOPED_TRACE (juce::String ((int) format) + " " + juce::String (w) + "x" + juce::String (h));
            juce::Image software (format, w, h, true, juce::SoftwareImageType());
            juce::Image kept (format, w, h, true, type);
            drawPicture (software);
            drawPicture (kept);
            EXPECT_TRUE (samePixels (software, kept));
            EXPECT_EQ (kept.getPixelData()->createType()->getTypeID(), type.getTypeID());

            auto copy = kept.createCopy();
            EXPECT_TRUE (samePixels (copy, software));
            kept.clear (kept.getBounds());
            EXPECT_FALSE (samePixels (copy, kept)) << "a copy has pixels of its own";
        }
}

// Memory given back is used again: an image asked to be clear is clear though its memory held
// another's pixels, and after many images of assorted sizes have come and gone (one too big to
// share a chunk among them) the bytes handed out are as before and no more than one chunk is
// still mapped beyond what was.
TEST (LayerImages, MemoryGivenBackIsClearedAndUsedAgain)
{
    const auto before = orlune::ui::layerImageMemory();
    std::mt19937 random (7);
    {
        std::vector<juce::Image> held;
        for (int i = 0; i < 300; ++i)
        {
            const int w = 1 + (int) (random() % 300), h = 1 + (int) (random() % 200);
            held.emplace_back (juce::Image::ARGB, w, h, false, orlune::ui::layerImageType());
            juce::Graphics (held.back()).fillAll (juce::Colours::magenta);
            if (random() % 3 == 0)
                held.erase (held.begin() + (std::ptrdiff_t) (random() % held.size()));
        }
        held.emplace_back (juce::Image::ARGB, 1500, 1100, true, orlune::ui::layerImageType()); // over 6 MB
        if (before.inUse)
        {
            EXPECT_GT (orlune::ui::layerImageMemory().used, before.used + (size_t) 1500 * 1100 * 4);
        }

        held.erase (held.begin(), held.begin() + (std::ptrdiff_t) held.size() / 2);
        for (int i = 0; i < 40; ++i)
        {
            juce::Image fresh (juce::Image::ARGB, 120, 90, true, orlune::ui::layerImageType());
            const juce::Image::BitmapData pixels (fresh, juce::Image::BitmapData::readOnly);
            bool clear = true;
            for (int y = 0; y < 90 && clear; ++y)
                for (int x = 0; x < 120 && clear; ++x)
                    clear = pixels.getPixelColour (x, y).getARGB() == 0;
            ASSERT_TRUE (clear) << "image " << i;
            held.push_back (fresh);
        }
    }
    const auto after = orlune::ui::layerImageMemory();
    EXPECT_EQ (after.used, before.used);
    EXPECT_LE (after.mapped, juce::jmax (before.mapped, (size_t) 8 << 20));
}
