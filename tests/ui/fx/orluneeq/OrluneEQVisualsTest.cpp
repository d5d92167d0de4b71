#include "ui/fx/orluneeq/OrluneEQVisuals.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/support/FillRecorder.h"
#include "ui/support/GlyphRecorder.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using EqVisuals = Zuzorudiv::OrluneEQVisuals;

// A material whose knob colours are all different, so each part of the knob is found by it.
OrluneUI::OrluneEQMaterial knobProbeMaterial()
{
    OrluneUI::OrluneEQMaterial m;
    m.knobShadow = juce::Colour (0xff010203);
    m.knobTicks = juce::Colour (0xc0404142);
    m.knobArc = juce::Colour (0xff10a020);
    m.knobPointer = juce::Colour (0xff2030f0);
    m.knobEndDot = juce::Colour (0xfff03020);
    m.glow = juce::Colour (0x80e0e000);
    m.disabledInk = juce::Colour (0x60777777);
    return m;
}

int countFillsOf (const std::vector<orlune::test::ui::RecordedFill>& fills, juce::Colour colour)
{
    return (int)std::count_if (fills.begin(), fills.end(), [colour] (const auto& f) { return f.isColour (colour); });
}

std::vector<orlune::test::ui::RecordedFill> recordKnob (float size, float proportion, bool disabled, bool hovered,
                                                        const OrluneUI::OrluneEQMaterial& m)
{
    return orlune::test::ui::recordFills ((int)size, (int)size,
                                          [&] (juce::Graphics& g)
                                          {
                                              EqVisuals::drawCanonicalKnob (g, {size / 2, size / 2}, size / 76.0f,
                                                                            proportion, -2.4f, 2.4f, disabled, hovered,
                                                                            m);
                                          });
}
} // namespace

// The interface has Rajdhani Regular and Bold: Medium draws in the regular face, SemiBold
// (and the other heavier weights) in the bold one; heights are kept in range.
TEST (OrluneEQVisualsStyle, FontWeightsPickTheEmbeddedFaces)
{
    EXPECT_TRUE (EqVisuals::installedRajdhaniStyles().contains ("Regular"));
    EXPECT_TRUE (EqVisuals::installedRajdhaniStyles().contains ("Bold"));

    const auto medium = EqVisuals::font (12.0f, EqVisuals::Weight::Medium);
    EXPECT_EQ (medium.getTypefaceName(), "Rajdhani");
    EXPECT_EQ (medium.getTypefaceStyle(), "Regular");
    EXPECT_FLOAT_EQ (medium.getHeight(), 12.0f);
    EXPECT_EQ (EqVisuals::font (12.0f, EqVisuals::Weight::SemiBold).getTypefaceStyle(), "Bold");
    EXPECT_EQ (EqVisuals::font (12.0f, EqVisuals::Weight::Bold).getTypefaceStyle(), "Bold");
    EXPECT_FLOAT_EQ (EqVisuals::font (0.0f, EqVisuals::Weight::Medium).getHeight(), 0.1f);
    EXPECT_FLOAT_EQ (EqVisuals::font (9.4f, EqVisuals::Weight::Medium, 0.34f).getExtraKerningFactor(), 0.34f);
}

