/*
 * Builds Rerarera panels and whole rack cards on the suite's editor and processor, and checks what
 * they bind, show, lay out and paint. A test sets parameters or publishes telemetry, brings the
 * card up to date with updateSyncPresentation or timerCallback, and reads back texts, bounds,
 * parameter values or pixels. The processor, theme and readout mode outlive a single test, so
 * TearDown puts back what the tests change. The last test also paints EQ and phaser cards and
 * writes one picture sheet per theme.
 */
#include "ui/fx/rack/FxRackTestSupport.h"

#include "dsp/fx/Rerarera.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/readouts/OrluneReadouts.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/fx/rack/FXModuleComponent.h"
#include "ui/fx/shared/LaneModule.h"
#include "ui/fx/eq/EQResponseDisplay.h"
#include "ui/fx/shared/FXVisualizerHost.h"
#include "ui/fx/shared/PhaseWeaverVisualizer.h"
#include "ui/fx/rerarera/RerareraVisualizer.h"
#include "ui/fx/eq/ZuzorudivEQPanel.h"
#include "ui/fx/phaser/ZuzorudivPhaserPanel.h"
#include "ui/fx/rerarera/ZuzorudivRerareraPanel.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// The helpers reach the processor from static functions, so its state is shared by the tests. A
// test that changes anything beyond what TearDown resets has to restore it itself, as paintEqCards
// does.
class RerareraCard : public orlune::test::ui::FxRackEditorSuite
{
protected:
    void TearDown() override
    {
        auto& rack = *processor->getZuzorudivEngine();
        // Modules go out by the ids noted at insertion, so the chain is left without them whatever
        // their position.
        for (const auto& id : insertedIds)
            rack.removeModule (id);
        insertedIds.clear();
        // These are the lanes and fields the tests write through setParameter; another lane or
        // field used there needs adding here.
        for (const int lane : {0, 1, 4})
            for (const char* field : {"rate", "sync", "repeat"})
                if (auto* p = parameter (lane, field))
                    p->setValueNotifyingHost (p->getDefaultValue());
        // Removed without an undo manager, so the reset leaves no undo step. A later test then
        // starts with no stored tooltip setting.
        processor->getValueTreeState().state.removeProperty (Zuzorudiv::ZuzorudivRerareraPanel::tooltipsProperty,
                                                             nullptr);
        // modeStorage hands out a reference to a setting outside the fixture, so a test's legacy
        // mode would carry over into the next one.
        OrluneReadouts::modeStorage() = OrluneReadouts::native;
        editor->applyThemeByKey (registry()[0].key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
    }

    // Panels made within one test are given the same three attachment containers and the same
    // editor and processor; only the lane differs.
    std::unique_ptr<Zuzorudiv::ZuzorudivRerareraPanel> makePanel (int lane)
    {
        return std::make_unique<Zuzorudiv::ZuzorudivRerareraPanel> (*editor, *processor, processor->getValueTreeState(),
                                                                    lane, sliders, combos, buttons);
    }

    // Joins lane and field into the id, for example zuzorudiv_0_rerarera_rate. The result is null
    // when there is no such parameter.
    static juce::RangedAudioParameter* parameter (int lane, const char* field)
    {
        return processor->getValueTreeState().getParameter ("zuzorudiv_" + juce::String (lane) + "_rerarera_" + field);
    }

    // Takes the value in the parameter's own units and normalises it for the host call. A failed
    // assertion leaves this helper only, and the calling test runs on.
    static void setParameter (int lane, const char* field, float plainValue)
    {
        auto* p = parameter (lane, field);
        ASSERT_NE (p, nullptr) << field;
        p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
    }

    // Converts back from the normalised value, so results compare directly with what setParameter
    // was given. The parameter has to exist.
    static float plainValue (int lane, const char* field)
    {
        auto* p = parameter (lane, field);
        return p->convertFrom0to1 (p->getValue());
    }

    PanelBase::SliderAttachments sliders;
    PanelBase::ComboBoxAttachments combos;
    PanelBase::ButtonAttachments buttons;
    // Ids of modules a test put into the engine's chain. A test that inserts one adds its id here
    // so that TearDown can remove it.
    juce::StringArray insertedIds;
};

// Lets expected bounds be written inside an EXPECT macro, where the commas of a braced list would
// be taken as separators between macro arguments.
juce::Rectangle<int> rrRect (int x, int y, int w, int h)
{
    return {x, y, w, h};
}
} // namespace

