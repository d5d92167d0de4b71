/*
 * Builds real prism core editors against the fixture's shared UI state and parameters, and checks
 * what they show, store and draw. Two small listeners count tree writes and parameter gestures, so
 * a test can tell one write from several. Control moves by synchronous notifications, by ticks
 * driven by hand, or by pumping the message loop where the editor defers its work. An editor
 * writes its view text when destroyed, so the tests watch when it goes and what text it leaves.
 * Painting is checked through single pixels and counts of differing pixels, and one test also
 * writes images to a gallery.
 */
#include "ui/panels/PrismCoreFixture.h"
#include "ui/support/UiTestSupport.h"

#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/panels/PrismCoreComponent.h"
#include "ui/panels/PrismCoreGeometry.h"
#include "ui/panels/PrismCoreLookAndFeel.h"

#include <thread>

namespace
{
// Counts the changes of one property of a tree.
struct PrismPropertyWrites : juce::ValueTree::Listener
{
    // JUCE keeps listeners per ValueTree object, not per shared data. The listener is therefore
    // added to the member copy, which lives as long as the counter; the parameter t is gone once
    // the constructor ends.
    PrismPropertyWrites (juce::ValueTree t, juce::Identifier p) : tree (t), property (p) { tree.addListener (this); }
    ~PrismPropertyWrites() override { tree.removeListener (this); }
    // JUCE reports a property only when its value really changes, so writing the same text again
    // adds nothing. The changed tree is not compared, so a property of the same name in a child
    // tree would count too.
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& id) override
    {
        if (id == property)
            ++count;
    }
    juce::ValueTree tree;
    juce::Identifier property;
    int count = 0;
};

// Counts the change gestures of one parameter.
struct PrismGestureCount : juce::AudioProcessorParameter::Listener
{
    // Keeps a reference, so the parameter has to outlive the counter.
    explicit PrismGestureCount (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~PrismGestureCount() override { parameter.removeListener (this); }
    void parameterValueChanged (int, float) override {}
    // Only the start of a gesture counts; the call with false that ends it adds 0. One full begin
    // and end pair is 1.
    void parameterGestureChanged (int, bool starting) override { begins += starting ? 1 : 0; }
    juce::AudioProcessorParameter& parameter;
    int begins = 0;
};
} // namespace

class PrismCoreComponentTest : public PrismCoreFixture
{
protected:
    // Clears the stored views and puts the listed parameters back to their defaults after the base
    // set-up, so that values written by an earlier test cannot decide the first aspect, mode or
    // knob positions of the next one.
    void SetUp() override
    {
        PrismCoreFixture::SetUp();
        for (const char* id : {"OSC1_PRISM_UI_JSON", "OSC2_PRISM_UI_JSON", "OSC1_AUTO_MUTATE_ENABLED"})
            uiState().removeProperty (id, nullptr);
        // Both calls work in JUCE's normalised 0 to 1 range, so the default goes in without
        // conversion.
        for (const char* id : {"GLOBAL_WT_QUALITY", "OSC1_DNAFLUX_ENABLE", "OSC1_MUTATE_MODE", "OSC1_WARP_AMOUNT",
                               "OSC1_WARP_MODE", "OSC1_MUTATE_AMOUNT", "OSC1_MUTATE_SMF_DENSITY",
                               "OSC1_MUTATE_SMF_DECAY", "OSC1_MUTATE_SMF_GAIN"})
            parameter (id).setValueNotifyingHost (parameter (id).getDefaultValue());
    }

    // Reads the raw stored text, so viewState (1) looks up OSC1_PRISM_UI_JSON. A missing property
    // comes back as an empty string.
    static juce::String viewState (int osc) { return uiState()["OSC" + juce::String (osc) + "_PRISM_UI_JSON"]; }
};

