/*
 * Exercises the readout overlay's timing and ownership rules by feeding it show requests and
 * stepping a manual clock, then reading back its visibility, bounds, payload and timer. Who holds
 * the drag, who is in grace and which overlay is active live in static storage reached through the
 * class, so a second overlay or a later request meets whatever an earlier one left there. That is
 * why many tests send a release after a press before they go on to another control. The last tests
 * delete controls, hosts or the overlay itself midway and check that no ownership outlives them.
 */
#include "ui/foundation/readouts/OrluneNativeReadoutOverlay.h"
#include "ui/foundation/readouts/OrluneReadouts.h"

#include "ui/support/ManualReadoutClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>

namespace
{
using Overlay = OrluneNativeReadoutOverlay;
using Trigger = Overlay::Trigger;
using Slot = Overlay::PlacementSlot;

// A 1000 x 600 host with two 40 x 40 controls, A at (100, 200) and B at (500, 200); the
// overlay's clock is stepped by hand and the readout mode is Native.
class ReadoutOverlay : public ::testing::Test
{
protected:
    // The mode is kept outside the fixture, so it is set here before any request; a value left by
    // another test would otherwise decide whether boxes appear at all.
    ReadoutOverlay()
    {
        OrluneReadouts::modeStorage() = OrluneReadouts::native;
        host.setSize (1000, 600);
        for (auto* control : {&a, &b})
            host.addAndMakeVisible (control);
        a.setBounds (100, 200, 40, 40);
        b.setBounds (500, 200, 40, 40);
    }

    ~ReadoutOverlay() override { OrluneReadouts::modeStorage() = OrluneReadouts::native; }

    // Static and given its overlay and host, so tests can drive a second overlay or a host of
    // their own. An empty title falls back to the owner's component name, which lets a test tell
    // from the payload's title which control's request won. Anchor and bounds are in the owner's
    // own coordinates: a 40 x 40 control passes (20, 20) and {0, 0, 40, 40}.
    static void show (Overlay& overlay, juce::Component& owner, juce::Component& in, Trigger trigger,
                      const juce::String& value = "42", bool force = false, const juce::String& note = {},
                      const juce::String& title = {})
    {
        overlay.showFor (owner, in, owner.getLocalBounds().toFloat().getCentre(), owner.getLocalBounds().toFloat(),
                         title.isEmpty() ? owner.getName() : title, value, note, {}, juce::Colour (0xFFD86A00), false,
                         trigger, force);
    }

    void show (juce::Component& owner, Trigger trigger, const juce::String& value = "42", bool force = false)
    {
        show (overlay, owner, host, trigger, value, force);
    }

    // Steps the clock by `ms` and runs the timer as the message loop would.
    void tick (double ms, Overlay& which)
    {
        // The clock moves first so the callback sees the new time. The callback is called directly
        // and therefore runs even when the overlay has stopped its timer, which is why tests check
        // isTimerRunning separately.
        clock.advance (ms);
        which.timerCallback();
    }
    void tick (double ms) { tick (ms, overlay); }

    // Visibility alone is not enough, since a component can be visible at alpha 0 and draw
    // nothing.
    static bool shown (const Overlay& overlay) { return overlay.isVisible() && overlay.getAlpha() > 0.99f; }

    // Member order matters: the clock exists before the overlay is built, and the overlay,
    // declared last, is destroyed first, while its host, both controls and the clock are still
    // alive.
    orlune::test::ui::ManualReadoutClock clock;
    juce::Component host;
    juce::Component a {"Cutoff"}, b {"Resonance"};
    Overlay overlay;
};

TEST_F (ReadoutOverlay, StartsHiddenOutsideAnyHost)
{
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (overlay.getAlpha(), 0.0f);
    EXPECT_EQ (overlay.getParentComponent(), nullptr);
    EXPECT_TRUE (overlay.isAlwaysOnTop());
    // Both start true so that the check below passes only if the overlay reports false for itself
    // and for its children.
    bool self = true, children = true;
    overlay.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children);
    EXPECT_FALSE (overlay.isTimerRunning());
}

