/*
 * Drives the FX rack panel through the gestures a user has (bay clicks, drops, reorder drags, card
 * buttons, focus) and checks that cards, engine and saved state agree after each. Nearly all tests
 * run on a fresh processor and editor, and call the panel's handlers directly instead of sending
 * real mouse input. The helpers in the fixture turn card positions into drop points and read back
 * the engine's order and the undo depth, so a test can tell an edit that counts as a step from one
 * that must not. Card moves are animated and button clicks arrive through the message loop, so
 * tests finish the animations or pump messages before they read the outcome. One test builds a
 * second panel over a forwarding rack interface that can be told to fail.
 */
#include "ui/fx/rack/FxRackTestSupport.h"

#include "core/OrluneEQOwnershipState.h"
#include "dsp/fx/OrluneEQAnalyzerService.h"
#include "dsp/fx/ZuzorudivEngine.h"
#include "processor/PluginProcessor.h"
#include "processor/state/FxRackStateTrees.h"
#include "processor/state/undo/UndoHistory.h"
#include "support/MessagePump.h"
#include "ui/editor/FeatureHelpHotspot.h"
#include "ui/editor/PluginEditor.h"
#include "ui/header/HeaderPanel.h"
#include "ui/modulation/SourceBar.h"
#include "ui/mutation/RD_Panel2.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using RackEntries = std::vector<orlune::test::RackEntry>;

class FxRackEditing : public orlune::test::ui::FxRackFreshEditor
{
protected:
    // The undo depth. Tests take it before a gesture and compare afterwards, so a refused edit
    // shows as no change and an accepted one as exactly one more.
    size_t steps() const { return processor.soundState().undoHistory().getUndoStack().size(); }
    // The engine's own list of modules in chain order. Each entry holds the type, the lane and the
    // bypass flag; a module keeps its lane when it moves, so the lane numbers tell the order of
    // adding, not the place in the chain.
    RackEntries mirror() { return orlune::test::mirrorOf (*processor.getZuzorudivEngine()); }

    Zuzorudiv::FXBayCard& bayCard (Zuzorudiv::ModuleType type)
    {
        // Throws when no card has the type, so a wrong type ends the test at once instead of
        // handing back a reference to nothing.
        for (auto& card : rack->bayCards)
            if (card->type == type)
                return *card;
        throw std::runtime_error ("no bay card");
    }

    void click (Zuzorudiv::ModuleType type) { orlune::test::ui::clickBayCard (*rack, type); }

    // A drop on the rack at panel x (middle height of the chain).
    void drop (const juce::String& description, int x, juce::Component* source = nullptr)
    {
        // Calls the drop handler directly with a position in the rack panel's own coordinates, so
        // the scroll of the chain still has to be accounted for by the panel.
        rack->itemDropped ({description, source, {x, 100}});
    }

    // Card `from` dragged by its grip and dropped at panel x.
    void reorder (int from, int x)
    {
        // The reorder description names no card: the panel moves the one remembered in
        // draggedCard, which has to be set before the drop. The drop clears it again.
        rack->draggedCard = rack->cards[from];
        drop ("ZUZORUDIV_REORDER:", x, rack->cards[from]);
    }

    // Panel x of the left quarter of card `i` as it shows.
    int leftHalfOf (int i)
    {
        // Takes the card's destination rather than its current bounds, so the result holds while
        // the card is still sliding. The conversion from the container includes the scroll: card 2
        // at container x 470 with no scroll shows at 140 + 470 = 610, and a quarter of its 220 px
        // gives 665. For a card scrolled out to the left the result can be negative.
        const auto card =
            rack->getLocalArea (&rack->chainContainer, rack->cardAnimator.getComponentDestination (rack->cards[i]));
        return card.getX() + card.getWidth() / 4;
    }

    // Passing true puts every card at its final bounds instead of leaving it where the animation
    // had got to, so getBounds can be compared afterwards.
    void finishAnimations() { rack->cardAnimator.cancelAllAnimations (true); }

    // Compares ids in order, so two modules of the same type that are swapped still count as a
    // mismatch.
    bool cardsMatchEngine() { return orlune::test::ui::cardIdsOf (*rack) == orlune::test::ui::engineIdsOf (processor); }

    // A six-band EQ whose removal `refuse` makes fail stays, and the rack keeps its focus on it
    // with the other cards hidden; no step.
    void expectARefusedEqRemovalKeepsTheFocus (const std::function<void()>& refuse)
    {
        // The EQ is added with its services intact and becomes card 0, the delay card 1. The
        // failure is set up after focusing, so it can affect the removal alone.
        click (Zuzorudiv::OrluneEQ);
        click (Zuzorudiv::Delay);
        finishAnimations();
        auto* eq = rack->cards[0];
        rack->focusOnModule (eq);
        rack->finishOrluneEQFocusTransition();
        refuse();
        // Counted after refuse has run, so whatever refuse does to the state cannot be taken for a
        // step made by the removal.
        const auto before = steps();

        const auto ids = orlune::test::ui::engineIdsOf (processor);
        rack->removeModule (eq);
        EXPECT_EQ (orlune::test::ui::engineIdsOf (processor), ids);
        EXPECT_EQ (rack->cards.size(), 2);
        EXPECT_EQ (rack->focusedCard, eq);
        // The delay is still hidden, which shows that the refused removal did not leave focus
        // halfway.
        EXPECT_FALSE (rack->cards[1]->isVisible());
        EXPECT_EQ (steps(), before);
    }
};