TEST_F (PrismCoreComponentTest, BindsTheParametersOfItsOscillator)
{
    struct Case
    {
        int osc;
        const char* prefix;
        int warpDestination, fluxDestination;
    };
    // Oscillator 5 expects the same prefix and destinations as 2: a number that is not 1 here
    // falls to the second oscillator.
    for (const auto& c : {Case{1, "OSC1_", 37, 39}, Case{2, "OSC2_", 38, 40}, Case{5, "OSC2_", 38, 40}})
    {
        SCOPED_TRACE (c.osc);
        auto core = makeCore (c.osc, false);
        EXPECT_EQ (core->zozFluxEnableParamID, juce::String (c.prefix) + "DNAFLUX_ENABLE");
        EXPECT_EQ (core->zozFluxSmfGainParamID, juce::String (c.prefix) + "DNAFLUX_SMF_GAIN");
        EXPECT_EQ (core->warpAmountKnob->destinationId, c.warpDestination);
        EXPECT_EQ (core->zozFluxAmountKnob->destinationId, c.fluxDestination);

        // The view state of its own oscillator only.
        uiState().setProperty (juce::String (c.prefix) + "PRISM_UI_JSON", "{\"aspect\": \"mutate\"}", nullptr);
        // No pumping is needed: a write on the message thread reaches the editor before
        // setProperty returns.
        EXPECT_EQ (core->currentAspect, PrismCoreComponent::Aspect::Mutate);
        // The editor has to go before the property is removed. In the other order its last write
        // would put the text back, and the case for 5, which shares OSC2 with the case for 2,
        // would start from a stored mutate view.
        core.reset(); // writes its view once more
        uiState().removeProperty (juce::String (c.prefix) + "PRISM_UI_JSON", nullptr);
    }

    auto core = makeCore (1, false);
    ASSERT_EQ (core->currentAspect, PrismCoreComponent::Aspect::Warp);
    uiState().setProperty ("OSC2_PRISM_UI_JSON", "{\"aspect\": \"mutate\"}", nullptr);
    EXPECT_EQ (core->currentAspect, PrismCoreComponent::Aspect::Warp);

    // Binding twice refills the dropdown and keeps one attachment.
    core->setWarpParameters ("OSC1_WARP_AMOUNT", "OSC1_WARP_MODE");
    // Kept only to compare addresses. The second binding replaces the attachment, so this pointer
    // must not be dereferenced afterwards.
    auto* firstAttachment = core->warpModeAttachment.get();
    core->setWarpParameters ("OSC1_WARP_AMOUNT", "OSC1_WARP_MODE");
    auto& box = core->warpModeDropdown;
    // Eight after two bindings, not sixteen: the list is emptied before it is filled again.
    ASSERT_EQ (box.getNumItems(), 8);
    EXPECT_EQ (box.getItemText (0), "Off");
    EXPECT_EQ (box.getItemText (7), "Soft Sync");
    EXPECT_EQ (box.getItemId (0), 1);
    EXPECT_EQ (box.getItemId (7), 8);
    EXPECT_NE (core->warpModeAttachment.get(), firstAttachment);
    // Parameter values count from 0 and item ids from 1, because a ComboBox uses id 0 for no
    // selection. Value 3 therefore selects id 4.
    setParameter ("OSC1_WARP_MODE", 3.0f);
    EXPECT_EQ (box.getSelectedId(), 4);

    // A float "mode" leaves the dropdown empty but still targets the knob.
    auto other = makeCore (1, false);
    other->setWarpParameters ("OSC1_WARP_AMOUNT", "OSC1_WARP_AMOUNT");
    EXPECT_EQ (other->warpModeDropdown.getNumItems(), 0);
    EXPECT_EQ (other->warpAmountKnob->getParameterId(), "OSC1_WARP_AMOUNT");
}