TEST_F (ReadoutOverlay, HoversEveryTenMillisecondsShowAfterTheFirstPlusTheDelayWithTheLatestTexts)
{
    // Request i arrives at i * 10 ms and the tick after it moves the clock to (i + 1) * 10 ms. The
    // delay counts from the first request; if every new hover restarted it, requests 10 ms apart
    // would postpone the box for as long as they kept coming.
    for (int i = 0; i <= 16; ++i)
    {
        show (a, Trigger::hover, juce::String (i));
        EXPECT_EQ (shown (overlay), i >= 15) << "at " << i * 10 << " ms";
        if (i < 15)
        {
            EXPECT_TRUE (overlay.isHoverPending());
            EXPECT_EQ (overlay.getTimerInterval(), 16) << "the timer runs at 16 ms while a hover waits";
        }
        tick (10.0);
        // This tick reaches 150 ms, so the callback shows the box, not a new request. The last
        // texts handed over were those of 140 ms, hence the value "14".
        if (i == 14)
        {
            ASSERT_TRUE (shown (overlay)) << "due 150 ms after the first request";
            EXPECT_EQ (overlay.getPayload().value, "14") << "the latest texts";
            EXPECT_EQ (overlay.getParentComponent(), &host);
            // The control's right edge is 140 and the box starts 20 px beyond it, at 160. The
            // control's centre is at y = 220, and half of the 44 px height above that gives 198.
            EXPECT_EQ (overlay.getBounds(), juce::Rectangle<int> (160, 198, 164, 44));
            EXPECT_EQ (overlay.getPlacementSlot(), Slot::right);
        }
    }
    EXPECT_EQ (Overlay::activeOverlayStorage(), &overlay);
}

TEST_F (ReadoutOverlay, TheDragOwnerRefusesOtherHoversUntilItReleases)
{
    show (a, Trigger::press, "1", true);
    ASSERT_TRUE (shown (overlay));
    EXPECT_EQ (Overlay::dragOwnerStorage(), &a);
    EXPECT_FALSE (overlay.isTimerRunning()) << "nothing due: the timer is off";

    show (b, Trigger::hover);
    EXPECT_FALSE (overlay.isHoverPending()) << "B's hover is ignored";
    // 200 ms is past the hover delay, so a hover of B's that had been kept waiting would have
    // replaced the title by now.
    tick (200.0);
    EXPECT_EQ (overlay.getPayload().title, "Cutoff");

    // The release gives the drag back but leaves A's box up; B's hover is then accepted and still
    // has to wait its full 150 ms.
    show (a, Trigger::release, "1", true);
    EXPECT_EQ (Overlay::dragOwnerStorage(), nullptr);
    show (b, Trigger::hover);
    EXPECT_TRUE (overlay.isHoverPending());
    tick (150.0);
    EXPECT_EQ (overlay.getPayload().title, "Resonance");
    EXPECT_TRUE (shown (overlay));
}

TEST_F (ReadoutOverlay, GraceKeepsTheBoxAndRefusesOtherHoversButNotPresses)
{
    show (a, Trigger::press, "1", true);
    // Releasing first leaves no drag owner, so the refusal of B's hover further down is the work
    // of the grace alone.
    show (a, Trigger::release, "1", true);
    overlay.hideWithGrace (a);
    EXPECT_EQ (Overlay::graceOwnerStorage(), &a);
    EXPECT_EQ (overlay.getTimerInterval(), 33) << "the timer runs at 33 ms during grace";

    tick (100.0);
    show (b, Trigger::hover);
    EXPECT_FALSE (overlay.isHoverPending()) << "B's hover inside A's grace is ignored";
    // 100 + 49 = 149 ms, the last whole millisecond inside the grace; the next tick lands on 150
    // and hides the box, so the end itself counts as expired.
    tick (49.0);
    EXPECT_TRUE (shown (overlay)) << "still within 150 ms";
    tick (1.0);
    EXPECT_FALSE (overlay.isVisible()) << "hidden 150 ms after the grace began";
    EXPECT_FALSE (overlay.isTimerRunning());
    EXPECT_EQ (Overlay::graceOwnerStorage(), nullptr);
    EXPECT_EQ (Overlay::activeOverlayStorage(), nullptr);

    // B's press during A's grace shows at once and ends the grace.
    show (a, Trigger::press, "1", true);
    show (a, Trigger::release, "1", true);
    overlay.hideWithGrace (a);
    tick (50.0);
    show (b, Trigger::press, "7", true);
    EXPECT_TRUE (shown (overlay));
    EXPECT_EQ (overlay.getPayload().title, "Resonance");
    EXPECT_EQ (Overlay::graceOwnerStorage(), nullptr);
    // A's grace had 100 ms left when B pressed, so 200 ms more would reveal a hide that was still
    // scheduled.
    tick (200.0);
    EXPECT_TRUE (shown (overlay)) << "the grace hide was cancelled";
}

