/*
 * Exercises the onboarding card from its buttons and key handling to fades, geometry and painting.
 * The fixture attaches a card to a container and collects the reasons it reports, while timer
 * callbacks are called by hand so that the fades advance by an exact number of steps. A dismissal
 * reports its reason at once, but the card object lives on until its fade-out has been ticked
 * through. Tests therefore either tick it to the end or delete it before making the next one.
 * Where real showing state or repaint requests matter, the components are put into a headless
 * window.
 */
#include "ui/editor/OnboardingCard.h"
#include "ui/support/BareXServer.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Card = OnboardingCard;
using Reason = Card::DismissReason;

// A card in a plain container, with every reported reason recorded. The card deletes itself,
// so the fixture only watches it through a safe pointer.
class OnboardingCardTest : public ::testing::Test
{
protected:
    void SetUp() override { container.setBounds (0, 0, 1340, 832); }

    // The safe pointer turns null once a card has deleted itself, and deleting null does nothing,
    // so this works whether or not the card is still there. It runs before the container member is
    // destroyed.
    void TearDown() override { delete card.getComponent(); }

    // The returned reference is valid only until the card deletes itself or is deleted. Making
    // another card overwrites the safe pointer, so the earlier one must be gone by then or nothing
    // would free it.
    Card& make (std::vector<Card::Step> steps, juce::Rectangle<int> area = {0, 0, 1340, 832})
    {
        auto* created = new Card (std::move (steps), [this] (Reason reason)
                                  {
                                      reasons.push_back (reason);
                                      // Sampled during the callback, because the card is hidden by
                                      // the time the caller can look at it.
                                      visibleInCallback = card != nullptr && card->isVisible();
                                  });
        card = created;
        created->attachToContainer (&container, area, nullptr);
        return *created;
    }

    static std::vector<Card::Step> steps (int count)
    {
        std::vector<Card::Step> result ((size_t)count);
        for (int i = 0; i < count; ++i)
            result[(size_t)i].title = "Step " + juce::String (i + 1);
        return result;
    }

    static std::vector<juce::String> labels (const Card& c)
    {
        std::vector<juce::String> result;
        for (const auto& model : c.getButtonModels())
            result.push_back (model.label);
        return result;
    }

    // Must not run past the end of a fade-out: the card deletes itself there and the reference
    // would dangle. Loops that go that far test the safe pointer before each tick.
    static void tick (Card& c, int times)
    {
        for (int i = 0; i < times; ++i)
            c.timerCallback();
    }

    void press (Card& c, juce::Point<int> at)
    {
        const auto position = at.toFloat();
        const auto now = juce::Time::getCurrentTime();
        // The event is built by hand and handed straight to the card, so the position is in the
        // card's own coordinates and no window or real mouse is involved.
        c.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, {}, 1.0f, 0.0f,
                                       0.0f, 0.0f, 0.0f, &c, &c, now, position, now, 1, false));
    }

    juce::Component container;
    juce::Component::SafePointer<Card> card;
    std::vector<Reason> reasons;
    bool visibleInCallback = false;
};
} // namespace

