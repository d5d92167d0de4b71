/*
 * Paints a sheet of widgets under one theme, saves the picture and samples its pixels against that
 * theme's colours. The sheet owns the look-and-feel, loads the theme into it and lays out real
 * JUCE widgets beside small helper components that call the look's draw methods directly. Layout
 * rectangles are static members shared by the sheet and the test, so most sample points move with
 * the layout. The test runs once per chosen theme row and needs a live editor, since the
 * modulatable knobs are built on one.
 */
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/widgets/OrluneDropdown.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/panels/ModulationAdornmentGeometry.h"
#include "ui/panels/ModulationArcInfo.h"
#include "ui/panels/ModulationVisualState.h"

#include "ui/editor/EditorTestFixture.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using juce::Colour;
using orlune::test::ui::colourDistance;
using orlune::test::ui::countPixelsDifferingFrom;
using orlune::test::ui::pixelMatches;

// Popup rows drawn by the look-and-feel, as a menu window would draw them.
class PopupRows : public juce::Component
{
public:
    // The rows stack without gaps from y 4, each starting where the one before ends, and finish at
    // 154 of the 160 px height. The test offsets these rectangles by the popup's position on the
    // sheet, so a change here moves painting and sampling together.
    static constexpr int width = 200;
    static inline const juce::Rectangle<int> header{0, 4, width, 22};
    static inline const juce::Rectangle<int> ticked{0, 26, width, 24};
    static inline const juce::Rectangle<int> highlighted{0, 50, width, 24};
    static inline const juce::Rectangle<int> separator{0, 74, width, 8};
    static inline const juce::Rectangle<int> subMenu{0, 82, width, 24};
    static inline const juce::Rectangle<int> inactive{0, 106, width, 24};
    static inline const juce::Rectangle<int> tickedSubMenu{0, 130, width, 24};

    explicit PopupRows (CustomLookAndFeel& lookAndFeelToUse)
        : lnf (lookAndFeelToUse)
    {
        setSize (width, 160);
    }

    void paint (juce::Graphics& g) override
    {
        // The background goes first because it covers the whole component and would hide rows
        // drawn before it.
        lnf.drawPopupMenuBackground (g, getWidth(), getHeight());
        lnf.drawPopupMenuSectionHeader (g, header, "Oscillator");
        // The five flags are, in JUCE's order: separator, active, highlighted, ticked, has a
        // submenu. This row is active and ticked.
        lnf.drawPopupMenuItem (g, ticked, false, true, false, true, false, "Saw", {}, nullptr, nullptr);
        lnf.drawPopupMenuItem (g, highlighted, false, true, true, false, false, "Square", {}, nullptr, nullptr);
        lnf.drawPopupMenuItem (g, separator, true, true, false, false, false, {}, {}, nullptr, nullptr);
        lnf.drawPopupMenuItem (g, subMenu, false, true, false, false, true, "More shapes", {}, nullptr, nullptr);
        // Highlighted but not active: the state of a disabled row under the mouse.
        lnf.drawPopupMenuItem (g, inactive, false, false, true, false, false, "Unavailable", {}, nullptr, nullptr);
        lnf.drawPopupMenuItem (g, tickedSubMenu, false, true, true, true, true, "Noise", {}, nullptr, nullptr);
    }

private:
    CustomLookAndFeel& lnf;
};

// A value bubble pointing up at its knob.
class BubbleSample : public juce::Component
{
public:
    explicit BubbleSample (CustomLookAndFeel& lookAndFeelToUse)
        : lnf (lookAndFeelToUse)
    {
        // The bubble is never added to a parent, so it cannot inherit a look-and-feel and has to
        // be given one. It is only an argument for drawBubble and is never shown itself.
        bubble.setLookAndFeel (&lnf);
        setSize (120, 70);
    }
    ~BubbleSample() override { bubble.setLookAndFeel (nullptr); }

