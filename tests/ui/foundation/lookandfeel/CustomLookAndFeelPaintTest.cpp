/*
 * Paints widgets with a CustomLookAndFeel into images and checks chosen pixels, or calls its
 * drawing and layout methods directly and checks what they return. Expected values come from the
 * look-and-feel's own theme, from fixed colours or from a second image. The second image matters
 * most where drawings are kept between paints: a look-and-feel or label that has painted before
 * must give the same pixels as one that has not, or as its own whole painting. Those tests depend
 * on their order, since the earlier painting must happen before the change or the clipped repaint.
 */
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/panels/ModulationAdornmentGeometry.h"
#include "ui/panels/ModulationVisualState.h"

#include "ui/editor/EditorTestFixture.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace
{
using juce::Colour;
using orlune::test::ui::blankImage;
using orlune::test::ui::countPixelsDifferingFrom;
using orlune::test::ui::paintToImage;
using orlune::test::ui::pixelMatches;
using orlune::test::ui::sameImages;

constexpr float pi = juce::MathConstants<float>::pi;

// Tells a blank image from one with even a single faint pixel, which the checks for "draws
// nothing" rely on.
int countDrawnPixels (const juce::Image& image)
{
    return countPixelsDifferingFrom (image, image.getBounds(), juce::Colours::transparentBlack, 0);
}

class CustomLookAndFeelPaint : public EditorTestFixture
{
protected:
    // GoogleTest builds a new fixture for each test, so a theme loaded in one test does not reach
    // the next. Inside a test a loaded theme stays, so loops over tones load one in every round.
    CustomLookAndFeel lookAndFeel; // row 1
};

//==============================================================================
TEST_F (CustomLookAndFeelPaint, HorizontalSliderFillsFromTheLeftToItsValueAndVerticalFromTheBottom)
{
    const Colour fill (0xFF00FF00);
    struct Case
    {
        juce::Slider::SliderStyle style;
        int width, height;
        juce::Point<int> filled, unfilled;
    };
    // At 0.75 the fill of a 200 px track ends near 150 px from its start. The horizontal probes at
    // 20 and 185 lie on either side of that; on the vertical slider the fill starts at the bottom,
    // so y = 185 is filled and y = 20 is not.
    const Case cases[] = {
        {juce::Slider::LinearHorizontal, 200, 20, {20, 10}, {185, 10}},
        {juce::Slider::LinearBar, 200, 20, {20, 10}, {185, 10}},
        {juce::Slider::LinearVertical, 20, 200, {10, 185}, {10, 20}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.style);
        juce::Slider slider (c.style, juce::Slider::NoTextBox);
        slider.setLookAndFeel (&lookAndFeel);
        slider.setColour (juce::Slider::trackColourId, fill);
        slider.setRange (0.0, 1.0);
        slider.setValue (0.75);
        slider.setSize (c.width, c.height);
        const auto image = paintToImage (slider);
        EXPECT_TRUE (pixelMatches (image, c.filled.x, c.filled.y, fill));
        // The empty part of the track is the theme's background made slightly brighter, not the
        // plain background, so a track left undrawn would fail here too.
        EXPECT_TRUE (pixelMatches (image, c.unfilled.x, c.unfilled.y, lookAndFeel.theme.background.brighter (0.1f)));
        slider.setLookAndFeel (nullptr);
    }
}

TEST_F (CustomLookAndFeelPaint, ValueArcRunsFromTheKnobsOriginToItsValue)
{
    // A 92 px knob: r = 40, arc radius 36.8 (33.6 for a modulatable knob), JUCE's default
    // travel from 1.2 pi to 2.8 pi, twelve o'clock at 2 pi.
    const auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    // Angles run clockwise from twelve o'clock, so x grows with the sine and y shrinks with the
    // cosine. The angle 2 pi at radius 36.8 gives the point (46, 9.2), in pixel (46, 9).
    const auto isLit = [] (const juce::Image& image, float angle, float radius)
    {
        const auto pixel = image.getPixelAt ((int)std::floor (46.0f + radius * std::sin (angle)),
                                             (int)std::floor (46.0f - radius * std::cos (angle)));
        // Tested by ranges because the bezel and anti-aliasing shift the exact colour along the
        // arc.
        return pixel.getRed() > 150 && pixel.getBlue() < 90; // the thumb colour D86A00 over the bezel
    };

    struct Probe
    {
        float angle;
        float radius;
        bool lit;
    };
    struct Case
    {
        const char* name;
        bool modulatable;
        double minimum, maximum, value;
        bool bipolar;
        std::vector<Probe> probes;
    };
    // A value's angle is 1.2 pi plus its proportion of the range times 1.6 pi, so 0.75 of the
    // range is at 2.4 pi. The arc starts at twelve o'clock when bipolar, at the value 0 when the
    // range crosses it, else at the minimum. For -1..3 at 1, zero is a quarter of the way, at 1.6
    // pi, and the value half way, at 2 pi: 1.7 pi is lit, 1.5 pi and 2.2 pi are not. For -1..1 at
    // 0 both ends meet, so nothing is lit.
    const Case cases[] = {
        {"bipolar at 0.75",
         false,
         0.0,
         1.0,
         0.75,
         true,
         {{2.2f * pi, 36.8f, true}, {2.35f * pi, 36.8f, true}, {1.8f * pi, 36.8f, false}, {1.4f * pi, 36.8f, false}}},
        {"plain at 0.25",
         false,
         0.0,
         1.0,
         0.25,
         false,
         {{1.25f * pi, 36.8f, true}, {1.5f * pi, 36.8f, true}, {2.0f * pi, 36.8f, false}, {2.5f * pi, 36.8f, false}}},
        {"-1..1 at 0",
         false,
         -1.0,
         1.0,
         0.0,
         false,
         {{1.9f * pi, 36.8f, false}, {2.1f * pi, 36.8f, false}, {1.3f * pi, 36.8f, false}}},
        {"-1..1 at 0.5 from the value 0",
         false,
         -1.0,
         1.0,
         0.5,
         false,
         {{2.2f * pi, 36.8f, true}, {1.8f * pi, 36.8f, false}}},
        {"-1..3 at 1 from the value 0",
         false,
         -1.0,
         3.0,
         1.0,
         false,
         {{1.7f * pi, 36.8f, true}, {1.5f * pi, 36.8f, false}, {2.2f * pi, 36.8f, false}}},
        // The stroke spans 34.4..39.2 on a plain knob, 31.4..35.8 on a modulatable one.
        {"plain full", false, 0.0, 1.0, 1.0, false, {{2.0f * pi, 36.8f, true}, {2.0f * pi, 33.6f, false}}},
        {"modulatable full", true, 0.0, 1.0, 1.0, false, {{2.0f * pi, 33.6f, true}, {2.0f * pi, 36.8f, false}}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Held as the base class, so that both kinds of knob go through the same setup and
        // painting below.
        std::unique_ptr<juce::Slider> slider;
        if (c.modulatable)
            slider = std::make_unique<ModulatableKnob> (*editor, 0, -1, juce::String(), juce::String(), 0);
        else
            slider =
                std::make_unique<juce::Slider> (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        slider->setLookAndFeel (&lookAndFeel);
        // The range comes before the value, because a slider limits a new value to the range it
        // has at that moment.
        slider->setRange (c.minimum, c.maximum);
        slider->setValue (c.value);
        slider->getProperties().set ("drawBipolar", c.bipolar);
        slider->setSize (92, 92);
        const auto image = paintToImage (*slider);
        for (const auto& probe : c.probes)
            EXPECT_EQ (isLit (image, probe.angle, probe.radius), probe.lit)
                << "at " << probe.angle / pi << " pi, radius " << probe.radius;
        slider->setLookAndFeel (nullptr);
    }
}

// Knob bodies and combo boxes are kept between paints: after `change`, a look-and-feel that
// painted the widget before must paint what one painting it for the first time does.
template <typename Widget>
void expectPaintsAsIfForTheFirstTime (Widget& widget, const std::function<void (Widget&, CustomLookAndFeel&)>& change)
{
    // Both live only in this function, while the widget belongs to the caller. The widget
    // therefore has to let go of them before the function returns.
    CustomLookAndFeel warm, fresh;
    widget.setLookAndFeel (&warm);
    const auto before = paintToImage (widget);

    // The change is applied once for each look-and-feel, so a theme is loaded into both. A change
    // to the widget itself runs twice on the same widget and must give the same state the second
    // time. Both calls come after the first painting, so that warm already holds drawings of the
    // old state.
    change (widget, warm);
    change (widget, fresh);
    const auto afterWarm = paintToImage (widget);
    // The widget is the same and only the look-and-feel is swapped, so a difference between the
    // last two images can come only from what warm kept.
    widget.setLookAndFeel (&fresh);
    const auto afterFresh = paintToImage (widget);
    widget.setLookAndFeel (nullptr);

    // Shows that the change is visible at all. If it were not, the old picture would pass the
    // comparison below as the new one.
    EXPECT_FALSE (sameImages (before, afterWarm));
    EXPECT_TRUE (sameImages (afterWarm, afterFresh));
}

TEST_F (CustomLookAndFeelPaint, KnobsAndComboBoxesAfterAChangePaintAsIfDrawnForTheFirstTime)
{
    using SliderChange = std::function<void (juce::Slider&, CustomLookAndFeel&)>;
    // The changes are stored as std::function of the exact type because the template deduces
    // Widget from that argument as well; a bare lambda would not match. Each entry alters one
    // thing that the knob's picture depends on.
    const std::pair<const char*, SliderChange> knobChanges[] = {
        {"another theme", [] (juce::Slider&, CustomLookAndFeel& lnf) { lnf.loadTheme (registry().back()); }},
        {"the knob's own fill colour", [] (juce::Slider& s, CustomLookAndFeel&)
         { s.setColour (juce::Slider::rotarySliderFillColourId, Colour (0xFF3060A0)); }},
        {"disabled", [] (juce::Slider& s, CustomLookAndFeel&) { s.setEnabled (false); }},
        {"another travel",
         [] (juce::Slider& s, CustomLookAndFeel&) { s.setRotaryParameters (0.8f * pi, 3.0f * pi, true); }},
        {"another value", [] (juce::Slider& s, CustomLookAndFeel&) { s.setValue (0.9); }},
        {"another size", [] (juce::Slider& s, CustomLookAndFeel&) { s.setSize (71, 64); }},
    };
    for (const auto& [name, change] : knobChanges)
    {
        SCOPED_TRACE (std::string ("knob, ") + name);
        juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        knob.setRange (0.0, 1.0);
        // The starting state must differ from every entry in the table: the value is 0.3 against
        // 0.9, the size 92 x 92 against 71 x 64, and the knob is enabled.
        knob.setValue (0.3);
        knob.setSize (92, 92);
        expectPaintsAsIfForTheFirstTime (knob, change);
    }

    using BoxChange = std::function<void (juce::ComboBox&, CustomLookAndFeel&)>;
    // Fewer changes than for the knob: the theme, the enabled state and the size. The selected
    // text stays the same throughout.
    const std::pair<const char*, BoxChange> boxChanges[] = {
        {"another theme", [] (juce::ComboBox&, CustomLookAndFeel& lnf) { lnf.loadTheme (registry().back()); }},
        {"disabled", [] (juce::ComboBox& b, CustomLookAndFeel&) { b.setEnabled (false); }},
        {"another size", [] (juce::ComboBox& b, CustomLookAndFeel&) { b.setSize (150, 36); }},
    };
    for (const auto& [name, change] : boxChanges)
    {
        SCOPED_TRACE (std::string ("combo box, ") + name);
        juce::ComboBox box;
        box.addItem ("Saw", 1);
        box.setSelectedId (1, juce::dontSendNotification);
        box.setSize (180, 28);
        expectPaintsAsIfForTheFirstTime (box, change);
    }
}

TEST_F (CustomLookAndFeelPaint, LabelsDrawInTheLookAndFeelsTextColourNotTheirOwn)
{
    juce::Label label ({}, "Themed");
    label.setLookAndFeel (&lookAndFeel);
    // Lime is far from the theme's orange text, so each drawn pixel can be told to be one or the
    // other by its red and green.
    label.setColour (juce::Label::textColourId, juce::Colours::lime);
    label.setFont (juce::Font (22.0f));
    label.setSize (120, 30);
    const auto image = paintToImage (label);

    int themed = 0, own = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            // Pixels with little alpha are skipped in both counts, since the colour of a faint
            // glyph edge is too coarse to judge. More than 30 themed pixels show that the text was
            // drawn, so that zero pixels of its own colour means something.
            themed += pixel.getAlpha() > 100 && pixel.getRed() > 150 && pixel.getGreen() < 140 ? 1 : 0;
            own += pixel.getAlpha() > 100 && pixel.getGreen() > 150 && pixel.getRed() < 100 ? 1 : 0;
        }
    EXPECT_GT (themed, 30);
    EXPECT_EQ (own, 0);
    label.setLookAndFeel (nullptr);
}

TEST_F (CustomLookAndFeelPaint, ToggleUsesItsOwnTickColourWhenItHasOne)
{
    const Colour own (0xFF2080F0);
    struct Case
    {
        bool ownColour, on;
        Colour interior;
    };
    // A ticked box is filled with the tick colour darkened by 0.3, which divides each channel by
    // 1.3. Without a colour of its own it takes the thumb colour D86A00: 216 / 1.3 = 166 and 106 /
    // 1.3 = 81, which is A65100. An unticked box ignores its own colour.
    const Case cases[] = {
        {true, true, own.darker (0.3f)},
        {true, false, Colour (0xFF27292E)},
        {false, true, Colour (0xFFA65100)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.ownColour << c.on);
        juce::ToggleButton toggle ("X");
        toggle.setLookAndFeel (&lookAndFeel);
        if (c.ownColour)
            toggle.setColour (juce::ToggleButton::tickColourId, own);
        toggle.setToggleState (c.on, juce::dontSendNotification);
        toggle.setSize (80, 24);
        // Pixel (8, 12) lies inside the box at the left of the button, away from its outline and
        // the caption.
        EXPECT_TRUE (pixelMatches (paintToImage (toggle), 8, 12, c.interior));
        toggle.setLookAndFeel (nullptr);
    }
}

//==============================================================================
TEST_F (CustomLookAndFeelPaint, LabelBorderReadsThePadProperty)
{
    struct Case
    {
        juce::var pad;
        juce::BorderSize<int> own, expected;
    };
    // Sizes are top, left, bottom, right. Without the property the label's own border holds, and
    // an empty one becomes 1 px all round. The property is limited to 0..8, so 20 gives 8 and -3
    // gives 0, and it is added to the label's own border: 2 on {0, 3, 0, 0} makes {2, 5, 2, 2}.
    const Case cases[] = {
        {juce::var(), {}, {1, 1, 1, 1}},           {20, {}, {8, 8, 8, 8}},          {-3, {}, {0, 0, 0, 0}},
        {juce::var(), {1, 0, 0, 0}, {1, 0, 0, 0}}, {2, {0, 3, 0, 0}, {2, 5, 2, 2}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.pad.toString());
        juce::Label label;
        label.setBorderSize (c.own);
        // A void value means that the property is not set at all, which is a different case from a
        // pad of 0.
        if (!c.pad.isVoid())
            label.getProperties().set ("orluneLabelPadPx", c.pad);
        EXPECT_EQ (lookAndFeel.getLabelBorderSize (label), c.expected);
    }
}

TEST_F (CustomLookAndFeelPaint, FontsAreRajdhaniInTheirSizes)
{
    juce::ComboBox box;
    juce::Slider slider;
    struct Case
    {
        const char* use;
        juce::Font font;
        float height;
        bool bold;
        float kerning;
    };
    // Both fonts are taken here, before a theme is loaded further down, so they are those of the
    // theme the look-and-feel starts with.
    const Case cases[] = {
        {"popup rows", lookAndFeel.getPopupMenuFont(), 16.0f, false, 0.0f},
        {"combo box", lookAndFeel.getComboBoxFont (box), 14.0f, false, 0.06f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.use);
        EXPECT_EQ (c.font.getTypefaceName(), "Rajdhani");
        EXPECT_FLOAT_EQ (c.font.getHeight(), c.height);
        EXPECT_EQ (c.font.isBold(), c.bold);
        EXPECT_FLOAT_EQ (c.font.getExtraKerningFactor(), c.kerning);
    }

    // The slider's value pop-up: JUCE's default in dark themes, Rajdhani bold 13 in the light one.
    EXPECT_EQ (lookAndFeel.getSliderPopupFont (slider), juce::LookAndFeel_V2().getSliderPopupFont (slider));
    // From here on the look-and-feel is in the light theme, the last of the registry. The
    // comparison with JUCE's default needs a dark theme and so has to come before this.
    lookAndFeel.loadTheme (registry().back());
    const auto light = lookAndFeel.getSliderPopupFont (slider);
    EXPECT_EQ (light.getTypefaceName(), "Rajdhani");
    EXPECT_FLOAT_EQ (light.getHeight(), 13.0f);
    EXPECT_TRUE (light.isBold());
}

TEST_F (CustomLookAndFeelPaint, ComboBoxLabelIsPlacedAndColouredByTone)
{
    const Colour before (0xFF123456);
    struct Case
    {
        bool light;
        bool transparentOwnText;
        Colour expected;
    };
    // In a dark theme the label keeps the colour it had; in the light one it takes the accent. A
    // combo box whose own text colour is transparent makes the label transparent in both, whatever
    // the tone would have chosen.
    const Case cases[] = {
        {false, false, before}, // dark: JUCE's colours stay
        {false, true, juce::Colours::transparentBlack},
        {true, false, Colour (0xFFC8102E)}, // the light materials' control accent
        {true, true, juce::Colours::transparentBlack},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "light " << c.light << ", transparent " << c.transparentOwnText);
        lookAndFeel.loadTheme (c.light ? registry().back() : registry().front());
        juce::ComboBox box;
        box.setSize (200, 40);
        if (c.transparentOwnText)
            box.setColour (juce::ComboBox::textColourId, juce::Colours::transparentWhite);
        juce::Label label;
        label.setColour (juce::Label::textColourId, before);
        // Clicks are switched on beforehand, so that finding them off afterwards is the method's
        // doing and not the label's starting state.
        label.setInterceptsMouseClicks (true, true);

        lookAndFeel.positionComboBoxText (box, label);
        // Of the 200 px width the text leaves 9 px free at the left and 22 px at the right, and it
        // takes the full height.
        EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (9, 0, 169, 40));
        EXPECT_EQ (label.getFont(), lookAndFeel.getComboBoxFont (box));
        EXPECT_EQ (label.getJustificationType(), juce::Justification::centredLeft);
        bool self = true, children = true;
        label.getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self || children);
        EXPECT_EQ (label.findColour (juce::Label::textColourId), c.expected);
    }
}