TEST_F (PrismCoreComponentTest, CornerTogglesWriteTheirParametersInOneGesture)
{
    auto core = makeCore();
    core->triggerFlipToAspect (PrismCoreComponent::Aspect::Mutate);

    PrismGestureCount quality (parameter ("GLOBAL_WT_QUALITY"));
    // The synchronous notification runs the toggle's handler before the call returns, so the
    // parameter can be read on the next line. On and off are one gesture each, which makes two
    // begins.
    core->qualityToggle.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (parameter ("GLOBAL_WT_QUALITY").getCurrentValueAsText(), "Cubic (High Fidelity)");
    core->qualityToggle.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (parameter ("GLOBAL_WT_QUALITY").getCurrentValueAsText(), "Linear (Fast)");
    EXPECT_EQ (quality.begins, 2);

    PrismGestureCount zoz (parameter ("OSC1_DNAFLUX_ENABLE"));
    // triggerClick only posts a message, so the parameter changes once the loop has run. The wait
    // is on the parameter itself, not on a fixed time.
    core->zozFluxToggle.triggerClick();
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([] { return valueOf ("OSC1_DNAFLUX_ENABLE") > 0.5f; }));
    EXPECT_EQ (zoz.begins, 1);
    // With ZOZ flux on the AUTO badge stays hidden in the mutate aspect.
    core->updateAutoMutateOverlayVisibility();
    EXPECT_FALSE (core->autoMutateButton.isVisible());
    setParameter ("OSC1_DNAFLUX_ENABLE", 0.0f);
    // The parameter was changed from outside the editor, so the view is brought up to date by hand
    // before the badge's visibility is worked out again.
    core->syncZOZFluxViewFromAPVTS(); // the timer's step
    core->updateAutoMutateOverlayVisibility();
    EXPECT_TRUE (core->autoMutateButton.isVisible());

    core->autoMutateButton.triggerClick();
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([] { return processor->isAutoMutateEnabled (1); }));
    EXPECT_TRUE (core->autoMutateButton.getToggleState());
    // A second click switches the mode off again, which shows that the button toggles the
    // processor's state and does not just set it.
    core->autoMutateButton.triggerClick();
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([] { return !processor->isAutoMutateEnabled (1); }));
}

