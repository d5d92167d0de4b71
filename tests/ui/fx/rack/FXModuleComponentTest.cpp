/*
 * Drives rack cards one at a time with synthetic mouse events and button clicks, and checks what
 * reaches their callbacks, their panel and a recording engine. The fixture takes the editor,
 * processor and rack panel from its base suite, and each test owns the card that makeCard returns.
 * Hovers, presses and drags call the card's handlers directly and show at once, while B clicks
 * arrive as messages, so those checks pump first. Recorders and listeners are reached through
 * references or raw pointers, so the order of teardown matters wherever one is installed.
 */
#include "ui/fx/rack/FxRackTestSupport.h"

#include "dsp/fx/ModularFXEngine.h"
#include "support/MessagePump.h"
#include "ui/fx/rack/FXModuleComponent.h"
#include "ui/fx/rack/ZuzorudivPanel.h"
#include "ui/mutation/RD_Panel2.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// A rack interface that only records the bypass calls it gets.
struct BypassRecordingRack : ModularFXEngine
{
    juce::String insertModuleAt (int, const juce::String&) override { return {}; }
    void removeModule (const juce::String&) override {}
    void moveModule (int, int) override {}
    void setModuleBypass (const juce::String& id, bool bypass) override { calls.add (id + (bypass ? " on" : " off")); }
    void openModuleEditor (const juce::String&) override {}
    juce::StringArray calls;
};

// Records the areas a component asks to repaint, and repaints nothing.
struct CardRepaintAreas : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        // Returning false stops the repaint at this component, so nothing is passed up to its
        // parent or the window.
        areas.add ("all");
        return false;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.add (area.toString());
        return false;
    }
    void releaseResources() override {}
    // The list stays with the test, while the component the recorder is installed on owns and
    // deletes the recorder; the list must outlive it.
    juce::StringArray& areas;
    explicit CardRepaintAreas (juce::StringArray& into)
        : areas (into)
    {
    }
};

class FXModuleCard : public orlune::test::ui::FxRackEditorSuite
{
protected:
    // The cards made here have lane 2, id "module-a" and a size of 220 by 320, which the tests'
    // coordinates and checks count on. A null rack gives a card with no engine to tell.
    std::unique_ptr<Zuzorudiv::FXModuleComponent> makeCard (Zuzorudiv::ModuleType type, ModularFXEngine* rack)
    {
        auto card = std::make_unique<Zuzorudiv::FXModuleComponent> (
            *PluginEditorTestAccess::rdPanel2 (*editor)->rackPanel, *editor, *processor, processor->getValueTreeState(),
            rack, 2, type);
        card->moduleId = "module-a";
        card->setSize (220, 320);
        return card;
    }

    static juce::MouseEvent pressAt (Zuzorudiv::FXModuleComponent& card, juce::Point<float> at)
    {
        return orlune::test::ui::mouseEventAt (card, at);
    }

    // Takes the press point first, while dragEventAt wants the current point before the press
    // point; mixing them up would mirror the movement.
    static juce::MouseEvent dragTo (Zuzorudiv::FXModuleComponent& card, juce::Point<float> from, juce::Point<float> to)
    {
        return orlune::test::ui::dragEventAt (card, to, from, juce::ModifierKeys::leftButtonModifier);
    }
};
} // namespace