TEST_F (CustomLookAndFeelPaint, SliderTextBoxIsOpaqueWithAOnePixelBorder)
{
    for (const bool light : {false, true})
    {
        SCOPED_TRACE (light);
        lookAndFeel.loadTheme (light ? registry().back() : registry().front());
        juce::Slider slider;
        slider.setLookAndFeel (&lookAndFeel);
        // The method returns a new label that belongs to the caller, so the test takes ownership
        // of it at once.
        std::unique_ptr<juce::Label> box (lookAndFeel.createSliderTextBox (slider));
        EXPECT_TRUE (box->isOpaque());
        EXPECT_EQ (box->getBorderSize(), juce::BorderSize<int> (1));
        // A reference into the look-and-feel, taken after the theme is loaded, so the expectations
        // follow the tone of this round.
        const auto& control = lookAndFeel.materials.control;
        EXPECT_EQ (box->findColour (juce::Label::backgroundColourId),
                   light ? control.valueBox : lookAndFeel.theme.inset);
        // In dark themes the outline is the accent at alpha 0x99, which is 153 of 255 or 60 %; the
        // light materials have an outline colour of their own.
        EXPECT_EQ (box->findColour (juce::Label::outlineColourId),
                   light ? control.valueBoxOutline : lookAndFeel.theme.accent.withAlpha ((juce::uint8)0x99));
        slider.setLookAndFeel (nullptr);
    }
}