TEST_F (PrismCoreComponentTest, LaysOutBothAspectsAt300By260)
{
    using Rect = juce::Rectangle<int>;
    auto core = makeCore();
    // The corners give a width of 153.9 and a height of 133.28, the 0.866 ratio of a regular
    // hexagon with flat top and bottom. Its centre is x = 150, the middle of the 300 wide editor,
    // and y = 109.
    const auto hexagon = core->getCoreHexagonBounds();
    EXPECT_NEAR (hexagon.getX(), 73.05f, 0.01f);
    EXPECT_NEAR (hexagon.getY(), 42.36f, 0.01f);
    EXPECT_NEAR (hexagon.getRight(), 226.95f, 0.01f);
    EXPECT_NEAR (hexagon.getBottom(), 175.64f, 0.01f);

    // Warp aspect.
    EXPECT_TRUE (core->warpAmountKnob->isVisible());
    // The 28 wide knob starts at 136, so its centre is 136 + 14 = 150, under the centre of the
    // hexagon.
    EXPECT_EQ (core->warpAmountKnob->getBounds(), Rect (136, 225, 28, 28));
    EXPECT_TRUE (core->auditionToggle.isVisible());
    EXPECT_TRUE (core->qualityToggle.isVisible());
    EXPECT_FALSE (core->reforgeButton.isVisible());
    EXPECT_FALSE (core->zozFluxToggle.isVisible());
    EXPECT_EQ (core->auditionToggle.getBounds(), Rect (12, 34, 22, 22));
    EXPECT_EQ (core->qualityToggle.getBounds(), Rect (12, 163, 22, 22));
    EXPECT_TRUE (core->warpModeDropdown.isVisible());
    EXPECT_FALSE (core->mutateModeDropdown.isVisible());
    EXPECT_EQ (core->warpModeDropdown.getBounds(), Rect (94, 200, 112, 17));
    EXPECT_FALSE (core->autoMutateButton.isVisible());
    // The knob's own readout texts stay its own; the installed value text carries the prefix.
    core->warpAmountKnob->setValue (-1.0, juce::sendNotificationSync);
    // The text function is called directly with the minimum, so this checks the prefix and the two
    // decimals apart from the slider's position. The next check covers the value sent to the
    // parameter.
    EXPECT_EQ (core->warpAmountKnob->textFromValueFunction (core->warpAmountKnob->getMinimum()), "WARP -1.00");
    EXPECT_FLOAT_EQ (valueOf ("OSC1_WARP_AMOUNT"), -1.0f);

    // Mutate aspect with Chaos Core: the amount and three satellites in one row.
    core->triggerFlipToAspect (PrismCoreComponent::Aspect::Mutate);
    setParameter ("OSC1_MUTATE_MODE", 5.0f);
    EXPECT_FALSE (core->warpModeDropdown.isVisible());
    EXPECT_TRUE (core->mutateModeDropdown.isVisible());
    EXPECT_EQ (core->mutateModeDropdown.getBounds(), Rect (94, 200, 112, 17));
    EXPECT_EQ (core->mutateModeDropdown.getText(), "Chaos Core");
    EXPECT_FALSE (core->warpAmountKnob->isVisible());
    EXPECT_EQ (core->amountAttachment != nullptr, true);
    juce::Slider* row[] = {&core->mutationAmountSlider, core->satellites[0].slider.get(),
                           core->satellites[1].slider.get(), core->satellites[2].slider.get()};
    const char* texts[] = {"AMT 0.00", "DRIVE 1.40", "STABL 1.30", "RATE 1.50"};
    // Four knobs of 28 with gaps of 6 take 4 * 28 + 3 * 6 = 130. Centred in 300 the row starts at
    // (300 - 130) / 2 = 85, and each next knob is 34 further right.
    const int xs[] = {85, 119, 153, 187};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_TRUE (row[i]->isVisible());
        EXPECT_EQ (row[i]->getBounds(), Rect (xs[i], 225, 28, 28));
        EXPECT_EQ (row[i]->getTextFromValue (row[i]->getValue()), texts[i]);
    }
    EXPECT_FALSE (core->satellites[0].label->isVisible());
    // The right-hand buttons mirror the left-hand ones: 266 + 22 = 288 leaves the same margin of
    // 12 to the edge at 300.
    EXPECT_EQ (core->reforgeButton.getBounds(), Rect (266, 34, 22, 22));
    EXPECT_EQ (core->zozFluxToggle.getBounds(), Rect (266, 163, 22, 22));
    EXPECT_TRUE (core->reforgeButton.isVisible());
    EXPECT_TRUE (core->zozFluxToggle.isVisible());
    EXPECT_TRUE (core->autoMutateButton.isVisible());
    // Centred as well, 131 + 19 = 150, and its lower edge at 36 stays above the hexagon's top at
    // 42.36.
    EXPECT_EQ (core->autoMutateButton.getBounds(), Rect (131, 24, 38, 12));
    // While a binding is under way the badge is hidden, even though the aspect and the flux state
    // would show it. The flag is cleared and the visibility computed again so that the rest of the
    // test runs in the normal state.
    core->bindingInProgress = true;
    core->updateAutoMutateOverlayVisibility();
    EXPECT_FALSE (core->autoMutateButton.isVisible());
    core->bindingInProgress = false;
    core->updateAutoMutateOverlayVisibility();

    // The satellites move the mutation's own parameters.
    core->satellites[2].slider->setValue (2.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (valueOf ("OSC1_MUTATE_SMF_GAIN"), 2.0f);

    // Wavefold: the amount alone, centred.
    setParameter ("OSC1_MUTATE_MODE", 2.0f);
    // With no satellites in the row the amount takes the same place as the warp knob.
    EXPECT_EQ (core->mutationAmountSlider.getBounds(), Rect (136, 225, 28, 28));
    for (auto& satellite : core->satellites)
        EXPECT_FALSE (satellite.slider->isVisible());

    // A narrow or empty editor lays out without negative sizes.
    core->setSize (0, 0);
    EXPECT_TRUE (core->autoMutateButton.getBounds().isEmpty());
    core->setSize (40, 20);
    EXPECT_GE (core->mutationAmountSlider.getWidth(), 0);
}

