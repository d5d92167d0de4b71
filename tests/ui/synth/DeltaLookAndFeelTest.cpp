#include "ui/synth/DeltaLookAndFeel.h"

#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace
{
using juce::Colour;
using Palette = DeltaLookAndFeel::DeltaMaterialPalette;
using orlune::test::ui::blankImage;
using orlune::test::ui::pixelMatches;

static_assert (sizeof (Palette) == 14 * sizeof (Colour), "fourteen colours, nothing else");

// The palette's colours in field order, as the record lays them out.
std::array<juce::uint32, 14> fieldsOf (const Palette& palette)
{
    std::array<Colour, 14> colours;
    std::memcpy (static_cast<void*> (colours.data()), &palette, sizeof (palette));
    std::array<juce::uint32, 14> argb{};
    for (size_t i = 0; i < colours.size(); ++i)
        argb[i] = colours[i].getARGB();
    return argb;
}

TEST (DeltaLookAndFeel, TheDarkSetHoldsItsFourteenColoursInFieldOrder)
{
    const std::array<juce::uint32, 14> expected{0xFF00FFFF, 0xFFFFA500, 0xFF323437, 0xFF0E0F12, 0xFF1E2126,
                                                0xFF1E2126, 0xFF0D0E11, 0xFF0D0E11, 0x1AFFFFFF, 0x80000000,
                                                0x99000000, 0x1AFFFFFF, 0xE6FFFFFF, 0xE6FFFFFF};
    EXPECT_EQ (fieldsOf (Palette::legacyDark()), expected);

    DeltaLookAndFeel lookAndFeel;
    EXPECT_EQ (lookAndFeel.palette, Palette::legacyDark()) << "a new look starts dark";
    EXPECT_EQ (lookAndFeel.theme.background, makeTheme (ThemeID::emberNight).background) << "base on theme 0";
}

// Only the light theme takes its colours from the materials; every dark row, whatever its
// own screen colours, gets the fixed dark set.
TEST (DeltaLookAndFeel, OnlyTheLightThemeTakesTheMaterialsColours)
{
    for (const auto& row : registry())
    {
        SCOPED_TRACE (row.key);
        const auto materials = buildMaterialsForDescriptor (row);
        const auto palette = Palette::forMaterials (materials);
        if (row.key != "orlune.paper_lantern")
        {
            EXPECT_EQ (materials.shell.tone, 0);
            EXPECT_EQ (palette, Palette::legacyDark());
            continue;
        }

        ASSERT_EQ (materials.shell.tone, 1);
        const auto& display = materials.display;
        const std::array<juce::uint32, 14> expected{
            0xFF20A0E0,
            0xFFFF8C00,
            display.screenTintTop.brighter (0.1f).getARGB(),
            display.screenTintBottom.darker (0.08f).getARGB(),
            0xFF1A0D12, // the screen's top tint
            0xFF0B0508, // and its bottom tint
            display.screenTintTop.darker (0.04f).getARGB(),
            display.screenTintBottom.darker (0.18f).getARGB(),
            0x73C8102E, // the screen's rim
            0x33FFFFFF, // its glass edge
            0x1E1A1216, // the shell's shadow (alpha 47) at 0.42: alpha 1E
            0x19FFFFFF, // the minor grid line (alpha 14) at 1.25: alpha 19
            0xFFE54360, // the screen's trace: readable on the light page and on the chassis
            0xFFFFFFFF, // its highlight
        };
        EXPECT_EQ (fieldsOf (palette), expected);
    }

    // A dark set of any colours stays dark; the same colours with the light tone do not.
    OrluneUI::ThemeMaterials odd;
    odd.display.screenTintTop = Colour (0xFFFF0000);
    EXPECT_EQ (Palette::forMaterials (odd), Palette::legacyDark());
    odd.shell.tone = 1;
    EXPECT_EQ (Palette::forMaterials (odd).bevelTop, Colour (0xFFFF0000));
}

// The outline's offsets of 10 and 15 pixels stay absolute at any height, and its corners are
// rounded: probes that a proportional or a sharp outline would answer the other way.
TEST (DeltaLookAndFeel, TheOutlineKeepsAbsoluteOffsetsAndRoundedCorners)
{
    struct Probe
    {
        float height;
        juce::Point<float> point;
        bool inside;
        const char* what;
    };
    // The rectangle (20, 30, 200, height): top corners at y 40, knees at x 80 and 160, 15 px
    // above the bottom, a flat tip from x 95 to 145.
    const Probe probes[] = {
        {300.0f, {205.0f, 37.0f}, true, "below the right chamfer, 10 px deep at any height"},
        {300.0f, {205.0f, 33.0f}, false, "above the right chamfer"},
        {100.0f, {205.0f, 37.0f}, true, "below the right chamfer, low rectangle"},
        {300.0f, {157.0f, 315.0f}, true, "left of the right knee, 15 px above the bottom"},
        {300.0f, {163.0f, 315.0f}, false, "right of the right knee"},
        {300.0f, {83.0f, 315.0f}, true, "right of the left knee"},
        {100.0f, {157.0f, 115.0f}, true, "left of the right knee, low rectangle"},
        {300.0f, {120.0f, 329.0f}, true, "on the flat tip"},
        {300.0f, {90.0f, 329.0f}, false, "beside the tip"},
        {100.0f, {217.0f, 40.0f}, true, "inside the right corner"},
        {100.0f, {219.0f, 40.0f}, false, "in the rounded-off right corner"},
        {100.0f, {21.0f, 40.0f}, false, "in the rounded-off left corner"},
    };
    for (const auto& probe : probes)
    {
        SCOPED_TRACE (probe.what);
        const auto outline = DeltaLookAndFeel::createArchitecturalDelta ({20.0f, 30.0f, 200.0f, probe.height});
        EXPECT_EQ (outline.contains (probe.point), probe.inside);
    }
}

TEST (DeltaLookAndFeel, TheGlowRunsFromPrimaryThroughSecondaryToThePeak)
{
    const auto palette = Palette::legacyDark();
    EXPECT_EQ (DeltaLookAndFeel::glowColour (palette, 0.0f), palette.primaryAccent);
    EXPECT_EQ (DeltaLookAndFeel::glowColour (palette, 0.25f),
               palette.primaryAccent.interpolatedWith (palette.secondaryAccent, 0.5f));
    EXPECT_EQ (DeltaLookAndFeel::glowColour (palette, 0.5f), palette.secondaryAccent);
    EXPECT_EQ (DeltaLookAndFeel::glowColour (palette, 1.0f).getARGB(), 0xE6FFFFFFu) << "glowPeak at alpha E6";

    // The level pulses between 0.7 and 1 of the energy and never leaves 0..1; after days of
    // uptime the pulse still moves smoothly (the phase is kept in double).
    for (const double ms : {0.0, 392.7, 1178.1, 3.0e8})
    {
        SCOPED_TRACE (ms);
        const float level = DeltaLookAndFeel::glowLevel (0.5f, ms);
        EXPECT_GE (level, 0.35f - 1.0e-6f);
        EXPECT_LE (level, 0.5f + 1.0e-6f);
        EXPECT_LE (DeltaLookAndFeel::glowLevel (1.0f, ms), 1.0f);
    }
    const double days = 3.0 * 24 * 3600 * 1000;
    EXPECT_NE (DeltaLookAndFeel::glowLevel (1.0f, days), DeltaLookAndFeel::glowLevel (1.0f, days + 33.0));
    EXPECT_NEAR (DeltaLookAndFeel::glowLevel (1.0f, days + 1.0), DeltaLookAndFeel::glowLevel (1.0f, days), 0.001f);
}

juce::Image chassisImage (DeltaLookAndFeel& lookAndFeel, juce::Rectangle<float> bounds, float energy, int size = 160)
{
    auto image = blankImage (size, size);
    juce::Graphics g (image);
    lookAndFeel.drawTriangleChassis (g, bounds, energy, 1000.0);
    return image;
}

// At or below 0.01 the core stays dark: no glow, no spokes. Above it the centre takes the
// glow colour and the spokes are drawn.
TEST (DeltaLookAndFeel, TheCoreGlowsOnlyAboveAHundredthOfEnergy)
{
    DeltaLookAndFeel lookAndFeel;
    const juce::Rectangle<float> bounds (20.0f, 20.0f, 120.0f, 120.0f);
    const auto dark = chassisImage (lookAndFeel, bounds, 0.0f);
    EXPECT_TRUE (orlune::test::ui::sameImages (chassisImage (lookAndFeel, bounds, 0.01f), dark));

    const auto lit = chassisImage (lookAndFeel, bounds, 0.5f);
    EXPECT_FALSE (orlune::test::ui::sameImages (lit, dark));
    const auto glow = lookAndFeel.palette.secondaryAccent;
    const auto unlit = dark.getPixelAt (80, 80), centre = lit.getPixelAt (80, 80);
    EXPECT_LT (orlune::test::ui::colourDistance (centre, glow), orlune::test::ui::colourDistance (unlit, glow));
    // The spoke towards the bottom tip: from 10 px below the centre to 15 px above the bottom.
    EXPECT_GT (orlune::test::ui::colourDistance (lit.getPixelAt (80, 110), dark.getPixelAt (80, 110)), 40);
    EXPECT_LT (orlune::test::ui::colourDistance (lit.getPixelAt (84, 110), dark.getPixelAt (84, 110)),
               orlune::test::ui::colourDistance (lit.getPixelAt (80, 110), dark.getPixelAt (80, 110)));
}

// The glow lights nothing outside its area, whatever the energy, the pulse's phase or the
// chassis' size and position (a section repaints only that area while the glow shows).
TEST (DeltaLookAndFeel, TheGlowChangesNothingOutsideItsArea)
{
    DeltaLookAndFeel lookAndFeel;
    const juce::Rectangle<float> boundsCases[] = {
        {20.0f, 20.0f, 120.0f, 120.0f}, {13.4f, 17.7f, 96.2f, 96.2f}, {5.5f, 30.25f, 140.0f, 60.0f}, {50, 50, 60, 17}};
    for (const auto& bounds : boundsCases)
    {
        SCOPED_TRACE (bounds.toString());
        const auto area = DeltaLookAndFeel::glowArea (bounds);
        const auto dark = chassisImage (lookAndFeel, bounds, 0.0f);
        for (const float energy : {0.02f, 0.5f, 1.0f})
        {
            SCOPED_TRACE (energy);
            auto lit = blankImage (160, 160);
            {
                juce::Graphics g (lit);
                lookAndFeel.drawTriangleChassis (g, bounds, energy, 1000.0 + 400.0 * energy);
            }
            int changedInside = 0, changedOutside = 0;
            for (int y = 0; y < 160; ++y)
                for (int x = 0; x < 160; ++x)
                    if (lit.getPixelAt (x, y) != dark.getPixelAt (x, y))
                        ++(area.contains (x, y) ? changedInside : changedOutside);
            EXPECT_GT (changedInside, 0);
            EXPECT_EQ (changedOutside, 0);
        }
    }
}

// Under 18 px across, the core has no room: the inner outline shrinks to zero width (never to
// a negative one), so energy changes nothing, and the other layers still paint. Under 18 px
// high the absolute offsets still give the inner outline an area (its knees lie above its
// top), so there the glow shows.
TEST (DeltaLookAndFeel, NarrowBoundsLeaveNoCoreToLight)
{
    DeltaLookAndFeel lookAndFeel;
    struct Case
    {
        juce::Rectangle<float> bounds;
        bool glows;
    };
    const Case cases[] = {{{50, 50, 17, 60}, false},
                          {{50, 50, 12, 12}, false},
                          {{50, 50, 0, 0}, false},
                          {{50, 50, 60, 17}, true},
                          {{50, 50, 60, 60}, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.bounds.toString());
        const auto dark = chassisImage (lookAndFeel, c.bounds, 0.0f);
        EXPECT_EQ (!orlune::test::ui::sameImages (chassisImage (lookAndFeel, c.bounds, 1.0f), dark), c.glows);
        if (!c.bounds.isEmpty())
        {
            EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (dark, c.bounds.toNearestInt(), {}, 8), 0);
        }
    }
}

