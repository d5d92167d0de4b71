/*
 * Drives the editor's mutation page and checks layout, button handlers, parameter and state
 * traffic, painted pixels and derived colours. A fixture puts the page on screen, replaces its
 * delayed calls and its clock with hooks, and the tests then click by calling handlers, tick by
 * calling timerCallback() and let time pass by raising a number. Effects are read back from the UI
 * state tree (seeds, flags), from the addresses of the mutated tables and from images of the page.
 * Work the page posts to the message thread has to be flushed with handleUpdateNowIfNeeded(), or
 * by pumping messages, before it is checked.
 */
#include "processor/forge/ForgeTables.h"
#include "processor/mutation/WavetableMutation.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/UiTestSupport.h"

#include "processor/mutation/MutationSeeds.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/mutation/RDLocalPalette.h"
#include "ui/mutation/RDOrluneLookAndFeel.h"
#include "ui/foundation/colour/ColourContrast.h"
#include "ui/mutation/RD_Panel.h"
#include "ui/panels/PrismCoreComponent.h"
#include "ui/panels/visualizers/PrismOrreryHybrid.h"
#include "ui/panels/visualizers/PrismOrreryHybridImpl.h"
#include "ui/panels/visualizers/WavetableAtlasOscillatorAdapter.h"

#include <cstring>
#include <functional>
#include <thread>
#include <tuple>
#include <vector>

// The editor's mutation page, shown at the editor's page size in a desktop window. Its delayed
// calls are collected and run by hand and its clock is stepped by the test, so nothing waits
// for time to pass; the editor's Prism cores are kept from re-mutating on their own.
class RDPanelTest : public OpenEditorTestFixture
{
protected:
    // A delayed call the page asked for. The delay is kept beside the function so that a test can
    // assert how long the page wanted to wait, though nothing here waits that long.
    struct Deferred
    {
        int delayMs;
        std::function<void()> call;
    };

    // The order matters: the Prism cores are silenced before state and parameters change, so those
    // changes cannot make them schedule work. The page's own hooks go in after the resets, so
    // calls caused by the resets do not end up in the list the tests inspect.
    void SetUp() override
    {
        OpenEditorTestFixture::SetUp();
        silenceCores (*editor);
        // The properties are removed, not zeroed: tests use hasProperty() to show that a lane's
        // seed was never written, which a stored 0 would spoil.
        for (const char* id : {"OSC1_AUTO_MUTATE_ENABLED", "OSC2_AUTO_MUTATE_ENABLED", "OSC1_IS_MUTATED",
                               "OSC1_MUTATE_SRC_TABLE", "OSC1_MUTATE_SEED", "OSC1_FORGE_MUTATE_SEED", "OSC2_IS_MUTATED",
                               "OSC2_MUTATE_SEED"})
            uiState().removeProperty (id, nullptr);
        // getDefaultValue() is already in the normalised 0 to 1 range that setValueNotifyingHost()
        // expects, so no range conversion is needed.
        for (const char* id : {"OSC1_DNAFLUX_ENABLE", "OSC2_DNAFLUX_ENABLE", "OSC1_MUTATE_MODE", "OSC2_MUTATE_MODE",
                               "OSC1_MUTATE_AMOUNT", "osc1_forge_mode", "OSC1_WT_TABLE", "OSC2_WT_TABLE"})
            parameter (id).setValueNotifyingHost (parameter (id).getDefaultValue());
        setParameter ("OSC1_WT_TABLE", 3.0f);
        setParameter ("OSC2_WT_TABLE", 3.0f);
        // prepareToPlay() has to precede processBlock(), and the block below is no longer than the
        // 256 samples announced here.
        processor->prepareToPlay (48000.0, 256);
        juce::AudioBuffer<float> audio (2, 256);
        juce::MidiBuffer midi;
        processor->processBlock (audio, midi);

        // A borrowed pointer: the editor's side keeps ownership, so page must not be used once the
        // base fixture has torn the editor down.
        page = PluginEditorTestAccess::rdPanel (*editor).get();
        // Both hooks capture this fixture, so the page may call them only while the test object is
        // alive. Storing the call instead of starting a timer lets a test decide when, and
        // whether, it runs.
        page->deferredCall = [this] (int delayMs, std::function<void()> call) {
            deferred.push_back ({delayMs, std::move (call)});
        };
        page->clock = [this] { return nowMs; };
        editor->setPage (7);
        // The page has to be really showing, since a tick on a hidden page does nothing. That
        // takes a visible chain up to a window on the desktop. addAndMakeVisible() does not take
        // ownership of the editor.
        window.setBounds (0, 0, editor->getWidth(), editor->getHeight());
        window.addAndMakeVisible (*editor);
        window.addToDesktop (0);
        window.setVisible (true);
        // Set last, so that earlier layout of the editor cannot override it. The expected
        // coordinates rest on this size: with 18-px margins and a 16-px gap, 1060 gives two lanes
        // of (1060 - 36 - 16) / 2 = 504 px, at x = 18 and x = 538.
        page->setBounds (0, 0, 1060, 670);
    }

    // AUTO goes off while the processor and page still exist. The editor is then taken out of the
    // window, which does not delete it, before the base fixture tears down.
    void TearDown() override
    {
        processor->setAutoMutateEnabled (1, false);
        processor->setAutoMutateEnabled (2, false);
        window.removeAllChildren();
        OpenEditorTestFixture::TearDown();
    }