// A text twice as wide as its box shrinks to 72 % of its height, then is squeezed, never
// below 0.82 x the minimum scale; its capitals sit on the given centre; a box of 1 px or an
// empty text draws nothing.
TEST (OrluneEQVisualsStyle, CapCentredTextShrinksSqueezesAndCentres)
{
    const auto font = EqVisuals::font (20.0f, EqVisuals::Weight::Medium);
    const juce::String text ("SPECTRAL DYNAMIC");
    const float width = font.getStringWidthFloat (text) / 2.0f;
    const auto tight = EqVisuals::layoutTextCapCentred (text, 10.0f, width, 30.0f, font,
                                                        juce::Justification::centred, 0.86f);
    ASSERT_TRUE (tight.drawn);
    EXPECT_NEAR (tight.font.getHeight(), 20.0f * 0.72f, 1.0e-4f);
    EXPECT_NEAR (tight.squeeze, 0.7052f, 1.0e-5f);
    EXPECT_NEAR (tight.baseline, 30.0f + 0.504f * 0.72f * 20.0f / 2.0f, 1.0e-4f);

    // Wide enough: no change; centred and right-aligned placement.
    const float natural = font.getStringWidthFloat ("ON");
    const auto centred =
        EqVisuals::layoutTextCapCentred ("ON", 0.0f, 100.0f, 8.0f, font, juce::Justification::centred, 0.86f);
    EXPECT_FLOAT_EQ (centred.squeeze, 1.0f);
    EXPECT_FLOAT_EQ (centred.font.getHeight(), 20.0f);
    EXPECT_NEAR (centred.x, (100.0f - natural) / 2.0f, 1.0e-3f);
    const auto right = EqVisuals::layoutTextCapCentred ("ON", 0.0f, 100.0f, 8.0f, font, juce::Justification::right, 0.86f);
    EXPECT_NEAR (right.x, 100.0f - natural, 1.0e-3f);

    for (const auto& [string, boxWidth] : {std::pair<const char*, float> ("ON", 1.0f), {"", 80.0f}})
    {
        EXPECT_FALSE (
            EqVisuals::layoutTextCapCentred (string, 0, boxWidth, 10, font, juce::Justification::left, 0.86f).drawn);
        auto image = orlune::test::ui::blankImage (100, 30);
        {
            juce::Graphics g (image);
            EqVisuals::drawTextCapCentred (g, string, 0, boxWidth, 15, font, juce::Colours::white,
                                           juce::Justification::left, 0.86f);
        }
        EXPECT_TRUE (orlune::test::ui::sameImages (image, orlune::test::ui::blankImage (100, 30))) << string;
    }
}

// 48 ticks on a knob larger than 60.8 px, 32 on a smaller one; no value arc below a
// proportion of 0.001 but always the pointer and both end dots; a disabled knob dims its
// ticks to 60 %, has no hover ring and draws arc, pointer and dots in the disabled ink.
TEST (OrluneEQVisualsStyle, CanonicalKnobTicksArcAndDisabledLook)
{
    const auto m = knobProbeMaterial();
    const auto glowPass = EqVisuals::alphaScaled (m.glow, 0.65f);
    const auto hoverRing = EqVisuals::alphaScaled (m.glow, 0.35f);

    EXPECT_EQ (countFillsOf (recordKnob (80.0f, 0.5f, false, false, m), m.knobTicks), 48);
    EXPECT_EQ (countFillsOf (recordKnob (60.0f, 0.5f, false, false, m), m.knobTicks), 32);

    const auto lit = recordKnob (76.0f, 0.5f, false, true, m);
    EXPECT_EQ (countFillsOf (lit, m.knobArc), 2) << "the arc and the start dot";
    EXPECT_EQ (countFillsOf (lit, glowPass), 1);
    EXPECT_EQ (countFillsOf (lit, hoverRing), 1);

    const auto still = recordKnob (76.0f, 0.0005f, false, false, m);
    EXPECT_EQ (countFillsOf (still, m.knobArc), 1) << "only the start dot";
    EXPECT_EQ (countFillsOf (still, glowPass), 0);
    EXPECT_EQ (countFillsOf (still, m.knobPointer), 1);
    EXPECT_EQ (countFillsOf (still, m.knobEndDot), 1);

    const auto disabled = recordKnob (76.0f, 0.5f, true, true, m);
    EXPECT_EQ (countFillsOf (disabled, EqVisuals::alphaScaled (m.knobTicks, 0.6f)), 48);
    EXPECT_EQ (countFillsOf (disabled, m.knobTicks), 0);
    EXPECT_EQ (countFillsOf (disabled, hoverRing), 0);
    EXPECT_EQ (countFillsOf (disabled, glowPass), 0);
    EXPECT_EQ (countFillsOf (disabled, m.disabledInk), 4) << "arc, pointer, two dots";
    for (const auto colour : {m.knobArc, m.knobPointer, m.knobEndDot})
        EXPECT_EQ (countFillsOf (disabled, colour), 0);
}

