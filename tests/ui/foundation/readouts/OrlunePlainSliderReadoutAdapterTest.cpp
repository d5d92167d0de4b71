/*
 * Drives a readout adapter attached to a slider and checks which box or menu appears, when, and
 * with what texts. The fixture owns the slider, its host, a parameter tree and a clock stepped by
 * hand. Tests attach the adapter, pass it mouse and slider events directly, and then read the
 * overlay's visibility and payload. A hover needs two steps to show: the clock moves past the
 * delay, then the overlay's timer callback is run by hand. The readout mode and the menu presenter
 * are shared beyond one test, so the fixture sets both at the start and puts them back at the end.
 */
#include "ui/foundation/readouts/OrlunePlainSliderReadoutAdapter.h"

#include "processor/PluginProcessor.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/readouts/KeysealGestureSource.h"
#include "ui/foundation/menus/MenuPresenter.h"
#include "ui/foundation/menus/OrluneMidiLearnMenu.h"
#include "ui/foundation/readouts/OrluneReadouts.h"
#include "ui/foundation/theme/ThemeRegistry.h"

#include "support/InertAudioProcessor.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/ManualReadoutClock.h"
#include "ui/support/MenuDescription.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using Adapter = OrlunePlainSliderReadoutAdapter;
using Overlay = OrluneNativeReadoutOverlay;
using namespace orlune::test::ui;

// A tree with a parameter that no readout rule names, so its own text is shown.
juce::AudioProcessorValueTreeState::ParameterLayout roomLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // The text function rounds to a whole number and adds a unit, so 42.0 becomes "42 m". The unit
    // tells the parameter's own text apart from a bare number made from the slider's range.
    layout.add (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID{"ROOM_SIZE", 1}, "Room Size", juce::NormalisableRange<float> (0.0f, 100.0f), 20.0f,
        juce::AudioParameterFloatAttributes().withStringFromValueFunction (
            [] (float value, int) { return juce::String (juce::roundToInt (value)) + " m"; })));
    return layout;
}

// What the presenter was asked to show. The items are kept as text for comparing, and the callback
// is kept so that a test can choose an item later, after it has changed something.
struct ChosenMenu
{
    std::vector<std::string> items;
    // Only compared with the slider's address and never followed, so a record may outlive the
    // slider it names.
    juce::Component* target = nullptr;
    // Empty when the menu was opened without a processor.
    std::function<void (int)> onResult;
};

// A slider whose presses Key Seal may take, as the Key Seal slider reports them.
struct KeysealSlider final : juce::Slider, KeysealGestureSource
{
    int getKeysealGestureState() const noexcept override { return gestureState; }
    // Set by the test: 0 stands for no gesture, and with 1 or 2 the adapter must stay silent. It
    // may change while the adapter is attached.
    int gestureState = 0;
};

// A 1000 x 600 host with a 120 x 30 slider at (100, 200), the clock stepped by hand, the mode
// Native, and context menus recorded instead of shown.
class PlainSliderReadout : public ::testing::Test
{
protected:
    // The presenter in use is saved in the initialiser list, before the body replaces it.
    PlainSliderReadout()
        : previousPresenter (orlune::ui::menuPresenter())
    {
        OrluneReadouts::modeStorage() = OrluneReadouts::native;
        // The lambda holds a pointer to this fixture, so it must not stay installed once the
        // fixture is gone.
        orlune::ui::menuPresenter() = [this] (juce::PopupMenu menu, const juce::PopupMenu::Options& options,
                                              std::function<void (int)> onResult) {
            menus.push_back ({describe (menu), options.getTargetComponent(), std::move (onResult)});
        };

        host->setSize (1000, 600);
        // Both sliders lie on the same spot. That does no harm, because the tests pass events to
        // the adapter directly and do not rely on which slider is on top. The cast gives both list
        // entries one pointer type.
        for (juce::Slider* s : {slider.get(), static_cast<juce::Slider*> (&keysealSlider)})
        {
            s->setSliderStyle (juce::Slider::LinearHorizontal);
            s->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
            s->setRange (0.0, 10.0);
            s->setBounds (100, 200, 120, 30);
            host->addAndMakeVisible (s);
        }
    }