// Only the width chooses the knob: up to 39 the small knob with its face and pointer, from
// 40 the two arcs without a face. The pointer is secondaryAccent only past 0.7 on a slider
// whose name says "feedback" in any case.
TEST (DeltaLookAndFeel, RotarySlidersDrawSmallOrLargeByWidthAndWarnOnHighFeedback)
{
    DeltaLookAndFeel lookAndFeel;
    const auto& palette = lookAndFeel.palette;

    struct Case
    {
        int width, height;
        float position;
        const char* name;
        bool small;
        bool hotPointer;
    };
    const Case cases[] = {
        {39, 60, 0.0f, "Delta Ratio", true, false},    {40, 20, 0.5f, "Delta Ratio", false, false},
        {30, 30, 0.71f, "Delta Feedback", true, true}, {30, 30, 0.7f, "Delta Feedback", true, false},
        {30, 30, 0.9f, "feedbackKnob", true, true},    {30, 30, 0.9f, "FEEDBACK", true, true},
        {30, 30, 0.9f, "Delta Amount", true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height) + " " + c.name + " at " +
                      juce::String (c.position));
        juce::Slider slider (c.name);
        auto image = blankImage (c.width, c.height);
        {
            juce::Graphics g (image);
            // Start and end at the top: the pointer stands straight up at any position.
            const float top = juce::MathConstants<float>::twoPi;
            lookAndFeel.drawRotarySlider (g, 0, 0, c.width, c.height, c.position, top, c.small ? top : top + 4.0f,
                                          slider);
        }
        const int cx = c.width / 2, cy = c.height / 2;
        if (c.small)
        {
            EXPECT_TRUE (pixelMatches (image, cx, cy, palette.bevelTop.brighter (0.1f))) << "face";
            const float r = (float)juce::jmin (c.width, c.height) / 2.0f;
            const int pointerY = (int)((float)cy - r + 7.0f);
            EXPECT_TRUE (pixelMatches (image, (c.width - 1) / 2, pointerY,
                                       c.hotPointer ? palette.secondaryAccent : palette.primaryAccent, 8))
                << "pointer";
        }
        else
        {
            EXPECT_EQ (image.getPixelAt (cx, cy).getAlpha(), 0) << "no face";
            EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (image, image.getBounds(), {}, 8), 20) << "arcs";
            EXPECT_EQ (orlune::test::ui::nearestDistance (image, image.getBounds(), palette.primaryAccent), 0);
        }
    }
}
} // namespace