    void paint (juce::Graphics& g) override
    {
        // The tip at y 2 lies above the body's top edge at 20.5, which is what makes the pointer
        // go up.
        const juce::Rectangle<float> body (10.5f, 20.5f, 101.0f, 41.0f);
        lnf.drawBubble (g, bubble, {40.0f, 2.0f}, body);
        g.setColour (juce::Colours::white);
        g.setFont (font);
        g.drawText ("0.42 dB", body, juce::Justification::centred);
    }

private:
    // BubbleComponent is abstract; these two overrides exist only to make it constructible, which
    // is why the sample draws its text itself.
    struct Bubble : juce::BubbleComponent
    {
        void getContentSize (int& w, int& h) override { w = h = 10; }
        void paintContent (juce::Graphics&, int, int) override {}
    };

    CustomLookAndFeel& lnf;
    Bubble bubble;
    const juce::Font font{15.0f};
};

// A modulatable knob with two routes on its rings, or with the drop-target ring.
class AdornedKnob : public juce::Component
{
public:
    AdornedKnob (CustomLookAndFeel& lookAndFeelToUse, MirewhelpAudioProcessorEditor& editor, bool dropTarget)
        : lnf (lookAndFeelToUse)
        , knob (editor, 0, -1, {}, {}, 0)
        , showsDropTarget (dropTarget)
    {
        knob.setRange (0.0, 1.0); // the routes below start at the knob's value, 0.4
        knob.setValue (0.4);
        knob.setInterceptsMouseClicks (false, false);
        addAndMakeVisible (knob);
        setSize (100, 100);
        // The knob's bounds are set only here, as there is no resized() to update them. Whoever
        // places this component has to keep it at 100 x 100, or the knob no longer fills it.
        knob.setBounds (getLocalBounds());
    }

    // The knob is a child and would paint over anything drawn in paint(), so the rings are added
    // after the children.
    void paintOverChildren (juce::Graphics& g) override
    {
        // Rings (7, 7, 86, 86) and on, 4 px arcs 6.15 px apart.
        const auto geometry = knob.getModulationAdornmentGeometry();
        if (showsDropTarget)
        {
            lnf.drawModulationDragTarget (g, geometry, knob, ModulationVisualState{true, true});
            return;
        }

        std::vector<ModulationArcInfo> arcs (2);
        arcs[0].colour = Colour (0xFF23B8E3);
        arcs[0].baseProportion = 0.4f;
        // The handle sits at the endpoint. On a rotary sweep from 216 to 504 degrees clockwise
        // from the top, 0.75 is 432, or 72 degrees. At ring radius 43 around (50, 50) that is
        // about (90.9, 36.7), the pixel the test samples at (770, 46) on the sheet.
        arcs[0].endpointProportion = 0.75f;
        arcs[0].liveProportion = 0.62f;
        arcs[1].colour = Colour (0xFFE54360);
        arcs[1].hovered = true;
        arcs[1].baseProportion = 0.4f;
        // This endpoint is below the base, so the second route runs downwards, and as the hovered
        // one it also shows the other arc state.
        arcs[1].endpointProportion = 0.15f;
        arcs[1].liveProportion = 0.3f;
        for (auto& arc : arcs)
            arc.proportionsResolved = true;
        lnf.drawModulationArc (g, geometry, knob, arcs);
    }

private:
    CustomLookAndFeel& lnf;
    ModulatableKnob knob;
    bool showsDropTarget;
};

// Every widget the look-and-feel draws, on the theme's background.
class LookSheet : public juce::Component
{
public:
    static inline const juce::Rectangle<int> toggleOn{10, 10, 90, 26};
    static inline const juce::Rectangle<int> toggleOff{110, 10, 90, 26};
    static inline const juce::Rectangle<int> editor{210, 10, 150, 26};
    static inline const juce::Rectangle<int> label{370, 10, 110, 26};
    static inline const juce::Rectangle<int> group{10, 250, 300, 180};
    static inline const juce::Rectangle<int> popup{330, 250, PopupRows::width, 160};