    // Walks the whole component tree, because cores may sit at any depth. The replacement hook
    // drops the function it is given, so a core's delayed work never runs.
    static void silenceCores (juce::Component& c)
    {
        if (auto* core = dynamic_cast<PrismCoreComponent*> (&c))
            core->deferredCall = [] (int, std::function<void()>) {};
        for (auto* child : c.getChildren())
            silenceCores (*child);
    }

    // Runs what has been collected, in the order it was asked for, and returns the delays in that
    // order. A test can thereby check the number of calls and their timing in one comparison.
    std::vector<int> runDeferred()
    {
        // std::exchange leaves an empty list behind before the first call runs. A call that
        // schedules another one adds to that new list, so the loop's iterators stay valid and the
        // new call waits for the next runDeferred().
        std::vector<int> delays;
        for (auto& d : std::exchange (deferred, {}))
        {
            delays.push_back (d.delayMs);
            d.call();
        }
        return delays;
    }

    // The address serves as an identity and is never dereferenced: a different address means the
    // table was replaced, the same address that the mutation was skipped.
    static const void* mutatedTable (int osc) { return processor->wavetableMutation().getMutatedWavetableForOsc (osc).get(); }
    static juce::int64 seedOf (const char* id) { return ORLUNE::seedFromVar (uiState()[id]); }

    // The button's fill as painted (a corner inside its outline, clear of the text).
    juce::Colour paintedFill (juce::TextButton& button)
    {
        // Painting the page, rather than asking findColour(), also catches what happens during
        // drawing, such as the fade of a disabled button over the strip behind it. The button's
        // position is relative to the page, so it indexes the image directly.
        const auto image = orlune::test::ui::paintToImage (*page);
        return image.getPixelAt (button.getX() + 3, button.getY() + 3);
    }

    // Takes a zero-based index, while selectedModeId is one higher: index 5, Chaos Core, becomes
    // 6. The synchronous notification means the lane has already reacted when this returns.
    void selectMode (RD_Panel::LaneControls& lane, int itemIndex)
    {
        lane.modeBox.setSelectedItemIndex (itemIndex, juce::sendNotificationSync);
    }

    RD_Panel* page = nullptr;
    std::vector<Deferred> deferred;
    // The page's time in milliseconds. It stands still unless a test adds to it, so exact limits
    // such as 359 against 360 ms can be tested.
    double nowMs = 1000.0;
    orlune::test::ui::HeadlessWindow window;
};

TEST_F (RDPanelTest, LanesAndControlsFollowTheLayout)
{
    ASSERT_TRUE (page->isShowing());
    // Chaos Core shows the secondary knobs. In a mode that hides some of them, their bounds would
    // be empty and the positions checked below would not exist.
    selectMode (page->lane1, 5);
    // Lanes (18, 18, 504, 634) and (538, 18, 504, 634): the title starts 10 px inside each.
    EXPECT_EQ (page->lane1.titleLabel.getBounds(), juce::Rectangle<int> (28, 28, 176, 22));
    EXPECT_EQ (page->lane2.titleLabel.getBounds(), juce::Rectangle<int> (548, 28, 176, 22));
    // Lane 1 ends at 18 + 504 = 522, so with the 10-px inset its buttons end at 512 = 434 + 78.
    // ORRERY ends at 354 + 78 = 432, which leaves 2 px between the two.
    EXPECT_EQ (page->lane1.atlasButton.getBounds(), juce::Rectangle<int> (434, 28, 78, 22));
    EXPECT_EQ (page->lane1.orreryButton.getBounds(), juce::Rectangle<int> (354, 28, 78, 22));
    EXPECT_EQ (page->visualizers[0]->getBounds(), juce::Rectangle<int> (30, 60, 480, 466));
    EXPECT_EQ (page->lane1.mutateButton.getWidth(), 84);
    EXPECT_EQ (page->lane1.autoButton.getRight(), 512);
    EXPECT_EQ (page->lane1.zozButton.getRight(), 512 - 64 - 6);

    // A 400-px lane: four 60-px main columns, three 43-px secondary ones.
    page->layoutLane (page->lane1, {0, 0, 400, 600});
    // Each label is inset by 2 px on both sides of its column: the first column starts at 10, so
    // the label starts at 12 and is 60 - 4 = 56 px wide.
    EXPECT_EQ (page->lane1.amountLabel.getBounds().getX(), 12);
    EXPECT_EQ (page->lane1.amountLabel.getWidth(), 56);
    EXPECT_EQ (page->lane1.fineLabel.getX(), 10 + 180 + 2);
    // The main columns end at 10 + 4 * 60 = 250, and 10 px further on the secondary ones begin at
    // 260. Up to the inner edge at 390 there are 130 px, and 130 / 3 truncates to 43.
    EXPECT_EQ (page->lane1.secondaryLabel1.getX(), 10 + 240 + 10 + 2);
    EXPECT_EQ (page->lane1.secondaryLabel1.getWidth(), 43 - 4);
    EXPECT_EQ (page->lane1.secondaryLabel3.getX(), 10 + 250 + 86 + 2);
    EXPECT_EQ (page->lane1.amountSlider.getWidth(), 60 - 32);

    // Pages too small for the margins give empty sizes, never negative ones.
    for (auto size : {juce::Point<int> (15, 400), juce::Point<int> (600, 30), juce::Point<int> (0, 0)})
    {
        SCOPED_TRACE (size.toString());
        page->setSize (size.x, size.y);
        for (auto* c : page->getChildren())
        {
            EXPECT_GE (c->getWidth(), 0);
            EXPECT_GE (c->getHeight(), 0);
        }
        if (size.x < 20)
        {
            EXPECT_EQ (page->lane1.titleLabel.getWidth(), 0);
        }
        // 36 is the sum of the top and bottom margins of 18 px, so a lower page has no height left
        // for a lane, let alone for its visualizer.
        if (size.y < 36)
        {
            EXPECT_EQ (page->visualizers[0]->getHeight(), 0);
        }
    }
}

