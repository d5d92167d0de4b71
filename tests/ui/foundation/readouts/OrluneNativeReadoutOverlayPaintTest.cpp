#include "ui/foundation/readouts/OrluneNativeReadoutOverlay.h"
#include "ui/foundation/readouts/OrluneReadouts.h"
#include "ui/foundation/theme/ThemeRegistry.h"

#include "ui/support/ManualReadoutClock.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
using juce::Colour;
using Overlay = OrluneNativeReadoutOverlay;
using Trigger = Overlay::Trigger;
using namespace orlune::test::ui;

const Colour accent (0xFFD86A00);

// What the box's body shows at pixel row y of a box h px tall: the gradient over the shadow.
Colour bodyAt (int y, int h)
{
    juce::ColourGradient body (Colour (0xee081017), 1.0f, 1.0f, Colour (0xf313171d), 1.0f, (float)h - 1.0f, false);
    body.addColour (0.46, Colour (0xf00c1219));
    const auto t = ((float)y + 0.5f - 1.0f) / ((float)h - 2.0f);
    return juce::Colours::black.withAlpha ((juce::uint8)0x57).overlaidWith (body.getColourAtPosition (t));
}

// Ink of the given alpha byte over the body, with the fraction of the pixel it covers.
Colour inkAt (int y, int h, Colour ink, int alphaByte, float coverage = 1.0f)
{
    return bodyAt (y, h).overlaidWith (ink.withAlpha ((float)alphaByte / 255.0f * coverage));
}

// A control in a 1000 x 600 host, its readout shown by a press.
struct Shown
{
    Shown (juce::String title, juce::String value, juce::String note, juce::String badge, bool underlined,
           Colour accentColour = accent)
    {
        OrluneReadouts::modeStorage() = OrluneReadouts::native;
        host.setSize (1000, 600);
        control.setBounds (100, 200, 40, 40);
        host.addAndMakeVisible (control);
        overlay.showFor (control, host, {20, 20}, {0, 0, 40, 40}, title, value, note, badge, accentColour,
                         underlined, Trigger::press, true);
        image = paintToImage (overlay);
    }

    ManualReadoutClock clock;
    juce::Component host, control;
    Overlay overlay;
    juce::Image image;
};

TEST (ReadoutOverlayPaint, NothingIsDrawnAtAlphaZero)
{
    Shown shown ("Cutoff", "42", {}, {}, false);
    shown.overlay.hideImmediately();
    shown.overlay.setVisible (true); // painted anyway: alpha 0 draws nothing
    EXPECT_EQ (countPixelsDifferingFrom (paintToImage (shown.overlay), {0, 0, 164, 44}, Colour(), 0), 0);
}

TEST (ReadoutOverlayPaint, OctagonBodyOutlineMarkerAndTexts)
{
    Shown shown ("Cutoff", "42", {}, {}, false);
    const auto& image = shown.image;
    ASSERT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 164, 44));
    const int h = 44;

    // 7 px corner cuts: the top corners stay empty, the edges beside them are drawn.
    for (const auto& [x, y] : std::array<std::pair<int, int>, 2> {{{2, 2}, {161, 2}}})
        EXPECT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;
    EXPECT_GT (image.getPixelAt (20, 2).getAlpha(), 200);

    // Body gradient, clear of every text.
    for (int y : {12, 22, 32, 38})
        EXPECT_TRUE (pixelMatches (image, 150, y, bodyAt (y, h), 3)) << "row " << y;

    // Outline: 1.15 px centred on x = 1 covers 0.575 of pixel column 1.
    EXPECT_TRUE (pixelMatches (image, 1, 22, inkAt (22, h, accent, 0xc7, 0.575f), 6));
    // Marker: 5 x 8 in the accent, centred left in the title row.
    EXPECT_TRUE (pixelMatches (image, 14, 16, inkAt (16, h, accent, 0xe0), 3));
    EXPECT_TRUE (pixelMatches (image, 19, 16, bodyAt (16, h), 3)) << "the marker is 5 px wide";
    EXPECT_TRUE (pixelMatches (image, 14, 11, bodyAt (11, h), 3)) << "the marker is 8 px tall";
    EXPECT_TRUE (pixelMatches (image, 14, 21, bodyAt (21, h), 3)) << "the marker is 8 px tall";

    // Title (upper-cased, amber) and value (white) hold drawn text in their rows.
    const juce::Rectangle<int> titleRow (23, 9, 60, 15), valueRow (11, 24, 40, 11);
    EXPECT_GT (countPixelsDifferingFrom (image, titleRow, bodyAt (16, h)), 20);
    EXPECT_LE (nearestDistance (image, titleRow, inkAt (16, h, Colour (0xffffb05c), 0xeb)), 16);
    EXPECT_GT (countPixelsDifferingFrom (image, valueRow, bodyAt (29, h)), 12);
    EXPECT_LE (nearestDistance (image, valueRow, inkAt (29, h, juce::Colours::white, 0xf0)), 16);
    // The title is drawn upper-cased.
    shown.overlay.hideImmediately(); // gives the drag back
    Shown lower ("cutoff", "42", {}, {}, false);
    EXPECT_TRUE (sameImages (image.getClippedImage (titleRow), lower.image.getClippedImage (titleRow)));
    // No underline without the flag.
    EXPECT_TRUE (pixelMatches (image, 82, h - 5, bodyAt (h - 5, h), 3));
}