    LookSheet (const ThemeDescriptor& descriptor, MirewhelpAudioProcessorEditor& editorToUse)
        : hostEditor (editorToUse)
        , popupRows (lnf)
        , bubble (lnf)
    {
        // The theme has to be loaded before the widgets are set up: the sliders below copy the
        // accent out of it, and the text editor fixes its text colour on insertion.
        lnf.loadTheme (descriptor);
        setLookAndFeel (&lnf);

        onToggle.setToggleState (true, juce::dontSendNotification);
        place (onToggle, toggleOn);
        place (offToggle, toggleOff);
        place (textEditor, editor); // a text editor takes its text colour when the text goes in
        textEditor.setText ("Text editor", false);
        place (plainLabel, label);

        // The cast gives all three entries one pointer type, without which the braced list has no
        // deducible element type.
        for (juce::ComboBox* box : {&combo, &disabledCombo, static_cast<juce::ComboBox*> (&dropdown)})
        {
            box->addItem ("Saw", 1);
            box->addItem ("Square", 2);
            box->setSelectedId (1, juce::dontSendNotification);
        }
        place (combo, {500, 10, 160, 28});
        disabledCombo.setEnabled (false);
        place (disabledCombo, {500, 46, 160, 28});
        place (dropdown, {500, 82, 160, 22});

        horizontal.setRange (0.0, 1.0);
        horizontal.setValue (0.6);
        horizontal.setColour (juce::Slider::trackColourId, lnf.theme.accent);
        place (horizontal, {10, 50, 220, 20});
        vertical.setRange (0.0, 1.0);
        vertical.setValue (0.3);
        vertical.setColour (juce::Slider::trackColourId, lnf.theme.accent);
        place (vertical, {240, 46, 20, 120});

        setUpKnob (plainKnob, 0.0, 1.0, 0.25, {280, 60, 80, 80});
        setUpKnob (bipolarKnob, 0.0, 1.0, 0.75, {370, 60, 80, 80});
        // The range 0 to 1 has no zero inside it, so this property is what asks for an arc from
        // the middle. The next knob runs from -1 to 1 and needs no property, because zero lies
        // inside its range.
        bipolarKnob.getProperties().set ("drawBipolar", true);
        setUpKnob (zeroCentredKnob, -1.0, 1.0, -0.4, {460, 120, 80, 80});
        setUpKnob (crownKnob, 0.0, 1.0, 0.5, {550, 120, 80, 80});
        // The crown needs both properties: a step count of at least 2 and the quiet flag. With
        // five steps, the value 0.5 falls on step 2, counted from 0.
        crownKnob.getProperties().set ("orluneDiscreteSteps", 5);
        crownKnob.getProperties().set ("orluneQuietDetentCrown", true);
        setUpKnob (disabledKnob, 0.0, 1.0, 0.6, {640, 120, 80, 80});
        disabledKnob.setEnabled (false);
        // The height of 96 is 80 for the knob, like its neighbours, plus 16 for the read-only text
        // box below.
        setUpKnob (modulatableKnob, 0.0, 1.0, 0.8, {280, 150, 80, 96});
        modulatableKnob.setTextBoxStyle (juce::Slider::TextBoxBelow, true, 50, 16);
        modulatableKnob.setNumDecimalPlacesToDisplay (2);

        // The test samples the two route handles at fixed sheet coordinates worked out from (680,
        // 10), so moving this knob means changing those points too.
        place (routes, {680, 10, 100, 100});
        place (dropTarget, {680, 220, 100, 100});

        groupBox.setText ("Envelope");
        place (groupBox, group);
        place (popupRows, popup);
        place (bubble, {560, 330, 120, 70});

        setSize (800, 440);
    }

    // The Component base is destroyed after the members, so it would outlive lnf; the reference is
    // dropped while lnf still exists.
    ~LookSheet() override { setLookAndFeel (nullptr); }

    void paint (juce::Graphics& g) override { g.fillAll (lnf.theme.background); }

    // Declared ahead of the widgets so that it is built before those that take a reference to it
    // and destroyed after them.
    CustomLookAndFeel lnf;

private:
    // Adding comes first, so the component already finds the sheet's look-and-feel through its
    // parent when later calls, such as the text editor's setText, need it.
    void place (juce::Component& component, juce::Rectangle<int> bounds)
    {
        addAndMakeVisible (component);
        component.setBounds (bounds);
    }