TEST_F (RDPanelTest, ViewButtonsModesAndSecondaryKnobs)
{
    for (int i = 0; i < 2; ++i)
    {
        auto& lane = page->lane (i);
        EXPECT_EQ (lane.atlasButton.getButtonText(), "ATLAS");
        EXPECT_EQ (lane.atlasButton.findColour (juce::TextButton::buttonColourId), juce::Colour (0xff161009u));
        EXPECT_EQ (lane.atlasButton.findColour (juce::TextButton::textColourOffId), juce::Colour (0xffde7a00u));
        EXPECT_EQ (lane.orreryButton.getButtonText(), "ORRERY");
        EXPECT_EQ (lane.orreryButton.findColour (juce::TextButton::buttonColourId), juce::Colour (0xff0b0f14u));
        EXPECT_EQ (lane.orreryButton.findColour (juce::TextButton::textColourOffId), juce::Colour (0xff8c96a0u));
        EXPECT_EQ (lane.titleLabel.getName(), "LaneTitle");
        EXPECT_EQ (lane.autoButton.getButtonText(), "AUTO");
        EXPECT_EQ (lane.zozButton.getButtonText(), "ZOZ");
    }

    // Alt-click on ATLAS flips the camera; a plain click keeps it; the atlas's own Alt-click alike.
    auto& atlas = page->lane1.atlasButton;
    // Calling onClick() directly brings no mouse event with it, so Alt is set in JUCE's global
    // modifier state. It has to be cleared again, or later clicks, in other tests too, would count
    // as Alt-clicks.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::altModifier);
    atlas.onClick();
    EXPECT_EQ (atlas.getButtonText(), "ATLAS ISO");
    EXPECT_EQ (page->atlasAdapters[0]->cameraOverride, orlune::ui::WavetableAtlasCameraOverride::TrueIsometric);
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    atlas.onClick();
    EXPECT_TRUE (page->isometricCamera[0]);
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::altModifier);
    atlas.onClick();
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    EXPECT_EQ (atlas.getButtonText(), "ATLAS");
    EXPECT_EQ (page->atlasAdapters[0]->cameraOverride, orlune::ui::WavetableAtlasCameraOverride::Auto);
    page->lane2.orreryButton.onClick();
    EXPECT_EQ (page->laneViewMode[1], RD_Panel::kOrreryView);
    // The handler behind an Alt-click on the visualizer itself does two things here: it brings
    // lane 2 back from the orrery to the atlas and flips lane 2's camera. Lane 1's camera flag,
    // off by now, must stay off.
    page->visualizers[1]->getImpl().altClickHandler();
    EXPECT_EQ (page->laneViewMode[1], RD_Panel::kAtlasView);
    EXPECT_EQ (page->lane2.atlasButton.getButtonText(), "ATLAS ISO");
    EXPECT_FALSE (page->isometricCamera[0]);
    page->visualizers[1]->getImpl().altClickHandler();

    juce::StringArray names;
    for (int i = 0; i < page->lane1.modeBox.getNumItems(); ++i)
        names.add (page->lane1.modeBox.getItemText (i));
    EXPECT_EQ (names.joinIntoString ("|"), "Spectral FM|HCM|Wavefold|Spectral Resonator|Velmira Recomb|Chaos Core|"
                                           "Spectral Lattice|Harmonic Manifold");

    selectMode (page->lane1, 5);
    EXPECT_TRUE (page->lane1.densitySlider.isVisible());
    // Joined without separators, the three captions DRIVE, STABL and RATE are checked in one
    // comparison, their order included.
    EXPECT_EQ (page->lane1.secondaryLabel1.getText() + page->lane1.secondaryLabel2.getText()
                   + page->lane1.secondaryLabel3.getText(),
               "DRIVESTABLRATE");
    EXPECT_EQ (page->lane1.selectedModeId, 6);
    // Index 2 is Wavefold, which has no use for these controls. They must be hidden and also lose
    // their bounds, so that no stale position from the previous mode remains.
    selectMode (page->lane1, 2);
    for (juce::Component* c : {(juce::Component*)&page->lane1.densitySlider, (juce::Component*)&page->lane1.gainSlider,
                               (juce::Component*)&page->lane1.secondaryLabel2})
    {
        EXPECT_FALSE (c->isVisible());
        EXPECT_EQ (c->getBounds(), juce::Rectangle<int>());
    }

    // A mode chosen elsewhere (the Prism core of oscillator 2 writes the parameter) relabels lane 2.
    setParameter ("OSC2_MUTATE_MODE", 4.0f);
    // The combo box is not touched here: the write to the parameter alone has to bring lane 2's
    // captions and knobs along.
    EXPECT_EQ (page->lane2.secondaryLabel1.getText(), "SHIFT");
    EXPECT_TRUE (page->lane2.densitySlider.isVisible());
    EXPECT_GT (page->lane2.densitySlider.getWidth(), 0);
}