// Forwards to the processor; can give an id the rack does not hold (no lane) or build a
// delay instead of the six-band EQ (no EQ module on the lane).
class FaultyRackInterface final : public ModularFXEngine
{
public:
    // The two faults differ in what is left in the processor: noLane inserts nothing at all, while
    // noEqModule inserts a real module of the wrong type that has to be taken out again.
    enum class Fault
    {
        none,
        noLane,
        noEqModule
    };

    explicit FaultyRackInterface (MirewhelpAudioProcessor& p)
        : processor (p)
    {
    }

    juce::String insertModuleAt (int index, const juce::String& type) override
    {
        // Returns before the processor is called, so the caller gets a non-empty id that looks
        // like success but matches no rack entry.
        if (fault == Fault::noLane)
            return "not-in-the-rack";
        return processor.insertModuleAt (index, fault == Fault::noEqModule ? juce::String ("Delay") : type);
    }
    void removeModule (const juce::String& id) override
    {
        // Noted before forwarding, so the attempt to remove an id the rack does not hold is
        // counted as well.
        removed.add (id);
        processor.removeModule (id);
    }
    void moveModule (int from, int to) override { processor.moveModule (from, to); }
    void setModuleBypass (const juce::String& id, bool bypass) override { processor.setModuleBypass (id, bypass); }
    void openModuleEditor (const juce::String& id) override { processor.openModuleEditor (id); }

    // Held by reference: the processor has to outlive this object.
    MirewhelpAudioProcessor& processor;
    Fault fault = Fault::none;
    juce::StringArray removed;
};
} // namespace

TEST_F (FxRackEditing, LaysOutBayChainSourceBarAndHelpAt800By600)
{
    // The areas keep 10 px gaps: the bay ends at 130 and the chain starts at 140, which leaves 800
    // - 140 - 10 = 650 for its width. The height is 600 less the 80 px source bar and three gaps,
    // so 490.
    EXPECT_EQ (rack->bayViewport.getBounds(), juce::Rectangle<int> (10, 10, 120, 490));
    EXPECT_EQ (rack->chainViewport.getBounds(), juce::Rectangle<int> (140, 10, 650, 490));
    EXPECT_EQ (rack->sourceBar->getBounds(), juce::Rectangle<int> (10, 510, 780, 80));
    EXPECT_EQ (rack->helpHotspot->getBounds(), juce::Rectangle<int> (776, 0, 20, 20));
    // An assertion that stops the test, because the loop below indexes eleven cards.
    ASSERT_EQ (rack->bayCards.size(), 11u);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ (rack->bayCards[(size_t)i]->getBounds(), juce::Rectangle<int> (10, 10 + 72 * i, 92, 64)) << i;
    // The last bay card starts at 10 + 72 * 10 = 730 and ends at 794; 10 px of margin make 804,
    // more than the 490 px viewport, so the bay scrolls.
    EXPECT_EQ (rack->bayContainer.getHeight(), 804);

    for (const auto type : {Zuzorudiv::Delay, Zuzorudiv::Reverb, Zuzorudiv::Chorus})
        click (type);
    // The clicks leave the cards on the move; without this the bounds below would be read
    // mid-animation.
    finishAnimations();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (rack->cards[i]->getBounds(), juce::Rectangle<int> (10 + 230 * i, 10, 220, 320)) << i;
    EXPECT_EQ (rack->chainContainer.getHeight(), 490);

    auto& route = rack->sourceBar->addRouteButton;
    EXPECT_EQ (route.getButtonText(), "OPEN MATRIX");
    EXPECT_EQ (route.getTooltip(), "Open Zadezo Dudodo");
    // Calling onClick runs the handler at once, so the page can be checked on the next line
    // without pumping messages.
    route.onClick();
    EXPECT_EQ (PluginEditorTestAccess::currentPage (*editor), 1) << "the matrix page";

    // A wide panel: the bay takes a seventh of the width, at most 200.
    rack->setBounds (0, 0, 1400, 700);
    // 1400 / 7 is exactly the cap of 200. At 910 the seventh is 130, below the cap, and the chain
    // starts after it and two gaps, at 150.
    EXPECT_EQ (rack->bayViewport.getWidth(), 200);
    rack->setBounds (0, 0, 910, 700);
    EXPECT_EQ (rack->bayViewport.getWidth(), 130);
    EXPECT_EQ (rack->chainViewport.getX(), 150);
}

