/*
 * Renders a row of three lock-aware controls inside the editor in two themes and checks the
 * readout that appears beside them. Each pass drags the slider to lock a note, snapshots the
 * readout mid-drag, fills the note to sixteen locks and snapshots the refusal that a press on the
 * combo box brings up. Pixel probes then look for text, accent and controls in both images, which
 * are finally stacked into one gallery sheet. The passes share the editor, service and controller,
 * so each one resets locks and parameters before it starts.
 */
#include "ui/keyseal/KeysealFixture.h"

#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/keyseal/OrluneKeysealDiscreteComboBox.h"
#include "ui/keyseal/OrluneKeysealDiscreteToggleButton.h"
#include "ui/keyseal/OrluneKeysealPlainSlider.h"
#include "ui/support/ManualReadoutClock.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using orlune::test::ui::countPixelsDifferingFrom;
using orlune::test::ui::nearestDistance;

// A host row on a theme's page with a lock-aware slider, combo box and toggle bound to the
// processor's parameters as a panel binds them.
class WriteControlsRow : public juce::Component
{
public:
    WriteControlsRow (const ThemeDescriptor& descriptor, MirewhelpAudioProcessor& processor)
        : slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox)
        , toggle ("Link")
    {
        look.loadTheme (descriptor);
        setLookAndFeel (&look);
        setOpaque (true);
        auto& tree = processor.getValueTreeState();

        slider.processor = &processor;
        slider.parameters = &tree;
        slider.parameterId = "OSC1_LEVEL";
        // The attachment gives the slider the parameter's range and current value. getParameter
        // returns null for an unknown ID and the result is dereferenced, so the ID must exist in
        // the tree.
        sliderAttachment = std::make_unique<juce::SliderParameterAttachment> (*tree.getParameter ("OSC1_LEVEL"), slider);

        // Item IDs start at 1 because JUCE keeps 0 for "nothing selected", so index 1, Square, has
        // ID 2.
        combo.addItemList ({"Sine", "Square", "Triangle"}, 1);
        combo.parameters = &tree;
        combo.parameterId = "SUB_WAVE";
        combo.bridge.processor = &processor;
        combo.bridge.parameters = &tree;
        combo.bridge.parameterId = "SUB_WAVE";
        combo.restoreParentPresentation();

        toggle.bridge.processor = &processor;
        toggle.bridge.parameters = &tree;
        toggle.bridge.parameterId = "FILTER_LINK";
        toggle.keysealEnabled = true;
        toggleAttachment = std::make_unique<juce::ButtonParameterAttachment> (*tree.getParameter ("FILTER_LINK"), toggle);

        addAndMakeVisible (slider);
        addAndMakeVisible (combo);
        addAndMakeVisible (toggle);
        setSize (1010, 64);
        title = descriptor.displayName.toUpperCase();
    }

    // The look is a member and is destroyed before the Component base, so the row has to let go of
    // it here, while it still exists.
    ~WriteControlsRow() override
    {
        sliderAttachment.reset();
        toggleAttachment.reset();
        setLookAndFeel (nullptr);
    }

    void resized() override
    {
        // Gaps wide enough for a readout to the right of the slider and of the combo box.
        slider.setBounds (150, 20, 190, 24);
        // The slider ends at 340, which leaves 210 pixels before the combo box; that ends at 680,
        // which leaves 220 before the toggle.
        combo.setBounds (550, 20, 130, 24);
        toggle.setBounds (900, 20, 100, 24);
    }

    // The row is opaque, so it has to fill its whole area itself. Both captions end at x 142,
    // short of the slider at 150, and the test later probes the upper one for drawn pixels.
    void paint (juce::Graphics& g) override
    {
        g.fillAll (look.theme.background);
        g.setColour (look.theme.text);
        g.setFont (OrluneFonts::bold (14.0f));
        g.drawText ("WRITE HOST", 12, 12, 130, 18, juce::Justification::centredLeft);
        g.setColour (look.theme.textMuted);
        g.setFont (OrluneFonts::regular (12.0f));
        g.drawText (title, 12, 32, 130, 16, juce::Justification::centredLeft);
    }

    CustomLookAndFeel look; // before the controls that use it
    OrluneKeysealPlainSlider slider;
    OrluneKeysealDiscreteComboBox combo;
    OrluneKeysealDiscreteToggleButton toggle;
    std::unique_ptr<juce::SliderParameterAttachment> sliderAttachment;
    std::unique_ptr<juce::ButtonParameterAttachment> toggleAttachment;
    juce::String title;
};