TEST_F (RDPanelTest, TicksFeedTheAtlasOrTheOrrery)
{
    int pulls = 0;
    // The comma expression counts the call and then returns false, so the atlas is asked for a
    // preview but given none.
    page->atlasAdapters[0]->pullPreview = [&pulls] (auto&) { return ++pulls, false; };
    // Lane 1 stays on the atlas and lane 2 goes to the orrery, so a single tick covers both
    // branches: lane 1 pulls a preview once, lane 2 receives waveform samples and its atlas stays
    // off.
    page->lane2.orreryButton.onClick();
    page->timerCallback();
    EXPECT_TRUE (page->atlasAdapters[0]->prototypeEnabled);
    EXPECT_EQ (pulls, 1);
    EXPECT_FALSE (page->atlasAdapters[1]->prototypeEnabled);
    EXPECT_FALSE (page->visualizers[1]->isWavetableAtlasEnabled());
    EXPECT_FALSE (page->visualizers[1]->getImpl().skippedSinceUpdate);
    EXPECT_GT (page->laneWaveforms[1].getNumSamples(), 0);

    // A hidden page's tick does nothing.
    page->setVisible (false);
    page->timerCallback();
    EXPECT_EQ (pulls, 1);
    page->setVisible (true);
}

TEST_F (RDPanelTest, MutateAndZozActOnTheirOwnOscillator)
{
    page->lane1.mutateButton.onClick();
    const auto first = seedOf ("OSC1_MUTATE_SEED");
    EXPECT_TRUE ((bool)uiState()["OSC1_IS_MUTATED"]);
    // A second click with nothing changed must still draw a new seed, unlike AUTO, which repeats
    // the stored one.
    page->lane1.mutateButton.onClick();
    const auto second = seedOf ("OSC1_MUTATE_SEED");
    EXPECT_NE (second, first);
    EXPECT_FALSE (uiState().hasProperty ("OSC2_MUTATE_SEED"));

    // With the Dedav flag on, MUTATE takes the Dedav path (its own fresh seed), and AUTO keeps it.
    setParameter ("osc1_forge_mode", 1.0f);
    page->lane1.mutateButton.onClick();
    const auto forgeSeed = seedOf ("OSC1_FORGE_MUTATE_SEED");
    EXPECT_NE (forgeSeed, 0);
    // The two paths keep separate seeds: a Dedav mutation must leave the ordinary seed as the last
    // plain MUTATE wrote it.
    EXPECT_EQ (seedOf ("OSC1_MUTATE_SEED"), second);
    const auto* dedav = processor->forgeTables().getForgeWavetableForOsc (1).get();
    processor->setAutoMutateEnabled (1, true);
    page->lane1.amountSlider.setValue (0.4, juce::sendNotificationSync);
    // Exactly one call is expected. Switching AUTO on through the processor asked for nothing, and
    // the slider move asked for one call after 160 ms.
    EXPECT_EQ (runDeferred(), std::vector<int> ({160}));
    EXPECT_NE (processor->forgeTables().getForgeWavetableForOsc (1).get(), dedav);
    EXPECT_EQ (seedOf ("OSC1_FORGE_MUTATE_SEED"), forgeSeed);
    processor->setAutoMutateEnabled (1, false);
    setParameter ("osc1_forge_mode", 0.0f);

    // ZOZ writes its parameter in one gesture, empties both signatures and rests MUTATE and AUTO.
    struct GestureCount : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override {}
        // The conditional yields one of the two counters itself, not a copy, so the increment acts
        // on whichever was chosen.
        void parameterGestureChanged (int, bool starting) override { (starting ? begins : ends)++; }
        int begins = 0, ends = 0;
    } gestures;
    auto& flux2 = parameter ("OSC2_DNAFLUX_ENABLE");
    // The listener lives on the stack, so it has to be removed again before this test's scope
    // ends.
    flux2.addListener (&gestures);
    // Non-empty markers, so that finding both empty later proves they were cleared. ZOZ on lane 2
    // has to clear lane 1's signature as well.
    page->lane1.lastAutoMutateSignature = "a";
    page->lane2.lastAutoMutateSignature = "b";
    // The toggle is set silently and the handler then called by hand, which imitates a click and
    // runs the handler exactly once.
    page->lane2.zozButton.setToggleState (true, juce::dontSendNotification);
    page->lane2.zozButton.onClick();
    flux2.removeListener (&gestures);
    EXPECT_EQ (flux2.getValue(), 1.0f);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    // Runs the page's pending asynchronous update at once. Without it the checks below would see
    // the lanes as they were before ZOZ.
    page->handleUpdateNowIfNeeded();
    EXPECT_TRUE (page->lane1.lastAutoMutateSignature.isEmpty());
    EXPECT_TRUE (page->lane2.lastAutoMutateSignature.isEmpty());

    auto& lane2 = page->lane2;
    EXPECT_FALSE (lane2.mutateButton.isEnabled());
    EXPECT_FALSE (lane2.autoButton.isEnabled());
    EXPECT_EQ (lane2.autoButton.findColour (juce::TextButton::buttonColourId), juce::Colour (0xff090b0du));
    EXPECT_EQ (lane2.autoButton.findColour (juce::TextButton::textColourOffId), juce::Colour (0xff4b535cu));
    EXPECT_EQ (lane2.zozButton.findColour (juce::TextButton::textColourOffId), juce::Colour (0xff70d7ffu));
    // Resting, the button is disabled: its fill is drawn at half over the control strip.
    EXPECT_NE (paintedFill (lane2.autoButton), juce::Colour (0xff090b0du));
    EXPECT_TRUE (page->lane1.mutateButton.isEnabled());
    EXPECT_TRUE (page->lane1.autoButton.isEnabled());
    // Calling onClick() bypasses the button's own disabled check, so this tests the handlers
    // themselves: AUTO must refuse and put its toggle back, and MUTATE must write no seed.
    lane2.autoButton.setToggleState (true, juce::dontSendNotification);
    lane2.autoButton.onClick();
    EXPECT_FALSE (processor->isAutoMutateEnabled (2));
    EXPECT_FALSE (lane2.autoButton.getToggleState());
    lane2.mutateButton.onClick();
    EXPECT_FALSE (uiState().hasProperty ("OSC2_MUTATE_SEED"));
    setParameter ("OSC2_DNAFLUX_ENABLE", 0.0f);
    page->handleUpdateNowIfNeeded();
    EXPECT_TRUE (lane2.mutateButton.isEnabled());
    EXPECT_TRUE (deferred.empty()) << "turning ZOZ off starts no re-mutation";
}