TEST_F (FXModuleCard, PanelOfItsTypeFillsTheCard)
{
    struct Case
    {
        Zuzorudiv::ModuleType type;
        const char* title;
        const char* typeName;
    };
    for (const auto& c :
         {Case{Zuzorudiv::Distortion, "Distortion", "Distortion"}, Case{Zuzorudiv::EQ, "EQ", "EQ"},
          Case{Zuzorudiv::Reverb, "Reverb", "Reverb"}, Case{Zuzorudiv::Phaser, "Phaser", "Phaser"},
          Case{Zuzorudiv::Prism, "PRISM", "Prism"},
          Case{Zuzorudiv::Dynamics, "Dudad Dynamics", "Dynamics"}, Case{Zuzorudiv::OrluneEQ, "ORLUNE EQ", "OrluneEQ"}})
    {
        SCOPED_TRACE (c.title);
        auto card = makeCard (c.type, nullptr);
        ASSERT_NE (card->modulePanel, nullptr);
        EXPECT_EQ (card->modulePanel->getParentComponent(), card.get());
        EXPECT_EQ (card->modulePanel->titleLabel.getText(), c.title);
        EXPECT_EQ (card->modulePanel->moduleTypeName, c.typeName);
        EXPECT_EQ (card->modulePanel->lane, 2);
        card->setSize (230, 300);
        EXPECT_EQ (card->modulePanel->getBounds(), juce::Rectangle<int> (0, 0, 230, 300));
    }

    auto unknown = makeCard (Zuzorudiv::Unknown, nullptr);
    EXPECT_EQ (unknown->modulePanel, nullptr);
    EXPECT_EQ (unknown->getNumChildComponents(), 0);
    int drags = 0;
    // On a card with a panel this press and 10 pixel drag would start a reorder; here the handlers
    // have to cope without one.
    unknown->onDragStarted = [&] (Zuzorudiv::FXModuleComponent*) { ++drags; };
    unknown->mouseDown (pressAt (*unknown, {130, 15}));
    unknown->mouseDrag (dragTo (*unknown, {130, 15}, {140, 15}));
    EXPECT_EQ (drags, 0);
}

// A press on the grip starts one reorder drag once it has moved 5 pixels; the grip lights,
// with the dragging hand, only while the pointer is over it; the expanded view has no grip.
TEST_F (FXModuleCard, GripPressStartsOneDragAfterFivePixels)
{
    auto card = makeCard (Zuzorudiv::Delay, nullptr);
    int drags = 0;
    // A call with another card's pointer adds 100, so it can't pass for the one expected start.
    card->onDragStarted = [&] (Zuzorudiv::FXModuleComponent* c) { drags += c == card.get() ? 1 : 100; };

    const juce::Point<float> press (130, 15);
    card->mouseDown (pressAt (*card, press));
    card->mouseDrag (dragTo (*card, press, press + juce::Point<float> (4, 0)));
    EXPECT_EQ (drags, 0) << "4 px starts nothing";
    // The distance is measured in a straight line: 3 across and 4 down make 5, though neither axis
    // alone gets there.
    card->mouseDrag (dragTo (*card, press, press + juce::Point<float> (3, 4)));
    EXPECT_EQ (drags, 1) << "5 px starts the drag";
    card->mouseDrag (dragTo (*card, press, press + juce::Point<float> (30, 0)));
    EXPECT_EQ (drags, 1) << "one press starts one drag";
    card->mouseUp (pressAt (*card, press));

    // Outside the grip a press arms nothing.
    card->mouseDown (pressAt (*card, {60, 15}));
    card->mouseDrag (dragTo (*card, {60, 15}, {90, 15}));
    EXPECT_EQ (drags, 1);

    struct Hover
    {
        int x, y;
        bool over;
    };
    // The points sit on either side of each edge: x 120 to 149 and y 10 to 25 are on the grip,
    // which makes it 30 by 16 pixels.
    for (const auto& h : {Hover{120, 10, true}, Hover{149, 25, true}, Hover{119, 15, false}, Hover{150, 15, false},
                          Hover{130, 9, false}, Hover{130, 26, false}})
    {
        SCOPED_TRACE (juce::String (h.x) + "," + juce::String (h.y));
        card->mouseMove (pressAt (*card, juce::Point<int> (h.x, h.y).toFloat()));
        EXPECT_EQ (card->modulePanel->dragHandleHighlighted, h.over);
        EXPECT_EQ (card->getMouseCursor() == juce::MouseCursor::DraggingHandCursor, h.over);
    }
    card->mouseMove (pressAt (*card, {130, 15}));
    // The exit carries a point that is still on the grip, so mouseExit has to clear the highlight
    // and the cursor without testing the position.
    card->mouseExit (pressAt (*card, {130, 15}));
    EXPECT_FALSE (card->modulePanel->dragHandleHighlighted);
    EXPECT_TRUE (card->getMouseCursor() == juce::MouseCursor::NormalCursor);

    card->modulePanel->setExpandedView (true);
    card->mouseMove (pressAt (*card, press));
    EXPECT_FALSE (card->modulePanel->dragHandleHighlighted);
    card->mouseDown (pressAt (*card, press));
    card->mouseDrag (dragTo (*card, press, press + juce::Point<float> (20, 0)));
    EXPECT_EQ (drags, 1) << "the expanded view arms nothing";
}