TEST_F (PrismCoreComponentTest, TabsAndFlipSwitchTheAspect)
{
    using orlune::test::ui::mouseEventAt;
    using Aspect = PrismCoreComponent::Aspect;
    auto core = makeCore();
    show (*core);

    core->mouseDown (mouseEventAt (*core, {10.0f, 24.0f}));
    EXPECT_EQ (core->currentAspect, Aspect::Warp);
    EXPECT_FALSE (core->flipAnimating);
    // The middle column, x = 150 of 300, already belongs to the mutate tab; x = 0 below still
    // belongs to warp.
    core->mouseDown (mouseEventAt (*core, {150.0f, 10.0f}));
    EXPECT_EQ (core->currentAspect, Aspect::Mutate);
    core->mouseDown (mouseEventAt (*core, {0.0f, 10.0f}));
    EXPECT_EQ (core->currentAspect, Aspect::Warp);
    // The tab presses switch the aspect at once and may leave a flip running. Putting the position
    // and target to rest at warp makes the tick count below start from 0.
    core->flipAnimating = false;
    core->flipPosition = core->flipTarget = 0.0f;

    // The flip toggle changes the aspect on the seventh tick and rests after the fourteenth.
    // Ticks are driven here, without pumping, so the component's own timer adds none.
    core->buttonClicked (&core->flipToggle);
    for (int tick = 1; tick <= 14; ++tick)
    {
        core->timerCallback();
        // The face changes half way: tick 6 still shows warp and tick 7 mutate. Tick 13 is still
        // moving and tick 14 is at rest.
        EXPECT_EQ (core->currentAspect == Aspect::Mutate, tick >= 7) << "tick " << tick;
        EXPECT_EQ (core->flipAnimating, tick < 14) << "tick " << tick;
    }
    EXPECT_FLOAT_EQ (core->flipPosition, 1.0f);

    // Pressed again at 0.6 on the way to mutate it turns back; warp returns at 0.5 or below.
    core->flipPosition = 0.0f;
    core->flipTarget = 0.0f;
    core->currentAspect = Aspect::Warp;
    core->buttonClicked (&core->flipToggle);
    // The small margin absorbs rounding from adding up the steps; without it a position just under
    // 0.6 would cost one tick more.
    while (core->flipPosition < 0.6f - 1.0e-4f)
        core->timerCallback();
    EXPECT_EQ (core->currentAspect, Aspect::Mutate);
    core->buttonClicked (&core->flipToggle);
    EXPECT_FLOAT_EQ (core->flipTarget, 0.0f);
    // The second condition ends the loop when the animation stops, so an aspect that never
    // returned would fail the check below and not hang the test.
    while (core->currentAspect == Aspect::Mutate && core->flipAnimating)
        core->timerCallback();
    EXPECT_EQ (core->currentAspect, Aspect::Warp);
    EXPECT_LE (core->flipPosition, 0.5f);
}