// With ZOZ flux on, the lane's MUTATE rests: it is disabled, and it looks it beside the
// other lane's live MUTATE, in its fill and its caption, in the dark and the light look.
TEST_F (RDPanelTest, ADisabledMutateLooksDisabled)
{
    for (const char* key : {"orlune.ember_night", "orlune.paper_lantern"})
    {
        SCOPED_TRACE (key);
        editor->applyThemeByKey (key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
        setParameter ("OSC2_DNAFLUX_ENABLE", 1.0f);
        page->handleUpdateNowIfNeeded();
        ASSERT_TRUE (page->lane1.mutateButton.isEnabled());
        ASSERT_FALSE (page->lane2.mutateButton.isEnabled());

        const auto picture = orlune::test::ui::paintToImage (*page);
        // Returns a button's fill and its caption colour. The fill is read 3 px inside the corner,
        // and the caption colour is the pixel that contrasts most with it within the button's
        // inner area, so no font or glyph position has to be known.
        const auto look = [&picture] (const juce::TextButton& button)
        {
            const auto b = button.getBounds();
            const auto fill = picture.getPixelAt (b.getX() + 3, b.getY() + 3);
            return std::pair{fill, orlune::test::ui::mostContrasting (picture, b.reduced (6, 3), fill)};
        };
        const auto [liveFill, liveInk] = look (page->lane1.mutateButton);
        const auto [restingFill, restingInk] = look (page->lane2.mutateButton);
        EXPECT_GE (orlune::test::ui::colourDistance (liveFill, restingFill), 5) << "fill, faded into the strip";
        // Contrast is compared as a ratio so that the test holds for dark and light looks alike.
        // If the resting caption has 2.0 to 1 against its fill, the live one must exceed 1.6 * 2.0
        // = 3.2 to 1.
        EXPECT_GT (OrluneUI::contrastRatio (liveInk, liveFill), 1.6f * OrluneUI::contrastRatio (restingInk, restingFill))
            << "caption";
        setParameter ("OSC2_DNAFLUX_ENABLE", 0.0f);
        page->handleUpdateNowIfNeeded();
    }
}

// MUTATE, and ZOZ switched on, at the default amount of 0 record a mutation that changes
// nothing: each says so over the lane's AMOUNT. With an amount to hear, no hint.
TEST_F (RDPanelTest, MutateAndZozAtAmountZeroSayToRaiseTheAmount)
{
    auto& lane = page->lane1;
    for (const auto& [amount, hinted] : {std::pair{0.0f, true}, std::pair{0.8f, false}})
    {
        SCOPED_TRACE (amount);
        // MUTATE and ZOZ read different amounts, so both parameters are set; leaving one at its
        // old value would give one of the two checks the wrong case.
        setParameter ("OSC1_MUTATE_AMOUNT", amount);
        setParameter ("OSC1_DNAFLUX_AMOUNT", amount);
        // A bubble left from the previous action would satisfy the next check, so the hint is
        // hidden before each one.
        page->amountHint.hide();
        lane.mutateButton.onClick();
        EXPECT_EQ (page->amountHint.bubbleShowing() != nullptr, hinted) << "MUTATE";

        page->amountHint.hide();
        lane.zozButton.setToggleState (true, juce::dontSendNotification);
        lane.zozButton.onClick();
        EXPECT_EQ (page->amountHint.bubbleShowing() != nullptr, hinted) << "ZOZ";
        // bubbleShowing() is null when no hint is expected, so its parent may be looked at only in
        // the hinted case.
        if (hinted)
        {
            EXPECT_EQ (page->amountHint.bubbleShowing()->getParentComponent(), page);
        }
        // ZOZ has to be off before the second round, because while it is on the lane's MUTATE does
        // nothing.
        lane.zozButton.setToggleState (false, juce::dontSendNotification);
        lane.zozButton.onClick();
        page->handleUpdateNowIfNeeded();
    }
}

TEST_F (RDPanelTest, AutoReMutatesOnceAfterABurstAndPulses)
{
    auto& lane = page->lane1;
    lane.autoButton.setToggleState (true, juce::dontSendNotification);
    lane.autoButton.onClick();
    ASSERT_TRUE (processor->isAutoMutateEnabled (1));
    // Switching AUTO on by its button asks for a first mutation after 20 ms, much sooner than the
    // 160 ms that follow a slider move.
    EXPECT_EQ (runDeferred(), std::vector<int> ({20}));
    const auto* afterOn = mutatedTable (1);
    ASSERT_NE (afterOn, nullptr);
    const auto seed = seedOf ("OSC1_MUTATE_SEED");
    // Moves the clock well past the 360-ms pulse of this first mutation, so that the pulse seen
    // later must come from the burst.
    nowMs += 1000.0;
    page->timerCallback();

    // Two seconds of drags at 16 ms: one re-mutation with the stored seed, after the last move.
    for (int i = 1; i <= 125; ++i)
        lane.amountSlider.setValue (0.2 + 0.01 * (i % 60), juce::sendNotificationSync);
    // Each move asks for its own call and none is withdrawn, so 125 are waiting. The last move, i
    // = 125, leaves the slider at 0.2 + 0.01 * (125 % 60) = 0.25.
    EXPECT_EQ (deferred.size(), 125u);
    EXPECT_EQ (deferred.back().delayMs, 160);
    runDeferred();
    EXPECT_NE (mutatedTable (1), afterOn);
    // AUTO follows the knobs with the seed already stored. A new seed would change the character
    // of the sound on each drag.
    EXPECT_EQ (seedOf ("OSC1_MUTATE_SEED"), seed);
    EXPECT_EQ (lane.lastAutoMutateMs, nowMs);
    const auto* afterBurst = mutatedTable (1);

    // The pulse as painted, then the lit colour once 360 ms have gone.
    EXPECT_EQ (paintedFill (lane.autoButton), juce::Colour (0xff30200au));
    // The pulse holds while less than 360 ms have passed: at 359 it is still painted, and the next
    // millisecond ends it.
    nowMs += 359.0;
    page->timerCallback();
    EXPECT_EQ (paintedFill (lane.autoButton), juce::Colour (0xff30200au));
    nowMs += 1.0;
    page->timerCallback();
    EXPECT_EQ (paintedFill (lane.autoButton), juce::Colour (0xff161009u));

    // Unchanged inputs are skipped; a change from the Prism core (the parameter) runs again.
    lane.amountSlider.setValue (0.9, juce::sendNotificationSync);
    // Back to 0.25, the value the burst ended on. By the time the two waiting calls run, the
    // inputs equal those of the last mutation, so the table must stay the same object.
    lane.amountSlider.setValue (0.25, juce::sendNotificationSync);
    runDeferred();
    EXPECT_EQ (mutatedTable (1), afterBurst);

    // AUTO switched elsewhere lights the lane at once, asking for nothing.
    processor->setAutoMutateEnabled (2, true);
    EXPECT_TRUE (page->lane2.autoButton.getToggleState());
    EXPECT_EQ (page->lane2.autoButton.findColour (juce::TextButton::buttonColourId), juce::Colour (0xff161009u));
    EXPECT_TRUE (deferred.empty());

    // A change told on a worker thread reaches lane 1 on the message thread (the timer, which
    // would refresh the button too, rests meanwhile).
    page->stopTimer();
    auto& state = processor->getValueTreeState().state;
    // With the page off the listener list, this change passes it by and its button stays lit, as
    // the assertion below confirms. The worker can then deliver the same news as the first to do
    // so.
    state.removeListener (page);
    processor->setAutoMutateEnabled (1, false);
    state.addListener (page);
    ASSERT_TRUE (lane.autoButton.getToggleState());
    lane.lastAutoMutateSignature = "kept until the message thread runs";
    std::thread worker ([&] { page->valueTreePropertyChanged (state, "OSC1_AUTO_MUTATE_ENABLED"); });
    // The worker is joined before messages are pumped, so its callback has returned and the rest
    // is left to the message thread.
    worker.join();
    EXPECT_TRUE (orlune::test::pumpMessagesUntil ([&] { return !lane.autoButton.getToggleState(); }));
    EXPECT_TRUE (lane.lastAutoMutateSignature.isEmpty());
    page->startTimer (33);
}

TEST_F (RDPanelTest, ThemeDrawsTheDarkSetOrTheDerivedOne)
{
    // Default-constructed materials count as dark, and this palette is the reference that the dark
    // themes in the loop below must equal.
    const auto dark = makeRDLocalPalette (OrluneUI::ThemeMaterials{});
    EXPECT_EQ (dark.knobPointer, juce::Colour (0xffff9c1au));
    EXPECT_EQ (dark.pageBackground, juce::Colour (0xff030507u));
    EXPECT_EQ (dark.menuTextInactive, juce::Colour (0x99e0e6eeu));
    EXPECT_EQ (dark.comboDivider, juce::Colour (0x52de7a00u));
    for (const auto& descriptor : registry())
    {
        const auto m = buildMaterialsForDescriptor (descriptor);
        if (isRDLightTheme (m))
            continue;
        SCOPED_TRACE (descriptor.key);
        const auto p = makeRDLocalPalette (m);
        // Comparing the whole structure means that a colour added to the palette is covered
        // without another line here.
        EXPECT_EQ (std::memcmp (&p, &dark, sizeof (p)), 0);
    }

    const auto light = buildMaterialsForDescriptor (registry()[8]);
    // The index above depends on the order of the registry. This stops the test if that entry is
    // not a light theme, before colours are compared against the wrong rules.
    ASSERT_TRUE (isRDLightTheme (light));
    // The Dedav shell's tone decides for both references, so shell and control come from the same
    // material and are never mixed.
    const auto& shell = light.forge.shell.tone == 1 ? light.forge.shell : light.shell;
    const auto& control = light.forge.shell.tone == 1 ? light.forge.control : light.control;
    const auto p = makeRDLocalPalette (light);
    EXPECT_EQ (p.pageGradientTop, shell.background);
    EXPECT_EQ (p.laneOutline, shell.highlightStrong.withAlpha ((juce::uint8)0xd9));
    EXPECT_EQ (p.captionText, control.valueTextDim);
    EXPECT_EQ (p.knobFaceTop, control.body.brighter (0.06f));
    EXPECT_EQ (p.actionButton, light.forge.buttonBackground);
    EXPECT_EQ (p.zozActiveText, light.fxDisplays.signalBlueEcho);
    EXPECT_EQ (p.menuTextInactive, light.menu.popupText.withAlpha ((juce::uint8)0x99));

    // A light Dedav material under a dark shell: the Dedav shell and control.
    OrluneUI::ThemeMaterials mixed;
    mixed.forge.shell.tone = 1;
    mixed.forge.shell.background = juce::Colour (0xff123456u);
    mixed.forge.shell.surfaceRaised = juce::Colour (0xff102030u);
    mixed.forge.control.accent = juce::Colour (0xff3050f0u);
    mixed.forge.control.valueText = juce::Colour (0xff654321u);
    const auto q = makeRDLocalPalette (mixed);
    EXPECT_EQ (q.pageGradientTop, juce::Colour (0xff123456u));
    EXPECT_EQ (q.laneTitleText, juce::Colour (0xff654321u));
    // 0x10 + ((0x30 - 0x10) * 17 >> 8) = 0x12; 0x20 + 0x30 * 17 / 256 = 0x23; 0x30 + 0xc0 * 17 >> 8 = 0x3c.
    EXPECT_EQ (q.buttonPulse, juce::Colour (0xd612233cu));

    // Two refreshes without a theme change theme the visualizers once.
    auto& host = page->visualizers[0]->getImpl();
    // The first refresh brings the visualizer up to date. A marker colour is then planted in its
    // materials: it survives a refresh under the same theme and is overwritten after a theme
    // change.
    page->refreshVisualizerThemeMaterials();
    host.themeMaterials.shell.background = juce::Colour (0xff010203u);
    page->refreshVisualizerThemeMaterials();
    EXPECT_EQ (host.themeMaterials.shell.background, juce::Colour (0xff010203u));
    editor->applyThemeByKey ("orlune.paper_lantern", MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice,
                             false);
    page->refreshVisualizerThemeMaterials();
    EXPECT_NE (host.themeMaterials.shell.background, juce::Colour (0xff010203u));
}

TEST_F (RDPanelTest, GuideLinesFitThePage)
{
    RD_Panel alone (*processor);
    // Compares a pixel at mid-height with its left neighbour in the same row. A vertical line
    // shows up as a difference, while shading that runs from top to bottom does not.
    auto columnDiffers = [&] (int w, int h, int x)
    {
        alone.setSize (w, h);
        const auto image = orlune::test::ui::paintToImage (alone);
        return image.getPixelAt (x, h / 2) != image.getPixelAt (x - 1, h / 2);
    };
    // The line stands at x = 18, so a 19-px page just holds it in its last column and an 18-px
    // page does not. In height, 36 px are used up by the two 18-px margins, while 37 leave one
    // row, y = 18, which is also the row sampled (37 / 2 = 18).
    EXPECT_TRUE (columnDiffers (19, 100, 18));
    EXPECT_FALSE (columnDiffers (18, 100, 17));
    EXPECT_FALSE (columnDiffers (19, 36, 18));
    EXPECT_TRUE (columnDiffers (19, 37, 18));
}

TEST_F (RDPanelTest, LookAndFeelFontsAndPopupItems)
{
    RDOrluneLookAndFeel look;
    juce::Label label;
    // The font follows from the label's name. The odd first name shows that the match ignores case
    // and accepts text around the word; a name that matches nothing gets the plain caption font.
    for (auto [name, height, bold] : {std::tuple{"xLaNeTiTlEx", 15.0f, true}, std::tuple{"SecondaryTitle", 9.5f, true},
                                      std::tuple{"caption", 10.5f, false}})
    {
        SCOPED_TRACE (name);
        label.setName (name);
        const auto font = look.getLabelFont (label);
        EXPECT_FLOAT_EQ (font.getHeight(), height);
        EXPECT_EQ (font.isBold(), bold);
    }

    // A highlighted but inactive item: no highlight fill, the inactive text colour.
    const auto palette = makeRDLocalPalette (look.materials);
    // The image starts out cleared, so a pixel with alpha 0 is one that nothing was drawn on.
    juce::Image image (juce::Image::ARGB, 200, 24, true);
    {
        juce::Graphics g (image);
        // The flags in order are separator, active, highlighted, ticked and submenu, so this item
        // is highlighted without being active.
        look.drawPopupMenuItem (g, {0, 0, 200, 24}, false, false, true, false, false, "Spectral FM", {}, nullptr,
                                nullptr);
    }
    EXPECT_EQ (image.getPixelAt (4, 4).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (190, 12).getAlpha(), 0);
    int inked = 0, strongest = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 100; ++x)
        {
            const auto c = image.getPixelAt (x, y);
            inked += c.getAlpha() > 0 ? 1 : 0;
            strongest = juce::jmax (strongest, (int)c.getAlpha());
        }
    EXPECT_GT (inked, 20);
    // The inactive colour has alpha 0x99 = 153, so the strongest pixel must lie between 145 and
    // 161. Text in a fully opaque colour would reach 255.
    EXPECT_NEAR (strongest, palette.menuTextInactive.getAlpha(), 8); // the dimmed text, never the full one
}

