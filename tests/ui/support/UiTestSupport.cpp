#include "ui/support/UiTestSupport.h"

#include "core/GlobalUiProps.h"
#include "ui/editor/EditorFactory.h"
#include "ui/foundation/menus/CanonicalMenuLookAndFeel.h"
#include "ui/foundation/colour/ColourContrast.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/foundation/readouts/OrluneReadouts.h"
#include "ui/presets/BrowserPalette.h"

#include <algorithm>
#include <cstdlib>

namespace orlune::test::ui
{
namespace
{
bool channelsWithin (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs (a.getAlpha() - b.getAlpha()) <= tolerance && std::abs (a.getRed() - b.getRed()) <= tolerance &&
           std::abs (a.getGreen() - b.getGreen()) <= tolerance && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}
void rethemeCanonicalMenuWithTheFirstRow()
{
    const auto& first = registry().front();
    OrluneUI::rethemeCanonicalMenuLnF (first, buildMaterialsForDescriptor (first));
}

// Every UI test runs with the application's default look installed, as under the editor, and
// leaves JUCE as it found it: no default look and no typeface cached by name, and the shared
// menu look (which every editor re-themes) in the first row's theme. So no test depends on
// the order the tests run in.
// Every test also starts with the automatic guided tours off, so that no welcome card comes
// up over an editor a test shows (the tour tests turn them back on), and with the other
// process-wide choices as the app starts with them: the Native readouts and, with no browser
// open, the browser's legacy palette (a test that painted in another leaves it behind).
class DefaultLookPerTest : public ::testing::EmptyTestEventListener
{
    void OnTestStart (const ::testing::TestInfo&) override
    {
        OrluneUI::installDefaultLook();
        orlune::ui::getGlobalUiProps().setValue ("onboarding.enabled.v1", false);
        OrluneReadouts::modeStorage() = OrluneReadouts::native;
        orlune::activeBrowserPalette() = orlune::makeLegacyDarkBrowserPalette();
    }
    void OnTestEnd (const ::testing::TestInfo&) override
    {
        rethemeCanonicalMenuWithTheFirstRow();
        resetDefaultLook();
    }
};

// The UI tests build editors as the app does: createEditor gives ORLUNE's own editor.
class EditorFactoryInstalled : public ::testing::Environment
{
    void SetUp() override { orlune::ui::installEditorFactory(); }
};

// A drag that ended in the last test may still be animating its image back: the animator's
// stand-in window must go while the display is open, not when the desktop is deleted after it
// has closed. (Only this binary makes a desktop: the engine tests never open the display.)
class DragAnimationsEndWithTheRun : public ::testing::Environment
{
    void TearDown() override { juce::Desktop::getInstance().getAnimator().cancelAllAnimations (false); }
};

[[maybe_unused]] const bool defaultLookListenerAdded = []
{
    ::testing::UnitTest::GetInstance()->listeners().Append (new DefaultLookPerTest());
    ::testing::AddGlobalTestEnvironment (new EditorFactoryInstalled());
    ::testing::AddGlobalTestEnvironment (new DragAnimationsEndWithTheRun());
    return true;
}();
} // namespace

void resetDefaultLook()
{
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    juce::Typeface::clearTypefaceCache();
}

juce::Image paintToImage (juce::Component& component, float scale)
{
    const auto width = juce::roundToInt ((float)component.getWidth() * scale);
    const auto height = juce::roundToInt ((float)component.getHeight() * scale);
    juce::Image image (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true,
                       juce::SoftwareImageType());

    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, true);
    return image;
}

ScopedCanonicalMenuTheme::ScopedCanonicalMenuTheme (const ThemeDescriptor& descriptor)
{
    OrluneUI::rethemeCanonicalMenuLnF (descriptor, buildMaterialsForDescriptor (descriptor));
}

ScopedCanonicalMenuTheme::~ScopedCanonicalMenuTheme()
{
    rethemeCanonicalMenuWithTheFirstRow();
}

juce::Image blankImage (int width, int height)
{
    return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
}

bool sameImages (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

::testing::AssertionResult pixelMatches (const juce::Image& image, int x, int y, juce::Colour expected, int tolerance)
{
    if (!image.getBounds().contains (x, y))
        return ::testing::AssertionFailure() << "(" << x << ", " << y << ") lies outside the " << image.getWidth()
                                             << " x " << image.getHeight() << " image";

    const auto actual = image.getPixelAt (x, y);
    if (channelsWithin (actual, expected, tolerance))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << actual.toDisplayString (true)
                                         << ", expected " << expected.toDisplayString (true) << " within " << tolerance;
}

int countPixelsDifferingFrom (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background,
                              int tolerance)
{
    const auto clipped = area.getIntersection (image.getBounds());
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

    int count = 0;
    for (int y = clipped.getY(); y < clipped.getBottom(); ++y)
        for (int x = clipped.getX(); x < clipped.getRight(); ++x)
            if (!channelsWithin (pixels.getPixelColour (x, y), background, tolerance))
                ++count;
    return count;
}

int colourDistance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()));
}

int largestChannelDifference (const juce::Image& a, const juce::Image& b)
{
    int largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            largest = std::max ({largest, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                 std::abs (p.getBlue() - q.getBlue()), std::abs (p.getAlpha() - q.getAlpha())});
        }
    return largest;
}

juce::Colour nearest (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    const auto clipped = area.getIntersection (image.getBounds());
    auto best = image.getPixelAt (clipped.getX(), clipped.getY());
    for (int y = clipped.getY(); y < clipped.getBottom(); ++y)
        for (int x = clipped.getX(); x < clipped.getRight(); ++x)
            if (colourDistance (image.getPixelAt (x, y), colour) < colourDistance (best, colour))
                best = image.getPixelAt (x, y);
    return best;
}

int nearestDistance (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    return colourDistance (nearest (image, area, colour), colour);
}

juce::Colour mostContrasting (const juce::Image& image, juce::Rectangle<int> area, juce::Colour plate)
{
    juce::Colour best = plate;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (const auto pixel = image.getPixelAt (x, y);
                OrluneUI::contrastRatio (pixel, plate) > OrluneUI::contrastRatio (best, plate))
                best = pixel;
    return best;
}

juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position, juce::ModifierKeys modifiers)
{
    return dragEventAt (component, position, position, modifiers);
}

juce::MouseEvent dragEventAt (juce::Component& component, juce::Point<float> position, juce::Point<float> pressedAt,
                              juce::ModifierKeys modifiers)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component,
                             now, pressedAt, now, 1, position != pressedAt);
}

juce::File writeToGallery (const juce::Image& image, const juce::String& fileName)
{
    const juce::File gallery (ORLUNE_UI_GALLERY_DIR);
    const auto file = gallery.getChildFile (fileName);

    bool written = false;
    if (gallery.createDirectory())
    {
        juce::TemporaryFile temporary (file);
        juce::PNGImageFormat png;
        if (auto out = temporary.getFile().createOutputStream())
            written = png.writeImageToStream (image, *out);
        written = written && temporary.overwriteTargetFileWithTemporary();
    }

    if (!written)
        ADD_FAILURE() << "could not write " << file.getFullPathName();
    return file;
}
} // namespace orlune::test::ui
