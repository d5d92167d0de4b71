/*
 * Builds single LFO modules in their full and compact forms against a live processor and editor,
 * then checks layout, wiring, tooltips and repainting through the module's own members. Each test
 * gets its module from the fixture's make, whose holder also owns the attachment lists, so the
 * controls stay tied to real parameters while the holder lives. The tests work from two sides:
 * they write parameters and watch the controls, or work the controls and read the parameters.
 * Parameter values outlast a module, so a test's changes have to be put back, by the test itself
 * or by TearDown.
 */
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/modulation/LFOVisualizer.h"
#include "ui/modulation/LfoModulePanel.h"
#include "ui/modulation/LfoPanelsHarness.h"
#include "ui/modulation/RepaintAreas.h"
#include "ui/panels/ModSourceComponent.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class LfoModulePanelTest : public OpenEditorTestFixture
{
protected:
    void TearDown() override
    {
        // These are put back before the base fixture's TearDown, while the processor can still be
        // reached. A test that changes a parameter not listed here has to restore it itself.
        for (const char* id : {"LFO1_SYNC", "LFO3_SYNC", "LFO3_SHAPE", "LFO8_SYNC"})
            parameter (id).setValueNotifyingHost (parameter (id).getDefaultValue());
        OpenEditorTestFixture::TearDown();
    }

    // The result is dereferenced twice in the tests: once for the unique_ptr and once for the
    // holder, whose operator* gives the panel. Keep the holder in a named variable, since the
    // panel dies with it.
    std::unique_ptr<orlune::test::ui::HostedLfoPanel<LfoModulePanel>> make (int n, bool compact)
    {
        return orlune::test::ui::makeHostedLfoModule (*processor, *editor, n, compact);
    }
};
} // namespace