TEST (ReadoutOverlayPaint, UnderlinedBoxMutesOutlineAndNoteAndDrawsTheAccentLine)
{
    for (bool underlined : {false, true})
    {
        Shown shown ("Mid Q", "Q 8", "Clamped from Q 12.35", {}, underlined);
        const auto& image = shown.image;
        const int h = 58;
        ASSERT_EQ (image.getHeight(), h);

        EXPECT_TRUE (pixelMatches (image, 1, 30, inkAt (30, h, accent, underlined ? 0x75 : 0xc7, 0.575f), 6))
            << underlined;
        // The thin note strokes cover whole pixels only at a larger scale.
        const auto large = paintToImage (shown.overlay, 4.0f);
        const juce::Rectangle<int> noteRow (11 * 4, 40 * 4, 90 * 4, 13 * 4);
        EXPECT_LE (nearestDistance (large, noteRow, inkAt (45, h, Colour (0xff70e8ff), underlined ? 0xad : 0xcc)), 6)
            << underlined;
        // The underline, 1 px centred on y = h - 5, half covers rows h - 6 and h - 5.
        const auto line = underlined ? inkAt (h - 5, h, accent, 0x47, 0.5f) : bodyAt (h - 5, h);
        EXPECT_TRUE (pixelMatches (image, 140, h - 5, line, 4)) << underlined;
    }
}

TEST (ReadoutOverlayPaint, BadgeWidthStaysWithin32And76Pixels)
{
    // The badge's tinted run along its middle row, right of the marker (the title is empty).
    const auto badgeRun = [] (const juce::Image& image)
    {
        int run = 0;
        for (int x = 22; x < image.getWidth() - 5; ++x)
            if (colourDistance (image.getPixelAt (x, 16), bodyAt (16, image.getHeight())) > 6)
                ++run;
        return run;
    };
    struct Case
    {
        const char* badge;
        int width;
    };
    for (const auto& c : {Case {"B", 32}, Case {"BASE", 32}, Case {"A VERY LONG BADGE TEXT", 76}})
    {
        Shown shown ({}, "1", {}, c.badge, false);
        EXPECT_NEAR (badgeRun (shown.image), c.width, 2) << c.badge;
    }
}

TEST (ReadoutOverlayPaint, TransparentAccentDrawsWhite)
{
    Shown shown ("Cutoff", "42", {}, {}, false, Colour (0x00ff0000));
    EXPECT_TRUE (pixelMatches (shown.image, 14, 16, inkAt (16, 44, juce::Colours::white, 0xe0), 3));
}

