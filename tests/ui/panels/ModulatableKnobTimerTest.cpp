// A knob's timer runs only while it has something to follow: a route, a MIDI learn or its
// result, the pointer, a gesture. Without, a tick would change nothing, and the knob sleeps.
#include "ui/panels/ModulatableKnob.h"

#include "processor/midilearn/MidiLearnManager.h"
#include "support/MessagePump.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/modulation/ModulationManager.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/ManualReadoutClock.h"
#include "ui/support/RouteSlotEditing.h"
#include "ui/support/UiTestSupport.h"

#include "ui/support/PluginEditorTestAccess.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using namespace orlune::test::ui;

constexpr int kLfo1 = 1;
constexpr int kCutoff1 = 8;

// Knobs of the cutoff in a window of their own, on an editor of the suite's processor with
// every route slot empty and no MIDI learn.
class KnobTimer : public EditorTestFixture
{
protected:
    void SetUp() override
    {
        EditorTestFixture::SetUp();
        for (int slot = 0; slot < 32; ++slot)
            processor->clearModulationRoute (slot);
        processor->removeMidiLearnForParameter ("FILTER1_CUTOFF");
        processor->cancelMidiLearn();
        editor = makeEditor();
        ASSERT_NE (editor, nullptr);
        rebuildRoutes();
        window.setBounds (0, 0, 300, 200);
        window.addAndMakeVisible (page);
        page.setBounds (window.getLocalBounds());
        window.addToDesktop (0);
        window.setVisible (true);
    }

    void TearDown() override
    {
        page.removeAllChildren();
        for (int slot = 0; slot < 32; ++slot)
            processor->clearModulationRoute (slot);
        processor->removeMidiLearnForParameter ("FILTER1_CUTOFF");
        editor.reset();
    }

    std::unique_ptr<ModulatableKnob> makeKnob (int x)
    {
        auto knob = std::make_unique<ModulatableKnob> (*editor, kCutoff1, -1, "FILTER1_CUTOFF", "Cutoff", 0);
        knob->setBounds (x, 10, 80, 80);
        page.addAndMakeVisible (*knob);
        return knob;
    }

    // The manager's change message reaches the knobs through the message loop.
    void rebuildRoutes()
    {
        PluginEditorTestAccess::modulationManager (*editor)->rebuildNowForUi();
        orlune::test::pumpPostedMessages();
    }

    void addRoute()
    {
        setRoute (*processor, 0, kLfo1, kCutoff1, 0, 0, 0.5f);
        rebuildRoutes();
    }

    void removeRoute()
    {
        processor->clearModulationRoute (0);
        rebuildRoutes();
    }

    std::unique_ptr<MirewhelpAudioProcessorEditor> editor;
    HeadlessWindow window;
    juce::Component page;
};

TEST_F (KnobTimer, ItSleepsWithoutWorkAndARouteALearnOrThePointerWakesIt)
{
    ManualReadoutClock clock;
    auto knob = makeKnob (10);
    ASSERT_TRUE (knob->isShowing());
    EXPECT_FALSE (knob->isTimerRunning()) << "no route, no learn, no pointer";

    // A route: its ring follows the source.
    addRoute();
    EXPECT_TRUE (knob->isTicking());
    EXPECT_EQ (knob->getTimerInterval(), ModulatableKnob::timerIntervalMs);
    removeRoute();
    knob->timerCallback();
    EXPECT_FALSE (knob->isTimerRunning());

    // A learn from its menu, until the learn is cancelled; the MIDI-learn manager's timer with it.
    auto& manager = *processor->getMidiLearnManager();
    EXPECT_FALSE (manager.isTimerRunning());
    knob->handleMenuResult (5001);
    EXPECT_TRUE (knob->isTicking());
    EXPECT_TRUE (manager.isTimerRunning()) << "a learn is armed";
    knob->handleMenuResult (5004);
    knob->timerCallback();
    EXPECT_FALSE (knob->isTimerRunning());
    EXPECT_FALSE (manager.isTimerRunning()) << "no binding, no learn";

    // A learn that binds: the knob shows the controller for its hold time, then sleeps; the
    // manager keeps following the bound controller until the binding goes.
    knob->handleMenuResult (5001);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, 64), 0);
    manager.processMidi (midi);
    manager.timerCallback();
    knob->timerCallback();
    EXPECT_EQ (knob->learnedController, 74);
    EXPECT_TRUE (knob->isTimerRunning()) << "the controller shows";
    clock.advance (1601.0);
    knob->timerCallback();
    EXPECT_FALSE (knob->isTimerRunning());
    EXPECT_TRUE (manager.isTimerRunning()) << "bound";
    knob->handleMenuResult (5003);
    EXPECT_FALSE (manager.isTimerRunning()) << "unbound";

    // The pointer: resting on the knob, then gone.
    window.movePointerTo ({50.0f, 50.0f});
    EXPECT_TRUE (knob->isTicking());
    window.movePointerTo ({250.0f, 150.0f});
    knob->timerCallback();
    EXPECT_FALSE (knob->isTimerRunning());
}

// A route that reaches a knob while its page is hidden starts its timer all the same: the
// ring follows the source from the first frame the page shows.
TEST_F (KnobTimer, ARouteAddedUnderAHiddenPageFollowsItsSourceOnceThePageShows)
{
    auto knob = makeKnob (10);
    page.setVisible (false);
    addRoute();
    EXPECT_FALSE (knob->isTicking());
    page.setVisible (true);
    EXPECT_TRUE (knob->isTicking());
}

// A knob that sleeps without work shows, frame by frame, what a knob ticking on every frame
// shows: no ring, then the route's ring following its LFO, then no ring again.
TEST_F (KnobTimer, ASleepingKnobShowsEveryFrameAsOneThatNeverSleeps)
{
    processor->prepareToPlay (48000.0, 256);
    auto knob = makeKnob (10);
    auto twin = makeKnob (150); // ticked by hand on every frame
    juce::AudioBuffer<float> audio (2, 256);
    juce::MidiBuffer midi;
    int awakeFrames = 0;
    const auto frames = [&] (int count)
    {
        for (int f = 0; f < count; ++f)
        {
            processor->processBlock (audio, midi); // the LFO moves on
            if (knob->isTimerRunning())
            {
                ++awakeFrames;
                knob->timerCallback();
            }
            twin->timerCallback();
            ASSERT_TRUE (sameImages (paintToImage (*knob), paintToImage (*twin))) << f;
        }
    };

    frames (5);
    EXPECT_EQ (awakeFrames, 0);
    addRoute();
    frames (40);
    EXPECT_EQ (awakeFrames, 40);
    removeRoute();
    frames (5);
    // One tick finds nothing left and the knob sleeps: the tick of a frame here, or one of the
    // window's own frames while the route's removal was delivered.
    EXPECT_GE (awakeFrames, 40);
    EXPECT_LE (awakeFrames, 41) << "at most one tick found nothing left";
    EXPECT_FALSE (knob->isTimerRunning());
    processor->releaseResources();
}
} // namespace