    // Runs once before the first test. Its counterpart runs after the last fixture is destroyed,
    // so no adapter still points to the processor when it goes.
    static void SetUpTestSuite() { processor = std::make_unique<MirewhelpAudioProcessor>(); }
    static void TearDownTestSuite() { processor.reset(); }

    // This body runs before any member is destroyed, so the presenter no longer leads to the menu
    // list by the time the list goes. Tests that change the mode do not reset it themselves and
    // rely on this.
    ~PlainSliderReadout() override
    {
        OrluneReadouts::modeStorage() = OrluneReadouts::native;
        orlune::ui::menuPresenter() = previousPresenter;
    }

    // The default id has neither a readout rule nor a parameter in the tree, so the texts come
    // from the slider's range alone.
    void attach (const juce::String& id = "MYSTERY_KNOB", const juce::String& title = "Mystery")
    {
        adapter.attach (*slider, *host, tree, id, title, juce::Colour (0xff70e8ff));
    }

    // Builds an event at the middle of the 120 x 30 slider. Its position equals the press position
    // and it counts as one click that has not moved, so it reads as a press or a hover, depending
    // on the modifiers.
    juce::MouseEvent mouse (juce::ModifierKeys mods, juce::Component& on) const
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::Point<float> at{60.0f, 15.0f};
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods,
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY, &on, &on, now, at, now, 1, false);
    }
    juce::MouseEvent leftButton() const { return mouse (juce::ModifierKeys::leftButtonModifier, *slider); }

    // The overlay may not exist yet, and one that exists but is even partly faded counts as
    // hidden.
    bool shown() const
    {
        const auto* overlay = adapter.getOverlay();
        return overlay != nullptr && overlay->isVisible() && overlay->getAlpha() > 0.99f;
    }
    // The placeholder keeps a hidden box apart from a visible one with an empty value.
    juce::String shownValue() const { return shown() ? adapter.getOverlay()->getPayload().value : "(hidden)"; }

    // One processor for the suite, as in the app it outlives every panel.
    static inline std::unique_ptr<MirewhelpAudioProcessor> processor;
    ManualReadoutClock clock;
    orlune::ui::MenuPresenter previousPresenter;
    std::vector<ChosenMenu> menus;
    orlune::test::InertAudioProcessor inert{"Room"};
    // The tree refers to the processor it is built on, so that processor has to be declared before
    // it.
    juce::AudioProcessorValueTreeState tree{inert, nullptr, "PARAMS", roomLayout()};
    // Host and slider are held by pointer so that a test can delete either one while the adapter
    // is still attached.
    std::unique_ptr<juce::Component> host = std::make_unique<juce::Component>();
    std::unique_ptr<juce::Slider> slider = std::make_unique<juce::Slider>();
    KeysealSlider keysealSlider;
    // Declared last and so destroyed first, while the clock, the tree, the host and the sliders it
    // may refer to still exist.
    Adapter adapter;
};