// Landed fault 2: every edit from the rack shows in the cards at once, is exactly one undo
// step and lights the header's undo button; undo takes back the sound and the cards.
TEST_F (FxRackEditing, EveryRackEditShowsAtOnceAndIsOneUndoStep)
{
    const auto afterChangeMessage = [this]
    {
        // Sent synchronously, so the listeners have run when the undo button is read on the next
        // line.
        processor.sendSynchronousChangeMessage();
        EXPECT_TRUE (PluginEditorTestAccess::headerPanel (*editor)->undoButton.isEnabled());
    };
    // Starts with the empty rack as entry 0, so the size of the history equals the number of steps
    // expected after the next edit. It also serves as the list of states that undo and redo walk
    // through.
    std::vector<RackEntries> history{mirror()};
    const auto expectStep = [&] (const RackEntries& expected, const char* what)
    {
        SCOPED_TRACE (what);
        // Steps, engine, saved state and cards are all compared before the change message goes
        // out. A rack that refreshed its cards on that message alone would fail here.
        EXPECT_EQ (steps(), history.size());
        EXPECT_EQ (mirror(), expected);
        EXPECT_EQ (orlune::test::slotsOf (state()), expected);
        EXPECT_TRUE (cardsMatchEngine());
        afterChangeMessage();
        history.push_back (expected);
    };
    ASSERT_EQ (steps(), 0u);

    click (Zuzorudiv::Delay);
    EXPECT_EQ (bayCard (Zuzorudiv::Delay).instanceCount, 1);
    EXPECT_TRUE (rack->cards[0]->isVisible());
    expectStep ({{"Delay", 0, false}}, "bay click");

    // Panel x 141 is container x 1, left of the first card's middle at 120, so the reverb goes to
    // the front. It still gets lane 1, because the delay already holds lane 0.
    drop ("ZUZORUDIV_MODULE:Reverb", 141, &bayCard (Zuzorudiv::Reverb));
    expectStep ({{"Reverb", 1, false}, {"Delay", 0, false}}, "bay drop left of the first card");

    click (Zuzorudiv::Chorus);
    expectStep ({{"Reverb", 1, false}, {"Delay", 0, false}, {"Chorus", 2, false}}, "second click");

    finishAnimations();
    // The left half of card 2 means "before card 2". Taking card 0 out first shifts that place
    // down by one, so the reverb ends at index 1.
    reorder (0, leftHalfOf (2));
    expectStep ({{"Delay", 0, false}, {"Reverb", 1, false}, {"Chorus", 2, false}}, "reorder");

    rack->cards[1]->modulePanel->bypassButton.triggerClick();
    // triggerClick delivers the click through the message loop, so the toggle has not changed yet
    // when it returns.
    ASSERT_TRUE (
        orlune::test::pumpMessagesUntil ([&] { return rack->cards[1]->modulePanel->bypassButton.getToggleState(); }));
    expectStep ({{"Delay", 0, false}, {"Reverb", 1, true}, {"Chorus", 2, false}}, "bypass");

    rack->cards[0]->modulePanel->removeButton.triggerClick();
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return rack->cards.size() == 2; }));
    // The count on the bay card has to fall with the removal, not just rise with an add.
    EXPECT_EQ (bayCard (Zuzorudiv::Delay).instanceCount, 0);
    expectStep ({{"Reverb", 1, true}, {"Chorus", 2, false}}, "remove");

    // Undo back to the empty rack, then redo the add and the drop.
    for (size_t back = history.size() - 1; back-- > 0;)
    {
        SCOPED_TRACE (back);
        // The last history entry is the present state, so the first undo leads to the entry before
        // it. With seven entries the index runs from 5 down to 0, the empty rack.
        processor.soundState().undoHistory().undo();
        // The restore finishes later, and the rack rebuilds its cards on the change message that
        // awaitRestore sends. Comparing the cards straight after undo would be too early.
        awaitRestore();
        ASSERT_EQ (orlune::test::slotsOf (state()).size(), history[back].size());
        EXPECT_EQ (mirror().size(), history[back].size());
        EXPECT_TRUE (cardsMatchEngine());
    }
    EXPECT_TRUE (rack->cards.isEmpty());
    for (size_t forward = 1; forward < history.size(); ++forward)
    {
        SCOPED_TRACE (forward);
        processor.soundState().undoHistory().redo();
        awaitRestore();
        // The sizes run 1, 2, 3, 3, 3, 2 on the way forward, so they alone cannot tell the reorder
        // and the bypass from their neighbours; the id comparison covers the order.
        EXPECT_EQ (mirror().size(), history[forward].size());
        EXPECT_EQ (orlune::test::slotsOf (state()).size(), history[forward].size());
        EXPECT_TRUE (cardsMatchEngine());
    }
    ASSERT_EQ (rack->cards.size(), 2);
    EXPECT_EQ (rack->cards[0]->moduleType, Zuzorudiv::Reverb);
    // The bypass was set through a button and has come back through undo and redo, so the rebuilt
    // panel has to take its button state from the restored sound.
    EXPECT_TRUE (rack->cards[0]->modulePanel->bypassButton.getToggleState());
}

// Landed fault 1: the rack as edited through every gesture reopens in a fresh processor.
TEST_F (FxRackEditing, EditsOfEveryKindReopenInAFreshProcessor)
{
    click (Zuzorudiv::Delay);
    // Goes to the front but takes lane 1. The reverb and chorus then get lanes 2 and 3, giving
    // Phaser, Delay, Reverb, Chorus before the reorder.
    drop ("ZUZORUDIV_MODULE:Phaser", 141);
    click (Zuzorudiv::Reverb);
    click (Zuzorudiv::Chorus);
    finishAnimations();
    reorder (3, leftHalfOf (1)); // Phaser Chorus Delay Reverb
    rack->cards[2]->modulePanel->bypassButton.triggerClick();
    ASSERT_TRUE (
        orlune::test::pumpMessagesUntil ([&] { return rack->cards[2]->modulePanel->bypassButton.getToggleState(); }));
    // Takes out the reverb and leaves lane 2 empty. The lanes 1, 3, 0 in the expected list
    // therefore check that reopening keeps the stored lanes and does not number them anew by
    // position.
    rack->removeModule (rack->cards[3]);
    const RackEntries edited{{"Phaser", 1, false}, {"Chorus", 3, false}, {"Delay", 0, true}};
    ASSERT_EQ (mirror(), edited);

    MirewhelpAudioProcessor reopened;
    reopenIn (reopened);
    // This processor has no editor, so the engine and the state tree are compared instead of
    // cards.
    EXPECT_EQ (orlune::test::mirrorOf (*reopened.getZuzorudivEngine()), edited);
    EXPECT_EQ (orlune::test::slotsOf (reopened.getValueTreeState().state), edited);
}

