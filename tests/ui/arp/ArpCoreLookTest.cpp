#include "ui/arp/ArpCoreLookAndFeel.h"
#include "ui/arp/ArpCorePainters.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/foundation/theme/ThemeRegistry.h"

#include "support/AllocationCounter.h"
#include "ui/support/FillRecorder.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace OrluneUI;
using orlune::test::ui::recordFills;
using orlune::test::ui::RecordedFill;

namespace
{
const juce::Colour defaultShell0 (0xFF12141Au);

ThemeMaterials withShell (juce::Colour shell0, juce::Colour shell1, int tone)
{
    ThemeMaterials m;
    m.shell.background = shell0;
    m.shell.surface = shell1;
    m.shell.tone = tone;
    m.display.trace = juce::Colour (0xFF2266AAu);
    m.display.secondTrace = juce::Colour (0xFF55AAEEu);
    return m;
}

int gradientFills (const std::vector<RecordedFill>& fills)
{
    return (int) std::count_if (fills.begin(), fills.end(), [] (const RecordedFill& f) { return f.fill.isGradient(); });
}

std::vector<RecordedFill> fillsIn (const std::vector<RecordedFill>& fills, juce::Colour colour)
{
    std::vector<RecordedFill> found;
    std::copy_if (fills.begin(), fills.end(), std::back_inserter (found),
                  [colour] (const RecordedFill& f) { return f.isColour (colour); });
    return found;
}
} // namespace

TEST (ArpCoreMaterial, DefaultDarkShellKeepsTheCarriedMaterial)
{
    EXPECT_EQ (defaultShell0.brighter (0.06f), juce::Colour (0xFF1F2126u));

    // Other theme colours differ, the carried record is custom: it comes back as it is.
    auto m = withShell (defaultShell0, juce::Colour (0xFF1F2126u), 0);
    m.control.valueText = juce::Colours::red;
    m.arpCore.backgroundTop = juce::Colour (0xFF010203u);
    EXPECT_EQ (ArpCore::resolveMaterial (m), m.arpCore);

    const auto firstRow = buildMaterialsForDescriptor (registry().front());
    EXPECT_EQ (ArpCore::resolveMaterial (firstRow).backgroundTop, juce::Colour (0xFF080B0Eu));
    EXPECT_EQ (ArpCore::resolveMaterial (firstRow), ArpCoreMaterial{});
}

TEST (ArpCoreMaterial, OtherShellsDeriveTheirSetFromTheTheme)
{
    struct Case
    {
        const char* name;
        int tone;
        juce::Colour backgroundBottom, shadow, recessFill;
    };
    const juce::Colour shell0 (0xFF202830u), shell1 (0xFF303840u), shell3 (0xFF101418u);
    for (const auto& c : {Case{"dark", 0, shell0.darker (0.16f), juce::Colour (0xA8000000u), shell3.darker (0.16f)},
                          Case{"light", 1, shell1, juce::Colour (0x3B000000u), shell3.darker (0.055f)}})
    {
        SCOPED_TRACE (c.name);
        auto m = withShell (shell0, shell1, c.tone);
        m.shell.surfaceSunken = shell3;
        const auto resolved = ArpCore::resolveMaterial (m);
        EXPECT_EQ (resolved.backgroundTop, shell0);
        EXPECT_EQ (resolved.backgroundBottom, c.backgroundBottom);
        EXPECT_EQ (resolved.shadow, c.shadow);
        EXPECT_EQ (resolved.recessFill, c.recessFill);
        EXPECT_EQ (resolved.accent, m.display.trace);
        EXPECT_EQ (resolved.accentLight, m.display.secondTrace);
        EXPECT_EQ (resolved.accentWarm, m.control.accent);
        EXPECT_EQ (resolved.textPrimary, m.control.valueText);
    }

    // The light theme of the registry reads the built blue pair.
    const auto light = buildMaterialsForDescriptor (registry()[8]);
    ASSERT_EQ (light.shell.tone, 1);
    EXPECT_EQ (ArpCore::resolveMaterial (light).accentLight, light.display.secondTrace);
}