// Hovering the header repaints only around the grip, and only when its highlight changes.
TEST_F (FXModuleCard, HoverRepaintsOnlyAroundTheGrip)
{
    auto card = makeCard (Zuzorudiv::Chorus, nullptr);
    juce::StringArray areas;
    card->modulePanel->setCachedComponentImage (new CardRepaintAreas (areas));
    areas.clear(); // installing the recorder repaints the whole panel once
    for (const auto& at : {juce::Point<float> (60, 15), juce::Point<float> (125, 15), juce::Point<float> (140, 20),
                           juce::Point<float> (180, 15)})
        card->mouseMove (pressAt (*card, at));
    // Moving from 60 to 125 lights the grip and from 140 to 180 darkens it; 125 to 140 stays
    // inside and adds nothing. Each area is the 30 by 16 grip at 120, 10 grown by 8 pixels left
    // and right and by 4 above and below.
    EXPECT_EQ (areas.joinIntoString (" | "), "112 6 46 24 | 112 6 46 24");
    // Deletes the recorder while areas still exists; the card was declared first and so outlives
    // the list.
    card->modulePanel->setCachedComponentImage (nullptr);
}

// B tells the rack engine with the card's id at the time of the click, then the rack panel;
// without an engine only the rack panel hears of it.
TEST_F (FXModuleCard, BypassTellsTheEngineFirst)
{
    BypassRecordingRack rack;
    for (auto* engine : {static_cast<ModularFXEngine*> (&rack), static_cast<ModularFXEngine*> (nullptr)})
    {
        SCOPED_TRACE (engine != nullptr ? "engine" : "no engine");
        rack.calls.clear();
        auto card = makeCard (Zuzorudiv::Reverb, engine);
        juce::StringArray seen;
        card->onBypassChanged = [&] (Zuzorudiv::FXModuleComponent* c) {
            // Noting how many engine calls exist at this moment proves the order: "1 on" means the
            // engine had already been told, where the rack panel going first would give "0 on".
            seen.add (juce::String (rack.calls.size()) +
                      (c->modulePanel->bypassButton.getToggleState() ? " on" : " off"));
        };
        // Changed after makeCard set it, so an id captured earlier would show up as "module-a".
        card->moduleId = "module-b";
        // triggerClick posts the click as a message; waiting after each one keeps the second from
        // being queued before the first has been handled.
        card->modulePanel->bypassButton.triggerClick();
        ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return seen.size() == 1; }));
        card->modulePanel->bypassButton.triggerClick();
        ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return seen.size() == 2; }));
        if (engine != nullptr)
        {
            EXPECT_EQ (rack.calls.joinIntoString (","), "module-b on,module-b off");
            EXPECT_EQ (seen.joinIntoString (","), "1 on,2 off");
        }
        else
        {
            EXPECT_EQ (seen.joinIntoString (","), "0 on,0 off");
        }
    }
}

// The card's attachments hold controls of its panel: the card frees them first (an
// attachment that outlived its slider would touch freed memory, which ASan builds report).
TEST_F (FXModuleCard, AttachmentsGoBeforeThePanel)
{
    auto card = makeCard (Zuzorudiv::Delay, nullptr);
    auto* slider = new juce::Slider();
    auto* toggle = new juce::ToggleButton();
    card->modulePanel->addChildComponent (slider);
    card->modulePanel->addChildComponent (toggle);
    auto& parameters = processor->getValueTreeState();
    card->sliderAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
        parameters, "FILTER1_RESONANCE", *slider));
    card->buttonAttachments.push_back (
        std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (parameters, "ARP_ON", *toggle));

    // The panel owns what it made; here the test's controls go with the panel.
    struct DeleteChildren : juce::ComponentListener
    {
        // Runs from the Component destructor, when the panel's own members are already gone, so
        // the heap controls are what is left to delete.
        void componentBeingDeleted (juce::Component& panel) override { panel.deleteAllChildren(); }
    } deleteChildren;
    card->modulePanel->addComponentListener (&deleteChildren);
    // Explicit, so the panel dies while deleteChildren is still in scope; left to the end of the
    // test, the listener would go first and the panel would call a dead object.
    card.reset();
    SUCCEED();
}