TEST_F (RerareraCard, BindsItsControlsToTheLane)
{
    OrluneReadouts::modeStorage() = OrluneReadouts::legacy;
    // With sync on, the first knob's label would read DIVISION instead of RATE.
    setParameter (0, "sync", 0.0f);
    auto panel = makePanel (0);
    // In knob index order, since the loop matches names, destinations and knobs by position.
    // Lower-cased, a name is also the end of its parameter id.
    const char* names[] = {"Rate", "Slice", "Gate", "Chance", "Swing", "Jitter", "Reverse", "Spread", "Mix"};
    // The ids don't follow the knob order: Swing has 167, although it comes after Slice, Gate and
    // Chance with 168 to 170.
    const int destinations[] = {166, 168, 169, 170, 167, 171, 172, 173, 174};
    for (int i = 0; i < Zuzorudiv::ZuzorudivRerareraPanel::numKnobs; ++i)
    {
        SCOPED_TRACE (names[i]);
        auto& knob = *panel->knobs[(size_t)i];
        EXPECT_EQ (knob.getParameterId(), "zuzorudiv_0_rerarera_" + juce::String (names[i]).toLowerCase());
        // The name counts lanes from 1, so lane 0 reads as Rerarera 1, while the parameter id
        // keeps the 0.
        EXPECT_EQ (knob.getDisplayName(), "Rerarera 1" + juce::String::fromUTF8 (" \xc2\xb7 ") + names[i]);
        EXPECT_EQ (knob.destinationId, destinations[i]);
        // Rate, Slice and Mix, the three knobs that the compact card keeps, show a value popup on
        // a press; the others must not.
        const bool popup = i == 0 || i == 1 || i == 8;
        const auto centre = knob.getLocalBounds().getCentre().toFloat();
        knob.mouseDown (orlune::test::ui::mouseEventAt (knob, centre));
        EXPECT_EQ (knob.getCurrentPopupDisplay() != nullptr, popup);
        knob.mouseUp (orlune::test::ui::mouseEventAt (knob, centre));
        // Rate's label depends on sync, so it is checked on its own after the loop.
        if (i > 0)
        {
            EXPECT_EQ (panel->knobLabels[(size_t)i].getText(), juce::String (names[i]).toUpperCase());
        }
    }
    EXPECT_EQ (panel->knobLabels[0].getText(), "RATE");

    // Repeat: eight positions read as cycles, a crown of eight marks, double-click to 3 cycles.
    auto& repeat = *panel->repeatKnob;
    // The knob's value counts from 0 and its text from 1, so value 2 means 3 cycles.
    EXPECT_EQ (repeat.getTextFromValue (0.0), "1 cycle");
    EXPECT_EQ (repeat.getTextFromValue (1.0), "2 cycles");
    EXPECT_EQ (repeat.getTextFromValue (7.0), "8 cycles");
    EXPECT_EQ ((int)repeat.getProperties()[CustomLookAndFeel::discreteStepsProperty], 8);
    EXPECT_TRUE ((bool)repeat.getProperties()[CustomLookAndFeel::quietDetentProperty]);
    EXPECT_TRUE (repeat.isDoubleClickReturnEnabled());
    EXPECT_EQ (repeat.getDoubleClickReturnValue(), 2.0);
    // Checks the binding in both directions: the parameter moves the knob, then the knob writes
    // the parameter. The synchronous notification makes that write happen before the next line
    // reads it.
    setParameter (0, "repeat", 5.0f);
    EXPECT_EQ (repeat.getValue(), 5.0);
    repeat.setValue (repeat.getDoubleClickReturnValue(), juce::sendNotificationSync);
    EXPECT_EQ (plainValue (0, "repeat"), 2.0f);

    // SYNC binds to the lane's switch.
    setParameter (0, "sync", 1.0f);
    EXPECT_TRUE (panel->syncToggle.getToggleState());
}

