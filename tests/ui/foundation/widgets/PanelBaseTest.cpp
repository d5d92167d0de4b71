/*
 * Builds a small panel through PanelBase's set-up helpers, against a real processor and editor,
 * and checks the state the helpers leave the controls in and that controls and parameters move
 * together. PanelHost owns what one test needs; its member order and destructor fix the order of
 * construction and tear-down. For the gallery, a PanelSheet borrows that same panel and sets it
 * beside pictures of two popup menus. The sheet is painted into one image, which is saved and then
 * sampled pixel by pixel against the theme's colours.
 */
#include "ui/foundation/widgets/PanelBase.h"

#include "processor/PluginProcessor.h"
#include "processor/midilearn/MidiLearnBindingInfo.h"
#include "ui/editor/PluginEditor.h"
#include "ui/foundation/menus/CanonicalMenuLookAndFeel.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/menus/OrluneMidiLearnMenu.h"
#include "ui/foundation/readouts/OrluneReadouts.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/panels/ModulatableKnob.h"

#include "ui/support/PopupMenuPicture.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using juce::Colour;
using orlune::test::ui::colourDistance;
using orlune::test::ui::countPixelsDifferingFrom;
using orlune::test::ui::nearest;
using orlune::test::ui::nearestDistance;
using orlune::test::ui::pixelMatches;

// Order matters: the tests expect item ids of index + 1, so the parameter's value 2 must show as
// id 3, "4x (Ultra)".
const juce::StringArray oversamplingItems{"1x (Off)", "2x (High)", "4x (Ultra)"};

// A panel as the editor's panels build theirs: a modulatable knob with its value box, a
// plain knob that loses the box it had, a free caption and the oversampling choice in both
// combo-box forms.
class TestPanel final : public PanelBase
{
public:
    // The three lists are passed by reference and filled by the set-up calls, so they must exist
    // before the panel does.
    TestPanel (MirewhelpAudioProcessorEditor& editor, juce::AudioProcessorValueTreeState& tree,
               SliderAttachments& sliders, ComboBoxAttachments& comboBoxes, ButtonAttachments& buttons)
        : PanelBase (tree, sliders, comboBoxes, buttons)
        , cutoff (editor, 8, -1, {}, {}, 0)
    {
    }

    using PanelBase::setupRotarySlider;

    // Has to run before the controls are inspected; PanelHost's constructor calls it.
    void build()
    {
        setupRotarySlider (cutoff, cutoffCaption, "Cutoff", true, "FILTER1_CUTOFF");
        // Puts a box on the knob so that the false passed on the next line has one to take away.
        mix.setTextBoxStyle (juce::Slider::TextBoxLeft, false, 60, 18);
        setupRotarySlider (mix, mixCaption, "Mix", false, "MIX");
        setupLabel (caption, "OUTPUT");
        // Both boxes are bound to the same parameter, so one parameter change has to reach the two
        // of them.
        setupComboBox (oversampling, oversamplingItems, 3, "OVERSAMPLING");
        setupComboBox (oversamplingShort, oversamplingItems, "OVERSAMPLING");
    }

    void paint (juce::Graphics& g) override
    {
        // The colour comes from the look in force. Under a PanelSheet that is the row's theme, and
        // the caption checks count on this fill being the theme's background.
        g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
    }

    void resized() override
    {
        // Fixed positions for the 300 x 124 panel that PanelHost sets. The gallery test takes its
        // sample areas from these bounds, so a control moved over another would spoil its pixel
        // counts.
        cutoff.setBounds (10, 24, 80, 90);
        cutoffCaption.setBounds (10, 6, 80, 16);
        caption.setBounds (100, 6, 120, 16);
        oversampling.setBounds (100, 40, 120, 26);
        oversamplingShort.setBounds (100, 74, 120, 26);
        mix.setBounds (230, 24, 60, 60);
        mixCaption.setBounds (230, 6, 60, 16);
    }