TEST (ArpCoreMaterial, ResolvingAllocatesNothing)
{
    const auto light = buildMaterialsForDescriptor (registry()[8]);
    orlune::test::ScopedAllocationCount allocations;
    juce::uint32 sink = 0;
    for (int i = 0; i < 10000; ++i)
        sink += ArpCore::resolveMaterial (light).shadow.getARGB();
    EXPECT_EQ (allocations.count(), 0u);
    EXPECT_NE (sink, 0u);
}

TEST (ArpCorePainters, ChamferIsClampedAndNegativeMeansSquare)
{
    const ArpCoreMaterial m;
    const auto plate = [&m] (float chamfer)
    {
        juce::Image picture;
        recordFills (80, 60, [&] (juce::Graphics& g)
                     { ArpCore::drawMachinedPanel (g, {10, 10, 60, 40}, m, chamfer, true, false); }, &picture);
        return picture;
    };
    // Square: the body reaches the corner. Cut: it does not.
    EXPECT_GT (plate (-3.0f).getPixelAt (11, 11).getAlpha(), 200);
    EXPECT_EQ (plate (10.0f).getPixelAt (12, 12).getAlpha(), 0);
    // 1000 is limited to 0.28 × 40.
    EXPECT_TRUE (orlune::test::ui::sameImages (plate (1000.0f), plate (11.2f)));
}

TEST (ArpCorePainters, InnerPlateOnlyOnLargeRaisedOrFlatPlates)
{
    const ArpCoreMaterial m;
    struct Case
    {
        float w, h;
        bool inset, inner;
    };
    for (const auto& c : {Case{31, 23, false, true}, Case{31, 22, false, false}, Case{30, 40, false, false},
                          Case{100, 60, true, false}, Case{100, 60, false, true}})
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h) + (c.inset ? " inset" : ""));
        const auto fills = recordFills (120, 80, [&] (juce::Graphics& g)
                                        { ArpCore::drawMachinedPanel (g, {5, 5, c.w, c.h}, m, 8.0f, c.inset, false); });
        EXPECT_EQ (gradientFills (fills), c.inner ? 2 : 1);
    }
}

TEST (ArpCorePainters, InsetPlateReadsPressedIn)
{
    const ArpCoreMaterial m;
    const juce::Rectangle<float> bounds (10, 10, 100, 50);
    juce::Image picture;
    const auto fills = recordFills (
        120, 80, [&] (juce::Graphics& g) { ArpCore::drawMachinedPanel (g, bounds, m, 8.0f, true, true); }, &picture);
    ASSERT_GE (fills.size(), 2u);

    // No drop shadow: an outline 2.2 px thick comes first, then the recess body.
    EXPECT_TRUE (fills[0].isColour (m.shadow.withMultipliedAlpha (0.54f)));
    EXPECT_NEAR (fills[0].bounds.getWidth(), bounds.getWidth() + 2.2f, 0.05f);
    EXPECT_EQ (picture.getPixelAt (60, 64).getAlpha(), 0); // nothing below the plate
    ASSERT_TRUE (fills[1].fill.isGradient());
    EXPECT_EQ (fills[1].fill.gradient->getColour (0), m.recessFill);
    EXPECT_EQ (fills[1].fill.gradient->getColourAtPosition (1.0), m.recessLow);

    // Dark bevels along the top and the left, light ones along the bottom and the right.
    const auto dark = fillsIn (fills, m.bevelDark.withMultipliedAlpha (0.72f));
    const auto light = fillsIn (fills, m.bevelLight.withMultipliedAlpha (0.42f));
    ASSERT_EQ (dark.size(), 2u);
    ASSERT_EQ (light.size(), 2u);
    EXPECT_NEAR (dark[0].bounds.getCentreY(), 11.0f, 0.01f);
    EXPECT_NEAR (dark[1].bounds.getCentreX(), 11.0f, 0.01f);
    EXPECT_NEAR (light[0].bounds.getCentreY(), 59.0f, 0.01f);
    EXPECT_NEAR (light[1].bounds.getCentreX(), 109.0f, 0.01f);

    // A raised plate that is not inset casts a shadow below it instead.
    juce::Image raised;
    recordFills (120, 80, [&] (juce::Graphics& g) { ArpCore::drawMachinedPanel (g, bounds, m, 8.0f, false, true); },
                 &raised);
    EXPECT_GT (raised.getPixelAt (60, 64).getAlpha(), 0);
}