// At most one of the two displays may appear for a press. The last case hides the slider, which
// leaves neither even in native mode.
TEST_F (PlainSliderReadout, TheReadoutModeDecidesBetweenTheNativeBoxAndTheSlidersOwnBubble)
{
    struct Case
    {
        OrluneReadouts::Mode mode;
        bool sliderVisible;
        bool nativeBox;
        bool bubble;
    };
    const Case cases[] = {
        {OrluneReadouts::native, true, true, false},
        {OrluneReadouts::legacy, true, false, true},
        {OrluneReadouts::off, true, false, false},
        {OrluneReadouts::native, false, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mode " << c.mode << (c.sliderVisible ? "" : ", slider hidden"));
        // Set before attach, so that whatever attach prepares on the slider follows the mode of
        // this case.
        OrluneReadouts::modeStorage() = c.mode;
        slider->setVisible (c.sliderVisible);
        attach();

        // A press as the slider receives it: its own handler first, then its mouse listeners.
        slider->mouseDown (leftButton());
        adapter.mouseDown (leftButton());
        EXPECT_EQ (shown(), c.nativeBox);
        auto* bubble = slider->getCurrentPopupDisplay();
        EXPECT_EQ (bubble != nullptr, c.bubble);
        if (bubble != nullptr)
        {
            EXPECT_EQ (bubble->getParentComponent(), host.get()) << "the bubble is placed in the host";
        }

        // The release goes the same way as the press, slider first and adapter second, and ends
        // the gesture before the next case attaches again.
        slider->mouseUp (leftButton());
        adapter.mouseUp (leftButton());
        adapter.detach();
    }
}

// Legacy's bubble also shows while the pointer rests on the slider, for 2000 ms. Hovering
// needs a pointer really over the slider: the slider moves into a window on the desktop.
TEST_F (PlainSliderReadout, LegacyBubbleShowsOnHoverForTwoSeconds)
{
    // Adding the slider here takes it out of the host but leaves the fixture as its owner, so it
    // survives the window.
    HeadlessWindow window;
    window.setBounds (0, 0, 1000, 600);
    window.addAndMakeVisible (*slider);
    window.addToDesktop (0);
    window.setVisible (true);

    for (const auto mode : {OrluneReadouts::legacy, OrluneReadouts::native})
    {
        SCOPED_TRACE (testing::Message() << "mode " << mode);
        OrluneReadouts::modeStorage() = mode;
        adapter.attach (*slider, window, tree, "ROOM_SIZE", "Room");
        // The slider keeps its bounds of 100..220 by 200..230 in the window, so this point lies on
        // it.
        window.movePointerTo ({150.0f, 215.0f});

        auto* bubble = slider->getCurrentPopupDisplay();
        EXPECT_EQ (bubble != nullptr, mode == OrluneReadouts::legacy);
        if (bubble != nullptr)
        {
            EXPECT_EQ (bubble->getParentComponent(), &window);
            // The class of the bubble is internal to JUCE, but it is also a Timer, and its
            // interval is how long the bubble stays.
            auto* timeout = dynamic_cast<juce::Timer*> (bubble);
            ASSERT_NE (timeout, nullptr);
            EXPECT_EQ (timeout->getTimerInterval(), 2000);
        }
        // The clock has not moved since the pointer arrived, so the native box is still waiting.
        // In legacy mode there may be no overlay at all, hence the null check.
        EXPECT_EQ (adapter.getOverlay() != nullptr && adapter.getOverlay()->isHoverPending(),
                   mode == OrluneReadouts::native);
        // The pointer leaves the slider so that the next mode starts with a fresh entry.
        window.movePointerTo ({900.0f, 500.0f});
        adapter.detach();
    }
    window.removeFromDesktop();
}

TEST_F (PlainSliderReadout, TextsComeFromTheReadoutRulesTheParameterOrTheSlidersRange)
{
    struct Case
    {
        const char* id;
        const char* title;
        double minimum, maximum, value;
        const char* shownTitle;
        const char* valueText;
        const char* note;
    };
    const Case cases[] = {
        {"MYSTERY_KNOB", "", 0.0, 10.0, 3.14159, "MYSTERY_KNOB", "3.14", ""},
        {"MYSTERY_KNOB", "Mystery", 0.0, 10.0, 3.001, "Mystery", "3.001", ""},
        {"MYSTERY_KNOB", "Mystery", 0.0, 1.0, 0.5, "Mystery", "50%", ""},
        {"MYSTERY_KNOB", "Mystery", -1.0, 1.0, 0.5, "Mystery", "0.50", ""},
        {"EQ_MID_Q", "Mid Q", 0.0, 20.0, 12.345, "Mid Q", "Q 8", "Clamped from Q 12.35"},
        {"fx2_eq_mid_q", "Mid Q", 0.0, 20.0, 12.345, "Mid Q", "Q 8", "Clamped from Q 12.35"},
        {"EQ_MID_Q", "Mid Q", 0.0, 20.0, 7.9, "Mid Q", "Q 7.90", ""},
        {"ROOM_SIZE", "Room", 0.0, 100.0, 42.0, "Room", "42 m", ""},
        {"OSC1_LEVEL", "Level", 0.0, 1.0, 0.75, "Level", "75%", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.id << " at " << c.value);
        // The range has to come first, as a slider limits a new value to its current range: 12.345
        // would be cut to 10 in the fixture's 0..10.
        slider->setRange (c.minimum, c.maximum);
        slider->setValue (c.value, juce::dontSendNotification);
        attach (c.id, c.title);
        adapter.mouseDown (leftButton());

        // ASSERT, because the next line follows the overlay pointer.
        ASSERT_TRUE (shown());
        const auto& payload = adapter.getOverlay()->getPayload();
        EXPECT_EQ (payload.title, c.shownTitle);
        EXPECT_EQ (payload.value, c.valueText);
        EXPECT_EQ (payload.note, c.note);
        EXPECT_EQ (payload.badge, "BASE");
        EXPECT_EQ (payload.accentColour, juce::Colour (0xff70e8ff));
        adapter.mouseUp (leftButton());
        adapter.detach();
    }
}

// Twelve texts a second leave 1000 / 12 = 83.3 ms between two of them. The steps below land on
// either side of that limit, at 83 and at 83.5 ms.
TEST_F (PlainSliderReadout, ValueTextsChangeAtMostTwelveTimesASecondWhileDragging)
{
    slider->setValue (1.0, juce::dontSendNotification);
    attach();
    adapter.sliderDragStarted (slider.get());
    ASSERT_EQ (shownValue(), "1");

    clock.advance (100.0);
    // The synchronous notification reaches the adapter before the call returns, so the check needs
    // no message loop.
    slider->setValue (2.0, juce::sendNotificationSync);
    EXPECT_EQ (shownValue(), "2");

    clock.advance (50.0);
    slider->setValue (3.0, juce::sendNotificationSync);
    EXPECT_EQ (shownValue(), "2") << "50 ms after the last text";
    clock.advance (33.0);
    // A drag event is a second way to refresh the text, and it keeps to the same limit. The value
    // is already 3 here.
    adapter.mouseDrag (leftButton());
    EXPECT_EQ (shownValue(), "2") << "83 ms after the last text";
    clock.advance (0.5);
    // The text goes from 2 straight to 4. Values that arrive too early are dropped, not queued.
    slider->setValue (4.0, juce::sendNotificationSync);
    EXPECT_EQ (shownValue(), "4") << "83.5 ms after the last text";

    // No time has passed since the text of 4, so this value waits for the release.
    slider->setValue (5.0, juce::sendNotificationSync);
    EXPECT_EQ (shownValue(), "4");
    adapter.sliderDragEnded (slider.get());
    EXPECT_EQ (shownValue(), "5") << "a release shows the current text at once";
    EXPECT_EQ (Overlay::graceOwnerStorage(), slider.get()) << "then hides with grace";
}

// A hover commits its texts when its delay is over, whatever their age, so this shows the
// adapter's own limit: the texts of a value change 50 ms after the last computation wait.
TEST_F (PlainSliderReadout, ValueTextsChangeAtMostTwelveTimesASecondWhileHovering)
{
    slider->setValue (1.0, juce::dontSendNotification);
    attach();
    // An event without buttons stands for a hover. Its texts are computed now, at 0 ms, and shown
    // only after the delay.
    adapter.mouseMove (mouse ({}, *slider));
    clock.advance (150.0);
    adapter.getOverlay()->timerCallback();
    ASSERT_EQ (shownValue(), "1");

    // The value 2 arrives at 200 ms, well after the computation at 0 ms, so it is taken, although
    // the box appeared only 50 ms ago. The value 3 arrives at 250 ms, too soon after that. The
    // callback at 400 ms therefore shows 2.
    clock.advance (50.0);
    slider->setValue (2.0, juce::sendNotificationSync);
    clock.advance (50.0);
    slider->setValue (3.0, juce::sendNotificationSync);
    clock.advance (150.0);
    adapter.getOverlay()->timerCallback();
    EXPECT_EQ (shownValue(), "2") << "3 came 50 ms after the texts of 2";

    // At 400 ms the texts of 2 are 200 ms old, so 4 is computed at once and appears after the next
    // delay.
    slider->setValue (4.0, juce::sendNotificationSync);
    clock.advance (150.0);
    adapter.getOverlay()->timerCallback();
    EXPECT_EQ (shownValue(), "4");
}

// The context clicks: the right button, and Ctrl with the left one (which JUCE on Linux does
// not count as a popup click). With a processor the menu also holds the MIDI-learn items.
TEST_F (PlainSliderReadout, ContextClicksHideTheReadoutAndOpenTheMenuWithoutAPress)
{
    // The tick is on Native because the fixture sets that mode and nothing here changes it.
    const std::vector<std::string> readoutSection{"0 READOUTS (header)", "-1 Native (ticked)", "-1 Legacy", "-1 Off",
                                                  "---"};
    auto withMidi = readoutSection;
    withMidi.push_back ("5001 MIDI Learn");

    const juce::ModifierKeys clicks[] = {
        juce::ModifierKeys::rightButtonModifier,
        juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier,
    };
    // Covers both clicks with and without a processor, four passes in all.
    for (const auto mods : clicks)
        for (auto* midiProcessor : {static_cast<MirewhelpAudioProcessor*> (nullptr), processor.get()})
        {
            SCOPED_TRACE (testing::Message() << (mods.isRightButtonDown() ? "right button" : "Ctrl-click")
                                             << (midiProcessor != nullptr ? " with processor" : " without processor"));
            menus.clear();
            adapter.attach (*slider, *host, processor->getValueTreeState(), "FILTER1_CUTOFF", "Cutoff");
            // Has to be set again in each pass, after attach, because detach clears it.
            adapter.processor = midiProcessor;

            adapter.mouseMove (mouse ({}, *slider));
            clock.advance (150.0);
            adapter.getOverlay()->timerCallback();
            ASSERT_TRUE (shown()) << "a hover readout to begin with";

            adapter.mouseDown (mouse (mods, *slider));
            EXPECT_FALSE (shown());
            EXPECT_EQ (Overlay::dragOwnerStorage(), nullptr) << "no press readout holds the gesture";
            adapter.mouseMove (mouse ({}, *slider));
            EXPECT_TRUE (adapter.getOverlay()->isHoverPending()) << "not interacting: hovers count again";

            // Stops the test here if no menu was recorded, since the next lines read the first
            // one.
            ASSERT_EQ (menus.size(), 1u);
            EXPECT_EQ (menus[0].target, slider.get());
            EXPECT_EQ (menus[0].items, midiProcessor != nullptr ? withMidi : readoutSection);
            EXPECT_EQ ((bool)menus[0].onResult, midiProcessor != nullptr);
            adapter.detach();
        }

    // The counterpart: the same slider, pressed without a modifier, gets the press readout and
    // holds the gesture.
    menus.clear();
    attach();
    adapter.mouseDown (leftButton());
    EXPECT_TRUE (shown()) << "a plain left click shows the press readout at once";
    EXPECT_EQ (Overlay::dragOwnerStorage(), slider.get());
    EXPECT_TRUE (menus.empty()) << "and opens no menu";
}

// The callback may run long after the click that opened the menu, so it has to notice by itself
// that its slider is gone.
TEST_F (PlainSliderReadout, AChosenMidiItemActsOnlyWhileTheSliderExists)
{
    const auto armed = [&] { return processor->getMidiLearnBindingInfo ("FILTER1_CUTOFF").armed; };
    const auto openMenu = [&]
    {
        adapter.attach (*slider, *host, processor->getValueTreeState(), "FILTER1_CUTOFF", "Cutoff");
        adapter.processor = processor.get();
        adapter.mouseDown (mouse (juce::ModifierKeys::rightButtonModifier, *slider));
        // Returned as a copy, which lets the test call it after the slider has been deleted.
        return menus.back().onResult;
    };

    openMenu() (OrluneMidiLearnMenu::learnItemId);
    EXPECT_TRUE (armed());
    // The processor is shared by the suite. If it stayed armed, the last check of this test would
    // fail and later tests would start from a changed state.
    processor->cancelMidiLearn();

    const auto later = openMenu();
    // The adapter gets no detach call first, as when a panel closes under an open menu.
    slider.reset();
    later (OrluneMidiLearnMenu::learnItemId);
    EXPECT_FALSE (armed()) << "the slider was deleted while the menu was open";
}

TEST_F (PlainSliderReadout, AKeysealGestureShowsNoReadoutFromPressToRelease)
{
    for (const int gestureState : {1, 2})
    {
        SCOPED_TRACE (gestureState);
        keysealSlider.gestureState = gestureState;
        // The second pass attaches again without a detach in between, so attach must be able to
        // replace an earlier attachment.
        adapter.attach (keysealSlider, *host, tree, "ROOM_SIZE", "Room");
        const auto left = mouse (juce::ModifierKeys::leftButtonModifier, keysealSlider);
        adapter.mouseDown (left);
        EXPECT_FALSE (shown());
        adapter.mouseDrag (left);
        EXPECT_FALSE (shown());
        // With no owner of the drag there is nothing to hide on release, so no owner of the grace
        // period may appear either.
        EXPECT_EQ (Overlay::dragOwnerStorage(), nullptr);
        adapter.mouseUp (left);
        EXPECT_FALSE (shown());
        EXPECT_EQ (Overlay::graceOwnerStorage(), nullptr);
    }

    // Changed without a new attach: the adapter must ask the slider at each press and not remember
    // the state from attaching.
    keysealSlider.gestureState = 0;
    adapter.mouseDown (mouse (juce::ModifierKeys::leftButtonModifier, keysealSlider));
    EXPECT_TRUE (shown()) << "without a Key Seal gesture it is a plain slider";
}

TEST_F (PlainSliderReadout, ADeletedHostDetachesTheAdapterAtTheNextHover)
{
    attach();
    adapter.mouseMove (mouse ({}, *slider));
    clock.advance (150.0);
    adapter.getOverlay()->timerCallback();
    ASSERT_TRUE (shown());
    // Leaving and coming back ends the first hover and starts a new wait, so that one is pending
    // when the host goes.
    adapter.mouseExit (mouse ({}, *slider));
    adapter.mouseMove (mouse ({}, *slider));
    ASSERT_TRUE (adapter.getOverlay()->isHoverPending());

    // The overlay is still reached through the adapter below, so it must not be destroyed along
    // with the host.
    host.reset(); // the slider lives on, without a parent
    clock.advance (150.0);
    adapter.getOverlay()->timerCallback();
    EXPECT_FALSE (shown()) << "the waiting hover of a deleted host is dropped";

    // The adapter learns of the deleted host only when an event arrives. This hover makes it let
    // go of the slider, the tree and the id, and the press that follows finds nothing attached.
    adapter.mouseMove (mouse ({}, *slider));
    EXPECT_EQ (adapter.getSlider(), nullptr);
    EXPECT_EQ (adapter.getValueTreeState(), nullptr);
    EXPECT_TRUE (adapter.getParameterId().isEmpty());
    adapter.mouseDown (leftButton());
    EXPECT_FALSE (shown());
}

TEST_F (PlainSliderReadout, GettersReturnWhatAttachStoredUntilDetach)
{
    // The default accent is there before any attach, and an attach without a colour keeps it.
    EXPECT_EQ (adapter.getAccent(), juce::Colour (0xffff9a2e));
    EXPECT_EQ (adapter.getSlider(), nullptr);
    EXPECT_EQ (adapter.getParameter(), nullptr);

    adapter.attach (*slider, *host, tree, "ROOM_SIZE", "Room");
    adapter.processor = processor.get();
    EXPECT_EQ (adapter.getSlider(), slider.get());
    EXPECT_EQ (adapter.getHost(), host.get());
    EXPECT_EQ (adapter.getValueTreeState(), &tree);
    // Not passed in by the caller: attach is given the tree and the id, and the parameter is the
    // one the tree holds under that id.
    EXPECT_EQ (adapter.getParameter(), tree.getParameter ("ROOM_SIZE"));
    EXPECT_EQ (adapter.getParameterId(), "ROOM_SIZE");
    EXPECT_EQ (adapter.getTitle(), "Room");
    EXPECT_EQ (adapter.getAccent(), juce::Colour (0xffff9a2e)) << "the default accent";

    // Clears what attach stored and the processor as well, although that was assigned separately.
    adapter.detach();
    EXPECT_EQ (adapter.getSlider(), nullptr);
    EXPECT_EQ (adapter.getHost(), nullptr);
    EXPECT_EQ (adapter.getValueTreeState(), nullptr);
    EXPECT_EQ (adapter.getParameter(), nullptr);
    EXPECT_TRUE (adapter.getTitle().isEmpty());
    EXPECT_EQ (adapter.processor, nullptr) << "the owner sets it again after the next attach";
}

// The gallery picture: a plain slider on a row 1 host, pressed, its readout beside it.
TEST_F (PlainSliderReadout, Gallery)
{
    // The first theme in the registry supplies the background, the accent and the look of the
    // page.
    const auto& row = registry().front();
    CustomLookAndFeel lnf;
    lnf.loadTheme (row);

    // Paints nothing but the background, so what else is in the picture comes from the slider and
    // the readout.
    struct Page : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (background); }
        juce::Colour background;
    } page;
    page.background = row.theme.background;
    page.setSize (520, 200);
    page.setLookAndFeel (&lnf);

    juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    knob.setRange (0.0, 1.0);
    knob.setValue (0.35, juce::dontSendNotification);
    knob.setBounds (120, 60, 80, 80);
    page.addAndMakeVisible (knob);

    adapter.attach (knob, page, tree, "FX_DRIVE_AMOUNT", "Drive", row.theme.accent);
    adapter.mouseDown (mouse (juce::ModifierKeys::leftButtonModifier, knob));
    ASSERT_TRUE (shown());
    // These bounds are in the page's coordinates, so they can be compared with the slider's and
    // used as pixel positions in the picture.
    const auto box = adapter.getOverlay()->getBounds();
    EXPECT_FALSE (box.intersects (knob.getBounds())) << "beside the slider, not over it";
    EXPECT_EQ (adapter.getOverlay()->getPayload().value, "35%");

    const auto picture = paintToImage (page);
    writeToGallery (picture, "adapter.png");
    // A sample of the plain box colour, taken below the title and the value, which end 35 pixels
    // down.
    const auto body = picture.getPixelAt (box.getX() + 30, box.getY() + 40);
    // The areas are relative to the box's corner and then moved to its place on the page. The
    // badge is measured from the right edge, so it follows the width of the box. More than 10
    // pixels unlike the plain colour count as something drawn, which does not depend on the font's
    // exact shapes.
    for (const auto& [what, area] : {std::pair{"title", juce::Rectangle<int> (23, 9, 60, 15)},
                                     std::pair{"value", juce::Rectangle<int> (11, 24, 60, 11)},
                                     std::pair{"badge", juce::Rectangle<int> (box.getWidth() - 50, 4, 44, 16)}})
        EXPECT_GT (countPixelsDifferingFrom (picture, area + box.getPosition(), body), 10) << what << " drawn";

    // The adapter belongs to the fixture and outlives the local slider and page, so it has to let
    // go of them before they are destroyed.
    adapter.detach();
    page.setLookAndFeel (nullptr);
}
} // namespace
