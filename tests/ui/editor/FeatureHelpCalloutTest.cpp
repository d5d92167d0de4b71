/*
 * Checks the help card by opening real cards in a window and reading their bounds, flags and
 * painted pixels. Every test except the tab choice one opens its cards through the fixture, which
 * attaches them to a parent beside a shared anchor and remembers them for cleanup. Cards delete
 * themselves once dismissed, so a test that waits for the end of one watches a SafePointer. Button
 * clicks, fades and the arming of outside presses need the message loop, so tests pump messages
 * before they check those results.
 */
#include "ui/editor/FeatureHelpCallout.h"

#include "support/MessagePump.h"
#include "ui/editor/FeatureHelpCatalog.h"
#include "ui/support/FakeUrlOpener.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using orlune::help::FeatureHelpCatalog;
using orlune::help::FeatureHelpRecord;
using SafeCallout = juce::Component::SafePointer<FeatureHelpCallout>;

// An unknown id is reported as a failure and then replaced by the first record, so callers still
// get a valid reference and the test runs on. This needs a catalogue with at least one record.
const FeatureHelpRecord& topic (const char* id)
{
    const auto* record = FeatureHelpCatalog::find (id);
    EXPECT_NE (record, nullptr) << id;
    return record != nullptr ? *record : FeatureHelpCatalog::records().front();
}

// A topic like "help.global" with its own link.
FeatureHelpRecord withLink (const FeatureHelpRecord& record, const char* url)
{
    // Works on a copy, so the catalogue's own record keeps its link for the other tests.
    auto copy = record;
    copy.learnMoreUrl = url;
    return copy;
}

// The editor's content component stand-in: a window with a peer, so presses reach the
// components under the pointer, and an anchor to open cards beside.
class FeatureHelpCalloutTest : public ::testing::Test
{
protected:
    // The anchor sits near the top left, where a card opens below it. The target lies above and to
    // the right of that card, so a press on its centre counts as outside.
    void SetUp() override
    {
        window.setBounds (0, 0, 1170, 832);
        window.addToDesktop (0);
        window.setVisible (true);
        window.addAndMakeVisible (anchor);
        window.addAndMakeVisible (target);
        anchor.setBounds (100, 100, 24, 24);
        target.setBounds (900, 20, 40, 40);
    }

    void TearDown() override
    {
        // Cards that already deleted themselves read as null here and are skipped. The rest are
        // dismissed without a fade, as no messages are pumped after the test to finish one.
        for (auto& callout : opened)
            if (callout != nullptr)
                callout->dismissImmediately();
        window.removeFromDesktop();
    }

    // Nothing here deletes the card: it owns itself and goes when dismissed. A parent passed in
    // must outlive the card, so tests with a local parent dismiss it themselves before the parent
    // goes out of scope. The anchor stays a child of the window whichever parent is used.
    FeatureHelpCallout& open (const FeatureHelpRecord& record, const juce::String& key = {},
                              juce::Component* parent = nullptr)
    {
        auto* callout = new FeatureHelpCallout (record, key);
        opened.push_back (callout);
        callout->attachTo (parent != nullptr ? *parent : window, anchor);
        return *callout;
    }

    struct PressTarget : juce::Component
    {
        int presses = 0;
        void mouseDown (const juce::MouseEvent&) override { ++presses; }
    };

    orlune::test::ui::HeadlessWindow window;
    juce::Component anchor;
    PressTarget target;
    // Safe pointers, not owners: they only tell TearDown which cards are still alive.
    std::vector<SafeCallout> opened;
};

TEST_F (FeatureHelpCalloutTest, OpensOnTheTabOfAMatchingKeyElseTheOverview)
{
    struct Case
    {
        const char* id;
        const char* key;
        int index;
        const char* activeLabel;
    };
    // Keys match exactly, so "Delta" does not find "delta", and a key that belongs to another
    // topic falls back like an unknown one. Index 0 is the overview.
    const Case cases[] = {
        {"help.synth", "delta", 3, "Delta"},
        {"help.synth", "engines", 1, "Engines"},
        {"help.synth", "", 0, "Overview"},
        {"help.synth", "Delta", 0, "Overview"},
        {"help.synth", "unknown", 0, "Overview"},
        {"help.lfo", "delta", 0, "Overview"},
        {"help.global", "global_lfos", 2, "Global LFOs"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " / '" + c.key + "'");
        // Built on the stack and never attached, so this covers only what the constructor decides.
        FeatureHelpCallout callout (topic (c.id), c.key);
        EXPECT_EQ (callout.stateIndex, c.index);
        // The overview has no state record of its own, so the pointer is null exactly when the
        // index is 0.
        EXPECT_EQ (callout.activeState != nullptr, c.index > 0);
        int activeTabs = 0;
        // Unused slots are null. A topic without a tab row still has its overview tab in slot 0,
        // so one active tab is expected there too.
        for (auto& tab : callout.tabs)
            if (tab != nullptr && tab->active)
            {
                ++activeTabs;
                EXPECT_EQ (tab->label, c.activeLabel);
            }
        EXPECT_EQ (activeTabs, 1);
    }
}