// Press and drag count as one trigger class, so an unforced drag soon after a press keeps the old
// texts. The cases pin the interval between 83 ms, still too early, and 84 ms, late enough; force
// skips the wait, as at 50 ms.
TEST_F (ReadoutOverlay, NewTextsOfTheSameOwnerAndClassWaitForTheRefreshInterval)
{
    struct Case
    {
        double afterMs;
        bool force;
        const char* expected;
    };
    const Case cases[] = {{50.0, false, "old"}, {84.0, false, "new"}, {50.0, true, "new"}, {83.0, false, "old"}};
    for (const auto& c : cases)
    {
        // The forced press commits "old" at the current time, so every case measures its wait from
        // a fresh start.
        show (a, Trigger::press, "old", true);
        clock.advance (c.afterMs);
        show (a, Trigger::drag, "new", c.force);
        EXPECT_EQ (overlay.getPayload().value, c.expected) << c.afterMs << " ms, force " << c.force;
        show (a, Trigger::release, "x", true);
    }

    // Another trigger class of the same owner shows its texts at once.
    show (a, Trigger::press, "old", true);
    clock.advance (10.0);
    // Only 10 ms have passed and nothing is forced, so it is the change of class that lets the new
    // text through.
    show (a, Trigger::dragOver, "over");
    EXPECT_EQ (overlay.getPayload().value, "over");
}

TEST_F (ReadoutOverlay, ACommittingOverlayHidesTheOtherOne)
{
    Overlay other;
    show (a, Trigger::press, "1", true);
    // A gives the drag back while its box stays up, so B's press on the other overlay does not
    // compete with a held drag.
    show (a, Trigger::release, "1", true);
    ASSERT_TRUE (shown (overlay));

    show (other, b, host, Trigger::press);
    EXPECT_TRUE (shown (other));
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (Overlay::activeOverlayStorage(), &other);
}

// A request that may not be shown does more than get ignored: it takes down the visible box, drops
// a waiting hover and clears the active overlay. Both a press and a hover must do so, even when
// forced. A badge does not count as content, so a title and value that are empty, or become empty
// once sanitised, hide the box although "BASE" is given.
TEST_F (ReadoutOverlay, RequestsThatHideTheBox)
{
    struct Case
    {
        const char* name;
        int mode;
        const char* title;
        const char* value;
        const char* badge;
    };
    const Case cases[] = {
        {"Legacy mode", OrluneReadouts::legacy, "Cutoff", "42", ""},
        {"Off mode", OrluneReadouts::off, "Cutoff", "42", ""},
        {"a badge alone", OrluneReadouts::native, "", "", "BASE"},
        {"texts that sanitise to nothing", OrluneReadouts::native, " contract ", "Native value drag", "BASE"},
    };
    for (const auto& c : cases)
    {
        for (auto trigger : {Trigger::press, Trigger::hover})
        {
            // The previous case may have left Legacy or Off, in which the setup requests below
            // would not bring up a box to hide.
            OrluneReadouts::modeStorage() = OrluneReadouts::native;
            show (a, Trigger::press, "1", true);
            show (a, Trigger::release, "1", true);
            show (a, Trigger::hover); // a hover waiting as well
            ASSERT_TRUE (shown (overlay));

            OrluneReadouts::modeStorage() = c.mode;
            overlay.showFor (a, host, {20, 20}, {0, 0, 40, 40}, c.title, c.value, {}, c.badge, juce::Colours::orange,
                             false, trigger, true);
            EXPECT_FALSE (overlay.isVisible()) << c.name;
            EXPECT_FALSE (overlay.isHoverPending()) << c.name;
            EXPECT_EQ (Overlay::activeOverlayStorage(), nullptr) << c.name;
        }
    }
}