// The gallery picture: the first placement example on a row 1 host, plus boxes with a note,
// a badge and an underline beside their own controls.
TEST (ReadoutOverlayPaint, Gallery)
{
    ManualReadoutClock clock;
    OrluneReadouts::modeStorage() = OrluneReadouts::native;
    const auto& row = registry().front();

    struct Host : juce::Component
    {
        explicit Host (Colour background)
            : page (background)
        {
        }
        void paint (juce::Graphics& g) override { g.fillAll (page); }
        Colour page;
    } host (row.theme.background);
    host.setSize (1000, 600);

    struct Example
    {
        juce::Rectangle<int> control;
        const char* title;
        const char* value;
        const char* note;
        const char* badge;
        bool underlined;
    };
    const Example examples[] = {
        {{100, 200, 40, 40}, "Cutoff", "1.20 kHz", "", "", false},
        {{600, 200, 40, 40}, "Mid Q", "Q 8", "Clamped from Q 12.35", "", false},
        {{100, 400, 40, 40}, "Drive", "35%", "", "BASE", false},
        {{600, 400, 40, 40}, "Osc Mix", "A 60 / B 40", "Preview", "", true},
    };
    juce::OwnedArray<juce::Slider> knobs;
    for (const auto& example : examples)
    {
        auto* knob = knobs.add (new juce::Slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox));
        knob->setBounds (example.control);
        host.addAndMakeVisible (knob);
    }

    Overlay overlay;
    const auto showExample = [&] (int index)
    {
        const auto& e = examples[index];
        auto& knob = *knobs[index];
        overlay.showFor (knob, host, knob.getLocalBounds().toFloat().getCentre(), knob.getLocalBounds().toFloat(),
                         e.title, e.value, e.note, e.badge, row.theme.accent, e.underlined, Trigger::press, true);
    };

    showExample (0);
    ASSERT_EQ (overlay.getBounds(), juce::Rectangle<int> (160, 198, 164, 44));
    auto picture = paintToImage (host);
    const auto first = overlay.getBounds();
    overlay.hideImmediately();

    for (int i = 1; i < 4; ++i)
    {
        showExample (i);
        juce::Graphics g (picture);
        g.drawImageAt (paintToImage (overlay), overlay.getX(), overlay.getY());
        overlay.hideImmediately();
    }
    writeToGallery (picture, "readout.png");

    // The first box: outline and marker in the accent, title and value rows hold drawn text.
    const auto at = [&] (int x, int y) { return picture.getPixelAt (first.getX() + x, first.getY() + y); };
    const auto body = row.theme.background.overlaidWith (bodyAt (30, 44));
    EXPECT_EQ (row.theme.accent, accent);
    EXPECT_LE (colourDistance (at (14, 16), body.overlaidWith (accent.withAlpha ((juce::uint8)0xe0))), 4);
    EXPECT_LE (colourDistance (at (1, 22), body.overlaidWith (accent.withAlpha (0xc7 / 255.0f * 0.575f))), 12);
    const auto titleRow = juce::Rectangle<int> (23, 9, 60, 15) + first.getPosition();
    const auto valueRow = juce::Rectangle<int> (11, 24, 60, 11) + first.getPosition();
    EXPECT_LE (nearestDistance (picture, titleRow, body.overlaidWith (Colour (0xffffb05c).withAlpha ((juce::uint8)0xeb))),
               16);
    EXPECT_LE (nearestDistance (picture, valueRow, body.overlaidWith (juce::Colours::white.withAlpha ((juce::uint8)0xf0))),
               16);
}
} // namespace

namespace
{
// The embedded face has no Greek capital delta; a readout line that carries one (a relative
// Key Seal lock's travel) draws it as the face's increment sign, the same shape, not a box.
TEST (ReadoutOverlayPaint, AGreekDeltaDrawsAsTheFacesDeltaShape)
{
    // One readout at a time: each is painted and gone before the next.
    const auto paintedNote = [] (const char* utf8)
    {
        Shown shown ("Level", "LOCAL 50%", juce::String::fromUTF8 (utf8), "C4", false);
        EXPECT_EQ (shown.overlay.getPayload().note, juce::String::fromUTF8 (utf8)) << "the text itself is kept";
        return shown.image;
    };
    const auto greek = paintedNote ("Parent 30% \xc2\xb7 \xce\x94 +25%");
    const auto increment = paintedNote ("Parent 30% \xc2\xb7 \xe2\x88\x86 +25%");
    const auto box = paintedNote ("Parent 30% \xc2\xb7 \xe2\x96\xa1 +25%");
    ASSERT_EQ (greek.getBounds(), juce::Rectangle<int> (0, 0, 164, 58));
    EXPECT_TRUE (sameImages (greek, increment));
    EXPECT_FALSE (sameImages (greek, box));
}
} // namespace

// The badge's small capitals stay apart: "BASE" does not read as "BABE" (an S whose strokes
// blur into a B's), at the box's own scale.
TEST (ReadoutOverlayPaint, BadgeLettersStayDistinct)
{
    const auto badgeOf = [] (const char* badge)
    {
        Shown shown ({}, "1", {}, badge, false);
        const auto& image = shown.image;
        return image.getClippedImage ({image.getWidth() - 52, 9, 42, 14}).createCopy();
    };
    const auto base = badgeOf ("BASE"), babe = badgeOf ("BABE");
    // The two words differ only where the S is open: half a stem on each side. Drawn too
    // small, both halves blur shut and at most a pixel tells the words apart.
    int differing = 0;
    for (int y = 0; y < base.getHeight(); ++y)
        for (int x = 0; x < base.getWidth(); ++x)
            if (colourDistance (base.getPixelAt (x, y), babe.getPixelAt (x, y)) > 40)
                ++differing;
    EXPECT_GT (differing, 2);
    juce::Image sheet (juce::Image::ARGB, 42 * 8, 14 * 8 * 2, true);
    {
        juce::Graphics g (sheet);
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.drawImage (base, sheet.getBounds().removeFromTop (14 * 8).toFloat());
        g.drawImage (babe, sheet.getBounds().removeFromBottom (14 * 8).toFloat());
    }
    writeToGallery (sheet, "readout-badge-base-babe.png");
}