// The rack holds eight modules. Both ways of adding from the bay, click and drop, have to stop at
// that limit.
TEST_F (FxRackEditing, ANinthModuleIsRefusedWithoutAStep)
{
    for (int i = 0; i < 8; ++i)
        click (i % 2 == 0 ? Zuzorudiv::Delay : Zuzorudiv::Reverb);
    ASSERT_EQ (rack->cards.size(), 8);
    const auto before = steps();
    click (Zuzorudiv::Chorus);
    drop ("ZUZORUDIV_MODULE:Chorus", 141);
    EXPECT_EQ (rack->cards.size(), 8);
    EXPECT_EQ (steps(), before);
    // The refused type must not gain a badge; the eight accepted clicks alternate, so the delay
    // counts four.
    EXPECT_EQ (bayCard (Zuzorudiv::Chorus).instanceCount, 0);
    EXPECT_EQ (bayCard (Zuzorudiv::Delay).instanceCount, 4);
}

// Where a bay drop lands: after the last card, before the first, and one card further right
// with the chain scrolled by one card.
TEST_F (FxRackEditing, BayDropsLandByTheCardMiddles)
{
    click (Zuzorudiv::Delay);
    click (Zuzorudiv::Reverb);
    click (Zuzorudiv::Chorus);
    finishAnimations();
    const auto typeAt = [this] (int i) { return rack->cards[i]->moduleType; };

    // Without scroll this is container x 581, one pixel past the last card's middle at 470 + 110 =
    // 580. Any scroll to the right moves the point further past it, so the result stays "append".
    drop ("ZUZORUDIV_MODULE:EQ", 140 + 470 + 111);
    EXPECT_EQ (typeAt (3), Zuzorudiv::EQ) << "right of the last card's middle: appended";
    // The new card past the chain's right edge scrolled into view; back to the start.
    EXPECT_EQ (rack->chainViewport.getViewPositionX(), 10 + 230 * 3 + 220 + 10 - 650);
    rack->chainViewport.setViewPosition (0, 0);
    // Container x 119, one pixel before the first card's middle at 120.
    drop ("ZUZORUDIV_MODULE:Distortion", 140 + 10 + 109);
    EXPECT_EQ (typeAt (0), Zuzorudiv::Distortion) << "left of the first card's middle: first";
    finishAnimations();

    rack->chainViewport.setViewPosition (230, 0);
    // A viewport limits the position to its content. If 230 were not reached, the drop point below
    // would mean another place, so the test stops here.
    ASSERT_EQ (rack->chainViewport.getViewPositionX(), 230);
    // The same panel x as before, but with the scroll it is container x 119 + 230 = 349: past card
    // 0 and one pixel before the middle of card 1 at 350, so the index is 1.
    drop ("ZUZORUDIV_MODULE:Prism", 140 + 10 + 109);
    EXPECT_EQ (typeAt (1), Zuzorudiv::Prism) << "scrolled by a card: one further right";
    EXPECT_EQ (rack->cards.size(), 6);
    EXPECT_TRUE (cardsMatchEngine());

    // A modulation source over the rack lights the chain and changes nothing.
    const auto before = steps();
    // A modulation source may come as a plain number or as a prefixed string; both are accepted,
    // other strings are not.
    EXPECT_TRUE (rack->isInterestedInDragSource ({juce::var (7), nullptr, {300, 100}}));
    EXPECT_TRUE (rack->isInterestedInDragSource ({"ORLUNE_MOD_SOURCE:3", nullptr, {300, 100}}));
    EXPECT_FALSE (rack->isInterestedInDragSource ({"SOMETHING_ELSE", nullptr, {300, 100}}));
    rack->itemDragEnter ({juce::var (7), nullptr, {300, 100}});
    EXPECT_TRUE (rack->dragHover);
    rack->itemDropped ({juce::var (7), nullptr, {300, 100}});
    // The drop itself has to clear the highlight, as no drag exit is sent here.
    EXPECT_FALSE (rack->dragHover);
    EXPECT_EQ (rack->cards.size(), 6);
    EXPECT_EQ (steps(), before);
}