TEST_F (ReadoutOverlay, SanitisedLinesAndTransparentAccent)
{
    // Phrases are removed wherever they occur, even inside a word, as "subcontracted" becoming
    // "subed" shows. Matching is case-sensitive, so "Contract" survives. Just the ends are
    // trimmed: taking "contract" out of "gain contract db" leaves both inner spaces.
    const std::pair<const char*, const char*> lines[] = {
        {"Native value drag 42", "42"},
        {" contract ", ""},
        {"gain contract db", "gain  db"},
        {"subcontracted", "subed"},
        {"Contract", "Contract"},
        {"base normalized 0.5 target-domain truth", "0.5"},
    };
    for (const auto& [in, out] : lines)
        EXPECT_EQ (Overlay::sanitiseLine (in), out) << in;

    // The same cleaning is applied to requests, not merely offered as a helper. The accent has
    // alpha 0, so its colour part is ignored and white is stored.
    overlay.showFor (a, host, {20, 20}, {0, 0, 40, 40}, " Cutoff ", "Native value drag 42", {}, {},
                     juce::Colour (0x00123456), false, Trigger::press, true);
    EXPECT_EQ (overlay.getPayload().title, "Cutoff");
    EXPECT_EQ (overlay.getPayload().value, "42");
    EXPECT_EQ (overlay.getPayload().accentColour, juce::Colours::white);
}

TEST_F (ReadoutOverlay, BoxSizeFollowsTheTexts)
{
    const juce::String longText ("An extremely long value text that no readout box could ever hold in one line");
    struct Case
    {
        const char* name;
        juce::String title, value, note, badge;
        int width, height;
    };
    // Width ranges from 164 for short texts to a cap of 316, whether the value or the title with
    // its badge is too long. Height depends on the note, which adds 14 px (44 to 58); long text
    // does not wrap into a taller box.
    const Case cases[] = {
        {"short", "Cutoff", "42", {}, {}, 164, 44},
        {"a note", "Mid Q", "Q 8", "Clamped from Q 12.35", {}, 164, 58},
        {"a long value", "Cutoff", longText, {}, {}, 316, 44},
        {"a long title and badge", longText, "1", {}, "BASE", 316, 44},
    };
    for (const auto& c : cases)
    {
        overlay.showFor (a, host, {20, 20}, {0, 0, 40, 40}, c.title, c.value, c.note, c.badge, juce::Colours::orange,
                         false, Trigger::press, true);
        EXPECT_EQ (overlay.getWidth(), c.width) << c.name;
        EXPECT_EQ (overlay.getHeight(), c.height) << c.name;
        // Takes the box down so the next case, which uses the same owner, starts without one on
        // screen.
        overlay.hideImmediately();
    }
}

TEST_F (ReadoutOverlay, DestroyingAShownOverlayLeavesNoOwnership)
{
    for (bool grace : {false, true})
    {
        auto shownOverlay = std::make_unique<Overlay>();
        show (*shownOverlay, a, host, Trigger::press);
        // A press leaves A as drag owner, while hideWithGrace makes it grace owner, so the two
        // rounds destroy the overlay in different states. The assertion proves there was ownership
        // to clear.
        if (grace)
            shownOverlay->hideWithGrace (a);
        ASSERT_NE (grace ? Overlay::graceOwnerStorage() : Overlay::dragOwnerStorage(), nullptr);
        shownOverlay.reset();
        EXPECT_EQ (Overlay::activeOverlayStorage(), nullptr) << grace;
        EXPECT_EQ (Overlay::dragOwnerStorage(), nullptr) << grace;
        EXPECT_EQ (Overlay::graceOwnerStorage(), nullptr) << grace;
        EXPECT_EQ (Overlay::graceUntilMsStorage(), 0.0) << grace;
    }
}