    void setUpKnob (juce::Slider& knob, double minimum, double maximum, double value, juce::Rectangle<int> bounds)
    {
        // The range has to come before the value because a slider clamps to its current range:
        // under the default 0 to 10, the value -0.4 would become 0.
        knob.setRange (minimum, maximum);
        knob.setValue (value);
        place (knob, bounds);
    }

    // Has to stay above modulatableKnob, routes and dropTarget, whose initialisers use it; members
    // are initialised in declaration order.
    MirewhelpAudioProcessorEditor& hostEditor; // the knobs' editor
    juce::ToggleButton onToggle{"ON"}, offToggle{"OFF"};
    juce::TextEditor textEditor;
    juce::Label plainLabel{{}, "Label"};
    juce::ComboBox combo, disabledCombo;
    OrluneDropdown dropdown;
    juce::Slider horizontal{juce::Slider::LinearHorizontal, juce::Slider::NoTextBox};
    juce::Slider vertical{juce::Slider::LinearVertical, juce::Slider::NoTextBox};
    juce::Slider plainKnob{juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox};
    juce::Slider bipolarKnob{juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox};
    juce::Slider zeroCentredKnob{juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox};
    juce::Slider crownKnob{juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox};
    juce::Slider disabledKnob{juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox};
    ModulatableKnob modulatableKnob{hostEditor, 0, -1, {}, {}, 0};
    AdornedKnob routes{lnf, hostEditor, false};
    AdornedKnob dropTarget{lnf, hostEditor, true};
    juce::GroupComponent groupBox;
    PopupRows popupRows;
    BubbleSample bubble;
};

class LookAndFeelGallery : public EditorTestFixture, public ::testing::WithParamInterface<int>
{
};