//==============================================================================
TEST_F (CustomLookAndFeelPaint, DisabledComboBoxDrawsItsBodyAtSixtyPercentAlpha)
{
    juce::ComboBox box;
    box.setLookAndFeel (&lookAndFeel);
    box.setSize (200, 40);

    // Calls the drawing method directly instead of painting the component, so neither the label
    // nor the component's own painting can touch the probed pixels. The button rectangle is passed
    // as zeros.
    const auto paintBody = [&]
    {
        auto image = blankImage (200, 40);
        juce::Graphics g (image);
        lookAndFeel.drawComboBox (g, 200, 40, false, 0, 0, 0, 0, box);
        return image;
    };
    const auto enabled = paintBody();
    box.setEnabled (false);
    const auto disabled = paintBody();

    // (100, 1) is body only: above the well, below the rim.
    EXPECT_EQ (enabled.getPixelAt (100, 1).getAlpha(), 255);
    // 60 % of 255 is 153. Only the body fades; the well below must stay opaque, as the next checks
    // show.
    EXPECT_NEAR (disabled.getPixelAt (100, 1).getAlpha(), 153, 1);
    // The well keeps its colour.
    EXPECT_TRUE (pixelMatches (disabled, 7, 20, enabled.getPixelAt (7, 20)));
    EXPECT_EQ (disabled.getPixelAt (7, 20).getAlpha(), 255);

    // A box smaller than 2 px draws nothing.
    auto tiny = blankImage (4, 4);
    {
        juce::Graphics g (tiny);
        // One call is too narrow and the other too low, so each dimension is tested against the
        // limit by itself.
        lookAndFeel.drawComboBox (g, 1, 40, false, 0, 0, 0, 0, box);
        lookAndFeel.drawComboBox (g, 40, 1, false, 0, 0, 0, 0, box);
    }
    EXPECT_EQ (countDrawnPixels (tiny), 0);
    box.setLookAndFeel (nullptr);
}