TEST_F (RerareraCard, RateReadsHertzOrDivisions)
{
    using P = Zuzorudiv::ZuzorudivRerareraPanel;
    struct Case
    {
        double value;
        const char* hertz;
        const char* division;
    };
    setParameter (0, "sync", 0.0f);
    auto panel = makePanel (0);
    auto& rate = *panel->knobs[P::rateKnob];
    // Free rate is 0.5 Hz times 32 to the power of the value: 0.42 gives 2.14 Hz. The division is
    // the nearest of 16 steps: 0.42 * 15 = 6.3, index 6, and 0.5 * 15 = 7.5, index 8. A value of
    // -1 counts as 0.
    for (const auto& c : {Case{0.42, "2.14 Hz", "1/4"}, Case{0.0, "0.50 Hz", "4 Bars"}, Case{1.0, "16.00 Hz", "1/32"},
                          Case{0.5, "2.83 Hz", "1/4 T"}, Case{-1.0, "0.50 Hz", "4 Bars"}})
    {
        EXPECT_EQ (P::freeRateText (c.value), c.hertz) << c.value;
        EXPECT_EQ (Zuzorudiv::RerareraVisualizer::syncDivisionLabelForIndex (P::divisionIndexFor (c.value)), c.division)
            << c.value;
        EXPECT_EQ (rate.getTextFromValue (c.value), c.hertz);
    }
    setParameter (0, "sync", 1.0f);
    // Called by hand, so the check doesn't have to wait for a timer.
    panel->updateSyncPresentation();
    EXPECT_EQ (rate.getTextFromValue (0.42), "1/4");
}