TEST_F (OnboardingCardTest, ButtonsFollowThePositionInTheTourAndClosingLabelsNameTheirReason)
{
    struct Case
    {
        int count;
        int index;
        std::vector<juce::String> expected; // in model order
    };
    const Case cases[] = {
        {3, 0, {"Skip", "Next"}},
        {3, 1, {"Skip", "Next", "Back"}},
        {3, 2, {"Done", "Back"}},
    };
    // Walk a three-step card with the real buttons and check labels, styles and places.
    auto& walked = make (steps (3));
    // Searches afresh on each call, since moving to another step rebuilds the buttons and earlier
    // pointers may no longer be good. A null result means that the step has no such button.
    auto findButton = [&walked] (const juce::String& label) -> juce::TextButton*
    {
        for (int i = 0; i < walked.getNumButtons(); ++i)
            if (walked.getButton (i)->getButtonText() == label)
                return walked.getButton (i);
        return nullptr;
    };
    for (const auto& c : cases)
    {
        if (c.count != 3)
            continue;
        SCOPED_TRACE ("step " + juce::String (c.index));
        ASSERT_EQ (walked.getCurrentIndex(), c.index);
        EXPECT_EQ (labels (walked), c.expected);
        auto* skip = findButton ("Skip");
        auto* back = findButton ("Back");
        auto* forward = findButton (c.index == 2 ? "Done" : "Next");
        ASSERT_NE (forward, nullptr);
        if (skip != nullptr)
        {
            EXPECT_EQ (skip->getX(), walked.calculateLayout().buttonRow.getX()) << "Skip sits at the left";
        }
        EXPECT_EQ (forward->getRight(), walked.calculateLayout().buttonRow.getRight()) << "the forward button at the right";
        if (back != nullptr)
        {
            EXPECT_LT (back->getRight(), forward->getX()) << "Back left of the forward button";
        }
        // The first two rounds move the card from 0 to 1 and from 1 to 2; the last round leaves
        // Done unclicked for the checks after the loop.
        if (c.index < 2)
            forward->onClick(); // Next: rebuilds the buttons from inside the click
    }
    EXPECT_TRUE (reasons.empty()) << "Next moves without closing";
    findButton ("Done")->onClick();
    ASSERT_EQ (reasons.size(), 1u);
    EXPECT_EQ (reasons[0], Card::Completed);
    EXPECT_TRUE (visibleInCallback) << "the callback runs before the card hides";
    EXPECT_FALSE (walked.isVisible());
    // The card is hidden but has not been ticked through its fade-out, so it still exists and has
    // to be freed before the next one is made.
    delete card.getComponent();

    // A one-step card: one Primary "Got it" and nothing else.
    auto& single = make (steps (1));
    EXPECT_EQ (labels (single), std::vector<juce::String>{"Got it"});
    EXPECT_EQ (single.getButtonModels()[0].style, Card::Primary);
    delete card.getComponent();

    // An empty list shows the default step.
    auto& fallback = make ({});
    EXPECT_EQ (fallback.getNumSteps(), 1);
    EXPECT_EQ (fallback.getCurrentStep().title, "Welcome to ORLUNE");
    delete card.getComponent();

    // A step's own actions replace the defaults; the label decides the reported reason.
    const std::pair<const char*, Reason> actions[] = {
        {"Maybe later", Card::Skipped},
        {"START", Card::Completed},
        {"skip done", Card::Skipped},
        {"Open", Card::ActionButton},
    };
    // The reason is read from the label: "START" shows that capitals do not matter, "skip done"
    // holds words for two reasons and Skipped wins, and "Open" matches neither and falls back to
    // ActionButton.
    for (const auto& [label, reason] : actions)
    {
        SCOPED_TRACE (label);
        reasons.clear();
        int clicked = 0;
        auto step = steps (1);
        // The action captures the local counter by reference, so the card has to be deleted before
        // this round of the loop ends.
        step[0].actions = {{label, [&clicked] { ++clicked; }, Card::Secondary}};
        auto& withAction = make (step);
        ASSERT_EQ (withAction.getNumButtons(), 1);
        withAction.getButton (0)->onClick();
        EXPECT_EQ (clicked, 1);
        ASSERT_EQ (reasons.size(), 1u);
        EXPECT_EQ (reasons[0], reason);
        delete card.getComponent();
    }
}