TEST_F (CustomLookAndFeelPaint, PopupRowsIgnoreHighlightWhenInactiveAndKeepTheAccentWhenTicked)
{
    const juce::Rectangle<int> area (0, 0, 160, 24);
    const auto row = [&] (bool active, bool highlighted, bool ticked, bool subMenu)
    {
        auto image = blankImage (area.getWidth(), area.getHeight());
        juce::Graphics g (image);
        lookAndFeel.drawPopupMenuItem (g, area, false, active, highlighted, ticked, subMenu, "Row", {}, nullptr,
                                       nullptr);
        return image;
    };

    // An inactive row must look the same with and without the mouse over it, pixel for pixel.
    EXPECT_TRUE (sameImages (row (false, true, false, false), row (false, false, false, false)));

    // Highlighted: the rounded fill; a ticked row keeps its bar and draws its arrow in the
    // accent.
    const auto highlighted = row (true, true, true, true);
    // The row is 160 px wide, so the probe at x = 3 falls on the tick bar at its left end and the
    // one at x = 149 on the arrow near its right end. The arrow gets a tolerance of 8 for its
    // smoothed edges.
    const auto accent = lookAndFeel.theme.accent;
    EXPECT_TRUE (pixelMatches (highlighted, 3, 12, accent)) << "tick bar";
    EXPECT_TRUE (pixelMatches (highlighted, 149, 12, accent, 8)) << "sub-menu arrow";
    EXPECT_NE (highlighted.getPixelAt (120, 12).getAlpha(), 0) << "highlight fill";
    // The same pixel without a highlight is empty. It lies to the right of the short text, so what
    // was found there before can only be the highlight.
    EXPECT_EQ (row (true, false, false, false).getPixelAt (120, 12).getAlpha(), 0);
}