TEST_F (PrismCoreComponentTest, ViewStateIsWrittenOnceAfterSwitchesAndFollowedFromTheSoundState)
{
    using Aspect = PrismCoreComponent::Aspect;
    auto core = makeCore();
    {
        PrismPropertyWrites writes (uiState(), "OSC1_PRISM_UI_JSON");
        core->triggerFlipToAspect (Aspect::Mutate);
        core->triggerFlipToAspect (Aspect::Warp);
        core->triggerFlipToAspect (Aspect::Mutate);
        ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return writes.count > 0; }));
        // The first wait sees a write, the second sees that none is still pending. Only then does
        // a count of 1 prove that three switches were gathered into one write.
        ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return !core->persistencePending.load(); }));
        EXPECT_EQ (writes.count, 1);
    }
    const auto text = viewState (1);
    EXPECT_TRUE (text.containsChar ('\n')) << text;
    EXPECT_LT (text.indexOf ("\"aspect\""), text.indexOf ("\"audition\""));
    EXPECT_EQ (juce::JSON::parse (text)["aspect"].toString(), "mutate");

    // Hydration: only the exact word selects mutate; an array or broken text changes nothing.
    struct Case
    {
        const char* json;
        Aspect aspect;
        bool audition;
    };
    core->hydrateViewStateFromJSON ("{\"aspect\": \"warp\", \"audition\": false}");
    // The cases run in order on one editor, each starting from what the last one left. The capital
    // M selects warp, yet its audition value is taken, giving warp and true; the array and the
    // broken text must then keep exactly that pair. A missing audition key leaves the flag as it
    // was, and the number 1 is accepted as true.
    for (const auto& c : {Case{"{\"aspect\": \"mutate\"}", Aspect::Mutate, false},
                          Case{"{\"aspect\": \"Mutate\", \"audition\": true}", Aspect::Warp, true},
                          Case{"[]", Aspect::Warp, true}, Case{"not json", Aspect::Warp, true},
                          Case{"{\"aspect\": \"mutate\", \"audition\": 1}", Aspect::Mutate, true}})
    {
        SCOPED_TRACE (c.json);
        core->hydrateViewStateFromJSON (c.json);
        EXPECT_EQ (core->currentAspect, c.aspect);
        EXPECT_EQ (core->auditionEnabled, c.audition);
        EXPECT_EQ (core->auditionToggle.getToggleState(), c.audition);
        EXPECT_FALSE (core->bindingInProgress);
        // Reading a view must not schedule a write, or the editor would answer each outside change
        // by storing it again.
        EXPECT_FALSE (core->persistencePending.load());
    }

    // A view hydrated to mutate shows the amber face at rest.
    core->setSize (300, 260);
    core->flipAnimating = false; // the flips above never ran: the core is not showing
    core->flipPosition = core->flipTarget = 0.0f;
    core->hydrateViewStateFromJSON ("{\"aspect\": \"mutate\"}");
    // 60 percent black over the amber 58, 27, 0 leaves about 23, 11, 0; the tolerance is 3 per
    // channel.
    EXPECT_TRUE (orlune::test::ui::pixelMatches (orlune::test::ui::paintToImage (*core), 150, 110,
                                                 juce::Colour (0xff3a1b00).interpolatedWith (juce::Colours::black, 0.6f), 3));

    // A write from another thread reaches the editor on the message thread.
    std::thread worker ([] { uiState().setProperty ("OSC1_PRISM_UI_JSON", "{\"aspect\": \"warp\"}", nullptr); });
    worker.join();
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return core->currentAspect == Aspect::Warp; }));

    // The destructor writes the final view once and does not hear it.
    core->triggerFlipToAspect (Aspect::Mutate);
    // Created after the switch and before the destruction, so it counts just the final write. The
    // stored text still says warp at this point, so writing mutate is a real change and gets
    // reported.
    PrismPropertyWrites writes (uiState(), "OSC1_PRISM_UI_JSON");
    core.reset();
    EXPECT_EQ (writes.count, 1);
    EXPECT_EQ (juce::JSON::parse (viewState (1))["aspect"].toString(), "mutate");
    orlune::test::pumpMessagesFor (80); // the pending write finds no editor
    EXPECT_EQ (writes.count, 1);
}

TEST_F (PrismCoreComponentTest, DrawingGeometry)
{
    // Nothing is drawn below 1 x 1.
    auto core = makeCore();
    core->setSize (1, 0);
    juce::Image tiny (juce::Image::ARGB, 4, 4, true);
    {
        // The Graphics object ends with this block, so its drawing is finished before the pixel is
        // read.
        juce::Graphics g (tiny);
        core->paint (g);
    }
    EXPECT_EQ (tiny.getPixelAt (0, 0).getAlpha(), 0);

    // Half way the stack is the slanted line x = cx + 0.16 y; at rest nothing moves.
    const float cx = 150.0f;
    // At half way the horizontal scale is 0, so the result depends on y alone: (20, 40) lands at x
    // = 150 + 6.4 = 156.4 and (260, 170) at 150 + 27.2 = 177.2.
    for (const auto& p : {juce::Point<float> (20.0f, 40.0f), juce::Point<float> (260.0f, 170.0f)})
    {
        auto half = p.transformedBy (PrismCoreGeometry::flipTransform (0.5f, cx));
        EXPECT_NEAR (half.x, cx + 0.16f * p.y, 1.0e-3f);
        EXPECT_FLOAT_EQ (half.y, p.y);
        for (float rest : {0.0f, 1.0f})
            EXPECT_NEAR (p.transformedBy (PrismCoreGeometry::flipTransform (rest, cx)).x, p.x, 1.0e-3f);
    }

    // Pulse: at t = 0.1 only the first ring shows; one begun a second ago ends at the next paint.
    const auto rings = PrismCoreGeometry::pulseRings (0.1f, false);
    EXPECT_NEAR (rings[0].alpha, 0.9f * 0.45f, 1.0e-5f);
    for (size_t k = 1; k < rings.size(); ++k)
        EXPECT_EQ (rings[k].alpha, 0.0f);
    core->setSize (300, 260);
    core->reforgePulseActive = true;
    // The start time is in seconds on the millisecond counter's clock, the same scale the pulse is
    // measured on. One second back is past its end, and it is the paint that clears the flag; the
    // image itself is not used.
    core->reforgePulseStart = (float)(juce::Time::getMillisecondCounter() * 0.001) - 1.0f;
    orlune::test::ui::paintToImage (*core);
    EXPECT_FALSE (core->reforgePulseActive);
}