TEST_F (FeatureHelpCalloutTest, CardWidthTabRowAndHeightBases)
{
    auto& synth = open (topic ("help.synth"));
    EXPECT_EQ (synth.getWidth(), 440);
    // Content width 406: three tabs and the overview with 4 px gaps.
    const int widths[] = {98, 98, 98, 100};
    // 406 less three 4 px gaps leaves 394. A quarter of that rounds down to 98 and the last slot
    // takes the remaining 100, so the row ends at 423, which is 440 less the 17 px padding.
    int x = 17;
    for (size_t slot = 0; slot < 4; ++slot)
    {
        EXPECT_EQ (synth.tabs[slot]->getBounds(), juce::Rectangle<int> (x, 17 + 64 + 10, widths[slot], 28));
        x += widths[slot] + 4;
    }
    // Height = paragraph + bullet rows + the base: 175 with a tab row, 127 without.
    EXPECT_EQ (synth.getHeight() - synth.bodyArea.getHeight() - synth.bulletsArea.getHeight(), 175);
    // Each bullet row is 32 px high, and this overview has four.
    EXPECT_EQ (synth.bulletsArea.getHeight(), 4 * 32);

    for (const char* id : {"help.lfo", "help.macro_bay"})
    {
        SCOPED_TRACE (id);
        auto& card = open (topic (id));
        EXPECT_EQ (card.tabs[1], nullptr);
        EXPECT_TRUE (card.tabs[0]->getBounds().isEmpty());
        // Without a tab row the paragraph moves up to y = 91, where the tabs would have started.
        // That and the row's spacing make the base 48 px smaller.
        EXPECT_EQ (card.bodyArea.getY(), 17 + 64 + 10);
        EXPECT_EQ (card.getHeight() - card.bodyArea.getHeight() - card.bulletsArea.getHeight(), 127);
    }

    // A narrow parent: the card is the parent less the 12 px margins.
    juce::Component narrow;
    // 300 less 12 px on both sides gives 276, below the usual 440.
    narrow.setBounds (0, 0, 300, 832);
    window.addAndMakeVisible (narrow);
    auto& small = open (topic ("help.synth"), {}, &narrow);
    EXPECT_EQ (small.getWidth(), 276);
    EXPECT_EQ (small.getX(), 12);
    small.dismissImmediately(); // before its parent, whose presses it listens to, goes
}

TEST_F (FeatureHelpCalloutTest, TabChangeKeepsTheCentre)
{
    auto& card = open (topic ("help.filter_core")); // overview: five bullets
    const auto before = card.getBounds();
    const int bodyBefore = card.bodyArea.getHeight();
    card.tabs[1]->triggerClick(); // "Dual Filters": no bullets
    // triggerClick only posts the click, so the new state appears once messages are pumped.
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return card.stateIndex == 1; }));

    const auto after = card.getBounds();
    // The header and tab row stay the same, so the height shrinks by the five bullet rows, 160 px,
    // plus whatever the paragraph lost.
    EXPECT_EQ (before.getHeight() - after.getHeight(), 5 * 32 + (bodyBefore - card.bodyArea.getHeight()));
    // One pixel of slack, because halving an odd height rounds.
    EXPECT_NEAR (after.getCentreY(), before.getCentreY(), 1);
    EXPECT_NEAR (after.getCentreX(), before.getCentreX(), 1);
    EXPECT_TRUE (card.bulletsArea.isEmpty());
    EXPECT_TRUE (card.tabs[1]->active);
    EXPECT_FALSE (card.tabs[0]->active);
}