TEST_F (CustomLookAndFeelPaint, SectionHeadersAreUpperCaseAndUnderlined)
{
    const juce::Rectangle<int> area (0, 0, 160, 22);
    const auto header = [&] (const juce::String& name)
    {
        auto image = blankImage (area.getWidth(), area.getHeight());
        juce::Graphics g (image);
        lookAndFeel.drawPopupMenuSectionHeader (g, area, name);
        return image;
    };
    const auto mixed = header ("Oscillator Mode");
    EXPECT_TRUE (sameImages (mixed, header ("OSCILLATOR MODE")));
    // Another text must give another picture; without this the equality above would also hold for
    // headers that drew no text.
    EXPECT_FALSE (sameImages (mixed, header ("oscillator mode x")));
    EXPECT_GT (countPixelsDifferingFrom (mixed, {8, 0, 140, 20}, juce::Colours::transparentBlack), 40);
    // The line runs in the last of the 22 rows, from x = 6 to x = 153, which leaves 6 px free at
    // each end of the 160 px row.
    for (const int x : {6, 80, 153})
        EXPECT_TRUE (pixelMatches (mixed, x, 21, lookAndFeel.theme.accent)) << x;
    EXPECT_EQ (mixed.getPixelAt (5, 21).getAlpha(), 0);
}

TEST_F (CustomLookAndFeelPaint, BubbleFillsBodyAndPointerInItsOwnOrTheThemesColour)
{
    struct Bubble : juce::BubbleComponent
    {
        // BubbleComponent requires both overrides. The size given here has no effect on the
        // picture, since the tip and the body are passed to drawBubble directly.
        void getContentSize (int& w, int& h) override { w = h = 10; }
        void paintContent (juce::Graphics&, int, int) override {}
    };

    const auto paint = [&] (Bubble& bubble)
    {
        auto image = blankImage (120, 80);
        juce::Graphics g (image);
        // The tip is at (60, 5) and the body begins at y = 30.5, so at y = 20 only the pointer is
        // crossed: x = 60 is inside it and x = 50 beside it.
        lookAndFeel.drawBubble (g, bubble, {60.0f, 5.0f}, {10.5f, 30.5f, 101.0f, 41.0f});
        return image;
    };

    Bubble bubble;
    bubble.setLookAndFeel (&lookAndFeel);
    auto image = paint (bubble);
    EXPECT_TRUE (pixelMatches (image, 60, 50, Colour (0xFF111317))) << "body";
    EXPECT_TRUE (pixelMatches (image, 60, 20, Colour (0xFF111317))) << "pointer";
    EXPECT_EQ (image.getPixelAt (50, 20).getAlpha(), 0) << "beside the pointer";

    // A fully transparent background counts as no colour of its own, so the theme's is drawn
    // rather than an invisible bubble.
    bubble.setColour (juce::BubbleComponent::backgroundColourId, juce::Colours::transparentBlack);
    EXPECT_TRUE (pixelMatches (paint (bubble), 60, 50, Colour (0xFF111317))) << "transparent falls back";
    bubble.setColour (juce::BubbleComponent::backgroundColourId, juce::Colours::blue);
    EXPECT_TRUE (pixelMatches (paint (bubble), 60, 50, juce::Colours::blue)) << "own colour";
    bubble.setLookAndFeel (nullptr);
}

TEST_F (CustomLookAndFeelPaint, GroupWithAnEmptyTitleStillPaintsItsPatch)
{
    juce::GroupComponent group;
    group.setLookAndFeel (&lookAndFeel);
    group.setSize (200, 100);
    const auto image = paintToImage (group);

    // The outline's top line covers half of pixel rows 0 and 1; the 20 px patch at (90, 1)
    // hides it in row 1.
    for (const int x : {70, 89, 110})
        EXPECT_GT (image.getPixelAt (x, 1).getAlpha(), 40) << x;
    // The patch covers x from 90 to 109, so the probes at 89 and 110 above are the outline's first
    // pixels on either side of it. The patch is drawn even though there is no title to make room
    // for.
    EXPECT_TRUE (pixelMatches (image, 90, 1, lookAndFeel.theme.background));
    EXPECT_TRUE (pixelMatches (image, 109, 18, lookAndFeel.theme.background));
    group.setLookAndFeel (nullptr);
}