// Controls and hosts deleted while a request of theirs waits, while they hold the drag or
// while their box is locked count as gone.
TEST_F (ReadoutOverlay, AnOwnerOrHostDeletedWhileAHoverWaitsDropsIt)
{
    for (bool deleteHost : {false, true})
    {
        auto owner = std::make_unique<juce::Component> ("Gone");
        // A separate host can be deleted without touching the fixture's controls. Deleting it
        // leaves the owner alive but without a parent, so the two rounds test the loss of either
        // side on its own.
        auto otherHost = std::make_unique<juce::Component>();
        otherHost->setSize (800, 500);
        owner->setBounds (100, 100, 40, 40);
        otherHost->addAndMakeVisible (*owner);

        show (overlay, *owner, *otherHost, Trigger::hover);
        ASSERT_TRUE (overlay.isHoverPending());
        if (deleteHost)
            otherHost.reset();
        else
            owner.reset();
        // The hover would be due exactly now, so the callback has to notice that the owner or host
        // is gone before it shows anything.
        tick (150.0);
        EXPECT_FALSE (overlay.isVisible()) << "deleted host " << deleteHost;
        EXPECT_FALSE (overlay.isHoverPending());
        EXPECT_EQ (overlay.getParentComponent(), nullptr) << "never added to a host";
        EXPECT_FALSE (overlay.isTimerRunning());
    }
}

TEST_F (ReadoutOverlay, AnOwnerDeletedMidDragNoLongerHoldsTheDrag)
{
    auto owner = std::make_unique<juce::Component> ("Gone");
    host.addAndMakeVisible (*owner);
    owner->setBounds (300, 300, 40, 40);
    show (*owner, Trigger::press);
    show (*owner, Trigger::drag);
    owner.reset();

    // Read straight after the deletion, with no release, tick or request in between: the stored
    // owner must read as null by itself, or B's hover would be refused for a control that no
    // longer exists.
    EXPECT_EQ (Overlay::dragOwnerStorage(), nullptr);
    show (b, Trigger::hover);
    tick (150.0);
    EXPECT_TRUE (shown (overlay));
    EXPECT_EQ (overlay.getPayload().title, "Resonance");
}

// Comparing owners by address alone would take the second control for the first and keep the box
// locked at y = 198. The new control's centre is at y = 320, so a fresh placement gives 320 - 22 =
// 298.
TEST_F (ReadoutOverlay, ANewControlAtADeletedControlsAddressNeverReusesItsLock)
{
    // Both controls live in the same storage, so the second has the first one's address.
    alignas (juce::Component) unsigned char storage[sizeof (juce::Component)];
    auto* first = new (storage) juce::Component ("First");
    host.addAndMakeVisible (first);
    first->setBounds (100, 200, 40, 40);
    show (*first, Trigger::press);
    show (*first, Trigger::drag);
    ASSERT_EQ (overlay.getBounds(), juce::Rectangle<int> (160, 198, 164, 44));
    // Objects built by placement new need an explicit destructor call. It also detaches the
    // control from the host, which would otherwise keep a pointer into storage about to be reused.
    first->~Component(); // deleted mid-drag without hiding its readout

    auto* second = new (storage) juce::Component ("Second");
    ASSERT_EQ ((void*)second, (void*)storage);
    host.addAndMakeVisible (second);
    second->setBounds (100, 300, 40, 40);
    show (*second, Trigger::press);
    EXPECT_EQ (overlay.getBounds(), juce::Rectangle<int> (160, 298, 164, 44)) << "placed beside the new control";
    EXPECT_EQ (overlay.getPayload().title, "Second");

    overlay.hideImmediately();
    // The storage ends with this scope, before the fixture's host does, so the control has to
    // leave the host here.
    second->~Component();
}
} // namespace