TEST_F (FeatureHelpCalloutTest, PlacementAroundTheAnchorStaysInsideTheMargin)
{
    // Below when it fits, else above, else right, else left; with room nowhere (the bottom-
    // right corner for this card), below and clamped into the margin.
    struct Case
    {
        const char* name;
        juce::Rectangle<int> parent, anchor;
        const char* expected;
    };
    // The usable area of the large parent ends at x = 1158 and y = 820. An anchor at y = 790 would
    // put a card below it at 790 + 24 + 10 = 824, already too low, and one at x = 1130 would put a
    // card right of it at 1164, already too far. The two anchors at y = 400 leave 386 px below and
    // 378 above, too little for this card, so it goes to a side.
    const Case cases[] = {
        {"top-left", {0, 0, 1170, 832}, {100, 100, 24, 24}, "below"},
        {"near the bottom", {0, 0, 1170, 832}, {700, 790, 24, 24}, "above"},
        {"near the left edge", {0, 0, 1170, 832}, {14, 400, 24, 24}, "right"},
        {"near the right edge", {0, 0, 1170, 832}, {1130, 400, 24, 24}, "left"},
        {"bottom-right corner", {0, 0, 1170, 832}, {1130, 790, 24, 24}, "clamped"},
        {"small parent", {0, 0, 460, 420}, {200, 200, 24, 24}, "clamped"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::Component parent;
        // Each parent starts at the window's origin, so the anchor's bounds in the window and the
        // card's bounds in the parent can be compared directly.
        parent.setBounds (c.parent);
        window.addAndMakeVisible (parent);
        anchor.setBounds (c.anchor);
        auto& card = open (topic ("help.global"), {}, &parent);
        const auto b = card.getBounds();
        const auto a = c.anchor;
        const juce::String expected (c.expected);
        if (expected == "below")
            EXPECT_EQ (b.getY(), a.getBottom() + 10);
        else if (expected == "above")
            EXPECT_EQ (b.getBottom(), a.getY() - 10);
        else if (expected == "left" || expected == "right")
        {
            EXPECT_EQ (expected == "left" ? b.getRight() : b.getX(),
                       expected == "left" ? a.getX() - 10 : a.getRight() + 10);
            EXPECT_NEAR (b.getCentreY(), a.getCentreY(), 1);
        }
        else
        {
            // Clamped: at the margin's bottom-right, as near the anchor as the area allows.
            EXPECT_EQ (b.getBottom(), c.parent.getHeight() - 12);
        }
        // Holds for every case and covers the edges the branches above leave unchecked.
        EXPECT_TRUE (parent.getLocalBounds().reduced (12).contains (b)) << b.toString();
        card.dismissImmediately();
        window.removeChildComponent (&parent);
    }
}

TEST_F (FeatureHelpCalloutTest, FadesInAndEscapeFadesOutOnce)
{
    auto& card = open (topic ("help.global"));
    SafeCallout safe (&card);
    EXPECT_EQ (card.alpha, 0.0f);
    EXPECT_EQ (card.getAlpha(), 0.0f);
    const double start = card.fadeStartMs; // the fade's own start, not this later line's
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return card.alpha >= 1.0f; }));
    // Only a lower bound is tested, so a slow machine that takes longer to fade does not fail.
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - start, 85.0);
    EXPECT_EQ (card.getAlpha(), 1.0f);

    // Shift+Escape and other keys are left to others.
    EXPECT_FALSE (card.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (card.keyPressed (juce::KeyPress ('a')));
    EXPECT_FALSE (card.dismissing);

    EXPECT_TRUE (card.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (card.dismissing);
    const double fadeStart = card.fadeStartMs;
    // Lets the clock move on, so a fade restarted by the second Escape would show a different
    // start time. No messages are pumped meanwhile, so the card still exists for the next line.
    juce::Thread::sleep (20);
    EXPECT_TRUE (card.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (card.fadeStartMs, fadeStart);

    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return safe == nullptr; }));
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - fadeStart, 75.0);
    // The card is gone by now; its address is only compared with the window's children.
    EXPECT_EQ (window.getIndexOfChildComponent (&card), -1);
}

TEST_F (FeatureHelpCalloutTest, OutsidePressesDismissFromTheNextTurnAndStillReachTheirTarget)
{
    auto& card = open (topic ("help.global"));
    SafeCallout safe (&card);

    // The press that opened the card is still being handled: not yet armed.
    window.clickAt (target.getBounds().getCentre().toFloat());
    EXPECT_EQ (target.presses, 1);
    EXPECT_FALSE (card.dismissing);

    // Arming arrives as a posted message, so the card ignores outside presses until the loop has
    // run once.
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    ASSERT_TRUE (card.outsideClickArmed);

    // A press on the card itself keeps it.
    window.clickAt (card.getBounds().getCentre().toFloat());
    EXPECT_FALSE (card.dismissing);

    window.clickAt (target.getBounds().getCentre().toFloat());
    // The dismissing press is not swallowed: the component under it receives it as well.
    EXPECT_EQ (target.presses, 2);
    EXPECT_TRUE (card.dismissing);
    EXPECT_TRUE (orlune::test::pumpMessagesUntil ([&] { return safe == nullptr; }));
}