// Each case rebuilds four cards and drops one of them on the left half of another, or on its own.
TEST_F (FxRackEditing, ReorderMovesByTheTargetsLeftHalf)
{
    struct Case
    {
        // The engine target is the index after the card has been taken out, not the gap it was
        // dropped into.
        int from, ontoLeftHalfOf, engineTarget; // -1: no move
    };
    // Moving right loses one: card 1 dropped before card 3 ends at 2. Dropped before itself or
    // before card 2 it would land where it already is, so there is no move. Moving left loses
    // nothing: card 3 before card 0 ends at 0.
    const Case cases[] = {{1, 3, 2}, {1, 1, -1}, {1, 2, -1}, {3, 0, 0}, {0, 3, 2}, {2, 1, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.from) + " onto " + juce::String (c.ontoLeftHalfOf));
        rack->syncUIFromEngineState();
        // Empties the rack left by the previous case, so each case starts from the same four types
        // in the same order.
        while (!rack->cards.isEmpty())
            rack->removeModule (rack->cards[0]);
        for (const auto type : {Zuzorudiv::Delay, Zuzorudiv::Reverb, Zuzorudiv::Chorus, Zuzorudiv::Phaser})
            click (type);
        finishAnimations();
        auto ids = orlune::test::ui::engineIdsOf (processor);
        // Taken after the rebuild, whose removals and adds record steps of their own.
        const auto before = steps();

        reorder (c.from, leftHalfOf (c.ontoLeftHalfOf));
        EXPECT_EQ (rack->draggedCard, nullptr);
        if (c.engineTarget < 0)
        {
            EXPECT_EQ (steps(), before);
            EXPECT_EQ (orlune::test::ui::engineIdsOf (processor), ids);
        }
        else
        {
            EXPECT_EQ (steps(), before + 1);
            // StringArray::move also takes the final index, so the expected order follows the same
            // rule as the engine's.
            ids.move (c.from, c.engineTarget);
            EXPECT_EQ (orlune::test::ui::engineIdsOf (processor), ids);
            // The moved card is still animating, so its destination is checked: for target 2 that
            // is 470.
            EXPECT_EQ (rack->cardAnimator.getComponentDestination (rack->cards[c.engineTarget]).getX(),
                       10 + 230 * c.engineTarget);
        }
        EXPECT_TRUE (cardsMatchEngine());
    }

    // Without a remembered card, nothing moves.
    const auto before = steps();
    rack->draggedCard = nullptr;
    drop ("ZUZORUDIV_REORDER:", 780, rack->cards[0]);
    EXPECT_EQ (steps(), before);
}

// Focus: the card fills the chain less 40 px, the others hide, the panel expands; it is
// stored but records no step. The bay offers only the way back.
TEST_F (FxRackEditing, FocusEnlargesOneCardAndTheBayOnlyLeadsBack)
{
    click (Zuzorudiv::Delay);
    click (Zuzorudiv::Reverb);
    click (Zuzorudiv::Chorus);
    finishAnimations();
    rack->chainViewport.setViewPosition (0, 0); // the third card scrolled the chain a little
    const auto before = steps();
    auto* reverb = rack->cards[1];

    reverb->modulePanel->focusButton.triggerClick();
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return rack->focusedCard != nullptr; }));
    EXPECT_EQ (rack->focusedCard, reverb);
    // 650 - 40 by 450, which is 490 - 40. The card is still growing at this point, so its
    // destination is read rather than its bounds.
    EXPECT_EQ (rack->cardAnimator.getComponentDestination (reverb), juce::Rectangle<int> (0, 0, 610, 450));
    EXPECT_TRUE (reverb->modulePanel->expandedView);
    EXPECT_FALSE (rack->cards[0]->isVisible());
    EXPECT_FALSE (rack->cards[2]->isVisible());
    EXPECT_EQ ((int)state().getChildWithName ("ZuzorudivUI")["focusedIndex"], 1);
    EXPECT_EQ (steps(), before);

    for (auto& card : rack->bayCards)
    {
        SCOPED_TRACE (card->name);
        const bool reverbCard = card->type == Zuzorudiv::Reverb;
        EXPECT_EQ (card->isActive(), reverbCard);
        EXPECT_EQ (card->isDimmed(), !reverbCard);
        EXPECT_EQ (card->getTooltip(),
                   reverbCard ? juce::String ("Return to overview") : card->name + " unavailable while focused");
    }

    // Other bay cards, bay drops and reorder drops do nothing.
    click (Zuzorudiv::Delay);
    drop ("ZUZORUDIV_MODULE:Delay", 780);
    // Set by hand, so that it is the focus that refuses the reorder and not a missing dragged
    // card.
    rack->draggedCard = rack->cards[0];
    drop ("ZUZORUDIV_REORDER:", 780, rack->cards[0]);
    rack->beginModuleDrag (rack->cards[2]);
    EXPECT_EQ (rack->cards.size(), 3);
    EXPECT_EQ (rack->focusedCard, reverb);
    EXPECT_EQ (steps(), before);

    // A press on the chain around the card leaves focus; one on the card or in the bay not.
    finishAnimations();
    const auto press = [this] (juce::Component& on, juce::Point<int> at)
    { rack->mouseDown (orlune::test::ui::mouseEventAt (on, at.toFloat())); };
    // The presses are all handed to the panel's mouseDown and differ in the component they land on
    // and the point. The card now covers 610 by 450 from the container's origin, so (630, 470) is
    // 20 px outside it both ways.
    press (*reverb, {20, 20});
    press (rack->bayViewport, {20, 20});
    EXPECT_EQ (rack->focusedCard, reverb);
    press (rack->chainContainer, {630, 470});
    EXPECT_EQ (rack->focusedCard, nullptr);
    EXPECT_FALSE (reverb->modulePanel->expandedView);
    EXPECT_TRUE (rack->cards[0]->isVisible());
    EXPECT_EQ (rack->cardAnimator.getComponentDestination (reverb), juce::Rectangle<int> (240, 10, 220, 320));
    // -1 stands for no focus in the stored state, so leaving focus has to write it back.
    EXPECT_EQ ((int)state().getChildWithName ("ZuzorudivUI")["focusedIndex"], -1);
    EXPECT_EQ (bayCard (Zuzorudiv::Delay).getTooltip(), "Add Delay");

    // The focused type's bay card leads back too, also while the card is still moving.
    rack->focusOnModule (rack->cards[0]);
    // Stops the test if the card has already arrived, since the click below is meant to catch it
    // mid-move.
    ASSERT_TRUE (rack->cardAnimator.isAnimating (rack->cards[0]));
    click (Zuzorudiv::Delay);
    EXPECT_EQ (rack->focusedCard, nullptr);
    EXPECT_EQ (rack->cardAnimator.getComponentDestination (rack->cards[0]), juce::Rectangle<int> (10, 10, 220, 320));
    EXPECT_TRUE (rack->cards[0]->isVisible());
    EXPECT_EQ (steps(), before);
}