class KeysealWriteGallery : public KeysealFixture
{
protected:
    // The row and, when it shows, the readout beside it, as the editor draws them.
    juce::Image snapshot (const WriteControlsRow& row)
    {
        auto area = row.getBounds().expanded (8);
        const auto& overlay = *service->readoutOverlay;
        if (overlay.isVisible())
            area = area.getUnion (overlay.getBounds().expanded (8));
        // The clipped area's top-left corner becomes pixel (0, 0) of the image. The probe in the
        // test repeats this arithmetic, so the two must change together.
        return editor->createComponentSnapshot (area.getIntersection (editor->getLocalBounds()), true, 1.0f);
    }

    // Fifteen further locks on the note, so that one more target is one too many.
    void fillNote (int note)
    {
        // Tops the note up to sixteen locks, counting those it already has: after the drag's
        // single lock it adds fifteen. Discrete targets are skipped, which leaves the combo box's
        // own target unlocked, and the slider's level is skipped because the drag has locked it.
        // Should the definitions run out first, the note ends up with fewer, so the caller checks
        // the count.
        for (const auto& definition : ORLUNE::KeySeal::kDefinitions)
        {
            if (controller().listLocks (note).size() >= 16)
                return;
            const juce::String id (definition.persistentId);
            if (!definition.isDiscrete && id != "OSC1_LEVEL" && controller().isTargetEligible (id, note))
            {
                // A failed ASSERT returns from this helper only, not from the test that called it.
                ASSERT_TRUE (controller().setLock (note, definition.id, ORLUNE::KeySeal::LockMode::Absolute, 0.5f));
            }
        }
    }
};