TEST_F (FeatureHelpCalloutTest, CloseButtonDismisses)
{
    auto& card = open (topic ("help.arp"));
    card.closeButton.triggerClick();
    // Waits for the start of the dismissal rather than the deletion, because the next check still
    // reads the card. The 41 there is the 17 px padding plus the button's 24 px width.
    EXPECT_TRUE (orlune::test::pumpMessagesUntil ([&] { return card.dismissing; }));
    EXPECT_EQ (card.closeButton.getBounds(), juce::Rectangle<int> (card.getWidth() - 41, 15, 24, 24));
}

TEST_F (FeatureHelpCalloutTest, OnlyHttpsLinksShowTheLinkButton)
{
    const auto base = topic ("help.global");
    // The reference height needs a topic without a link of its own; an https link on it in the
    // catalogue would break the comparisons below.
    const auto plain = open (base).getHeight();

    struct Case
    {
        const char* url;
        bool shown;
    };
    const Case cases[] = {
        {"https://manual.orlune.test/global", true},
        {"", false},
        {"http://manual.orlune.test/global", false},
        {"file:///usr/share/doc/index.html", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.url);
        const auto record = withLink (base, c.url);
        auto& card = open (record);
        EXPECT_EQ (card.learnMoreButton.isVisible(), c.shown);
        // The link adds 74 px: the 38 px button, an 8 px gap, the 16 px hint line and 12 px more.
        EXPECT_EQ (card.getHeight() - plain, c.shown ? 74 : 0);
        // A refused link is dropped from the card, not just hidden.
        EXPECT_EQ (card.learnMoreUrl, c.shown ? juce::String (c.url) : juce::String());
        if (c.shown)
        {
            EXPECT_EQ (card.learnMoreButton.label, "Open Manual");
            EXPECT_EQ (card.learnMoreButton.getBounds(),
                       juce::Rectangle<int> (17, card.getHeight() - 17 - 24 - 38, card.getWidth() - 34, 38));
            // The hint line under the button is drawn.
            ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return card.alpha >= 1.0f; }));
            const auto image = orlune::test::ui::paintToImage (card);
            const juce::Rectangle<int> hint (17, card.getHeight() - 33, card.getWidth() - 34, 16);
            EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (image, hint, juce::Colour (0xff12141a)), 20);
        }
        card.dismissImmediately();
    }
}

TEST_F (FeatureHelpCalloutTest, TheLinkButtonHandsExactlyItsUrlToTheBrowser)
{
    // Stands in for the browser, so it has to exist before the click.
    orlune::test::ui::FakeUrlOpener opener;
    const auto record = withLink (topic ("help.global"), "https://manual.orlune.test/global?lang=en");
    auto& card = open (record);
    card.learnMoreButton.triggerClick();
    const auto arguments = opener.waitForArguments();
    // One argument, with the query string unchanged: the link is neither split nor escaped on the
    // way.
    ASSERT_EQ (arguments.size(), 1);
    EXPECT_EQ (arguments[0], "https://manual.orlune.test/global?lang=en");
    EXPECT_FALSE (card.dismissing);
}
// Every topic as a picture (<build>/ui-gallery/help-<topic>.png), the synth topic with a
// manual link; each shows its near-black card, orange border, title and paragraph.
TEST_F (FeatureHelpCalloutTest, GalleryOfEveryTopic)
{
    using namespace orlune::test::ui;
    for (const auto& source : FeatureHelpCatalog::records())
    {
        const juce::String id (source.id);
        SCOPED_TRACE (id);
        const auto record = id == "help.synth" ? withLink (source, "https://manual.orlune.test/synth") : source;
        auto& card = open (record);
        ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return card.alpha >= 1.0f; }));
        // Painted at double scale, so card coordinates are multiplied by 2 below, while the
        // literal areas for fill and border are already in image pixels.
        const auto image = paintToImage (card, 2.0f);
        writeToGallery (image, "help-" + id.fromFirstOccurrenceOf ("help.", false, false) + ".png");

        const juce::Colour cardFill (0xff12141a), orange (0xffff8c00);
        EXPECT_LE (nearestDistance (image, {20, 200, 10, 10}, cardFill), 6);
        EXPECT_LE (nearestDistance (image, {200, 0, 200, 3}, orange), 60);
        const auto title = juce::Rectangle<int> (95, 17, 200, 30) * 2;
        EXPECT_GT (countPixelsDifferingFrom (image, title, cardFill), 50);
        EXPECT_GT (countPixelsDifferingFrom (image, card.bodyArea * 2, cardFill), 200);
        // The other topics are shown as the catalogue has them, so giving one of them an https
        // link makes this fail.
        EXPECT_EQ (card.learnMoreButton.isVisible(), id == "help.synth");
        card.dismissImmediately();
    }
}
} // namespace