// A picture inside a group repaints a part of it: the outline and the title are left out
// where the clip does not reach them, and what is drawn there is what the whole paint draws
// (within the few steps by which the renderer's anti-aliasing of a stroke moves with the
// clip's edges; an outline pixel left out differs by far more). The clips step inwards from
// each corner, edge and the title a pixel at a time, across where the outline's rounded
// corners and anti-aliased edge end.
TEST_F (CustomLookAndFeelPaint, APartOfAGroupPaintsAsTheWholeGroupDoesThere)
{
    juce::GroupComponent group;
    group.setLookAndFeel (&lookAndFeel);
    group.setText ("Oscillators");
    group.setSize (200, 100);
    // Painting goes through the whole component with only the clip narrowed, as a partial repaint
    // does, so the drawing code sees the clip and can leave parts out.
    const auto paintClipped = [&] (juce::Rectangle<int> clip)
    {
        auto image = blankImage (200, 100);
        juce::Graphics g (image);
        g.reduceClipRegion (clip);
        group.paintEntireComponent (g, false);
        return image;
    };
    // The reference goes through the same helper with the full bounds as its clip, so the clip is
    // the only difference between the two images.
    const auto whole = paintClipped (group.getLocalBounds());
    const auto expectSameWithin = [&] (juce::Rectangle<int> clip)
    {
        const auto part = paintClipped (clip);
        int worst = 0;
        for (int y = clip.getY(); y < clip.getBottom(); ++y)
            for (int x = clip.getX(); x < clip.getRight(); ++x)
            {
                const auto a = part.getPixelAt (x, y), b = whole.getPixelAt (x, y);
                worst = juce::jmax (worst, std::abs ((int)a.getAlpha() - (int)b.getAlpha()),
                                    std::abs ((int)a.getRed() - (int)b.getRed()),
                                    std::abs ((int)a.getGreen() - (int)b.getGreen()));
                // Blue has a call of its own because jmax takes at most four values. The largest
                // difference in any channel counts, so a single outline pixel left out is enough
                // to fail.
                worst = juce::jmax (worst, std::abs ((int)a.getBlue() - (int)b.getBlue()));
            }
        // 12 steps of 255 leave room for the shift in anti-aliasing, while a missing outline pixel
        // is off by far more.
        EXPECT_LE (worst, 12) << clip.toString();
    };

    // At inset 0 the lower right clip covers x 188..199 and y 88..99; at inset 8 it has moved to
    // 180..191 and 80..91, clear of the outer edge.
    for (int inset = 0; inset <= 8; ++inset)
    {
        SCOPED_TRACE (inset);
        expectSameWithin ({inset, inset, 12, 12});                  // top left corner
        expectSameWithin ({200 - inset - 12, 100 - inset - 12, 12, 12}); // bottom right corner
        expectSameWithin ({20, 100 - inset - 6, 40, 6});            // bottom edge
        expectSameWithin ({200 - inset - 6, 30, 6, 40});            // right edge
        expectSameWithin ({60, inset, 30, 12});                     // the title's row
    }
    expectSameWithin ({10, 10, 180, 80}); // the inside, clear of the outline and the title
    group.setLookAndFeel (nullptr);
}