// SYNC on keeps an off-grid Rate as it is; the hand's moves land on divisions.
TEST_F (RerareraCard, SyncSnapsOnlyWhatTheHandSets)
{
    using P = Zuzorudiv::ZuzorudivRerareraPanel;
    // 0.5 is 7.5 fifteenths, halfway between two divisions, so a snap on switching to sync would
    // change it.
    setParameter (0, "rate", 0.5f);
    setParameter (0, "sync", 0.0f);
    auto panel = makePanel (0);
    panel->setSize (300, 200);
    auto& rate = *panel->knobs[P::rateKnob];
    EXPECT_EQ (panel->monitorTitle.getText(), "STEP MONITOR / FREE");
    EXPECT_EQ (panel->clockLabel.getText(), "FREE RATE");

    setParameter (0, "sync", 1.0f);
    panel->updateSyncPresentation();
    EXPECT_FLOAT_EQ (plainValue (0, "rate"), 0.5f) << "switching SYNC on writes nothing";
    // The text names the nearest division, index 8, while the stored value stays at 0.5.
    EXPECT_EQ (rate.getTextFromValue (rate.getValue()), "1/4 T");
    EXPECT_EQ (panel->clockLabel.getText(), "GRID 1/4 T");
    EXPECT_EQ (panel->knobLabels[P::rateKnob].getText(), "DIVISION");
    EXPECT_EQ (panel->monitorTitle.getText(), "STEP MONITOR / 1/4 T");

    // A drag goes through snapValue; an arrow key steps one division; double-click lands on one.
    EXPECT_DOUBLE_EQ (rate.snapValue (0.52, juce::Slider::absoluteDrag), 8.0 / 15.0);
    // 0.03 * 15 = 0.45 rounds down to the first division, and a velocity drag snaps just as an
    // absolute one does.
    EXPECT_DOUBLE_EQ (rate.snapValue (0.03, juce::Slider::velocityDrag), 0.0);
    // The parameter keeps two decimals: k / 15 lands within 0.005.
    EXPECT_TRUE (rate.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    // The step counts from the nearest division, not from the raw value: 0.5 reads as index 8, so
    // one step up is 9.
    EXPECT_NEAR (plainValue (0, "rate"), 9.0f / 15.0f, 0.005f);
    EXPECT_TRUE (rate.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_TRUE (rate.keyPressed (juce::KeyPress (juce::KeyPress::leftKey)));
    // Two steps down from 9 give 7, stored as 0.47. 0.47 * 15 = 7.05 still rounds to 7, so the
    // two-decimal storage doesn't make key steps drift.
    EXPECT_NEAR (plainValue (0, "rate"), 7.0f / 15.0f, 0.005f);
    EXPECT_EQ (P::divisionIndexFor (plainValue (0, "rate")), 7);
    const double doubleClick = rate.getDoubleClickReturnValue();
    // Times 15 it must be a whole number, which means that the double-click value lies on a
    // division.
    EXPECT_NEAR (doubleClick * 15.0, std::round (doubleClick * 15.0), 1.0e-9);

    // A value from outside (a preset, the host) stays where it is in sync.
    setParameter (0, "rate", 0.42f);
    // 0.42 is 6.3 fifteenths. Refreshing the card in sync must not pull it to 6/15.
    panel->updateSyncPresentation();
    EXPECT_FLOAT_EQ (plainValue (0, "rate"), 0.42f);

    // SYNC off: Hertz again, the value untouched.
    setParameter (0, "sync", 0.0f);
    panel->updateSyncPresentation();
    EXPECT_FLOAT_EQ (plainValue (0, "rate"), 0.42f);
    EXPECT_EQ (rate.getTextFromValue (rate.getValue()), "2.14 Hz");
    // With sync off, snapValue returns its input unchanged.
    EXPECT_DOUBLE_EQ (rate.snapValue (0.52, juce::Slider::absoluteDrag), 0.52);
    EXPECT_EQ (panel->monitorTitle.getText(), "STEP MONITOR / FREE");
    // The expanded card's title carries no rate.
    panel->setExpandedView (true);
    panel->updateSyncPresentation();
    EXPECT_EQ (panel->monitorTitle.getText(), "STEP / CAPTURE MONITOR");
}

TEST_F (RerareraCard, TooltipsToggleFillsAndClearsEveryTooltip)
{
    // Keeps Rate in Hertz, which its tooltip text below expects.
    setParameter (0, "sync", 0.0f);
    auto panel = makePanel (0);
    // Collects the tooltips of the panel's direct children. Four buttons are left out: the tooltip
    // switch, for one, has a text even while the others are empty.
    const auto tooltips = [&panel]
    {
        juce::StringArray texts;
        for (auto* child : panel->getChildren())
            if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (child))
                if (child != &panel->tooltipsToggle && child != &panel->bypassButton && child != &panel->focusButton &&
                    child != &panel->removeButton)
                    texts.add (client->getTooltip());
        return texts;
    };
    for (const auto& text : tooltips())
        EXPECT_TRUE (text.isEmpty()) << text;
    EXPECT_EQ (panel->tooltipsToggle.getTooltip(), "Toggle contextual RERARERA tooltips.");

    // The undo manager may be null, so its state is compared only when there is one.
    auto* undo = processor->getValueTreeState().undoManager;
    const bool couldUndo = undo != nullptr && undo->canUndo();
    // Sets the state silently and then runs the handler by hand, so it works on the new state and
    // runs once.
    panel->tooltipsToggle.setToggleState (true, juce::dontSendNotification);
    panel->tooltipsToggle.onClick();
    for (const auto& text : tooltips())
        EXPECT_TRUE (text.isNotEmpty());
    EXPECT_TRUE (panel->knobs[0]->getTooltip().startsWith ("Free cycle speed in Hertz. Current rate: "));
    EXPECT_TRUE ((bool)processor->getValueTreeState().state[Zuzorudiv::ZuzorudivRerareraPanel::tooltipsProperty]);
    if (undo != nullptr)
    {
        EXPECT_EQ (undo->canUndo(), couldUndo) << "no undo step";
    }

    // A restore that clears the property reaches a shown card on its next tick.
    panel->setSize (300, 200);
    // Put in a window first, because the tick has to find the panel showing.
    orlune::test::ui::ShownInWindow shown (*panel);
    // Written straight into the state tree as a restore would leave it, past the switch itself, so
    // the panel has to pick it up on its tick.
    processor->getValueTreeState().state.setProperty (Zuzorudiv::ZuzorudivRerareraPanel::tooltipsProperty, false,
                                                      nullptr);
    panel->timerCallback();
    EXPECT_FALSE (panel->tooltipsToggle.getToggleState());
    EXPECT_TRUE (panel->knobs[1]->getTooltip().isEmpty());
}

TEST_F (RerareraCard, LaysOutNarrowExpandedCards)
{
    using P = Zuzorudiv::ZuzorudivRerareraPanel;
    auto panel = makePanel (0);
    panel->setSize (200, 300);
    panel->setExpandedView (true);
    // 200 less 16 at both sides leaves 168, or five cells of 33 with the last one taking the
    // remainder, 36. A knob sits 5 inside its cell on both sides, hence widths of 23 and 26.
    const int xs[] = {16, 49, 82, 115, 148}, widths[] = {23, 23, 23, 23, 26};
    const int row1[] = {P::rateKnob, P::sliceKnob, P::gateKnob, P::chanceKnob, P::mixKnob};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (panel->knobs[(size_t)row1[i]]->getX(), xs[i] + 5) << i;
        EXPECT_EQ (panel->knobs[(size_t)row1[i]]->getWidth(), widths[i]) << i;
    }
    EXPECT_EQ (panel->repeatKnob->getWidth(), 26);
    // The switch spans 159 to 185. The clock label, 46 plus 112, ends at 158, just short of it.
    EXPECT_EQ (panel->tooltipsToggle.getX(), 159);
    EXPECT_EQ (panel->tooltipsToggle.getWidth(), 26);
    EXPECT_EQ (panel->monitorTitle.getWidth(), 32);
    EXPECT_EQ (panel->clockLabel.getX(), 46);
    EXPECT_EQ (panel->clockLabel.getWidth(), 112);
    EXPECT_TRUE (panel->syncToggle.isVisible() && panel->repeatKnob->isVisible());

    // Now 48 is left: cells of 9 are too small for the 10 of inset, so those knobs get empty
    // bounds. The last cell has 12, which leaves Mix 2 pixels.
    panel->setSize (80, 300);
    for (int i = 0; i < P::numKnobs; ++i)
        if (i != P::mixKnob)
        {
            EXPECT_EQ (panel->knobs[(size_t)i]->getBounds(), rrRect (0, 0, 0, 0)) << i;
        }
    EXPECT_EQ (panel->knobs[P::mixKnob]->getWidth(), 2);
    // Repeat must still be placed; empty bounds at x 0 would mean that the layout gave it no cell.
    EXPECT_FALSE (panel->repeatKnob->getBounds().isEmpty() && panel->repeatKnob->getX() == 0);

    // Compact: the monitor and Rate, Slice, Mix only.
    panel->setSize (300, 200);
    panel->setExpandedView (false);
    EXPECT_FALSE (panel->syncToggle.isVisible() || panel->repeatKnob->isVisible() || panel->knobs[P::gateKnob]->isVisible());
    EXPECT_EQ (panel->monitor->viewMode, 0);
    EXPECT_EQ (panel->knobs[P::rateKnob]->getBounds(), rrRect (22, 127, 78, 47));
}