    // Members of a derived class are destroyed before its base, so these controls are already gone
    // when PanelBase's destructor runs. Attachments to them have to be dropped earlier.
    ModulatableKnob cutoff;
    juce::Slider mix;
    juce::Label cutoffCaption, mixCaption, caption;
    juce::ComboBox oversampling, oversamplingShort;
};

// The editor's part: the processor, the attachment lists and the panel. The lists go before
// the panel's controls, as the editor destroys them.
struct PanelHost
{
    // The body runs once all the members exist. Setting the size comes last, and the change from
    // an empty size is what triggers resized().
    PanelHost()
    {
        panel.build();
        panel.setSize (300, 124);
    }
    // The body runs before any member is destroyed, while the controls are still alive. Member
    // order alone would destroy the panel first and the lists after it, leaving attachments that
    // refer to dead controls.
    ~PanelHost()
    {
        sliders.clear();
        comboBoxes.clear();
        buttons.clear();
    }

    // The lookup gives null for an unknown id and the result is dereferenced at once, so pass only
    // ids the processor has.
    juce::RangedAudioParameter& parameter (const char* id) { return *processor.getValueTreeState().getParameter (id); }

    // Declared first and so destroyed last: the editor, the attachments and the panel all work on
    // this processor's state.
    MirewhelpAudioProcessor processor;
    // The knobs' editor, as the app builds it.
    std::unique_ptr<MirewhelpAudioProcessorEditor> editor{
        dynamic_cast<MirewhelpAudioProcessorEditor*> (processor.createEditor())};
    PanelBase::SliderAttachments sliders;
    PanelBase::ComboBoxAttachments comboBoxes;
    PanelBase::ButtonAttachments buttons;
    // Must stay the last member, because its initialiser uses the processor, the editor and the
    // three lists, and members are initialised in declaration order.
    TestPanel panel{*editor, processor.getValueTreeState(), sliders, comboBoxes, buttons};
};