// A caption beside a picture is repainted in part: the text is left out where the clip
// misses the line it takes. Strips growing in from each side, a pixel at a time, across
// where the text's ink begins. A label painting for the first time draws its text: through
// each strip it paints what the text drawn in full through the same clip paints (the
// renderer's anti-aliasing of a glyph moves a little with the clip's edges, so there the
// whole label's pixels are no oracle). A label that has painted alike before copies the
// image of its text: through each strip it paints what the whole label paints there.
// Captions as the pages have them (centred on top, centred, left and right, a bottom
// corner), with descenders, overhanging glyphs, an italic font, a text wider than its label
// and a border.
TEST_F (CustomLookAndFeelPaint, APartOfALabelPaintsAsTheWholeLabelDoesThere)
{
    struct Case
    {
        const char* text;
        juce::Justification justification;
        float fontHeight;
        bool italic;
        int border;
        int width, height;
    };
    // Each row tries another way of placing the text's line. The widths 60 and 59 put the centre
    // on a whole and on a half pixel, and the last text is too wide for its label, so it is
    // squeezed or shortened to fit.
    const Case cases[] = {
        {"Spread", juce::Justification::centredTop, 10.0f, false, 0, 60, 14},
        {"Blend", juce::Justification::centredTop, 10.0f, false, 0, 59, 14},
        {"fj Wq", juce::Justification::centred, 14.0f, false, 1, 70, 24},
        {"Rate", juce::Justification::centredBottom, 12.0f, false, 0, 48, 22},
        {"Volume", juce::Justification::centredLeft, 12.0f, true, 2, 80, 18},
        {"Cutoff", juce::Justification::centredRight, 12.0f, false, 0, 80, 18},
        {"Key", juce::Justification::bottomRight, 11.0f, true, 0, 50, 20},
        {"A caption far too long", juce::Justification::centred, 12.0f, false, 0, 50, 16},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // Builds a label that has not painted yet. One is needed for every strip, since a label
        // that has painted alike before may copy its text instead of drawing it.
        const auto makeLabel = [&]
        {
            auto label = std::make_unique<juce::Label> (juce::String(), c.text);
            label->setLookAndFeel (&lookAndFeel);
            label->setFont (juce::Font (c.fontHeight, c.italic ? juce::Font::italic : juce::Font::plain));
            label->setJustificationType (c.justification);
            label->setBorderSize (juce::BorderSize<int> (c.border));
            label->setSize (c.width, c.height);
            return label;
        };
        const auto paintClipped = [&] (juce::Rectangle<int> clip, const std::function<void (juce::Graphics&)>& paint)
        {
            auto image = blankImage (c.width, c.height);
            juce::Graphics g (image);
            g.reduceClipRegion (clip);
            paint (g);
            return image;
        };
        const auto painted = makeLabel();
        const auto paintLabel = [] (juce::Label& label)
        { return [&label] (juce::Graphics& g) { label.paintEntireComponent (g, false); }; };
        // Taken from the label's first painting, in which its text is drawn, so the copies made
        // later are measured against a drawing and not against another copy.
        const auto whole = paintClipped (painted->getLocalBounds(), paintLabel (*painted));
        // A blank reference would match strips that are blank by mistake, so the case stops here
        // if hardly anything was drawn.
        ASSERT_GT (countDrawnPixels (whole), 10);
        paintClipped (painted->getLocalBounds(), paintLabel (*painted)); // painted alike twice: copied from now on
        // Repeats by hand what a label paints: its colour, font, area inside the border,
        // justification and shortening. If the label's drawing changes, this must change with it.
        // The border comes from the look-and-feel, so "Spread" with no border of its own still
        // loses 1 px on each side: 60 x 14 leaves 58 x 12 for the text.
        const auto textInFull = [&] (juce::Graphics& g)
        {
            g.setColour (lookAndFeel.findColour (juce::Label::textColourId));
            g.setFont (painted->getFont());
            g.drawText (c.text, lookAndFeel.getLabelBorderSize (*painted).subtractedFrom (painted->getLocalBounds()),
                        c.justification, true);
        };

        int strips = 0, differingFirst = 0, differingCopied = 0;
        const auto compare = [&] (juce::Rectangle<int> clip)
        {
            // This label paints once, through this strip, and is then dropped, so its painting is
            // always a first one.
            const auto first = makeLabel();
            const auto firstPart = paintClipped (clip, paintLabel (*first));
            const auto full = paintClipped (clip, textInFull);
            const auto copiedPart = paintClipped (clip, paintLabel (*painted));
            ++strips;
            // Only pixels inside the strip are compared; outside it the partial images are blank
            // where the whole label may have ink.
            for (int y = clip.getY(); y < clip.getBottom(); ++y)
                for (int x = clip.getX(); x < clip.getRight(); ++x)
                {
                    differingFirst += firstPart.getPixelAt (x, y) != full.getPixelAt (x, y) ? 1 : 0;
                    differingCopied += copiedPart.getPixelAt (x, y) != whole.getPixelAt (x, y) ? 1 : 0;
                }
            first->setLookAndFeel (nullptr);
        };
        // Strips grow from the left and right here and from the top and bottom below, up to the
        // full label. A label of 60 x 14 is compared 2 x (60 + 14) = 148 times.
        for (int k = 1; k <= c.width; ++k)
        {
            compare ({0, 0, k, c.height});
            compare ({c.width - k, 0, k, c.height});
        }
        for (int k = 1; k <= c.height; ++k)
        {
            compare ({0, 0, c.width, k});
            compare ({0, c.height - k, c.width, k});
        }
        EXPECT_EQ (differingFirst, 0) << "painting for the first time, over " << strips << " strips";
        EXPECT_EQ (differingCopied, 0) << "copied, over " << strips << " strips";
        painted->setLookAndFeel (nullptr);
    }
}