// "Rate" rides above the knob with its text at its bottom; the label's empty rows above the
// text would lie over the picture's lower edge, where every sweep reaching the picture's
// bottom would repaint it. It keeps them clear of the picture's frame, also after a theme
// change, and draws the same pixels as the label at its full attached height.
TEST_F (LfoModulePanelTest, TheRateLabelKeepsClearOfThePictureAndDrawsTheSame)
{
    auto full = make (1, false);
    auto& f = **full;
    f.setSize (300, 200);
    // The knob's top is 146 at this size and the picture ends at 133, so its frame ends at 130.
    // The label sits with its bottom at 146 and can be at most 16 px high before it meets the
    // frame.
    const auto check = [&]
    {
        // The glass frame, inside which the picture's sweeps repaint, ends 3 px above its bottom.
        EXPECT_FALSE (f.rateLabel.getBounds().intersects (f.visualizer->getBounds().withTrimmedBottom (3)))
            << f.rateLabel.getBounds().toString();
        EXPECT_EQ (f.rateLabel.getBottom(), f.rateKnob->getY());
    };
    check();
    f.sendLookAndFeelChange();
    check();

    const auto trimmed = f.rateLabel.getBounds();
    const auto drawnAt = [&] (juce::Rectangle<int> bounds)
    {
        // The bounds change the label for good, so the trimmed rectangle is copied before the
        // first call. Moving the origin to the label's position puts both drawings in the panel's
        // coordinates, where equal text lands on equal pixels.
        f.rateLabel.setBounds (bounds);
        juce::Image image (juce::Image::ARGB, 300, 200, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.setOrigin (bounds.getPosition());
        f.rateLabel.paintEntireComponent (g, false);
        return image;
    };
    const auto asTrimmed = drawnAt (trimmed);
    // withTop moves the top edge and leaves the bottom in place, so this label is 8 px taller
    // upwards with its text still expected at the same spot.
    const auto asAttached = drawnAt (trimmed.withTop (trimmed.getY() - 8));
    EXPECT_TRUE (orlune::test::ui::sameImages (asTrimmed, asAttached));
    // Two blank images would also compare equal, so this makes sure that the label drew something.
    EXPECT_FALSE (orlune::test::ui::sameImages (asTrimmed, orlune::test::ui::blankImage (300, 200)));
}

TEST_F (LfoModulePanelTest, FullAndCompactLayouts)
{
    using Rect = juce::Rectangle<int>;
    auto full = make (1, false);
    auto& f = **full;
    f.setSize (300, 200);
    EXPECT_EQ (f.visualizer->getBounds(), Rect (12, 7, 276, 126));
    EXPECT_EQ (f.sourceChip->getBounds(), Rect (264, 13, 18, 18));
    EXPECT_EQ (f.rateKnob->getBounds(), Rect (19, 146, 124, 40));
    // Division box and knob share one slot: both are centred on y 166 (146 + 20 and 156 + 10).
    // Only one of them shows at a time, depending on SYNC.
    EXPECT_EQ (f.divisionBox.getBounds(), Rect (19, 156, 124, 20));
    EXPECT_EQ (f.shapeBox.getBounds(), Rect (155, 144, 128, 17));
    EXPECT_EQ (f.syncButton.getBounds(), Rect (152, 168, 42, 23));
    EXPECT_EQ (f.bipolarButton.getBounds(), Rect (198, 168, 42, 23));
    EXPECT_EQ (f.envelopeButton.getBounds(), Rect (244, 168, 42, 23));
    EXPECT_EQ (f.rateLabel.getAttachedComponent(), f.rateKnob.get()) << "\"Rate\" rides above the knob";
    EXPECT_FALSE (f.rateLabel.isAttachedOnLeft());
    EXPECT_EQ (f.rateLabel.getBottom(), f.rateKnob->getY());
    EXPECT_TRUE (f.titleLabel.getBounds().isEmpty()) << "the picture's name stands for the title";

    auto compact = make (2, true);
    auto& c = **compact;
    c.setSize (300, 160);
    EXPECT_EQ (c.visualizer->getBounds(), Rect (12, 7, 276, 99));
    // The compact label is placed by the layout and not attached to the knob, so its bounds are
    // fixed numbers: it ends at 125, one pixel above the knob.
    EXPECT_EQ (c.rateLabel.getBounds(), Rect (12, 112, 58, 13));
    EXPECT_EQ (c.rateKnob->getBounds(), Rect (27, 126, 27, 27));
    EXPECT_EQ (c.divisionBox.getBounds(), Rect (13, 128, 56, 22));
    EXPECT_EQ (c.shapeBox.getBounds(), Rect (78, 113, 208, 20));
    EXPECT_EQ (c.syncButton.getBounds(), Rect (78, 138, 66, 14));
    EXPECT_EQ (c.bipolarButton.getBounds(), Rect (148, 138, 66, 14));
    EXPECT_EQ (c.envelopeButton.getBounds(), Rect (218, 138, 68, 14));
    EXPECT_EQ (c.rateLabel.getAttachedComponent(), nullptr);

    // An empty module still lays out, with empty or clamped children, and paints nothing.
    c.setSize (0, 0);
    EXPECT_TRUE (c.visualizer->getBounds().isEmpty());
    auto nothing = orlune::test::ui::blankImage (1, 1);
    {
        juce::Graphics g (nothing);
        c.paint (g);
    }
    EXPECT_EQ (nothing.getPixelAt (0, 0).getAlpha(), 0);
}

TEST_F (LfoModulePanelTest, ControlsAndIdentitiesFollowTheLfo)
{
    struct Case
    {
        int n;
        bool compact;
        int destination, source;
        const char *bipolarText, *envelopeText;
    };
    // The rows are the first and last LFO of each group of four. Destinations run on without a
    // gap, 56 + n, but sources do not: LFO 4 has source 4 while LFO 5 has source 9, so from 5 on
    // the source is n + 4.
    for (const auto& c : {Case{1, false, 57, 1, "Bipolar", "Env"}, Case{4, true, 60, 4, "BIP", "ENV"},
                          Case{5, false, 61, 9, "Bipolar", "Env"}, Case{8, true, 64, 12, "BIP", "ENV"}})
    {
        SCOPED_TRACE (c.n);
        auto hosted = make (c.n, c.compact);
        auto& m = **hosted;
        const auto prefix = "LFO" + juce::String (c.n) + "_";
        EXPECT_EQ (m.rateKnob->destinationId, c.destination);
        EXPECT_EQ (m.rateKnob->getParameterId(), prefix + "RATE");
        EXPECT_EQ (m.rateKnob->getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_EQ (&m.rateKnob->getLookAndFeel(), PluginEditorTestAccess::lookAndFeel (*editor).get());
        EXPECT_EQ (m.sourceChip->getModSourceId(), c.source);
        EXPECT_EQ (m.syncButton.getButtonText(), "SYNC");
        EXPECT_EQ (m.bipolarButton.getButtonText(), c.bipolarText);
        EXPECT_EQ (m.envelopeButton.getButtonText(), c.envelopeText);
        EXPECT_EQ (m.visualizer->lfoIndex, c.n - 1);
        EXPECT_EQ (m.shapeBox.getNumItems(), 6);
        EXPECT_EQ (m.shapeBox.getItemText (4), "S&H");
        EXPECT_EQ (m.divisionBox.getNumItems(), 16);
        EXPECT_EQ (m.divisionBox.getText(), "1/4");
        EXPECT_EQ (m.rateLabel.getText(), "Rate");

        // The controls write their own parameters.
        m.shapeBox.setSelectedId (2, juce::sendNotificationSync);
        EXPECT_EQ (valueOf ((prefix + "SHAPE").toRawUTF8()), 1.0f);
        m.envelopeButton.setToggleState (true, juce::sendNotificationSync);
        EXPECT_EQ (valueOf ((prefix + "ENVELOPE").toRawUTF8()), 1.0f);
        // TearDown's list has no ENVELOPE and none of these LFOs' SHAPE parameters, so each pass
        // restores its own.
        for (const char* id : {"SHAPE", "ENVELOPE"})
            parameter ((prefix + id).toRawUTF8()).setValueNotifyingHost (parameter ((prefix + id).toRawUTF8()).getDefaultValue());
    }
}

TEST_F (LfoModulePanelTest, TooltipsOfTheFullAndCompactForms)
{
    auto full = make (3, false);
    auto compact = make (3, true);
    auto& f = **full;
    auto& c = **compact;
    EXPECT_EQ (f.getTooltip(), "LFO 3: low-frequency modulation module.");
    EXPECT_EQ (c.getTooltip(), "LFO 3: compact low-frequency modulation module.");
    // One LFO in both forms: the tooltips in this loop must be the same word for word, and only
    // the module's own, the bipolar and the envelope texts differ by form.
    for (auto* m : {&f, &c})
    {
        EXPECT_EQ (m->titleLabel.getTooltip(), "LFO 3: low-frequency modulation source.");
        EXPECT_EQ (m->visualizer->getTooltip(), "LFO 3: live waveform preview and modulation activity display.");
        EXPECT_EQ (m->shapeBox.getTooltip(), "LFO 3: select the LFO waveform shape.");
        EXPECT_EQ (m->rateKnob->getTooltip(), "LFO 3: free-running LFO rate. Enable SYNC to use musical divisions.");
        EXPECT_EQ (m->rateLabel.getTooltip(), "LFO 3: free-running LFO rate.");
        EXPECT_EQ (m->syncButton.getTooltip(), "SYNC: lock this LFO to the host tempo and use musical note divisions.");
        EXPECT_EQ (m->divisionBox.getTooltip(), "LFO 3: tempo-synced rate division used when SYNC is enabled.");
        EXPECT_EQ (m->sourceChip->getTooltip(), "LFO 3: drag this orb to a destination to create a modulation route.");
    }
    EXPECT_EQ (f.bipolarButton.getTooltip(), "Bipolar: modulation output swings below and above the destination value.");
    EXPECT_EQ (c.bipolarButton.getTooltip(),
               "BIP: bipolar modulation output. The LFO swings below and above the destination value.");
    EXPECT_EQ (f.envelopeButton.getTooltip(),
               "Envelope: envelope-style LFO behaviour instead of continuous cyclic modulation.");
    EXPECT_EQ (c.envelopeButton.getTooltip(),
               "ENV: envelope-style LFO behaviour instead of continuous cyclic modulation.");
}

TEST_F (LfoModulePanelTest, SyncSwapsTheRateKnobForTheDivisionWithoutAClick)
{
    // Set before the module is built, so the first check shows that construction reads the stored
    // state and does not wait for a change.
    setParameter ("LFO3_SYNC", 1.0f);
    auto hosted = make (3, false);
    auto& m = **hosted;
    // Checks all three parts together, because the label has to go with the knob; a "Rate" left
    // above the division box would be wrong.
    const auto showsDivision = [&m] (bool division)
    {
        EXPECT_EQ (m.divisionBox.isVisible(), division);
        EXPECT_EQ (m.rateKnob->isVisible(), !division);
        EXPECT_EQ (m.rateLabel.isVisible(), !division);
    };
    {
        SCOPED_TRACE ("stored on");
        showsDivision (true);
    }
    {
        SCOPED_TRACE ("a preset load turns it off");
        setParameter ("LFO3_SYNC", 0.0f);
        showsDivision (false);
    }
    {
        SCOPED_TRACE ("clicked on");
        m.syncButton.setToggleState (true, juce::sendNotificationSync);
        showsDivision (true);
        EXPECT_EQ (valueOf ("LFO3_SYNC"), 1.0f);
    }
    {
        SCOPED_TRACE ("another toggle changes nothing");
        // The swap must depend on SYNC alone, so a different button is flipped while the division
        // shows.
        m.bipolarButton.setToggleState (!m.bipolarButton.getToggleState(), juce::sendNotificationSync);
        showsDivision (true);
        parameter ("LFO3_BIPOLAR").setValueNotifyingHost (parameter ("LFO3_BIPOLAR").getDefaultValue());
    }
}

// The picture follows a shape change made elsewhere within one tick while the module shows;
// a hidden module's ticks do nothing.
TEST_F (LfoModulePanelTest, AShapeChangeRepaintsThePictureOnlyWhileShown)
{
    // Whether a component shows depends on its parents and on a window on the desktop, so the
    // module needs a real, visible window here. The window is declared before the module's holder
    // and therefore outlives the module.
    orlune::test::ui::HeadlessWindow window;
    window.setBounds (0, 0, 400, 300);
    window.addToDesktop (0);
    window.setVisible (true);
    auto hosted = make (3, false);
    auto& m = **hosted;
    window.addAndMakeVisible (m);
    m.setBounds (0, 0, 300, 200);
    // Ticks are called by hand, so the test does not depend on timer timing. This first one
    // settles the remembered shape at 0.
    m.timerCallback();
    ASSERT_EQ (m.lastShapeIndex, 0);

    // A tick repaints the picture and nothing else of the module.
    auto* areas = new orlune::test::ui::RepaintAreas (m);
    m.setCachedComponentImage (areas);
    setParameter ("LFO3_SHAPE", 2.0f); // the shape box follows at once
    // Installing the image and moving the shape box both cause repaints of their own; they are
    // dropped so that the list holds the tick's alone.
    areas->areas.clear();
    m.timerCallback();
    EXPECT_EQ (m.lastShapeIndex, 2);
    ASSERT_FALSE (areas->areas.empty());
    for (const auto& area : areas->areas)
        EXPECT_TRUE (m.visualizer->getBounds().contains (area)) << area.toString();

    m.setVisible (false);
    setParameter ("LFO3_SHAPE", 3.0f);
    areas->areas.clear();
    m.timerCallback();
    EXPECT_TRUE (areas->areas.empty()) << "hidden";
    // The remembered index stays at 2 although the parameter is at 3, so the change is not used up
    // while hidden and a later shown tick can still find it.
    EXPECT_EQ (m.lastShapeIndex, 2);

    m.setVisible (true);
    // The module itself is visible again, but its window is not. A test of the module's own flag
    // alone would let this tick repaint.
    window.setVisible (false);
    areas->areas.clear();
    m.timerCallback();
    EXPECT_TRUE (areas->areas.empty()) << "under a hidden page";
    // Frees the recorder while the module it refers to is still alive; areas must not be used
    // after this.
    m.setCachedComponentImage (nullptr);
}