TEST (ArpCorePainters, GrainFieldDrawsOnlyWhatItMayAndKeepsTheClip)
{
    const ArpCoreMaterial m;
    const auto fieldFills = [&m] (juce::Rectangle<float> area, float cell, float opacity)
    {
        juce::Rectangle<int> clipBefore, clipAfter;
        auto fills = recordFills (100, 100,
                                  [&] (juce::Graphics& g)
                                  {
                                      clipBefore = g.getClipBounds();
                                      ArpCore::drawSilkGrainField (g, area, m, cell, opacity);
                                      clipAfter = g.getClipBounds();
                                  });
        EXPECT_EQ (clipBefore, clipAfter);
        return fills;
    };
    EXPECT_TRUE (fieldFills ({10, 10, 80, 80}, 12.0f, 0.0f).empty());
    EXPECT_TRUE (fieldFills ({10, 10, 0, 80}, 12.0f, 1.0f).empty());

    const auto tiny = fieldFills ({10, 10, 40, 40}, 3.0f, 1.0f);
    const auto eight = fieldFills ({10, 10, 40, 40}, 8.0f, 1.0f);
    ASSERT_FALSE (eight.empty());
    ASSERT_EQ (tiny.size(), eight.size());
    for (std::size_t i = 0; i < tiny.size(); ++i)
        EXPECT_EQ (tiny[i].bounds, eight[i].bounds);
}

TEST (ArpCorePainters, NarrowOrShortWellsDropTheirInnerLines)
{
    const ArpCoreMaterial m;
    const auto innerShadow = m.bevelDark.withMultipliedAlpha (0.78f);
    struct Case
    {
        float w, h;
        int horizontal, vertical;
    };
    // r = 3: the limit is 1.6 + 2r = 7.6 on each side.
    for (const auto& c : {Case{7.6f, 40, 0, 1}, Case{8.0f, 40, 1, 1}, Case{40, 7.6f, 1, 0}, Case{40, 8.0f, 1, 1}})
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        const auto fills = fillsIn (
            recordFills (60, 60, [&] (juce::Graphics& g) { ArpCore::drawRecessedWell (g, {5, 5, c.w, c.h}, m, 3.0f); }),
            innerShadow);
        const auto horizontal = (int) std::count_if (fills.begin(), fills.end(), [] (const RecordedFill& f)
                                                     { return f.bounds.getHeight() == 1.0f; });
        EXPECT_EQ (horizontal, c.horizontal);
        EXPECT_EQ ((int) fills.size() - horizontal, c.vertical);
    }
}

TEST (ArpCoreLookAndFeel, CaptionFonts)
{
    ArpCore::LookAndFeel look;
    juce::Label plain, small, smallFalse;
    small.getProperties().set (ArpCore::LookAndFeel::smallProperty, true);
    smallFalse.getProperties().set (ArpCore::LookAndFeel::smallProperty, false);

    for (auto* label : {&small, &smallFalse})
    {
        const auto font = look.getLabelFont (*label);
        EXPECT_EQ (font.getTypefaceName(), "Rajdhani");
        EXPECT_TRUE (font.isBold());
        EXPECT_FLOAT_EQ (font.getHeight(), 10.5f);
        EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.055f);
    }
    const auto font = look.getLabelFont (plain);
    EXPECT_FALSE (font.isBold());
    EXPECT_FLOAT_EQ (font.getHeight(), 11.5f);
    EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.015f);
}