TEST_P (LookAndFeelGallery, EveryWidgetDrawsInTheRowsColours)
{
    // Parameters count rows from 1, the registry from 0.
    const auto& descriptor = registry().at ((size_t)GetParam() - 1);
    const auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    LookSheet sheet (descriptor, *editor);
    const auto image = orlune::test::ui::paintToImage (sheet);
    // Written before the colour checks, so the picture is there to look at even when one of them
    // fails. The theme's key in the name keeps the rows from overwriting each other.
    orlune::test::ui::writeToGallery (image, "lnf-" + descriptor.key + ".png");

    const auto& lnf = sheet.lnf;
    const auto& theme = lnf.theme;
    const auto& menu = lnf.materials.menu;
    const bool light = lnf.materials.shell.tone == 1;
    // Light themes take the popup accent from the menu material, the others from the theme itself.
    // The toggles below use the theme's accent in both cases.
    const Colour accent = light ? menu.accent : theme.accent;

    // Toggles: interior and drawn text.
    const auto at = [] (juce::Rectangle<int> area, int dx, int dy) { return area.getPosition().translated (dx, dy); };
    const auto onInterior = at (LookSheet::toggleOn, 6, 13), offInterior = at (LookSheet::toggleOff, 6, 13);
    EXPECT_TRUE (pixelMatches (image, onInterior.x, onInterior.y, theme.accent.darker (0.3f)));
    EXPECT_TRUE (pixelMatches (image, offInterior.x, offInterior.y, theme.background.brighter (0.1f)));
    const auto onColour = theme.accent.darker (0.3f);
    // Trimming leaves the middle 50 x 14 px, away from the border, so pixels that differ from the
    // fill there come from the text.
    EXPECT_GT (countPixelsDifferingFrom (image, LookSheet::toggleOn.reduced (20, 6), onColour), 15) << "toggle text";

    // Text editor field.
    const auto field = at (LookSheet::editor, 2, 13);
    EXPECT_TRUE (pixelMatches (image, field.x, field.y, light ? lnf.materials.control.valueBox : theme.inset));

    // Popup: background, accent bar in columns 0-1, separator on its area's top row, header
    // underline, texts.
    const auto popupAt = [] (juce::Rectangle<int> row, int dx, int dy)
    { return LookSheet::popup.getPosition() + row.getPosition().translated (dx, dy); };
    // The line occupies only the top row of the 8 px separator area, so 4 px down shows the bare
    // popup background.
    const auto inside = popupAt (PopupRows::separator, 100, 4);
    EXPECT_TRUE (pixelMatches (image, inside.x, inside.y, menu.popupBackground));
    for (const int column : {0, 1})
    {
        const auto bar = popupAt (PopupRows::subMenu, column, 12);
        EXPECT_TRUE (pixelMatches (image, bar.x, bar.y, accent)) << "accent bar column " << column;
    }
    const auto line = popupAt (PopupRows::separator, 100, 0);
    // The separator colour may be translucent, so the expected pixel is the blend over the
    // background, with a tolerance of 1 for rounding.
    EXPECT_TRUE (pixelMatches (image, line.x, line.y, menu.popupBackground.overlaidWith (menu.separator), 1));
    const auto underline = popupAt (PopupRows::header, 100, PopupRows::header.getHeight() - 1);
    EXPECT_TRUE (pixelMatches (image, underline.x, underline.y, accent));

    // Keeps columns 10 to 89 and drops 4 px at top and bottom. That leaves out the accent bar, the
    // header's underline and the right half of the row, so they cannot be counted as text.
    const auto rowText = [&] (juce::Rectangle<int> row)
    { return row.withWidth (90).withTrimmedLeft (10).reduced (0, 4) + LookSheet::popup.getPosition(); };
    EXPECT_GT (countPixelsDifferingFrom (image, rowText (PopupRows::header), menu.popupBackground), 30) << "header";
    EXPECT_GT (countPixelsDifferingFrom (image, rowText (PopupRows::subMenu), menu.popupBackground), 30) << "row";
    EXPECT_GT (countPixelsDifferingFrom (image, rowText (PopupRows::inactive), menu.popupBackground), 30)
        << "inactive row";

    // The adorned knob's two route handles, on rings 0 and 1 of the knob at (680, 10).
    EXPECT_LT (colourDistance (image.getPixelAt (770, 46), Colour (0xFF23B8E3)), 40) << "route 0's handle";
    // Ring 1 has radius 43 - 6.15 = 36.85. The endpoint 0.15 is at 259.2 degrees, about (13.8,
    // 56.9) within the knob, hence this pixel.
    EXPECT_LT (colourDistance (image.getPixelAt (693, 66), Colour (0xFFE54360)), 40) << "route 1's handle";

    // Group title.
    const auto title = LookSheet::group.withSizeKeepingCentre (80, 18).withY (LookSheet::group.getY() + 1);
    EXPECT_GT (countPixelsDifferingFrom (image, title, theme.background), 30) << "group title";

    // The checks above take their expected colours from the same look-and-feel that painted the
    // image, so they would follow a change in the theme's data. These literals pin row 1
    // independently: its accent D86A00 darkened by 0.3 is each channel divided by 1.3, so D8 (216)
    // becomes 166, or A6.
    if (GetParam() == 1)
    {
        EXPECT_TRUE (pixelMatches (image, onInterior.x, onInterior.y, Colour (0xFFA65100)));
        EXPECT_TRUE (pixelMatches (image, offInterior.x, offInterior.y, Colour (0xFF27292E)));
        EXPECT_TRUE (pixelMatches (image, field.x, field.y, Colour (0xFF27292E)));
        EXPECT_TRUE (pixelMatches (image, inside.x, inside.y, Colour (0xFF111317)));
        for (const int column : {0, 1})
        {
            const auto bar = popupAt (PopupRows::subMenu, column, 12);
            EXPECT_TRUE (pixelMatches (image, bar.x, bar.y, Colour (0xFFD86A00))) << "accent bar column " << column;
        }
    }
}

// These become registry indices 0, 4 and 8, so the registry has to hold at least nine themes.
INSTANTIATE_TEST_SUITE_P (Rows, LookAndFeelGallery, ::testing::Values (1, 5, 9));
} // namespace