// Each card reads its own lane's module.
TEST_F (RerareraCard, EachCardShowsItsOwnLane)
{
    auto& rack = *processor->getZuzorudivEngine();
    // Both go to the end of the chain on lanes that differ from their positions, so a card that
    // looked up its module by position would read the wrong one.
    for (const int lane : {1, 4})
        insertedIds.add (rack.insertModuleAtWithLane (rack.getMirrorCount(), "Rerarera", lane));
    auto* first = Zuzorudiv::findLaneModule<Rerarera> (&rack, 1);
    auto* second = Zuzorudiv::findLaneModule<Rerarera> (&rack, 4);
    ASSERT_TRUE (first != nullptr && second != nullptr);
    // Publishes a record the way the ring expects: claim a slot, fill it, publish it. A negative
    // slot means that none was free. The slot is cleared first, so nothing from earlier use
    // remains in it.
    const auto publish = [] (Rerarera& module, int division)
    {
        auto& ring = module.getTelemetrySnapshots();
        const int slot = ring.claim();
        ASSERT_GE (slot, 0);
        ring.slot (slot) = {};
        ring.slot (slot).divisionIndex = division;
        ring.publish (slot);
    };
    publish (*first, 3);
    publish (*second, 12);
    auto panelA = makePanel (1);
    auto panelB = makePanel (4);
    panelA->setSize (300, 200);
    panelB->setSize (300, 200);
    orlune::test::ui::ShownInWindow shownA (*panelA), shownB (*panelB);
    // Set without notification, so the parameter isn't written and the tick alone has to carry the
    // button's state to the monitor.
    panelB->bypassButton.setToggleState (true, juce::dontSendNotification);
    panelA->timerCallback();
    panelB->timerCallback();
    EXPECT_EQ (panelA->monitor->telemetry.divisionIndex, 3);
    EXPECT_EQ (panelB->monitor->telemetry.divisionIndex, 12);
    EXPECT_FALSE (panelA->monitor->bypassed);
    EXPECT_TRUE (panelB->monitor->bypassed);

    // Hidden, the tick leaves the ring alone.
    shownA.window.setVisible (false);
    // Division 9 is ready in the ring, so a hidden panel that still read it would show 9 instead
    // of 3.
    publish (*first, 9);
    panelA->timerCallback();
    EXPECT_EQ (panelA->monitor->telemetry.divisionIndex, 3);
}