// The six-band EQ opens to its full editor: placed at once, with the container around it
// and its picture zooming in from the slot; the picture goes after the transition.
TEST_F (FxRackEditing, TheSixBandEqZoomsOpenAndItsRemovalRestoresTheScroll)
{
    click (Zuzorudiv::Delay);
    click (Zuzorudiv::Reverb);
    click (Zuzorudiv::OrluneEQ);
    click (Zuzorudiv::Chorus);
    click (Zuzorudiv::Phaser);
    finishAnimations();
    rack->chainViewport.setViewPosition (180, 0);
    // Read back from the viewport instead of assuming 180, so the later comparison uses the
    // position it really took.
    const auto scrolled = rack->chainViewport.getViewPosition();
    auto* eq = rack->cards[2];
    const auto before = steps();

    rack->focusOnModule (eq);
    // Actual bounds, not a destination: unlike other cards, this one is placed without an
    // animation. At 839 by 520 it is larger than the 650 by 490 view, so the container has to grow
    // for it to be scrollable.
    EXPECT_EQ (eq->getBounds(), juce::Rectangle<int> (10, 10, 839, 520));
    EXPECT_EQ (rack->chainContainer.getWidth(), 869);
    EXPECT_EQ (rack->chainContainer.getHeight(), 540);
    EXPECT_EQ (rack->chainViewport.getViewPosition(), juce::Point<int>());
    EXPECT_EQ ((int)state().getChildWithName ("ZuzorudivUI")["focusedIndex"], 2);
    EXPECT_EQ (steps(), before);
    ASSERT_NE (rack->transitionOverlay, nullptr);
    EXPECT_EQ (rack->transitionOverlay->getName(), "OrluneEQFocusTransition");
    EXPECT_NEAR (rack->transitionOverlay->getAlpha(), 38.0f / 255.0f, 0.01f);
    EXPECT_EQ (rack->transitionOverlay->getParentComponent(), rack);
    // Both flags start as true, so the false values must come from the overlay. If it took clicks,
    // it would block the editor below it during the zoom.
    bool clicks = true, childClicks = true;
    rack->transitionOverlay->getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks || childClicks);
    EXPECT_EQ (eq->getAlpha(), 0.0f) << "the picture stands in for the card";
    EXPECT_TRUE (orlune::test::pumpMessagesUntil ([&] { return rack->transitionOverlay == nullptr; }));
    // The card was made transparent for the transition; if its alpha were not put back, the editor
    // would stay invisible after the picture is gone.
    EXPECT_EQ (eq->getAlpha(), 1.0f);

    // Resizing keeps the focus geometry.
    rack->setBounds (0, 0, 800, 600);
    EXPECT_EQ (eq->getBounds(), juce::Rectangle<int> (10, 10, 839, 520));

    // Removing the focused EQ (its owner can go) brings back the scroll from before focus.
    const auto owner = orlune::state::dynamicEqInstanceIdOnLane (state(), eq->lane);
    // Without an owner id the removal would be refused, and the checks below would fail for the
    // wrong reason.
    ASSERT_TRUE (owner.isNotEmpty());
    rack->removeModule (eq);
    EXPECT_EQ (rack->focusedCard, nullptr);
    EXPECT_EQ (rack->cards.size(), 4);
    EXPECT_EQ (rack->chainViewport.getViewPosition(), scrolled);
    EXPECT_EQ (steps(), before + 1);
    // The EQ was the third module added, so its lane is 2. The number is written out because eq
    // may no longer point to a card after the removal.
    EXPECT_TRUE (orlune::state::dynamicEqInstanceIdOnLane (state(), 2).isEmpty());
    EXPECT_TRUE (cardsMatchEngine());
}

// A six-band EQ whose instance id cannot be found, or whose owner will not go, stays.
TEST_F (FxRackEditing, ASixBandEqWithoutItsInstanceIdIsNotRemoved)
{
    expectARefusedEqRemovalKeepsTheFocus (
        [this]
        {
            // The id is stripped from the children of both trees, so neither can supply it. The
            // nullptr means no undo manager records the change.
            for (const auto* type : {"ZuzorudivModuleStates", "ZuzorudivChain"})
                for (auto node : state().getChildWithName (type))
                    node.removeProperty ("oeqInstanceId", nullptr);
        });
}

TEST_F (FxRackEditing, ASixBandEqWhoseOwnerStaysIsNotRemoved)
{
    expectARefusedEqRemovalKeepsTheFocus (
        [this] { rack->dynamicEq.deleteOwner = [] (const juce::String&) { return false; }; });
}