// The look-and-feel by role: a disabled switch tagged not-applicable reads N/A, an arrow
// whose text is "<" points left, and a type box with no selection shows the Peak icon.
TEST (OrluneEQVisualsStyle, LookAndFeelDrawsByRole)
{
    EqVisuals::LookAndFeel look;
    const auto ink = [] (const juce::Image& image, juce::Rectangle<int> area)
    { return orlune::test::ui::countPixelsDifferingFrom (image, area, juce::Colours::transparentBlack, 0); };

    // A switch's text: N/A only disabled and tagged, else its state.
    const auto switchText = [&] (bool notApplicable, bool enabled, bool on)
    {
        juce::TextButton button ("DYN");
        button.setLookAndFeel (&look);
        button.getProperties().set (EqVisuals::roleProperty, "switch");
        button.getProperties().set (EqVisuals::notApplicableProperty, notApplicable);
        button.setEnabled (enabled);
        button.setToggleState (on, juce::dontSendNotification);
        button.setSize (52, 16);
        const auto text = orlune::test::ui::recordText (52, 16, [&] (juce::Graphics& g)
                                                        { button.paintEntireComponent (g, false); });
        button.setLookAndFeel (nullptr);
        return text.all();
    };
    EXPECT_EQ (switchText (true, false, true), "N/A");
    EXPECT_EQ (switchText (false, false, true), "ON");
    EXPECT_EQ (switchText (false, false, false), "OFF");
    EXPECT_EQ (switchText (true, true, false), "OFF");

    // Arrows: the chevron's point is on the left for "<".
    const auto paintArrow = [&] (const char* text)
    {
        juce::TextButton button (text);
        button.setLookAndFeel (&look);
        button.getProperties().set (EqVisuals::roleProperty, "arrow");
        button.setSize (30, 22);
        auto image = orlune::test::ui::paintToImage (button);
        button.setLookAndFeel (nullptr);
        return image;
    };
    const auto left = paintArrow ("<");
    const auto rightArrow = paintArrow (">");
    // At the chevron's middle row the stroke is at its point: left of centre for "<".
    EXPECT_GT (ink (left, {10, 10, 4, 2}), 0);
    EXPECT_EQ (ink (left, {16, 10, 4, 2}), 0);
    EXPECT_GT (ink (rightArrow, {16, 10, 4, 2}), 0);
    EXPECT_EQ (ink (rightArrow, {10, 10, 4, 2}), 0);

    // A type box without a selection draws the Peak icon.
    const auto paintTypeBox = [&] (int selectedIndex)
    {
        juce::ComboBox box;
        box.setLookAndFeel (&look);
        box.getProperties().set (EqVisuals::roleProperty, "type");
        box.addItemList ({"LOW PASS", "HIGH PASS", "LOW SHELF", "HIGH SHELF", "PEAK", "NOTCH", "BAND PASS"}, 1);
        if (selectedIndex >= 0)
            box.setSelectedItemIndex (selectedIndex, juce::dontSendNotification);
        box.setSize (106, 20);
        auto image = orlune::test::ui::paintToImage (box);
        box.setLookAndFeel (nullptr);
        return image.getClippedImage ({10, 0, 30, 20});
    };
    EXPECT_TRUE (orlune::test::ui::sameImages (paintTypeBox (-1), paintTypeBox (4)));
    EXPECT_FALSE (orlune::test::ui::sameImages (paintTypeBox (-1), paintTypeBox (2)));
}