namespace
{
// A caption or title is really drawn: enough pixels in its bounds differ from its corner.
void expectCardTextDrawn (const juce::Image& image, const juce::Label& label, const juce::String& theme)
{
    // The label's bounds serve as image coordinates, so its parent has to sit at the image's
    // origin. The pixel one in from the corner stands for the background, and more than 8 pixels
    // must differ from it by over 40.
    const auto area = label.getBounds();
    EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (image, area, image.getPixelAt (area.getX() + 1, area.getY() + 1),
                                                           40),
               8)
        << theme << " " << label.getText();
}

// The EQ cards (compact 300 x 200, expanded 600 x 300) with a shaped curve, at y.
void paintEqCards (juce::Graphics& g, MirewhelpAudioProcessorEditor& editor, MirewhelpAudioProcessor& processor,
                   const juce::String& theme, int y)
{
    auto& state = processor.getValueTreeState();
    // Plain values that bend the curve away from a flat line.
    const std::pair<const char*, float> shape[] = {
        {"low_gain", 0.7f}, {"mid_freq", 0.45f}, {"mid_gain", 0.3f}, {"high_gain", 0.65f}, {"mid_q", 1.5f}};
    for (const auto& [field, value] : shape)
        if (auto* p = state.getParameter (juce::String ("zuzorudiv_0_eq_") + field))
            p->setValueNotifyingHost (p->convertTo0to1 (value));
    Zuzorudiv::FXModuleComponent card (*PluginEditorTestAccess::rdPanel2 (editor)->rackPanel, editor, processor, state,
                                       nullptr, 0, Zuzorudiv::EQ);
    // The card holds its panel by a base type. If the cast fails, the assertion leaves this helper
    // and the caller goes on.
    auto* panel = dynamic_cast<Zuzorudiv::ZuzorudivEQPanel*> (card.modulePanel.get());
    ASSERT_NE (panel, nullptr);
    card.setSize (300, 200);
    // Declared after the card, so it is destroyed first and the window goes before the card does.
    orlune::test::ui::ShownInWindow shown (card, PluginEditorTestAccess::lookAndFeel (editor).get());
    const auto compact = orlune::test::ui::paintToImage (card);
    for (const auto* label : {&panel->titleLabel, &panel->captions[0], &panel->captions[3]})
        expectCardTextDrawn (compact, *label, theme);
    // The plot area is relative to the display; adding the display's position moves it to the
    // coordinates of the card's image.
    const auto plot = panel->display->getPlotArea().toNearestInt() + panel->display->getPosition();
    EXPECT_LT (orlune::test::ui::nearestDistance (compact, plot, Zuzorudiv::EQResponseDisplay::curveColour), 60) << theme;
    g.drawImageAt (compact, 10, y);
    card.setSize (600, 300);
    panel->setExpandedView (true);
    const auto expanded = orlune::test::ui::paintToImage (card);
    for (const auto* label : {&panel->captions[1], &panel->captions[4]})
        expectCardTextDrawn (expanded, *label, theme);
    g.drawImageAt (expanded, 330, y);
    // TearDown resets Rerarera fields only, so the EQ ones go back to their defaults here.
    for (const auto& [field, value] : shape)
        if (auto* p = state.getParameter (juce::String ("zuzorudiv_0_eq_") + field))
            p->setValueNotifyingHost (p->getDefaultValue());
}