TEST_F (OnboardingCardTest, EscapePressesAndALostHostCloseTheCardOnce)
{
    auto& escaped = make (steps (2));
    EXPECT_FALSE (escaped.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_TRUE (reasons.empty()) << "Escape with Ctrl does nothing";
    EXPECT_FALSE (escaped.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (escaped.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    // A card that is already closing still consumes Escape, so the key does not travel on to
    // whatever lies behind it, but no second reason is added.
    EXPECT_TRUE (escaped.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (reasons, std::vector<Reason>{Card::EscapeKey}) << "plain Escape twice reports once";
    delete card.getComponent();

    reasons.clear();
    auto& pressed = make (steps (2));
    press (pressed, pressed.getCardBounds().getCentre());
    EXPECT_TRUE (reasons.empty()) << "a press inside the card does nothing";
    // The text card is centred in 1340 x 832 with its left edge at 345 and its top at 201, so (5,
    // 5) is well outside it.
    press (pressed, {5, 5});
    EXPECT_EQ (reasons, std::vector<Reason>{Card::ClickedOutside});
    delete card.getComponent();

    // The container hidden: TargetLost on the next tick, even without a target.
    reasons.clear();
    auto& hosted = make (steps (2));
    // The container is visible but sits in no window, so a card without a target must not take
    // "not on screen" for a lost host.
    hosted.timerCallback();
    EXPECT_TRUE (reasons.empty());
    container.setVisible (false);
    hosted.timerCallback();
    EXPECT_EQ (reasons, std::vector<Reason>{Card::TargetLost});
    delete card.getComponent();
    container.setVisible (true);

    // A target that stops showing (its page switched away).
    reasons.clear();
    orlune::test::ui::ignoreXErrorsOnABareServer();
    orlune::test::ui::HeadlessWindow window;
    window.setBounds (0, 0, 800, 600);
    // A component counts as showing only when its top-level parent is on the desktop, so the page
    // needs a real window before it can stop showing.
    window.addToDesktop (0);
    window.setVisible (true);
    juce::Component page;
    page.setBounds (100, 50, 600, 500);
    window.addAndMakeVisible (page);
    juce::Component layer;
    // The layer covers the window from its origin, so the card inside it and the page beside it
    // share the same coordinates and their bounds can be compared directly.
    layer.setBounds (window.getLocalBounds());
    window.addAndMakeVisible (layer);
    auto* followed = new Card (steps (2), [this] (Reason reason) { reasons.push_back (reason); });
    card = followed;
    // The 10 x 10 area differs from the page on purpose of the check below: bounds equal to the
    // page's can come only from following the target.
    followed->attachToContainer (&layer, {0, 0, 10, 10}, &page);
    followed->timerCallback();
    EXPECT_EQ (followed->getBounds(), page.getBounds()) << "the card follows its target";
    EXPECT_TRUE (reasons.empty());
    page.setVisible (false);
    followed->timerCallback();
    EXPECT_EQ (reasons, std::vector<Reason>{Card::TargetLost});
    // Freed here because its parent layer and its target page are locals of this test.
    delete card.getComponent();
    window.removeFromDesktop();
}

TEST_F (OnboardingCardTest, FadesInDeletesItselfAfterTheFadeOutAndNeverCallsBackWhenDeletedByItsOwner)
{
    auto& fading = make (steps (2));
    // Eight ticks must leave alpha at 0.9 or below and the ninth must take it above, which fixes
    // the speed of the fade-in to a single tick.
    tick (fading, 8);
    EXPECT_LE (fading.getAlpha(), 0.9f);
    tick (fading, 1);
    EXPECT_GT (fading.getAlpha(), 0.9f) << "alpha passes 0.9 after 9 ticks";
    // JUCE stores a component's alpha in eight bits, so two values that should match may differ by
    // one step of 1/255.
    EXPECT_NEAR (fading.getButton (0)->getAlpha(), fading.getAlpha(), 1.0f / 255.0f) << "buttons follow the fade";

    tick (fading, 60); // full opacity
    EXPECT_TRUE (fading.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    int ticks = 0;
    // The safe pointer ends the loop when the card deletes itself; the limit of 100 keeps a card
    // that never does from hanging the test.
    while (card != nullptr && ticks < 100)
    {
        card->timerCallback();
        ++ticks;
    }
    EXPECT_EQ (ticks, 15) << "deleted 15 ticks after a dismissal at full opacity";
    EXPECT_EQ (reasons.size(), 1u);

    // Dismissed during the fade-in: sooner.
    auto& early = make (steps (2));
    // After three ticks the card is still faint, so its fade-out starts from a lower alpha and has
    // less way to go than the 15 ticks measured above.
    tick (early, 3);
    early.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    ticks = 0;
    while (card != nullptr && ticks < 100)
    {
        card->timerCallback();
        ++ticks;
    }
    EXPECT_LT (ticks, 15);

    // The owner deletes it: no callback.
    reasons.clear();
    make (steps (2));
    // An owner's delete is not a dismissal, so the destructor must not report a reason; the
    // callback reaches into the fixture and an owner may be half torn down by then.
    delete card.getComponent();
    EXPECT_TRUE (reasons.empty());
}

TEST_F (OnboardingCardTest, ASettledCardAsksForNoRepaintSoTheEditorBelowIsNotRedrawnEveryTick)
{
    // The card covers the whole editor: each repaint it asks for redraws every page below it.
    orlune::test::ui::ignoreXErrorsOnABareServer();
    orlune::test::ui::HeadlessWindow window;
    window.setBounds (0, 0, 1340, 832);
    window.addToDesktop (0);
    window.setVisible (true);
    auto& settling = make (steps (2));
    window.addAndMakeVisible (container);

    // The baseline is read after the container has joined the window, because adding a visible
    // child asks for repaints of its own.
    const int beforeFade = window.getRepaintRequests();
    tick (settling, 3);
    EXPECT_GT (window.getRepaintRequests(), beforeFade) << "the fade-in repaints";

    // Sixty ticks are far more than the fade needs, so the count read below starts from a card
    // that has come to rest.
    tick (settling, 60);
    EXPECT_EQ (settling.getAlpha(), 1.0f) << "the fade lands exactly on full opacity";
    const int settled = window.getRepaintRequests();
    tick (settling, 30);
    EXPECT_EQ (window.getRepaintRequests(), settled) << "nothing moves, nothing is repainted";

    settling.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    // Two ticks stay far below the 15 that a full fade-out takes, so the card still exists and the
    // reference can be used.
    tick (settling, 2);
    EXPECT_GT (window.getRepaintRequests(), settled) << "the fade-out repaints again";
    delete card.getComponent();
    // The container belongs to the fixture and outlives this local window, so it is taken out
    // before the window goes.
    window.removeChildComponent (&container);
    window.removeFromDesktop();
}

TEST_F (OnboardingCardTest, GeometryFollowsTheHostAndTheStep)
{
    Card::Step pictureStep;
    // The step's kind is left at its default, so the media layout checked further down has to come
    // from the picture alone.
    pictureStep.media.type = 1;
    pictureStep.media.image = juce::Image (juce::Image::RGB, 40, 20, true);

    struct Case
    {
        const char* name;
        juce::Rectangle<int> host;
        Card::Step step;
        juce::Rectangle<int> cardBounds;
    };
    // Bounds are host-relative and centred: 1340 - 650 leaves 345 on each side and 832 - 430
    // leaves 201. A card larger than its host gets a negative origin, as 200 - 320 = -120 gives x
    // = -60. The picture card is the host less its margins: 1100 - 2 * 46 = 1008 and 832 - 2 * 70
    // = 692.
    const Case cases[] = {
        // 1100 / 22 = 50, clamped to 46 on both sides.
        {"1100 wide, picture", {0, 0, 1100, 832}, pictureStep, {46, 70, 1008, 692}},
        {"text card keeps its size", {0, 0, 1340, 832}, {}, {345, 201, 650, 430}},
        {"below 364 the card stays 320", {0, 0, 300, 600}, {}, {-10, 85, 320, 430}},
        {"smallest 320 x 260", {0, 0, 200, 200}, {}, {-60, -30, 320, 260}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& shown = make ({c.step}, c.host);
        EXPECT_EQ (shown.getCardBounds(), c.cardBounds);
        delete card.getComponent();
    }
    EXPECT_EQ (make ({pictureStep}).getCurrentStep().kind, 1) << "a text step with a picture lays out as media";
    delete card.getComponent();

    // The body's length sizes the paragraph and the text block.
    for (const auto& [length, height, lines, block] :
         std::vector<std::tuple<int, float, int, int>>{{181, 17.2f, 5, 174}, {180, 18.5f, 3, 142}})
    {
        SCOPED_TRACE (length);
        Card::Step step;
        step.body = juce::String::repeatedString ("x", length);
        auto& shown = make ({step});
        // 180 characters is the last length with the large type: 181 drops the height from 18.5 to
        // 17.2 and raises the line limit from 3 to 5, which makes the text block taller, 174
        // instead of 142.
        EXPECT_EQ (Card::paragraphHeightFor (length), height);
        EXPECT_EQ (Card::paragraphLinesFor (length), lines);
        EXPECT_EQ (shown.calculateLayout().header.getHeight(), block);
        delete card.getComponent();
    }

    // Crops.
    EXPECT_EQ (Card::sourceRectangleForCrop ({0.5f, 0.5f, 0.9f, 0.9f}, 1000, 500), juce::Rectangle<int> (500, 250, 500, 250));
    // A crop of zero width is widened to a hundredth of the image, here 10 of 1000 pixels. In the
    // crop above, a width of 0.9 starting at 0.5 is cut to the 500 pixels that remain.
    EXPECT_EQ (Card::sourceRectangleForCrop ({0.0f, 0.0f, 0.0f, 1.0f}, 1000, 500).getWidth(), 10);
    // A hundredth of 50 pixels is half a pixel, so the result also needs a floor of one pixel to
    // stay drawable.
    EXPECT_GE (Card::sourceRectangleForCrop ({0.0f, 0.0f, 0.0f, 1.0f}, 50, 500).getWidth(), 1);
    // Out-of-range values are pulled back into the image: x = 1.5 lands on the last column, 99,
    // with one pixel left, and y = -1 becomes 0 with the full height of 80.
    EXPECT_EQ (Card::sourceRectangleForCrop ({1.5f, -1.0f, 2.0f, 2.0f}, 100, 80), juce::Rectangle<int> (99, 0, 1, 80));

    // Value cards: stacked below 756 pixels, side by side from 756; three in 1000 inner.
    const auto narrow = Card::layoutValueCards ({0, 0, 755, 300}, 2, false);
    EXPECT_EQ (narrow[0].getX(), narrow[1].getX());
    EXPECT_LT (narrow[0].getBottom(), narrow[1].getY());
    const auto wide = Card::layoutValueCards ({0, 0, 756, 300}, 2, false);
    EXPECT_EQ (wide[0].getY(), wide[1].getY());
    EXPECT_LT (wide[0].getRight(), wide[1].getX());
    // 1036 less 36 for the sides leaves 1000; two gaps of 14 leave 972, which is 324 for each of
    // three cards.
    const auto three = Card::layoutValueCards ({0, 0, 1036, 300}, 3, false);
    for (const auto& r : three)
        EXPECT_EQ (r.getWidth(), 324);
    EXPECT_EQ (three[1].getX() - three[0].getRight(), 14);
}

TEST_F (OnboardingCardTest, PaintsTheStepWithDotsOnlyForToursAndNeverOnAHero)
{
    using namespace orlune::test::ui;
    const juce::Colour orange{0xffff8c00};

    const auto dotsDrawn = [&] (std::vector<Card::Step> stepsToShow)
    {
        auto& shown = make (std::move (stepsToShow));
        // The card is brought to full opacity before it is painted, since a half-faded one would
        // blend the colours that are searched for.
        tick (shown, 60);
        const auto footer = shown.calculateLayout().footer;
        const auto image = paintToImage (shown);
        // An empty footer counts as no dots and skips the search, which would have no pixels to
        // look at.
        const bool drawn = !footer.isEmpty() && nearestDistance (image, footer, orange) < 60;
        delete card.getComponent();
        return drawn;
    };
    EXPECT_TRUE (dotsDrawn (steps (3)));
    EXPECT_FALSE (dotsDrawn (steps (1)));
    // Two steps would normally ask for dots, so their absence here comes from the kind alone.
    auto heroes = steps (2);
    for (auto& step : heroes)
        step.kind = 3;
    EXPECT_FALSE (dotsDrawn (heroes));

    // The texts are drawn, in their colours, over the dimmed backdrop.
    Card::Step step;
    step.eyebrow = "CAPTION";
    step.title = "Headline";
    step.body = "A paragraph of text.";
    auto& shown = make ({step});
    tick (shown, 60);
    const auto image = paintToImage (shown);
    const auto layout = shown.calculateLayout();
    // The two strips do not overlap: the caption is looked for in the header's top 22 rows, and
    // the headline in the 50 rows that start 26 below the top.
    EXPECT_LT (nearestDistance (image, layout.header.withHeight (22), orange), 40) << "caption";
    EXPECT_LT (nearestDistance (image, layout.header.withTrimmedTop (26).withHeight (50), juce::Colour (0xfff7f1e8)), 40)
        << "headline";
    // This point lies outside the card, so the colour is the backdrop's own; black at 0.88 alpha
    // also shows that the image keeps its transparency.
    EXPECT_TRUE (pixelMatches (image, 5, 5, juce::Colours::black.withAlpha (0.88f), 3)) << "backdrop";
}