TEST_F (RDPanelTest, GalleryOfBothLooks)
{
    for (const char* key : {"orlune.ember_night", "orlune.paper_lantern"})
    {
        SCOPED_TRACE (key);
        editor->applyThemeByKey (key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
        page->setBounds (0, 0, 1060, 670);
        // Called by hand because setBounds() with unchanged bounds triggers no layout, and the
        // layout depends on the theme: MUTATE is 56 px wide in the light look and 84 in the dark
        // one.
        page->resized();
        selectMode (page->lane1, 2);
        selectMode (page->lane2, 5);
        const auto image = orlune::test::ui::paintToImage (*page);
        orlune::test::ui::writeToGallery (image, juce::String ("rd-page-") + key + ".png");

        const bool light = juce::String (key).contains ("paper");
        EXPECT_EQ (page->lane1.mutateButton.getWidth(), light ? 56 : 84);
        if (!light)
        {
            const auto corner = image.getPixelAt (5, 5);
            // One step of tolerance per channel, as this point lies on the page's shaded
            // background; the flat fill checked below has to match exactly.
            EXPECT_NEAR (corner.getRed(), 0x08, 1);
            EXPECT_NEAR (corner.getGreen(), 0x0b, 1);
            EXPECT_NEAR (corner.getBlue(), 0x10, 1);
            EXPECT_EQ (image.getPixelAt (400, 620), juce::Colour (0xff0a0e13u));
        }
        // Text drawn in the title, the buttons and the captions.
        for (juce::Component* c :
             {(juce::Component*)&page->lane1.titleLabel, (juce::Component*)&page->lane2.titleLabel,
              (juce::Component*)&page->lane1.orreryButton, (juce::Component*)&page->lane1.atlasButton,
              (juce::Component*)&page->lane1.mutateButton, (juce::Component*)&page->lane1.zozButton,
              (juce::Component*)&page->lane1.autoButton, (juce::Component*)&page->lane1.amountLabel,
              (juce::Component*)&page->lane2.secondaryLabel2})
        {
            SCOPED_TRACE (c->getName() + " " + c->getBounds().toString());
            // The area's own top-left pixel stands for the background, so the count works in both
            // looks. The secondary caption is taken from lane 2, since lane 1 is in Wavefold,
            // which hides it.
            const auto area = c->getBounds().reduced (4, 3);
            EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (image, area, image.getPixelAt (area.getX(), area.getY())),
                       12);
        }
    }
}