// Adding a six-band EQ with each step failing in turn: no card, no step, the module taken
// out again and an owner made on the way deleted; all steps succeeding: one card, one step,
// the analyzer asleep.
TEST_F (FxRackEditing, ASixBandEqThatCannotBeOwnedLeavesNothingBehind)
{
    FaultyRackInterface rackInterface (processor);
    PanelBase::SliderAttachments sliders;
    PanelBase::ComboBoxAttachments combos;
    PanelBase::ButtonAttachments buttons;
    // Declared after the interface and the attachment lists it refers to, so it is destroyed
    // before them.
    Zuzorudiv::ZuzorudivPanel panel (*editor, processor.getValueTreeState(), rackInterface, sliders, combos, buttons);
    panel.setBounds (0, 0, 800, 600);
    auto services = panel.dynamicEq;
    juce::StringArray deleted;
    // The real function is kept and called inside the wrapper, so deletions are counted and still
    // take place; the lane checks at the end depend on that.
    const auto realDelete = services.deleteOwner;
    services.deleteOwner = [&deleted, realDelete] (const juce::String& id)
    {
        deleted.add (id);
        return realDelete (id);
    };

    enum class Step
    {
        lane,
        owner,
        module,
        telemetry,
        none
    };
    // The succeeding run has to come last: it leaves a card in the panel, while the failing runs
    // expect an empty one.
    for (const auto failing : {Step::lane, Step::owner, Step::module, Step::telemetry, Step::none})
    {
        SCOPED_TRACE ((int)failing);
        // Puts back all services, including the counting delete, because the previous pass may
        // have replaced one with a failing version.
        panel.dynamicEq = services;
        deleted.clear();
        rackInterface.removed.clear();
        rackInterface.fault = failing == Step::lane     ? FaultyRackInterface::Fault::noLane
                              : failing == Step::module ? FaultyRackInterface::Fault::noEqModule
                                                        : FaultyRackInterface::Fault::none;
        // An empty id is how createOwner reports failure.
        if (failing == Step::owner)
            panel.dynamicEq.createOwner = [] (int, int) { return juce::String(); };
        if (failing == Step::telemetry)
            panel.dynamicEq.attachTelemetry = [] (ORLUNE::DSP::OrluneEQ&, const juce::String&) { return false; };
        const auto before = steps();

        panel.createModuleAt (Zuzorudiv::OrluneEQ, 0);
        if (failing == Step::none)
        {
            ASSERT_EQ (panel.cards.size(), 1);
            EXPECT_EQ (steps(), before + 1);
            EXPECT_TRUE (rackInterface.removed.isEmpty());
            const auto owner = orlune::state::dynamicEqInstanceIdOnLane (state(), panel.cards[0]->lane);
            EXPECT_TRUE (owner.isNotEmpty());
            // The new card is not focused, so its lane must not keep the analyzer working.
            EXPECT_FALSE (processor.getOrluneEQAnalyzer().isLaneActive (panel.cards[0]->lane));
            continue;
        }
        EXPECT_TRUE (panel.cards.isEmpty());
        EXPECT_EQ (steps(), before) << "the bracket is cancelled";
        EXPECT_EQ (rackInterface.removed.size(), 1) << "the new module is taken out";
        EXPECT_EQ (processor.getZuzorudivEngine()->getMirrorCount(), 0);
        // The lane and owner steps fail before an owner exists, so there is nothing to delete. In
        // the module and telemetry steps the owner is already made and has to go, exactly once.
        EXPECT_EQ (deleted.size(), failing == Step::module || failing == Step::telemetry ? 1 : 0);
        for (int lane = 0; lane < 8; ++lane)
            EXPECT_TRUE (orlune::state::dynamicEqInstanceIdOnLane (state(), lane).isEmpty()) << lane;
    }
}