TEST_F (KeysealWriteGallery, AWriteDragAndALockLimitInADarkAndALightTheme)
{
    orlune::test::ui::ManualReadoutClock clock;
    const juce::Colour amber (0xfff2ac40);
    std::vector<juce::Image> drags, failures;

    for (const size_t row : {size_t{0}, size_t{8}})
    {
        const auto& descriptor = registry().at (row);
        SCOPED_TRACE (descriptor.key.toStdString());
        // The first pass ends with sixteen locks still on note 60; without this the second would
        // start with a full note.
        ASSERT_TRUE (controller().clearAllLocks());
        service->refreshCaches (true);
        setPlainValue ("OSC1_LEVEL", 0.3f);
        setPlainValue ("SUB_WAVE", 1.0f);

        WriteControlsRow host (descriptor, *processor);
        host.setTopLeftPosition (40, 300);
        editor->addAndMakeVisible (host);
        EXPECT_EQ (host.look.getComboBoxFont (host.combo).getTypefaceName(), "Rajdhani");
        armWithNote (60);

        // A WRITE drag on the slider, caught mid-drag.
        const juce::Point<float> press (60.0f, 12.0f);
        host.slider.mouseDown (orlune::test::ui::mouseEventAt (host.slider, press, juce::ModifierKeys::leftButtonModifier));
        clock.advance (100.0);
        // Built by hand because the drag needs a position apart from its mouse-down point: pressed
        // at x 60, now at x 100. The same event later serves as the release, so letting go adds no
        // further movement.
        const auto drag = juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), press + juce::Point<float> (40.0f, 0.0f),
                                            juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                            &host.slider, &host.slider, juce::Time::getCurrentTime(), press,
                                            juce::Time::getCurrentTime(), 1, true);
        host.slider.mouseDrag (drag);
        const auto& readout = shownReadout();
        EXPECT_EQ (readout.title, "OSC 1 LEVEL");
        EXPECT_TRUE (readout.value.startsWith ("LOCAL ")) << readout.value;
        EXPECT_TRUE (readout.note.startsWith ("Parent ")) << readout.note;
        EXPECT_EQ (readout.badge, juce::String::fromUTF8 ("C4 · REL"));
        EXPECT_EQ (readout.accentColour, amber);
        ASSERT_TRUE (service->readoutOverlay->isVisible());
        // Box and image are both taken now, since the readout is hidden and shown again for the
        // combo box before the probes run.
        const auto dragBox = service->readoutOverlay->getBounds();
        const auto dragImage = snapshot (host);
        host.slider.mouseUp (drag);
        service->hideReadout();

        // A sixteen-lock note refuses the combo's new target, beside the combo.
        fillNote (60);
        ASSERT_EQ (controller().listLocks (60).size(), 16u);
        clock.advance (500.0);
        // The note is full, so this press asks for a seventeenth lock and must be refused without
        // changing the parameter.
        host.combo.mouseDown (orlune::test::ui::mouseEventAt (host.combo, {10.0f, 10.0f}, juce::ModifierKeys::leftButtonModifier));
        EXPECT_EQ (shownReadout().value, "16 / 16 LOCKS");
        EXPECT_EQ (shownReadout().note, "Remove one to add another");
        EXPECT_EQ (shownReadout().badge, "C4");
        ASSERT_TRUE (service->readoutOverlay->isVisible());
        const auto failureBox = service->readoutOverlay->getBounds();
        const auto failureImage = snapshot (host);
        EXPECT_EQ (plainValue ("SUB_WAVE"), 1.0f);

        // Probes, in the snapshots' own coordinates.
        const auto probe = [&] (const juce::Image& image, juce::Rectangle<int> box, const char* what)
        {
            // Finds the image's origin in editor coordinates. With the row at (40, 300) and a
            // readout whose top is at y 290, the area starts at y 282, so the row begins 18 pixels
            // down the image.
            const auto origin = host.getBounds().expanded (8).getUnion (box.expanded (8)).getIntersection (editor->getLocalBounds()).getPosition();
            const auto local = box - origin;
            const auto body = juce::Colour (0xf00c1219);
            // The inset keeps pixels near the box's edge from being counted as text.
            EXPECT_GT (countPixelsDifferingFrom (image, local.reduced (12, 10), body, 40), 150) << what << ": text drawn";
            EXPECT_LT (nearestDistance (image, local, amber), 40) << what << ": amber accent";
            const auto rowOrigin = host.getPosition() - origin;
            // The controls' bounds are relative to the row, so they are shifted by the row's place
            // in the image.
            for (auto* drawn : std::initializer_list<juce::Component*>{&host.slider, &host.combo, &host.toggle})
                EXPECT_GT (countPixelsDifferingFrom (image, drawn->getBounds() + rowOrigin, host.look.theme.background), 60)
                    << what << ": control drawn";
            EXPECT_GT (countPixelsDifferingFrom (image, juce::Rectangle<int> (12, 12, 100, 18) + rowOrigin,
                                                host.look.theme.background),
                       40)
                << what << ": host caption drawn";
        };
        probe (dragImage, dragBox, "drag");
        probe (failureImage, failureBox, "failure");
        drags.push_back (dragImage);
        failures.push_back (failureImage);

        service->hideReadout();
        service->disarm();
        editor->removeChildComponent (&host);
    }

    // One sheet: per theme the drag, then the refusal.
    std::vector<juce::Image> rows;
    for (size_t i = 0; i < drags.size(); ++i)
        rows.insert (rows.end(), {drags[i], failures[i]});
    // Starts with the top margin, and each image adds its own height plus 8 below it: two images
    // 100 high give 8 + 108 + 108 = 224. The extra 16 in width is 8 on either side.
    int width = 0, height = 8;
    for (const auto& image : rows)
    {
        width = juce::jmax (width, image.getWidth() + 16);
        height += image.getHeight() + 8;
    }
    juce::Image sheet (juce::Image::ARGB, width, height, true);
    {
        // The graphics context closes with this block, so drawing has finished before the sheet is
        // written out.
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xff202020));
        int y = 8;
        for (const auto& image : rows)
        {
            g.drawImageAt (image, 8, y);
            y += image.getHeight() + 8;
        }
    }
    orlune::test::ui::writeToGallery (sheet, "keyseal-write.png");
    ASSERT_TRUE (controller().clearAllLocks());
}
} // namespace