// The set-up has already run in PanelHost's constructor. This reads back styles and captions
// first, then moves each knob and looks at its parameter.
TEST (PanelBase, KnobsAndCaptionsLookAlikeAndMoveTheirParameters)
{
    PanelHost host;
    auto& p = host.panel;

    EXPECT_EQ (p.cutoff.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (p.cutoff.getTextBoxPosition(), juce::Slider::TextBoxBelow);
    EXPECT_TRUE (p.cutoff.isTextBoxEditable());
    EXPECT_EQ (p.cutoff.getTextBoxWidth(), 50);
    EXPECT_EQ (p.cutoff.getTextBoxHeight(), 20);
    EXPECT_EQ (p.cutoff.findColour (juce::Slider::textBoxTextColourId), Colour (0xFFFFFFFF));
    EXPECT_EQ (p.mix.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (p.mix.getTextBoxPosition(), juce::Slider::NoTextBox) << "the box it had is gone";
    EXPECT_FALSE (p.mix.isTextBoxEditable());

    for (auto* label : {&p.cutoffCaption, &p.mixCaption, &p.caption})
    {
        SCOPED_TRACE (label->getText());
        // build() never adds a caption to the panel itself, so a parent and visibility here can
        // only come from the set-up helpers.
        EXPECT_EQ (label->getParentComponent(), &p);
        EXPECT_TRUE (label->isVisible());
        EXPECT_EQ (label->getJustificationType(), juce::Justification (juce::Justification::centred));
        EXPECT_EQ (label->findColour (juce::Label::textColourId), Colour (0xFFFFFFFF));
        EXPECT_FLOAT_EQ (label->getFont().getHeight(), 12.0f);
        EXPECT_EQ (label->getFont().getStyleFlags(), juce::Font::plain);
    }
    EXPECT_EQ (p.cutoffCaption.getText(), "Cutoff");
    EXPECT_EQ (p.caption.getText(), "OUTPUT");

    // The modulatable knob knows its target; both knobs drive their parameters.
    EXPECT_EQ (p.cutoff.getParameterId(), "FILTER1_CUTOFF");
    EXPECT_EQ (p.cutoff.getDisplayName(), "Cutoff");
    // One entry for each knob that was given a parameter id.
    EXPECT_EQ (host.sliders.size(), 2u);
    EXPECT_TRUE (host.buttons.empty());

    // The synchronous notification calls the slider's listeners before setValue returns, so the
    // parameter can be read straight away without a message loop.
    p.cutoff.setValue (1000.0, juce::sendNotificationSync);
    auto& cutoff = host.parameter ("FILTER1_CUTOFF");
    // getValue() is normalised to 0..1, so it is converted back to the parameter's own units
    // before it is compared with 1000.
    EXPECT_NEAR (cutoff.convertFrom0to1 (cutoff.getValue()), 1000.0f, 1.0f);
    p.mix.setValue (0.25, juce::sendNotificationSync);
    EXPECT_NEAR (host.parameter ("MIX").getValue(), 0.25f, 1.0e-4f);
}

TEST (PanelBase, AKnobWithoutAParameterIdHasNoTarget)
{
    PanelHost host;
    ModulatableKnob knob (*host.editor, 0, -1, {}, {}, 0);
    // An earlier target makes the check meaningful: the empty id below then shows that a null id
    // clears the target, not that none was ever set.
    knob.setParameterTarget ("PAN", "Before");
    juce::Label caption;
    host.panel.setupRotarySlider (knob, caption, "Loose", false, nullptr);
    EXPECT_TRUE (knob.getParameterId().isEmpty());
    EXPECT_EQ (knob.getDisplayName(), "Loose");
    // The knob is declared after the host and is destroyed first, so the clearing in the host's
    // destructor would come too late for it.
    host.sliders.clear(); // before the knob goes
}

TEST (PanelBase, ComboBoxesOfBothFormsFollowTheParameter)
{
    PanelHost host;
    auto& oversampling = host.parameter ("OVERSAMPLING");
    for (auto* box : {&host.panel.oversampling, &host.panel.oversamplingShort})
    {
        ASSERT_EQ (box->getNumItems(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (box->getItemId (i), i + 1);
        EXPECT_EQ (box->getSelectedId(), 1) << "the parameter's default";
    }
    EXPECT_EQ (host.comboBoxes.size(), 2u);

    // Value 2 is the third choice, hence id 3 below. The boxes are read immediately afterwards, so
    // the change has to reach them within this call.
    oversampling.setValueNotifyingHost (oversampling.convertTo0to1 (2.0f));
    for (auto* box : {&host.panel.oversampling, &host.panel.oversamplingShort})
    {
        EXPECT_EQ (box->getSelectedId(), 3);
        EXPECT_EQ (box->getText(), "4x (Ultra)");
    }
}

// The test panel in a theme's look beside two menus in the shared menu look: the readout
// menu alone, and a control's context menu (readouts, then a bound parameter's MIDI items).
class PanelSheet : public juce::Component
{
public:
    static constexpr int menuWidth = 230;

    PanelSheet (const ThemeDescriptor& descriptor, PanelHost& host)
        : panel (host.panel)
    {
        // The theme is loaded before the panel is given the look, so the panel finds finished
        // colours when it is told that its look changed.
        look.loadTheme (descriptor);
        panel.setLookAndFeel (&look);

        OrluneReadouts::addReadoutModeItems (readoutMenu, nullptr);
        OrluneReadouts::addReadoutModeItems (contextMenu, nullptr);
        // Channel 1 and controller 74 produce the row text "MIDI: CC 74 · Ch 1", which the gallery
        // test searches for; change them together.
        MidiLearnBindingInfo bound;
        bound.valid = bound.bound = true;
        bound.channel = 1;
        bound.cc = 74;
        OrluneMidiLearnMenu::addItemsForBinding (contextMenu, bound);
        readout = std::make_unique<orlune::test::ui::PopupMenuPicture> (readoutMenu, menuWidth);
        context = std::make_unique<orlune::test::ui::PopupMenuPicture> (contextMenu, menuWidth);

        // Adding a child takes no ownership: the panel still belongs to the PanelHost, which must
        // outlive the sheet.
        addAndMakeVisible (panel);
        addAndMakeVisible (*readout);
        addAndMakeVisible (*context);
        panel.setTopLeftPosition (12, 12);
        // With the 300 wide panel this is 12 + 300 + 16 = 328.
        readout->setTopLeftPosition (panel.getRight() + 16, 12);
        context->setTopLeftPosition (readout->getRight() + 16, 12);
        // The readout menu is left out of the height, as the context menu holds the same items and
        // more.
        setSize (context->getRight() + 12, 12 + juce::jmax (panel.getHeight(), context->getHeight()) + 12);
    }

    // The panel lives on after the sheet, so it is detached and its look pointer reset here,
    // before the look member is destroyed.
    ~PanelSheet() override
    {
        removeChildComponent (&panel);
        panel.setLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override { g.fillAll (Colour (0xFF303030)); }

    // An area of a child in sheet coordinates.
    juce::Rectangle<int> inSheet (const juce::Component& child, juce::Rectangle<int> area) const
    {
        // Right only for direct children, since a position is relative to the parent. A row at y
        // 30 in a child placed at y 12 comes out at y 42.
        return area + child.getPosition();
    }

    TestPanel& panel;
    CustomLookAndFeel look;
    juce::PopupMenu readoutMenu, contextMenu;
    std::unique_ptr<orlune::test::ui::PopupMenuPicture> readout, context;
};

// The parameter is a one-based row number: 1 reads registry index 0, and 9 reads index 8.
class PanelGallery : public ::testing::TestWithParam<int>
{
};

TEST_P (PanelGallery, PanelAndMenusDrawInTheRowsColours)
{
    const auto& descriptor = registry().at ((size_t)GetParam() - 1);
    PanelHost host; // its editor themes the shared menu look with the editor's own theme
    // Must follow the host, whose editor would otherwise put its own theme back into the shared
    // menu look.
    orlune::test::ui::ScopedCanonicalMenuTheme menuTheme (descriptor);
    ASSERT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &OrluneUI::canonicalMenuLnF());
    // Declared after the host so that it is destroyed first, while the panel it borrows still
    // exists.
    PanelSheet sheet (descriptor, host);
    const auto image = orlune::test::ui::paintToImage (sheet);
    orlune::test::ui::writeToGallery (image, "panel-" + descriptor.key + ".png");

    // Captions: drawn, in the look's label colour (the captions' own white is not what shows).
    const auto page = descriptor.theme.background;
    // Laid over the page because a label colour may be translucent, while the painted pixel shows
    // the blend.
    const auto ink = page.overlaidWith (sheet.look.findColour (juce::Label::textColourId));
    for (auto* label : {&host.panel.cutoffCaption, &host.panel.mixCaption, &host.panel.caption})
    {
        // Label bounds are relative to the panel, so the panel's place in the sheet is added: the
        // first caption goes from (10, 6) to (22, 18).
        const auto area = label->getBoundsInParent() + host.panel.getPosition();
        EXPECT_GT (countPixelsDifferingFrom (image, area, page), 12) << label->getText();
        EXPECT_LE (nearestDistance (image, area, ink), 12) << label->getText();
        if (descriptor.theme.background.getPerceivedBrightness() < 0.5f)
        {
            // Asked only of dark themes: on a light page the background itself could be near white
            // and fail the check.
            EXPECT_GT (nearestDistance (image, area, Colour (0xFFFFFFFF)), 60) << label->getText();
        }
    }
    // Only the left 70 of the box's 120 pixels, so that nothing drawn at its right end can pass
    // for text.
    const auto comboText = host.panel.oversampling.getBoundsInParent().withWidth (70) + host.panel.getPosition();
    // The reference is a pixel near the area's corner, not the page, because the box may have a
    // fill of its own.
    EXPECT_GT (
        countPixelsDifferingFrom (image, comboText, image.getPixelAt (comboText.getX() + 4, comboText.getY() + 3)), 12);

    // Menus: header underline and tick bar in the accent; every row's text drawn; the
    // disabled binding line in the ordinary text colour.
    const auto menu = buildMaterialsForDescriptor (descriptor).menu;
    const auto accent = descriptor.theme.accent;
    for (const auto* picture : {sheet.readout.get(), sheet.context.get()})
    {
        const auto header = sheet.inSheet (*picture, picture->rowArea ("READOUTS"));
        ASSERT_FALSE (header.isEmpty());
        // getBottom() is one past the last pixel row, so the underline is looked for at one less.
        EXPECT_TRUE (pixelMatches (image, header.getCentreX(), header.getBottom() - 1, accent));
        const auto native = sheet.inSheet (*picture, picture->rowArea ("Native"));
        EXPECT_TRUE (pixelMatches (image, native.getX() + 3, native.getCentreY(), accent)) << "tick bar";
        // Same column as the ticked row above, so the accent there must come from the tick and not
        // from something drawn on every row.
        EXPECT_TRUE (pixelMatches (image, native.getX() + 3,
                                   sheet.inSheet (*picture, picture->rowArea ("Legacy")).getCentreY(),
                                   menu.popupBackground))
            << "no tick bar on an unticked row";
    }
    const juce::String texts[] = {
        "READOUTS",      "Native",        "Legacy", "Off", juce::String::fromUTF8 ("MIDI: CC 74 · Ch 1"),
        "MIDI Re-Learn", "Remove MIDI CC"};
    for (const auto& text : texts)
    {
        const auto row = sheet.inSheet (*sheet.context, sheet.context->rowArea (text));
        ASSERT_FALSE (row.isEmpty()) << text;
        // The trim on the left skips the tick bar's column at 3 pixels, and the one at top and
        // bottom skips the header's underline, so neither counts as text.
        EXPECT_GT (countPixelsDifferingFrom (image, row.withTrimmedLeft (8).withWidth (60).reduced (0, 4),
                                             menu.popupBackground),
                   20)
            << text;
    }
    const auto binding =
        sheet.inSheet (*sheet.context, sheet.context->rowArea (juce::String::fromUTF8 ("MIDI: CC 74 · Ch 1")));
    // The binding is shown, not chosen: an inactive row, drawn at 0x99 of an active row's ink,
    // so it reaches well under all of the contrast and well over none of it.
    const auto rowInk = menu.popupBackground.overlaidWith (menu.popupText);
    const auto fullContrast = colourDistance (menu.popupBackground, rowInk);
    const auto bindingContrast = colourDistance (menu.popupBackground, nearest (image, binding, rowInk));
    // 0x99 of 0xFF is 0.6. With a full contrast of 200 the line should lie near 120, and the
    // limits here and below are 150 and 80.
    EXPECT_LE (bindingContrast, fullContrast * 3 / 4) << "dimmed";
    EXPECT_GE (bindingContrast, fullContrast * 2 / 5) << "still drawn";
    EXPECT_FALSE (sheet.context->separatorArea (0).isEmpty());
    EXPECT_TRUE (sheet.context->separatorArea (1).isEmpty()) << "one separator between the sections";

    if (GetParam() == 1)
    {
        // A fixed value, because the checks above take their expected colours from the same
        // descriptor as the drawing and would follow a changed theme unnoticed.
        EXPECT_EQ (accent, Colour (0xFFD86A00));
        EXPECT_EQ (sheet.look.findColour (juce::Label::textColourId), Colour (0xFFD86A00));
    }
    if (GetParam() == 9)
    {
        EXPECT_EQ (sheet.look.findColour (juce::Label::textColourId), Colour (0xFF2A1A1A));
    }
}

INSTANTIATE_TEST_SUITE_P (Rows, PanelGallery, ::testing::Values (1, 9));
} // namespace