// The bay in the dark and the light theme, in the overview (plus signs, two badges) and
// with the delay focused (its back arrow, the others dimmed).
TEST_F (FxRackEditing, BayCardsPaintTheirStatesInDarkAndLightThemes)
{
    // Captions and accents are listed in the order of the bay, so a new or moved bay card needs
    // its entry changed in both lists.
    const juce::StringArray captions{"Saturation / Drive", "Tone Shaping",      "Echo / Rhythms", "Space / Depth",
                                     "Movement / Width",   "Phase Motion",      "Depth / Width",  "Glitch / Pulse",
                                     "Spectral / Motion",  "Dynamics / Safety", "Spectral EQ"};
    const juce::Colour accents[] = {juce::Colours::orange,     juce::Colours::green,      juce::Colours::cyan,
                                    juce::Colours::royalblue,  juce::Colours::violet,     juce::Colours::magenta,
                                    juce::Colour (0xFF5FB7FF), juce::Colour (0xFFFFD24A), juce::Colour (0xFF6E7BFF),
                                    juce::Colour (0xFF78D8FF), juce::Colour (0xFFD1D6DC)};
    for (size_t i = 0; i < 11; ++i)
    {
        EXPECT_EQ (rack->bayCards[i]->category, captions[(int)i]);
        EXPECT_EQ (rack->bayCards[i]->accentColour, accents[i]) << rack->bayCards[i]->name;
    }

    // One delay and one chorus give these two types a badge; the reverb stays without one and
    // serves as the counterexample below.
    click (Zuzorudiv::Delay);
    click (Zuzorudiv::Chorus);
    finishAnimations();
    rack->setBounds (0, 0, 800, 900);
    for (const int row : {0, 8})
    {
        const auto& descriptor = registry()[(size_t)row];
        SCOPED_TRACE (descriptor.key);
        editor->applyThemeByKey (descriptor.key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
        EXPECT_EQ (rack->lightRack, row == 8);

        std::vector<juce::Image> pictures;
        for (const bool focused : {false, true})
        {
            // The overview is painted first and the focused state second; the checks below rely on
            // that order in pictures.
            if (focused)
                rack->focusOnModule (rack->cards[0]);
            else if (rack->focusedCard != nullptr)
                rack->exitFocus();
            pictures.push_back (orlune::test::ui::paintToImage (rack->bayContainer));
        }
        // Leaves focus again, so the next theme also starts from the overview.
        rack->exitFocus();
        juce::Image sheet (juce::Image::ARGB, pictures[0].getWidth() * 2 + 10, pictures[0].getHeight(), true);
        {
            // The inner scope ends the Graphics before the image is written out, so its drawing is
            // complete.
            juce::Graphics g (sheet);
            g.drawImageAt (pictures[0], 0, 0);
            g.drawImageAt (pictures[1], pictures[0].getWidth() + 10, 0);
        }
        orlune::test::ui::writeToGallery (sheet, "fx-bay-" + descriptor.key + ".png");

        const auto& overview = pictures[0];
        const auto& focusView = pictures[1];
        const auto delay = bayCard (Zuzorudiv::Delay).getBounds();
        const auto reverb = bayCard (Zuzorudiv::Reverb).getBounds();
        // A point 50 px in and 4 px above the bottom edge serves as the card's background colour,
        // away from text, bar and glyph. Text is then found as pixels that differ from it, which
        // works in both themes without fixed colours.
        const auto body = [&] (const juce::Image& picture, juce::Rectangle<int> card)
        { return picture.getPixelAt (card.getX() + 50, card.getBottom() - 4); };
        // Name and caption are drawn.
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (
                       overview, {reverb.getX() + 12, reverb.getY() + 8, 60, 18}, body (overview, reverb), 40),
                   20);
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (
                       overview, {reverb.getX() + 12, reverb.getY() + 28, 60, 26}, body (overview, reverb), 30),
                   15);
        // The accent bar.
        EXPECT_LT (orlune::test::ui::colourDistance (overview.getPixelAt (delay.getX() + 1, delay.getCentreY()),
                                                     juce::Colours::cyan),
                   12);
        // The badges: only on the delay and the chorus.
        const auto badgeCentre = [] (juce::Rectangle<int> card)
        { return juce::Point<int> (card.getRight() - 13, card.getY() + 8); };
        const auto atBadge = [&] (juce::Rectangle<int> card)
        { return overview.getPixelAt (badgeCentre (card).x, badgeCentre (card).y); };
        // The same spot on both cards: near the accent on the delay, clearly away from its own
        // accent on the reverb, which has no instance.
        EXPECT_LT (orlune::test::ui::colourDistance (atBadge (delay), juce::Colours::cyan), 40);
        EXPECT_GT (orlune::test::ui::colourDistance (atBadge (reverb), juce::Colours::royalblue), 60);
        // The delay's glyph changes to the arrow, and the dimmed reverb fades.
        const auto glyph = delay.withTrimmedLeft (delay.getWidth() - 32).withTrimmedTop (20).withHeight (24);
        int changed = 0;
        for (int y = glyph.getY(); y < glyph.getBottom(); ++y)
            for (int x = glyph.getX(); x < glyph.getRight(); ++x)
                changed +=
                    orlune::test::ui::colourDistance (overview.getPixelAt (x, y), focusView.getPixelAt (x, y)) > 30;
        EXPECT_GT (changed, 10) << "plus sign and back arrow differ";
        EXPECT_GT (orlune::test::ui::colourDistance (overview.getPixelAt (reverb.getX() + 1, reverb.getCentreY()),
                                                     focusView.getPixelAt (reverb.getX() + 1, reverb.getCentreY())),
                   4);
    }
    // Puts the first theme back, so the test does not end on the light one.
    editor->applyThemeByKey (registry()[0].key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
}

// The chain scrolls the least that shows a new card whole: one added past the right edge is
// in view, one added at the front of a scrolled chain too.
TEST_F (FxRackEditing, ANewCardIsInView)
{
    // Seven cards and the prism fill the rack to its eight. The last card spans 1620 to 1840, far
    // beyond the 650 px view, so it cannot be seen whole unless the chain scrolls.
    for (const auto type : {Zuzorudiv::Delay, Zuzorudiv::Reverb, Zuzorudiv::Chorus, Zuzorudiv::Phaser,
                            Zuzorudiv::Distortion, Zuzorudiv::EQ, Zuzorudiv::Parallax})
        click (type);
    click (Zuzorudiv::Prism);
    finishAnimations();
    const auto shown = rack->chainViewport.getViewArea();
    ASSERT_EQ (rack->cards.size(), 8);
    EXPECT_TRUE (shown.contains (rack->cards[7]->getBounds())) << shown.toString();
    EXPECT_GT (shown.getX(), 0);

    // A full rack refuses another module, so one has to go before the next is added.
    rack->removeModule (rack->cards[0]);
    finishAnimations();
    // Inserted at index 0 while the view was left at the far end, so this time the chain has to
    // scroll back to the left.
    rack->createModuleAt (Zuzorudiv::Rerarera, 0);
    finishAnimations();
    EXPECT_TRUE (rack->chainViewport.getViewArea().contains (rack->cards[0]->getBounds()));
}