// A knob's face is copied from an image made once per look: every input of its drawing
// changed on a knob the look-and-feel has already drawn gives the picture a look-and-feel
// that never drew it paints, not the face it kept.
TEST_F (CustomLookAndFeelPaint, AKnobFaceKeptAsAnImageFollowsEveryInputOfItsDrawing)
{
    struct Change
    {
        const char* name;
        std::function<void (juce::Slider&)> apply;
    };
    // Every entry must visibly alter a knob at 0.3 in a range of 0..1. Changing the range to -1..1
    // moves the value from 0.3 of the travel to 0.65 and puts the start of the arc at zero.
    const Change changes[] = {
        {"value", [] (juce::Slider& s) { s.setValue (0.8); }},
        {"fill colour", [] (juce::Slider& s) { s.setColour (juce::Slider::rotarySliderFillColourId, Colour (0xff3060a0)); }},
        {"thumb colour", [] (juce::Slider& s) { s.setColour (juce::Slider::thumbColourId, Colour (0xffe04020)); }},
        {"disabled", [] (juce::Slider& s) { s.setEnabled (false); }},
        {"bipolar", [] (juce::Slider& s) { s.getProperties().set (CustomLookAndFeel::drawBipolarProperty, true); }},
        {"range across zero", [] (juce::Slider& s) { s.setRange (-1.0, 1.0); }},
        {"detent crown",
         [] (juce::Slider& s)
         {
             // The two properties are set together, as one entry, for a knob with five steps.
             s.getProperties().set (CustomLookAndFeel::discreteStepsProperty, 5);
             s.getProperties().set (CustomLookAndFeel::quietDetentProperty, true);
         }},
        {"travel", [] (juce::Slider& s) { s.setRotaryParameters (0.5f * pi, 1.5f * pi, true); }},
        {"size", [] (juce::Slider& s) { s.setSize (44, 44); }},
        {"text box", [] (juce::Slider& s) { s.setTextBoxStyle (juce::Slider::TextBoxBelow, true, 40, 12); }},
    };
    const auto makeKnob = [] (juce::LookAndFeel& look)
    {
        auto slider = std::make_unique<juce::Slider> (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
        slider->setLookAndFeel (&look);
        slider->setRange (0.0, 1.0);
        slider->setValue (0.3);
        slider->setSize (50, 50);
        return slider;
    };
    for (const auto& change : changes)
    {
        SCOPED_TRACE (change.name);
        // This look-and-feel serves every round, so it also holds the faces kept from earlier
        // changes, and none of those may turn up here either.
        auto warm = makeKnob (lookAndFeel);
        const auto before = paintToImage (*warm);
        change.apply (*warm);
        const auto after = paintToImage (*warm);

        // A new one in each round, and the change is applied before its knob is painted, so it has
        // no older face to fall back on. It is declared before the knob and so outlives it.
        CustomLookAndFeel fresh;
        auto cold = makeKnob (fresh);
        change.apply (*cold);
        const auto expected = paintToImage (*cold);
        EXPECT_FALSE (sameImages (expected, before)) << "the change shows";
        EXPECT_TRUE (sameImages (after, expected));
        warm->setLookAndFeel (nullptr);
        cold->setLookAndFeel (nullptr);
    }
}

//==============================================================================
TEST_F (CustomLookAndFeelPaint, RouteArcSegmentIgnoresOrderAndSkipsTinySpans)
{
    const auto segment = [] (float from, float to)
    {
        auto image = blankImage (100, 100);
        juce::Graphics g (image);
        CustomLookAndFeel::drawRouteArcSegment (g, {20.0f, 20.0f, 60.0f, 60.0f}, 1.2f * pi, 2.8f * pi, from, to,
                                                Colour (0x40FF8000), 0.8f, 3.0f);
        return image;
    };

    // Spans of 0.001 and 0.002 of the travel draw nothing at all, not even a dot. At radius 30 the
    // longer one would be only about 0.3 px of arc.
    EXPECT_EQ (countDrawnPixels (segment (0.5f, 0.501f)), 0);
    EXPECT_EQ (countDrawnPixels (segment (0.3f, 0.302f)), 0);

    const auto forward = segment (0.2f, 0.7f);
    // Half of the 1.6 pi travel at radius 30 is about 75 px long, and 3 px wide that is some 226
    // px for the core alone.
    EXPECT_GT (countDrawnPixels (forward), 200);
    EXPECT_TRUE (sameImages (forward, segment (0.7f, 0.2f)));
    // A start of -0.5 becomes 0, so the arc begins at the start of the travel and does not run
    // into the gap below it.
    EXPECT_TRUE (sameImages (segment (-0.5f, 0.4f), segment (0.0f, 0.4f))) << "clamped into the travel";

    // Glow and core use the opacity, not the colour's own alpha: at twelve o'clock (the
    // proportion 0.5) on the ring, 0.8 over 0.384 makes 0.877.
    EXPECT_NEAR (forward.getPixelAt (50, 20).getAlpha(), 224, 4);
}

TEST_F (CustomLookAndFeelPaint, DropTargetRingsEnabledKnobsInTheThumbColour)
{
    // The outer ellipse (20.5, 20.5, 59, 59) has its top on the centre of pixel row 20.
    ModulationAdornmentGeometry geometry;
    geometry.bounds = {0.0f, 0.0f, 100.0f, 100.0f};
    geometry.ringBounds = {22.0f, 22.0f, 56.0f, 56.0f};
    geometry.arcThickness = 3.0f;
    geometry.ringPitch = 5.0f;

    juce::Slider knob;
    // The geometry and the knob are captured by reference, so a field changed between two calls
    // takes effect in the next picture.
    const auto paint = [&] (bool highlighted, bool enabled)
    {
        auto image = blankImage (100, 100);
        juce::Graphics g (image);
        lookAndFeel.drawModulationDragTarget (g, geometry, knob, ModulationVisualState{highlighted, enabled});
        return image;
    };

    EXPECT_EQ (countDrawnPixels (paint (true, false)), 0) << "a disabled knob gets no drop target";

    struct Case
    {
        bool highlighted;
        int fillAlpha, ringAlpha, outerAlpha;
    };
    // The pixel row above the ring holds the line's outer edge: about 0.27 of a 1.6 px line,
    // 0.22 of a 1.5 px one.
    const Case cases[] = {{true, 0x1C, 0x99, 41}, {false, 0x1A, 0x8F, 31}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.highlighted);
        const auto image = paint (c.highlighted, true);
        EXPECT_EQ (image.getPixelAt (50, 50).getAlpha(), c.fillAlpha);
        // The colour needs a tolerance although the alpha is exact: pixels are stored multiplied
        // by their alpha, and at an alpha of 28 one stored step is about 9 steps of the colour
        // read back.
        EXPECT_TRUE (pixelMatches (image, 50, 50, Colour (0xFFD86A00).withAlpha ((juce::uint8)c.fillAlpha), 8));
        EXPECT_NEAR (image.getPixelAt (50, 20).getAlpha(), c.ringAlpha, 2);
        EXPECT_NEAR (image.getPixelAt (50, 19).getAlpha(), c.outerAlpha, 3);
    }

    // A geometry without ring spacing or stroke is not usable.
    geometry.ringPitch = 0.0f;
    // The same highlighted and enabled state drew a ring above, so the spacing of 0 alone is what
    // stops it.
    EXPECT_EQ (countDrawnPixels (paint (true, true)), 0);
}
} // namespace