// The phaser cards (compact 300 x 200, expanded 300 x 300) in host mode 0 with 32 trails of a
// stereo sine, at y.
void paintPhaserCards (juce::Graphics& g, MirewhelpAudioProcessorEditor& editor, MirewhelpAudioProcessor& processor,
                       const juce::String& theme, int y)
{
    Zuzorudiv::FXModuleComponent card (*PluginEditorTestAccess::rdPanel2 (editor)->rackPanel, editor, processor,
                                       processor.getValueTreeState(), nullptr, 0, Zuzorudiv::Phaser);
    auto* panel = dynamic_cast<Zuzorudiv::ZuzorudivPhaserPanel*> (card.modulePanel.get());
    ASSERT_NE (panel, nullptr);
    orlune::test::ui::ShownInWindow shown (card, PluginEditorTestAccess::lookAndFeel (editor).get());
    int x = 10;
    for (const bool expanded : {false, true})
    {
        card.setSize (300, expanded ? 300 : 200);
        panel->setExpandedView (expanded);
        auto& host = *panel->visualizerHost;
        host.setModeImmediate (FXVisualizerHost::PhaseWeaver);
        juce::AudioBuffer<float> block (2, 512);
        // Each block becomes one trail. The frequency rises by 0.05 cycles a block, from 4 to
        // 5.55, so the trails differ, and the right channel runs at 1.5 times the left to open up
        // the stereo figure.
        for (int trail = 0; trail < 32; ++trail)
        {
            for (int i = 0; i < 512; ++i)
            {
                const float t = juce::MathConstants<float>::twoPi * (4.0f + 0.05f * (float)trail) * (float)i / 512.0f;
                block.setSample (0, i, 0.7f * std::sin (t));
                block.setSample (1, i, 0.6f * std::sin (1.5f * t + 0.4f));
            }
            host.updateAudioSnapshot (block);
        }
        // Must hold on both passes, so trails from the compact card don't add to those of the
        // expanded one.
        EXPECT_EQ (host.phaseWeaver->getTrailCount(), 32);
        const auto image = orlune::test::ui::paintToImage (card);
        // Captions hidden in the compact view have no pixels to find.
        for (const auto& caption : panel->captions)
            if (caption.isVisible())
                expectCardTextDrawn (image, caption, theme);
        g.drawImageAt (image, x, y);
        x += 320;
    }
}
} // namespace