TEST (ArpCoreLookAndFeel, ButtonAndToggleTextAreas)
{
    using LnF = ArpCore::LookAndFeel;
    EXPECT_EQ (LnF::buttonTextArea (15, 24).getWidth(), 0.0f);
    EXPECT_EQ (LnF::buttonTextArea (60, 24), juce::Rectangle<float> (8, 2, 44, 20));

    // A narrow power toggle is all symbol; a wide one gives the symbol 25 px.
    auto narrow = LnF::toggleLayout (40, 30, true);
    EXPECT_EQ (narrow.symbolStrip, juce::Rectangle<float> (11, 3, 18, 24));
    EXPECT_EQ (narrow.text.getWidth(), 0.0f);
    auto wide = LnF::toggleLayout (80, 30, true);
    EXPECT_EQ (wide.symbolStrip.getWidth(), 25.0f);
    EXPECT_EQ (wide.text, juce::Rectangle<float> (36, 3, 33, 24));
    EXPECT_EQ (LnF::toggleLayout (80, 30, false).text, juce::Rectangle<float> (8, 3, 64, 24));

    // A 15 px button shows no text at all; a 60 px one does.
    LnF look;
    const auto inkOfButtonText = [&look] (int width)
    {
        juce::TextButton button ("OPEN");
        button.setSize (width, 24);
        auto picture = orlune::test::ui::blankImage (width, 24);
        juce::Graphics g (picture);
        look.drawButtonText (g, button, false, false);
        return orlune::test::ui::countPixelsDifferingFrom (picture, picture.getBounds(), juce::Colours::transparentBlack,
                                                           8);
    };
    EXPECT_EQ (inkOfButtonText (15), 0);
    EXPECT_GT (inkOfButtonText (60), 20);
}

TEST (ArpCoreLookAndFeel, HorizontalSliderFillStartsFourAndAHalfPixelsIn)
{
    ArpCore::LookAndFeel look;
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setSize (200, 50);
    const juce::Rectangle<float> track (3, 10, 194, 27);
    for (auto [offset, filled] : {std::pair{0.0f, false}, std::pair{4.5f, false}, std::pair{5.0f, true}})
    {
        SCOPED_TRACE (offset);
        EXPECT_EQ (ArpCore::LookAndFeel::linearFillLength (track, track.getX() + offset) > 0.5f, filled);
        const auto fills = recordFills (200, 50, [&] (juce::Graphics& g)
                                        { look.drawLinearSlider (g, 0, 0, 200, 50, track.getX() + offset, 0, 200,
                                                                 juce::Slider::LinearHorizontal, slider); });
        // The well's body is one gradient; a fill adds the second.
        EXPECT_EQ (gradientFills (fills), filled ? 2 : 1);
    }
    EXPECT_EQ (ArpCore::LookAndFeel::linearFillLength (track, -50.0f), 0.0f);
}

TEST (ArpCoreLookAndFeel, FooterSliderLayoutAndBaseDrawing)
{
    ArpCore::LookAndFeel look;
    juce::LookAndFeel_V4 base;
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::TextBoxBelow);
    slider.setSize (160, 80);

    const auto plain = look.getSliderLayout (slider);
    const auto baseLayout = base.getSliderLayout (slider);
    EXPECT_EQ (plain.sliderBounds, baseLayout.sliderBounds);
    EXPECT_EQ (plain.textBoxBounds, baseLayout.textBoxBounds);

    slider.getProperties().set (ArpCore::LookAndFeel::footerLinearProperty, true);
    auto footer = look.getSliderLayout (slider);
    EXPECT_EQ (footer.sliderBounds, juce::Rectangle<int> (0, 0, 160, 45));
    EXPECT_EQ (footer.textBoxBounds, juce::Rectangle<int> (34, 45, 90, 24));
    slider.getProperties().set (ArpCore::LookAndFeel::textXProperty, 12);
    slider.getProperties().set (ArpCore::LookAndFeel::textWProperty, 50);
    footer = look.getSliderLayout (slider);
    EXPECT_EQ (footer.textBoxBounds, juce::Rectangle<int> (12, 45, 50, 24));

    // A rotary slider is the base look's.
    juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    knob.setSize (60, 60);
    knob.setValue (3.0);
    knob.setLookAndFeel (&look);
    const auto arpPicture = orlune::test::ui::paintToImage (knob);
    knob.setLookAndFeel (&base);
    const auto basePicture = orlune::test::ui::paintToImage (knob);
    knob.setLookAndFeel (nullptr);
    EXPECT_TRUE (orlune::test::ui::sameImages (arpPicture, basePicture));
}