TEST_F (PrismCoreComponentTest, LookAndFeelsFollowIdsFlagsAndSizes)
{
    using Glyph = PrismCoreLookAndFeel::Glyph;
    PrismCoreLookAndFeel look;
    struct GlyphCase
    {
        const char* id;
        const char* text;
        Glyph glyph;
    };
    // The reroll id keeps its own glyph even with a text. The other ids with a text draw that
    // text, and without one the id decides. Ids are compared with case, so prismcore.reforge gets
    // the circular arrow, as does the quality id.
    for (const auto& c : {GlyphCase{"PrismCore.RerollZOZ", "Reroll", Glyph::reroll},
                          GlyphCase{"PrismCore.ZOZFluxToggle", "ZOZ", Glyph::text},
                          GlyphCase{"PrismCore.ZOZFluxToggle", "", Glyph::circularArrow},
                          GlyphCase{"PrismCore.Reforge", "R", Glyph::text},
                          GlyphCase{"PrismCore.Reforge", "", Glyph::star},
                          GlyphCase{"prismcore.reforge", "", Glyph::circularArrow},
                          GlyphCase{"PrismCore.Audition", "", Glyph::eye},
                          GlyphCase{"PrismCore.Quality", "", Glyph::circularArrow}})
    {
        SCOPED_TRACE (juce::String (c.id) + " '" + c.text + "'");
        juce::ToggleButton button (c.text);
        button.setComponentID (c.id);
        EXPECT_EQ (PrismCoreLookAndFeel::glyphFor (button), c.glyph);
    }

    struct BodyCase
    {
        int mutate;
        bool zoz;
        juce::Colour body;
    };
    // Live flux tints only the mutate body: 18 percent towards 11, 15, 20 turns 58, 27, 0 into
    // about 50, 25, 4. The warp body is the same with and without it.
    for (const auto& c : {BodyCase{0, false, juce::Colour (0xff081b2e)}, BodyCase{0, true, juce::Colour (0xff081b2e)},
                          BodyCase{1, false, juce::Colour (0xff3a1b00)},
                          BodyCase{1, true, juce::Colour (0xff3a1b00).interpolatedWith (juce::Colour (0xff0b0f14), 0.18f)}})
    {
        look.mutateAspect = c.mutate;
        look.zozFluxLive = c.zoz;
        EXPECT_EQ (look.knobBodyColour(), c.body) << c.mutate << " " << c.zoz;
    }

    EXPECT_EQ (look.popupBorderColour().getAlpha(), 31);
    juce::TextButton text;
    EXPECT_FLOAT_EQ (look.getTextButtonFont (text, 10).getHeight(), 7.0f);
    EXPECT_FLOAT_EQ (look.getTextButtonFont (text, 22).getHeight(), 15.0f);

    PrismCoreComponent::PrismDropdownLookAndFeel dropdown;
    // The label gets the box width less the arrow's reserve and 4 more: 112 - 18 - 4 = 90 at
    // height 24 and 112 - 22 - 4 = 86 at height 40.
    for (const auto& [height, reserve] : {std::pair{24, 18}, std::pair{40, 22}})
    {
        juce::ComboBox box;
        juce::Label label;
        box.setSize (112, height);
        dropdown.positionComboBoxText (box, label);
        EXPECT_EQ (label.getWidth(), 112 - reserve - 4) << height;
    }
    juce::ComboBox narrow;
    juce::Label narrowLabel;
    narrow.setSize (10, 24);
    dropdown.positionComboBoxText (narrow, narrowLabel);
    // 10 - 18 - 4 would be -12, so the width is held at 1.
    EXPECT_EQ (narrowLabel.getWidth(), 1);

    juce::Component parent;
    juce::ComboBox box;
    parent.addAndMakeVisible (box);
    look.applyTheme (registry().front().theme, buildMaterialsForDescriptor (registry().front()));
    EXPECT_EQ (look.comboArrowColour (box), look.materials.control.accent);
    // A JUCE component counts as disabled when its parent is, so the box turns to the faint white
    // arrow without being disabled itself.
    parent.setEnabled (false);
    EXPECT_EQ (look.comboArrowColour (box), juce::Colour (0x52ffffff));
}