// Rows 1 and 9: the EQ and phaser cards, and the Rerarera cards in sync on 1/8 D with a
// fixture record, compact and expanded.
TEST_F (RerareraCard, GalleryEqPhaserAndRerareraCardsInBothThemes)
{
    // Indexes count from 0, so these are rows 1 and 9.
    for (const int row : {0, 8})
    {
        const auto& descriptor = registry()[(size_t)row];
        // The part of the key after its first dot, used in the messages and in the sheet's file
        // name.
        const auto theme = descriptor.key.fromFirstOccurrenceOf (".", false, false);
        editor->applyThemeByKey (descriptor.key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
        // The expanded Rerarera card sets the size: 330 + 600 and 630 + 420, with a margin of 10
        // each.
        juce::Image sheet (juce::Image::ARGB, 940, 1060, true);
        juce::Graphics g (sheet);
        g.fillAll (
            PluginEditorTestAccess::lookAndFeel (*editor)->findColour (juce::ResizableWindow::backgroundColourId));
        paintEqCards (g, *editor, *processor, theme, 10);
        paintPhaserCards (g, *editor, *processor, theme, 320);
        const int rerareraY = 630;
        setParameter (0, "sync", 1.0f);
        // Stored to two decimals as 0.67, which times 15 is 10.05 and still reads as index 10, 1/8
        // D.
        setParameter (0, "rate", 10.0f / 15.0f);

        auto card = std::make_unique<Zuzorudiv::FXModuleComponent> (
            *PluginEditorTestAccess::rdPanel2 (*editor)->rackPanel, *editor, *processor, processor->getValueTreeState(),
            nullptr, 0, Zuzorudiv::Rerarera);
        auto* panel = dynamic_cast<Zuzorudiv::ZuzorudivRerareraPanel*> (card->modulePanel.get());
        ASSERT_NE (panel, nullptr);
        card->setSize (300, 220);
        orlune::test::ui::ShownInWindow shown (*card, PluginEditorTestAccess::lookAndFeel (*editor).get());
        ORLUNE::Visualization::RerareraTelemetry record;
        record.syncEnabled = record.hostRunning = record.hostLocked = record.eventActive = 1;
        // The same division as the Rate parameter: the monitor's chip takes it from this record,
        // the clock label from the parameter, and both must read 1/8 D.
        record.divisionIndex = 10;
        record.gate = 0.55f;
        record.sliceMs = 90.0f;
        record.captureQuality = 0.75f;
        record.repeats = 3;
        record.spread = 0.4f;
        record.mix = 0.6f;
        for (int i = 0; i < 16; ++i)
        {
            auto& entry = record.history[(size_t)i];
            // Every fourth step stays silent and steps 2, 8 and 14 run in reverse, so the picture
            // shows both kinds. Gate rises from 0.35 to 0.80 while the intensity falls.
            entry.fired = i % 4 != 3;
            entry.reversed = i % 6 == 2;
            entry.gate = 0.35f + 0.03f * (float)i;
            entry.intensity = entry.fired != 0 ? 0.95f - 0.04f * (float)i : 0.0f;
        }
        for (int i = 0; i < 128; ++i)
            record.slicePicture[(size_t)i] = 0.8f * std::sin ((float)i * 0.21f) * std::exp (-(float)i / 90.0f);
        panel->monitor->setTelemetry (record);
        // Lets the eased values settle on the record before painting, so the sheet doesn't catch
        // the monitor halfway.
        for (int i = 0; i < 120; ++i)
            panel->monitor->timerCallback();
        panel->timerCallback();
        EXPECT_EQ (panel->monitor->gridChipText(), "GRID 1/8 D");
        EXPECT_EQ (panel->clockLabel.getText(), "GRID 1/8 D");

        const auto compact = orlune::test::ui::paintToImage (*card);
        for (auto* label : {&panel->knobLabels[0], &panel->monitorTitle})
            EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (
                           compact, label->getBounds(), compact.getPixelAt (label->getX() + 1, label->getY() + 1), 40),
                       10)
                << descriptor.key << " " << label->getText();
        g.drawImageAt (compact, 10, rerareraY);
        card->setSize (600, 420);
        panel->setExpandedView (true);
        // Ticked again after the change of view, so the labels are current before the expanded
        // card is painted.
        panel->timerCallback();
        const auto expanded = orlune::test::ui::paintToImage (*card);
        // These three belong to the expanded view, so the compact picture above can't stand in for
        // this check.
        for (auto* label : {&panel->clockLabel, &panel->repeatLabel, &panel->knobLabels[6]})
            EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (
                           expanded, label->getBounds(), expanded.getPixelAt (label->getX() + 1, label->getY() + 1), 40),
                       8)
                << descriptor.key << " " << label->getText();
        g.drawImageAt (expanded, 330, rerareraY);
        // One file per theme; the theme in the name keeps the second pass from overwriting the
        // first.
        orlune::test::ui::writeToGallery (sheet, "fx-eq-phaser-rerarera-" + theme + ".png");
    }
}