namespace
{
// Counts the repaints a component asks for, and keeps them from travelling further.
struct RDRepaintCounter final : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    // The comma expression counts the request and returns false, which tells JUCE to stop there
    // and not pass the repaint on to the parent.
    bool invalidateAll() override { return ++count, false; }
    bool invalidate (const juce::Rectangle<int>&) override { return ++count, false; }
    void releaseResources() override {}
    int count = 0;
};
} // namespace

TEST_F (RDPanelTest, SteadyTicksAndPaintsRepaintNoButton)
{
    processor->setAutoMutateEnabled (1, true);
    // Starts a pulse at the present moment without a mutation. The tick and the paint that follow
    // let the pulse colour settle before any counting begins.
    page->lane1.lastAutoMutateMs = nowMs;
    page->timerCallback();
    orlune::test::ui::paintToImage (*page);
    std::vector<std::pair<juce::Button*, RDRepaintCounter*>> counters;
    for (int i = 0; i < 2; ++i)
        for (juce::Button* b : {(juce::Button*)&page->lane (i).orreryButton, (juce::Button*)&page->lane (i).atlasButton,
                                (juce::Button*)&page->lane (i).mutateButton, (juce::Button*)&page->lane (i).zozButton,
                                (juce::Button*)&page->lane (i).autoButton})
        {
            // The button takes ownership of its counter. The plain pointer kept in the list is
            // valid until the image is replaced at the end of the test.
            auto* counter = new RDRepaintCounter();
            b->setCachedComponentImage (counter);
            counters.push_back ({b, counter});
            counter->count = 0; // attaching it repaints once
        }

    // The clock has not moved, so these ticks find the same state as before. Setting colours or
    // enabled flags again must not cause a repaint when nothing differs.
    page->timerCallback();
    page->timerCallback();
    orlune::test::ui::paintToImage (*page);
    for (auto [button, counter] : counters)
        EXPECT_EQ (counter->count, 0) << button->getButtonText();

    // The pulse's end repaints lane 1's AUTO alone.
    nowMs += RD_Panel::kPulseMs;
    page->timerCallback();
    // Compares two truth values, so it fails both when lane 1's AUTO was not repainted and when
    // any other button was.
    for (auto [button, counter] : counters)
        EXPECT_EQ (counter->count > 0, button == &page->lane1.autoButton) << button->getButtonText();
    // Removing the images deletes the counters and lets the buttons draw themselves again, so the
    // list must not be used after this.
    for (auto [button, counter] : counters)
        button->setCachedComponentImage (nullptr);
}