TEST_F (PrismCoreComponentTest, GalleryInTheDarkAndTheLightTheme)
{
    using namespace orlune::test::ui;
    for (int row : {0, 8})
    {
        const auto& descriptor = registry()[(size_t)row];
        SCOPED_TRACE (descriptor.key);
        uiState().removeProperty ("OSC1_PRISM_UI_JSON", nullptr); // the last core's view
        setParameter ("OSC1_MUTATE_MODE", 5.0f); // before the core: a mode change brings its aspect forward
        auto core = makeCore();
        core->applyThemeDescriptor (descriptor);

        auto warp = paintToImage (*core);
        core->triggerFlipToAspect (PrismCoreComponent::Aspect::Mutate);
        // The flip is put to rest at its end by hand; a paint during the animation would show the
        // slanted, squeezed stack, and the fixed pixel positions below would miss.
        core->flipAnimating = false;
        core->flipPosition = 1.0f;
        auto mutate = paintToImage (*core);

        juce::Image sheet (juce::Image::ARGB, 600, 260, true);
        {
            // The block closes the Graphics object before the sheet is written out.
            juce::Graphics g (sheet);
            g.drawImageAt (warp, 0, 0);
            g.drawImageAt (mutate, 300, 0);
        }
        writeToGallery (sheet, "prism-core-" + descriptor.key + ".png");

        const auto materials = buildMaterialsForDescriptor (descriptor);
        if (row == 0)
        {
            EXPECT_TRUE (pixelMatches (warp, 20, 240, juce::Colour (0xff15161a), 1));
            // This is the warp body 8, 27, 46 under 60 percent black, about 3, 10, 18.
            EXPECT_TRUE (pixelMatches (warp, 150, 110, juce::Colour (0xff030a12), 2));
        }
        else
        {
            EXPECT_TRUE (pixelMatches (warp, 20, 240, materials.shell.surface, 1));
        }
        // The mutate face at rest is amber under the same shadow.
        EXPECT_TRUE (pixelMatches (mutate, 150, 110, juce::Colour (0xff3a1b00).interpolatedWith (juce::Colours::black, 0.6f), 3));

        // Tab labels, the HQ text and the dropdown text are drawn.
        EXPECT_GT (countPixelsDifferingFrom (warp, {40, 8, 70, 14}, warp.getPixelAt (30, 14)), 10) << "WARP";
        EXPECT_GT (countPixelsDifferingFrom (mutate, {185, 8, 80, 14}, mutate.getPixelAt (170, 14)), 10)
            << "MUTATE";
        EXPECT_GT (countPixelsDifferingFrom (warp, {17, 169, 12, 10}, warp.getPixelAt (23, 166)), 3) << "HQ";
        EXPECT_GT (countPixelsDifferingFrom (mutate, {110, 202, 70, 13}, mutate.getPixelAt (97, 208)), 10)
            << "dropdown";
    }
}
