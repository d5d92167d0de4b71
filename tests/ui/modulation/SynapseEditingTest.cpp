/*
 * Drives rows of the modulation matrix with synthetic presses, drags, drops and menu choices, then
 * reads the result back from the processor's route slots. Most tests share one fixture: a route is
 * written into a slot, a row is built on that slot's parameters, the row is operated, and the
 * slot's values and properties are compared. Menus are recorded instead of shown, so a test can
 * flatten one into paths and call an item's action itself. Key Seal tests put a recording adapter
 * into the editor's service to tell a lock from a slot write. The last test uses its own processor
 * and a real window peer, because there the row has to start drags itself.
 */
#include "ui/modulation/SynapseComponent.h"

#include "core/OrluneModRouting.h"
#include "dsp/fx/ZuzorudivEngine.h"
#include "processor/state/undo/UndoHistory.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/widgets/PanelBase.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/keyseal/KeysealInteractionService.h"
#include "ui/modulation/OrluneEQLivingMatrixRouting.h"
#include "ui/support/BareXServer.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/RecordedMenus.h"
#include "ui/support/RecordingGestureAdapter.h"
#include "ui/support/RouteSlotEditing.h"
#include "ui/support/SyntheticMouseEvent.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace orlune::test::synapseediting
{
using RowMenus = orlune::test::ui::RecordedMenus;

// Counts the host gestures a parameter opens.
struct GestureCounter final : juce::AudioProcessorParameter::Listener
{
    // Holds a reference and registers itself, so the parameter must outlive the counter; the
    // destructor takes the listener off again.
    explicit GestureCounter (juce::AudioProcessorParameter& watched)
        : parameter (watched)
    {
        parameter.addListener (this);
    }
    ~GestureCounter() override { parameter.removeListener (this); }
    void parameterValueChanged (int, float) override {}
    // The callback comes at both ends of a gesture. Counting the starts alone gives one per
    // gesture.
    void parameterGestureChanged (int, bool starting) override { gestures += starting ? 1 : 0; }

    juce::AudioProcessorParameter& parameter;
    int gestures = 0;
};

// Every item of a menu, submenus walked, as "Group › Sub › Item" paths.
struct SynapseMenuItem
{
    juce::String path;
    bool ticked = false, enabled = true;
    std::function<void()> action;
};

// Walks the menu depth first and appends to out, so the list keeps the order in which the items
// appear on screen. A submenu's own entry is not listed; its text becomes the prefix of what it
// holds. "Global" with "Filter" with "Cutoff 1" comes out as "Global > Filter > Cutoff 1".
void collectSynapseMenu (const juce::PopupMenu& menu, const juce::String& prefix, std::vector<SynapseMenuItem>& out)
{
    juce::PopupMenu::MenuItemIterator items (menu);
    while (items.next())
    {
        const auto& item = items.getItem();
        // Separators are dropped here, so item counts and indices in the tests ignore them.
        if (item.isSeparator)
            continue;
        const auto path = prefix.isEmpty() ? item.text : prefix + " > " + item.text;
        if (item.subMenu != nullptr)
            collectSynapseMenu (*item.subMenu, path, out);
        else
            out.push_back ({path, item.isTicked, item.isEnabled, item.action});
    }
}

std::vector<SynapseMenuItem> synapseMenuItems (const juce::PopupMenu& menu)
{
    std::vector<SynapseMenuItem> items;
    collectSynapseMenu (menu, {}, items);
    return items;
}

// Returns the ticked paths in menu order, so one comparison shows both that the right item is
// ticked and that no other is.
juce::StringArray tickedPaths (const std::vector<SynapseMenuItem>& items)
{
    juce::StringArray ticked;
    for (const auto& item : items)
        if (item.ticked)
            ticked.add (item.path);
    return ticked;
}

// Takes the first exact match, or nullptr. The pointer leads into the given vector and is dead
// once that vector is reassigned or destroyed.
const SynapseMenuItem* findSynapseItem (const std::vector<SynapseMenuItem>& items, const juce::String& path)
{
    for (const auto& item : items)
        if (item.path == path)
            return &item;
    return nullptr;
}

// Builds the description of a drag that carries a whole slot, with a zero-based index. The var
// takes a counted reference to the object, so nothing has to delete it.
juce::var synapseSlotObject (int slot)
{
    auto* object = new juce::DynamicObject();
    object->setProperty ("type", "synapse_slot");
    object->setProperty ("slotIndex", slot);
    return juce::var (object);
}

// Builds the description of a dragged destination. It is marked by "kind", where a slot drag is
// marked by "type"; a dragged source is a bare int.
juce::var destinationObject (int id)
{
    auto* object = new juce::DynamicObject();
    object->setProperty ("kind", "destination");
    object->setProperty ("destId", id);
    return juce::var (object);
}

class SynapseEditingTest : public OpenEditorTestFixture
{
protected:
    // Starts from 32 cleared slots, so tests that count free slots or compare whole slot listings
    // do not depend on what ran before.
    void SetUp() override
    {
        OpenEditorTestFixture::SetUp();
        clearRoutes();
    }

    void TearDown() override
    {
        // The rows go first, while the processor state they were built on is still there. Modules,
        // routes and modal windows follow, and the base fixture is torn down last.
        rows.clear();
        for (const auto& id : modules)
            processor->removeModule (id);
        clearRoutes();
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        OpenEditorTestFixture::TearDown();
    }

    static void clearRoutes()
    {
        // 32 is the number of route slots, indices 0 to 31; the test that fills the matrix relies
        // on the same bound.
        for (int slot = 0; slot < 32; ++slot)
            processor->clearModulationRoute (slot);
    }

    // Builds a row for a zero-based slot; parameter ids count from one, so slot 2 uses "MOD3_SRC",
    // "MOD3_DST" and "MOD3_DEPTH". The fixture owns the row through a unique_ptr, so the returned
    // reference stays valid when later calls grow the vector. Two rows may stand on the same slot,
    // which the narrow-row checks use.
    SynapseComponent& row (int slot, int width = 216, int height = 70)
    {
        const auto prefix = "MOD" + juce::String (slot + 1);
        auto made = std::make_unique<SynapseComponent> (processor->getValueTreeState(), prefix + "_SRC",
                                                        prefix + "_DST", prefix + "_DEPTH");
        made->setBounds (0, 0, width, height);
        rows.push_back (std::move (made));
        return *rows.back();
    }

    // Appends a module at the end of the rack and notes its id for TearDown to remove. Lanes count
    // from zero while the labels count from one: a Chorus on lane 3 is shown as "Chorus 4".
    juce::String addModule (const char* type, int lane)
    {
        auto& rack = *processor->getZuzorudivEngine();
        const auto id = rack.insertModuleAtWithLane (rack.getMirrorCount(), type, lane);
        modules.add (id);
        return id;
    }

    static float value (int slot, const char* suffix) { return orlune::test::ui::routeValue (*processor, slot, suffix); }
    static juce::var property (int slot, const char* suffix)
    {
        return orlune::test::ui::routeProperty (*processor, slot, suffix);
    }

    // Calls the row's mouse handler directly, in the row's own coordinates, without a window or
    // peer. A gesture is press, dragTo, release, with the press point repeated as "from" in the
    // last two.
    static void press (SynapseComponent& r, juce::Point<float> at)
    {
        r.mouseDown (orlune::test::ui::syntheticMouseEvent (r, at, at, juce::ModifierKeys::leftButtonModifier));
    }
    static void dragTo (SynapseComponent& r, juce::Point<float> at, juce::Point<float> from)
    {
        r.mouseDrag (orlune::test::ui::syntheticMouseEvent (r, at, from, juce::ModifierKeys::leftButtonModifier));
    }
    static void release (SynapseComponent& r, juce::Point<float> at, juce::Point<float> from)
    {
        // The button is already up when a release arrives, hence the empty modifiers.
        r.mouseUp (orlune::test::ui::syntheticMouseEvent (r, at, from, {}));
    }

    // The position matters as much as the description: in a row 70 high, y 64 is on the depth
    // strip, y 30 and y 40 are in the body.
    juce::DragAndDropTarget::SourceDetails drop (juce::var description, juce::Point<int> at)
    {
        return {description, &dragSource, at};
    }

    // Finds alert windows by walking the desktop's top-level components. It is static so that the
    // capture-free lambdas given to pumpMessagesUntil can call it.
    static std::vector<juce::AlertWindow*> openAlerts()
    {
        std::vector<juce::AlertWindow*> alerts;
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* alert = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)))
                alerts.push_back (alert);
        return alerts;
    }

    juce::Component dragSource;
    std::vector<std::unique_ptr<SynapseComponent>> rows;
    juce::StringArray modules;
};

//==============================================================================
TEST_F (SynapseEditingTest, TheDepthStripMapsThePointerOntoTheDepth)
{
    // At width 216 these values fit a track from x 8 to x 208: x 114 gives (114 - 8) / 200 * 2 - 1
    // = 0.06. Near the centre and the ends the result snaps: x 112 would be 0.04 and becomes 0, x
    // 207 would be 0.99 and becomes 1. x 210 lies past the end and is held at 1.
    const std::pair<float, float> cases[] = {{108, 0.0f}, {8, -1.0f}, {210, 1.0f}, {114, 0.06f}, {112, 0.0f}, {207, 1.0f}};
    for (const auto& [x, depth] : cases)
    {
        const auto mapped = SynapseComponent::depthForPosition (x, 216);
        ASSERT_TRUE (mapped.has_value()) << x;
        EXPECT_NEAR (*mapped, depth, 1.0e-4f) << x;
    }
    // The track is the width less 16, so a width of 16 leaves nothing to divide by and 0 would
    // make it negative. Both give no value rather than a depth.
    EXPECT_FALSE (SynapseComponent::depthForPosition (8, 16).has_value());
    EXPECT_FALSE (SynapseComponent::depthForPosition (8, 0).has_value());

    // A press alone writes the depth through the slider, without a host gesture; the press
    // and its drag are one undo step, recorded at the release.
    orlune::test::ui::setRoute (*processor, 2, 1, 8, 0, 0, 0.5f);
    // Settles any undo step still pending from setting the route, so that it is not counted as
    // part of the gesture below.
    processor->flushPendingUndoCommit();
    auto& r = row (2);
    GestureCounter gestures (*processor->getValueTreeState().getParameter ("MOD3_DEPTH"));
    const auto steps = processor->soundState().undoHistory().getUndoStack().size();
    // Taken before the press, because the undo entry is expected to hold the state to go back to,
    // not the state the gesture produced.
    const auto soundBefore = processor->captureUndoSnapshot().key;
    press (r, {114, 65});
    EXPECT_NEAR (value (2, "_DEPTH"), 0.06f, 1.0e-3f);
    EXPECT_NEAR (r.currentDepth, 0.06f, 1.0e-3f);
    // x 8 is the left end of the track, so the depth becomes -1. The slot follows during the drag,
    // but the undo stack must not grow until the release.
    dragTo (r, {8, 65}, {114, 65});
    EXPECT_NEAR (value (2, "_DEPTH"), -1.0f, 1.0e-3f);
    EXPECT_EQ (processor->soundState().undoHistory().getUndoStack().size(), steps);
    release (r, {8, 65}, {114, 65});
    EXPECT_EQ (gestures.gestures, 0);
    // The stack is expected to stop at 50 entries. When it is already full its size stays the
    // same, and the key of the last entry is what shows that a step was recorded.
    ASSERT_EQ (processor->soundState().undoHistory().getUndoStack().size(), juce::jmin (steps + 1, (size_t)50));
    EXPECT_EQ (processor->soundState().undoHistory().getUndoStack().back().key, soundBefore);
    // Above the strip a press sets nothing.
    press (r, {114, 40});
    EXPECT_NEAR (value (2, "_DEPTH"), -1.0f, 1.0e-3f);

    // A row 16 px wide maps nothing: x 8 would divide by zero.
    auto& narrow = row (2, 16, 70);
    const auto before = value (2, "_DEPTH");
    press (narrow, {8, 65});
    dragTo (narrow, {8, 66}, {8, 65});
    // Compared exactly, since no write at all is expected, not merely a small one.
    EXPECT_EQ (value (2, "_DEPTH"), before);
    // A NaN kept in the row's own depth would not show in the slot's value, so the row is checked
    // as well.
    EXPECT_TRUE (std::isfinite (narrow.currentDepth));
}

TEST_F (SynapseEditingTest, DepthGesturesUnderKeySealMoveOnlyTheLock)
{
    using Adapter = orlune::test::ui::RecordingGestureAdapter;
    // From here on the row's gestures are answered by the recording adapter, which notes what
    // would be locked. beginAnswer decides whether a gesture may start.
    auto& adapter = Adapter::installOn (*PluginEditorTestAccess::keysealService (*editor));
    orlune::test::ui::setRoute (*processor, 2, 1, 8, 0, 0, 0.5f);
    auto& r = row (2);

    adapter.beginAnswer = Adapter::Began;
    // Differs from both the slot's depth of 0.5 and the 0.06 under the pointer, so the value the
    // row shows after the press can only have come from the lock.
    adapter.initialValue = -0.25f;
    press (r, {114, 65});
    // An entry lists the parameter ids, joined by commas when there are several, then " / " and
    // the title of the gesture.
    EXPECT_EQ (adapter.begun.back(), "MOD3_DEPTH / Key Seal Mod Depth Write");
    EXPECT_FLOAT_EQ (r.currentDepth, -0.25f);
    dragTo (r, {158, 65}, {114, 65});
    // One update after press and drag together: the press takes over the lock's value and writes
    // nothing. x 158 maps to (158 - 8) / 200 * 2 - 1 = 0.5.
    ASSERT_EQ (adapter.updates.size(), 1u);
    EXPECT_EQ (adapter.updates[0].first, "MOD3_DEPTH");
    EXPECT_NEAR (adapter.updates[0].second, 0.5f, 1.0e-4f);
    EXPECT_NEAR (r.currentDepth, 0.5f, 1.0e-4f);
    EXPECT_NEAR (value (2, "_DEPTH"), 0.5f, 1.0e-3f) << "the slot keeps its depth";
    release (r, {158, 65}, {114, 65});
    EXPECT_EQ (adapter.ends, 1);
    EXPECT_NEAR (r.currentDepth, 0.5f, 1.0e-3f);

    // Narrow rows write no lock either.
    auto& narrow = row (2, 16, 70);
    press (narrow, {8, 65});
    dragTo (narrow, {8, 66}, {8, 65});
    // The count is still 1 from the wide row, so neither the press nor the drag on the narrow one
    // sent a value.
    EXPECT_EQ (adapter.updates.size(), 1u);
    release (narrow, {8, 66}, {8, 65});

    // Blocked has to stop both ways of writing: no lock update is sent, and the row must not fall
    // back to changing the slot. x 60 and x 30 would map to -0.48 and -0.78, far from the 0.2 that
    // has to remain.
    adapter.beginAnswer = Adapter::Blocked;
    orlune::test::ui::setRouteValue (*processor, 2, "_DEPTH", 0.2f);
    press (r, {60, 65});
    dragTo (r, {30, 65}, {60, 65});
    EXPECT_EQ (adapter.updates.size(), 1u);
    EXPECT_NEAR (value (2, "_DEPTH"), 0.2f, 1.0e-3f);
    release (r, {30, 65}, {60, 65});
    // After the refused gesture the row shows the slot's depth again, not the place where the
    // pointer was let go.
    EXPECT_NEAR (r.currentDepth, 0.2f, 1.0e-3f);
}

//==============================================================================
TEST_F (SynapseEditingTest, DropsChangeSourceDepthRouteDestinationAndSlots)
{
    orlune::test::ui::setRoute (*processor, 0, 13, 8, 0, 0, 0.3f); // Velocity -> Cutoff 1
    orlune::test::ui::setRoute (*processor, 2, 2, 9);
    auto& velocity = row (0);
    auto& third = row (2);

    // A source is accepted as an int. Text, a floating-point number and an empty var are turned
    // away, which keeps drags from other parts of the interface off the row.
    EXPECT_FALSE (velocity.isInterestedInDragSource (drop ("LFO1", {20, 40})));
    EXPECT_FALSE (velocity.isInterestedInDragSource (drop (1.5, {20, 40})));
    EXPECT_FALSE (velocity.isInterestedInDragSource (drop (juce::var(), {20, 40})));
    EXPECT_TRUE (velocity.isInterestedInDragSource (drop (1, {20, 40})));
    EXPECT_TRUE (velocity.isInterestedInDragSource (drop (destinationObject (12), {20, 40})));

    // The body: the source changes, depth and destination stay.
    velocity.itemDropped (drop (1, {100, 40}));
    EXPECT_EQ (value (0, "_SRC"), 1.0f);
    EXPECT_EQ (value (0, "_DST"), 8.0f);
    EXPECT_NEAR (value (0, "_DEPTH"), 0.3f, 1.0e-3f);

    // The depth strip of slot 3 (index 2): a new route in the first free slot modulates it.
    third.itemDragEnter (drop (1, {100, 64}));
    EXPECT_TRUE (third.dragHover);
    EXPECT_TRUE (third.depthDropArmed);
    third.itemDragMove (drop (1, {100, 30}));
    EXPECT_FALSE (third.depthDropArmed);
    // The strip was disarmed by the move just before, yet this drop still makes a depth route. The
    // position of the drop decides, not the flag left by the last move.
    third.itemDropped (drop (1, {100, 64}));
    EXPECT_FALSE (third.dragHover);
    // Slots 0 and 2 are in use, so index 1 is the first free one. It gets the dragged source and,
    // as its destination, the depth of the row that took the drop.
    EXPECT_EQ (value (1, "_SRC"), 1.0f);
    EXPECT_EQ (value (1, "_DST"), 193.0f);
    EXPECT_EQ (property (1, "_DISPLAY").toString(), "Route 3 Depth");
    EXPECT_EQ (value (2, "_SRC"), 2.0f) << "the row itself is unchanged";

    // A depth route's depth takes no depth route and does not light up.
    auto& depthRoute = row (1);
    depthRoute.itemDragEnter (drop (4, {100, 64}));
    EXPECT_FALSE (depthRoute.depthDropArmed);
    // A listing of the slots is compared instead of single values, so a route created in some
    // other slot would show up too.
    const auto beforeRefused = orlune::test::ui::describeRouteSlots (*processor);
    depthRoute.itemDropped (drop (4, {100, 64}));
    EXPECT_EQ (orlune::test::ui::describeRouteSlots (*processor), beforeRefused);

    // Destinations: any but a route depth.
    velocity.itemDropped (drop (destinationObject (12), {5, 5}));
    EXPECT_EQ (value (0, "_DST"), 12.0f);
    // 200 is a route depth as well, so the row refuses it and keeps destination 12.
    velocity.itemDropped (drop (destinationObject (200), {5, 5}));
    EXPECT_EQ (value (0, "_DST"), 12.0f);

    // Every slot in use: the depth drop warns and writes nothing.
    for (int slot = 3; slot < 32; ++slot)
        orlune::test::ui::setRoute (*processor, slot, 5, 21);
    const auto full = orlune::test::ui::describeRouteSlots (*processor);
    // The alert opens a window of its own, which can raise X errors on a server without a window
    // manager; this has to be in place before the drop.
    orlune::test::ui::ignoreXErrorsOnABareServer();
    third.itemDropped (drop (3, {100, 64}));
    // The alert does not have to be there when itemDropped returns, so messages are pumped until
    // it appears.
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([] { return !openAlerts().empty(); }));
    EXPECT_EQ (openAlerts().front()->getName(), "Modulation Failed!");
    EXPECT_TRUE (openAlerts().front()->getDescription().contains ("All modulation slots are currently full."));
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    // Closing takes messages too. Waiting for it keeps the window from being found by a later call
    // to openAlerts.
    EXPECT_TRUE (orlune::test::pumpMessagesUntil ([] { return openAlerts().empty(); }));
    EXPECT_EQ (orlune::test::ui::describeRouteSlots (*processor), full);
}

// Slot 4's header on slot 7 swaps them, with Ctrl it copies 4 into 7, on itself nothing.
TEST_F (SynapseEditingTest, ARowDroppedOnAnotherSwapsOrCopies)
{
    orlune::test::ui::setRoute (*processor, 3, 1, 8, 0, 0, 0.4f);
    orlune::test::ui::setRoute (*processor, 6, 2, 147, 0, 0, -0.2f);
    // The properties belong to the route as much as its numbers do: they say which lane and
    // parameter destination 147 means. The swap has to carry them along.
    orlune::test::ui::setRouteProperty (*processor, 6, "_LANE", 2);
    orlune::test::ui::setRouteProperty (*processor, 6, "_PARAM_ID", "chorus_rate");
    orlune::test::ui::setRouteProperty (*processor, 6, "_DISPLAY", "Chorus 3 Rate");
    auto& seventh = row (6);
    auto& fourth = row (3);
    static juce::ModifierKeys held;
    // Replaces the row's reading of the keyboard. The variable is static, so the lambda needs no
    // capture and sees each later change to it.
    seventh.heldModifiers = [] { return held; };

    const auto start = orlune::test::ui::describeRouteSlots (*processor);
    seventh.itemDropped (drop (synapseSlotObject (6), {5, 5}));
    EXPECT_EQ (orlune::test::ui::describeRouteSlots (*processor), start);

    held = {};
    seventh.itemDropped (drop (synapseSlotObject (3), {5, 5}));
    EXPECT_EQ (value (6, "_SRC"), 1.0f);
    EXPECT_EQ (value (6, "_DST"), 8.0f);
    EXPECT_NEAR (value (6, "_DEPTH"), 0.4f, 1.0e-3f);
    // Slot 3 had no lane, so slot 6 must end without one. A property left behind would tie
    // destination 8 to the old route's lane.
    EXPECT_TRUE (property (6, "_LANE").isVoid());
    EXPECT_EQ (value (3, "_DST"), 147.0f);
    EXPECT_EQ ((int)property (3, "_LANE"), 2);
    EXPECT_EQ (property (3, "_PARAM_ID").toString(), "chorus_rate");
    // Swapping back restores both slots exactly.
    fourth.swapWithSlot (6);
    EXPECT_EQ (orlune::test::ui::describeRouteSlots (*processor), start);

    held = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    seventh.itemDropped (drop (synapseSlotObject (3), {5, 5}));
    EXPECT_EQ (value (6, "_SRC"), 1.0f);
    EXPECT_EQ (value (6, "_DST"), 8.0f);
    EXPECT_EQ (value (3, "_SRC"), 1.0f) << "the copied slot stays";
    EXPECT_TRUE (property (6, "_DISPLAY").isVoid());

    // Copying an empty slot: indices 0, its depth, no properties.
    orlune::test::ui::setRouteProperty (*processor, 6, "_DISPLAY", "stale");
    orlune::test::ui::setRouteValue (*processor, 9, "_DEPTH", 0.7f);
    seventh.copyFromSlot (9);
    for (const char* suffix : {"_SRC", "_DST", "_GRAIN_DST", "_OEQ_DST"})
        EXPECT_EQ (value (6, suffix), 0.0f) << suffix;
    EXPECT_NEAR (value (6, "_DEPTH"), 0.7f, 1.0e-3f);
    for (const char* suffix : {"_LANE", "_PARAM_ID", "_DISPLAY", "_OEQ_INSTANCE_ID"})
        EXPECT_TRUE (property (6, suffix).isVoid()) << suffix;
    seventh.copyFromSlot (40); // no such slot
}

// An EQ-lane route swapped with a plain one takes its instance and lane along and is bound
// to its owner in its new slot.
TEST_F (SynapseEditingTest, ASwappedEqRouteIsBoundInItsNewSlot)
{
    // The second argument is the lane the owner sits on: 4 here, which the moved route must report
    // in its lane property.
    const auto owner = processor->createOrluneEQLogicalOwner (0, 4);
    ASSERT_TRUE (owner.isNotEmpty());
    // An EQ route keeps destination and grain target at 0 and has its target, 8, in "_OEQ_DST".
    // Binding then adds the owner's id, without which the number alone does not say which EQ is
    // meant.
    orlune::test::ui::setRoute (*processor, 0, 1, 0, 0, 8);
    ASSERT_TRUE (processor->bindOrluneEQRouteOwner (0, owner));
    orlune::test::ui::setRoute (*processor, 5, 2, 9);
    auto& plain = row (5);
    plain.swapWithSlot (0);
    EXPECT_EQ (value (5, "_OEQ_DST"), 8.0f);
    EXPECT_EQ (property (5, "_OEQ_INSTANCE_ID").toString(), owner);
    EXPECT_EQ ((int)property (5, "_LANE"), 4);
    EXPECT_TRUE (property (0, "_OEQ_INSTANCE_ID").isVoid());
    EXPECT_EQ (value (0, "_DST"), 9.0f);
    // Classifying the slot from the stored state checks that the parts fit together, beyond the
    // single values read above.
    const auto moved = ORLUNE::UI::OrluneEQLivingMatrixRouting::classifySlot (processor->getValueTreeState(), 5);
    EXPECT_EQ (moved.kind, ORLUNE::UI::SlotKind::OrluneEQLane);
    // TearDown knows about modules and routes, not about EQ owners, so a test that creates one
    // deletes it itself.
    processor->deleteOrluneEQLogicalOwner (owner);
}

//==============================================================================
TEST_F (SynapseEditingTest, TheOptionsButtonOpensItsMenuAndRemovesOnDoubleClick)
{
    RowMenus menus;
    orlune::test::ui::setRoute (*processor, 1, 1, 8);
    auto& r = row (1);
    int removals = 0;
    // The row only asks to be removed and leaves the deletion to its owner. This callback merely
    // counts, so r can still be used afterwards.
    r.onRemoveRequested = [&removals, &r] (SynapseComponent* asking)
    {
        EXPECT_EQ (asking, &r);
        ++removals;
    };
    r.optionsButton.onClick();
    ASSERT_EQ (menus.menus.size(), 1u);
    EXPECT_EQ (menus.menus[0].target, &r.optionsButton);
    const auto items = synapseMenuItems (menus.menus[0].menu);
    ASSERT_EQ (items.size(), 4u);
    EXPECT_EQ (items[0].path, "Enable Tracers (Global)");
    EXPECT_TRUE (items[0].ticked);
    EXPECT_EQ (items[1].path, "Show Synapse Values Globally");
    EXPECT_FALSE (items[1].ticked);
    EXPECT_EQ (items[2].path, "Show Values on This Synapse");
    EXPECT_TRUE (items[2].ticked);
    EXPECT_EQ (items[3].path, "Remove Route");
    // The recorded action is run by hand, as a click on the item would run it. The value was
    // ticked, so this turns it off.
    items[2].action();
    EXPECT_FALSE (r.showValues);
    items[3].action();
    EXPECT_EQ (removals, 1);
    // A double click asks for removal directly, without going through a menu.
    r.optionsButton.onDoubleClick();
    EXPECT_EQ (removals, 2);
    items[1].action();
    EXPECT_TRUE (SynapseComponent::globalSynapseValuesEnabled);
    // The same recorded item is run twice, so its action must flip the current value and not set
    // one fixed when the menu was built. It also puts the static flag back, which is shared by
    // every row.
    items[1].action();
    EXPECT_FALSE (SynapseComponent::globalSynapseValuesEnabled);
}

TEST_F (SynapseEditingTest, TheDestinationMenuOffersAndTicksEveryKindOfDestination)
{
    RowMenus menus;
    auto& empty = row (0);
    // Opens the menu afresh and returns its items by value, so an earlier result stays usable. The
    // checks inside are EXPECT because ASSERT cannot be used in a lambda that returns a value.
    const auto open = [&menus] (SynapseComponent& r)
    {
        menus.menus.clear();
        r.showDestinationSelectionMenu();
        EXPECT_EQ (menus.menus.size(), 1u);
        EXPECT_EQ (menus.menus.back().target, &r.destinationBox);
        return synapseMenuItems (menus.menus.back().menu);
    };

    auto items = open (empty);
    EXPECT_EQ (tickedPaths (items), juce::StringArray ("Off"));
    // "Global": nine groups, 138 items, no lane or depth destination; no rack, no "Zuzorudiv".
    std::map<juce::String, int> groups;
    int globalItems = 0;
    for (const auto& item : items)
        if (item.path.startsWith ("Global > "))
        {
            ++globalItems;
            // The group is the text between "Global > " and the next " > ": "Global > Filter >
            // Cutoff 1" counts towards "Filter".
            ++groups[item.path.fromFirstOccurrenceOf ("Global > ", false, false).upToFirstOccurrenceOf (" > ", false, false)];
            EXPECT_FALSE (item.path.contains ("Route ") && item.path.contains (" Depth")) << item.path;
        }
    EXPECT_EQ (groups.size(), 9u);
    EXPECT_EQ (globalItems, 138);
    for (const auto& item : items)
        EXPECT_FALSE (item.path.startsWith ("Zuzorudiv")) << item.path;
    // Grain targets that do not apply are disabled and marked.
    const auto* dormant = findSynapseItem (items, "Grainfield > " + PanelBase::choiceNames (processor->getValueTreeState(), "MOD1_GRAIN_DST")[1] + "  [DORMANT]");
    ASSERT_NE (dormant, nullptr);
    // dormant points into items, so it has to be used before items is filled again further down.
    EXPECT_FALSE (dormant->enabled);

    // A source with no destination ticks nothing, unlike the empty slot above, where "Off" is
    // ticked.
    orlune::test::ui::setRoute (*processor, 1, 2, 0);
    EXPECT_TRUE (tickedPaths (open (row (1))).isEmpty());
    orlune::test::ui::setRoute (*processor, 2, 2, 8);
    EXPECT_EQ (tickedPaths (open (row (2))), juce::StringArray ("Global > Filter > Cutoff 1"));

    // The rack's lane parameters by module label: "Chorus 4" (lane 3) before "Delay 2" (lane 1).
    addModule ("Delay", 1);
    addModule ("Chorus", 3);
    items = open (row (3));
    // -1 means not found yet; the loop keeps the first position of either module.
    int chorus = -1, delay = -1;
    for (int i = 0; i < (int)items.size(); ++i)
    {
        if (chorus < 0 && items[(size_t)i].path.startsWith ("Zuzorudiv > Chorus 4 > "))
            chorus = i;
        if (delay < 0 && items[(size_t)i].path.startsWith ("Zuzorudiv > Delay 2 > "))
            delay = i;
    }
    ASSERT_GE (chorus, 0);
    ASSERT_GE (delay, 0);
    EXPECT_LT (chorus, delay);

    // An FX-lane item ticks only with its own lane and parameter id.
    MirewhelpAudioProcessor::RuntimeModDestinationDescriptor rate;
    for (const auto& entry : processor->getRuntimeZuzorudivDestinationCatalog())
        if (entry.lane == 3 && rate.lane < 0)
            rate = entry;
    ASSERT_EQ (rate.lane, 3);
    const auto ratePath = "Zuzorudiv > " + rate.moduleLabel + " > " + rate.parameterLabel;
    orlune::test::ui::setRoute (*processor, 4, 1, rate.destination);
    orlune::test::ui::setRouteProperty (*processor, 4, "_LANE", 3);
    orlune::test::ui::setRouteProperty (*processor, 4, "_PARAM_ID", rate.paramId);
    auto& laneRow = row (4);
    EXPECT_EQ (tickedPaths (open (laneRow)), juce::StringArray (ratePath));
    // The destination number stays the same throughout. First the parameter id is wrong, then it
    // is put back and the lane is wrong, so each mismatch is shown to remove the tick by itself.
    orlune::test::ui::setRouteProperty (*processor, 4, "_PARAM_ID", "other_param");
    EXPECT_TRUE (tickedPaths (open (laneRow)).isEmpty());
    orlune::test::ui::setRouteProperty (*processor, 4, "_PARAM_ID", rate.paramId);
    orlune::test::ui::setRouteProperty (*processor, 4, "_LANE", 1);
    EXPECT_TRUE (tickedPaths (open (laneRow)).isEmpty());
}

TEST_F (SynapseEditingTest, DestinationChoicesWriteTheSlot)
{
    RowMenus menus;
    // Opens the menu and runs the item with this path. items stays alive until the action returns,
    // which keeps the pointer valid. A missing path records a failure and leaves just this lambda;
    // the test itself goes on.
    const auto choose = [&menus] (SynapseComponent& r, const juce::String& path)
    {
        menus.menus.clear();
        r.showDestinationSelectionMenu();
        const auto items = synapseMenuItems (menus.menus.back().menu);
        const auto* item = findSynapseItem (items, path);
        ASSERT_NE (item, nullptr) << path;
        item->action();
    };

    // "Off" clears destination, grain and EQ targets and the lane properties; source and
    // depth stay.
    orlune::test::ui::setRoute (*processor, 0, 3, 147, 0, 0, 0.5f);
    orlune::test::ui::setRouteProperty (*processor, 0, "_LANE", 2);
    orlune::test::ui::setRouteProperty (*processor, 0, "_PARAM_ID", "x");
    orlune::test::ui::setRouteProperty (*processor, 0, "_DISPLAY", "y");
    auto& first = row (0);
    choose (first, "Off");
    EXPECT_EQ (value (0, "_DST"), 0.0f);
    EXPECT_EQ (value (0, "_SRC"), 3.0f);
    EXPECT_NEAR (value (0, "_DEPTH"), 0.5f, 1.0e-3f);
    for (const char* suffix : {"_LANE", "_PARAM_ID", "_DISPLAY"})
        EXPECT_TRUE (property (0, suffix).isVoid()) << suffix;

    // A plain choice on an EQ-lane route clears its EQ target and owner.
    const auto owner = processor->createOrluneEQLogicalOwner (0, 5);
    ASSERT_TRUE (owner.isNotEmpty());
    orlune::test::ui::setRoute (*processor, 1, 2, 0, 0, 3);
    ASSERT_TRUE (processor->bindOrluneEQRouteOwner (1, owner));
    auto& eqRow = row (1);
    choose (eqRow, "Global > Filter > Cutoff 1");
    EXPECT_EQ (value (1, "_DST"), 8.0f);
    EXPECT_EQ (value (1, "_OEQ_DST"), 0.0f);
    EXPECT_TRUE (property (1, "_OEQ_INSTANCE_ID").isVoid());
    EXPECT_TRUE (property (1, "_LANE").isVoid());

    // An EQ field choice binds the slot to its owner.
    const auto ownerLabel = ORLUNE::UI::OrluneEQLivingMatrixRouting::buildOwnerCatalog (processor->getValueTreeState().state)
                                .front()
                                .label;
    // The band and field together become one index: "B2 > Gain" is stored as 8. An EQ target and a
    // plain destination exclude each other, so "_DST" stays 0.
    choose (eqRow, "Zuzorudiv > " + ownerLabel + " > B2 > Gain");
    EXPECT_EQ (value (1, "_OEQ_DST"), 8.0f);
    EXPECT_EQ (value (1, "_DST"), 0.0f);
    EXPECT_EQ (property (1, "_OEQ_INSTANCE_ID").toString(), owner);
    EXPECT_EQ (eqRow.cachedOrluneEQIndex, 8);

    // A grain choice (its oscillator granular with the grain field on) sets the destination 0.
    setParameter ("OSC1_ENGINE_TYPE", 2.0f);
    parameter ("OSC1_GRAINFIELD_ENABLE").setValueNotifyingHost (1.0f);
    const auto grainName = PanelBase::choiceNames (processor->getValueTreeState(), "MOD3_GRAIN_DST")[2];
    orlune::test::ui::setRoute (*processor, 2, 1, 8);
    // Text left from an earlier choice must go as well, or the route would be shown under a name
    // that no longer fits.
    orlune::test::ui::setRouteProperty (*processor, 2, "_DISPLAY", "old");
    auto& grainRow = row (2);
    choose (grainRow, "Grainfield > " + grainName);
    EXPECT_EQ (value (2, "_GRAIN_DST"), 2.0f);
    EXPECT_EQ (value (2, "_DST"), 0.0f);
    EXPECT_TRUE (property (2, "_DISPLAY").isVoid());

    // An FX-lane choice without display text stores lane and parameter id only.
    addModule ("Chorus", 2);
    MirewhelpAudioProcessor::RuntimeModDestinationDescriptor entry;
    for (const auto& candidate : processor->getRuntimeZuzorudivDestinationCatalog())
        if (candidate.lane == 2 && entry.lane < 0)
            entry = candidate;
    ASSERT_EQ (entry.lane, 2);
    // Called directly, since the point is the empty display text. It follows the grain choice on
    // the same slot, so it also shows that a lane choice sets the grain target back to 0.
    grainRow.applyDestinationSelection (entry.destination, 2, entry.paramId, {});
    EXPECT_EQ (value (2, "_DST"), (float)entry.destination);
    EXPECT_EQ (value (2, "_GRAIN_DST"), 0.0f);
    EXPECT_EQ ((int)property (2, "_LANE"), 2);
    EXPECT_EQ (property (2, "_PARAM_ID").toString(), entry.paramId);
    EXPECT_TRUE (property (2, "_DISPLAY").isVoid());

    // Puts the oscillator back by hand, since this fixture's TearDown does not touch these
    // parameters itself.
    setParameter ("OSC1_ENGINE_TYPE", 0.0f);
    parameter ("OSC1_GRAINFIELD_ENABLE").setValueNotifyingHost (0.0f);
    processor->deleteOrluneEQLogicalOwner (owner);
}

// With WRITE on a note, plain, grain and lane choices become locks; EQ choices still write
// the slot; a refusal writes nothing; WRITE without a note refuses them.
TEST_F (SynapseEditingTest, KeySealWriteLocksDestinationChoices)
{
    using Adapter = orlune::test::ui::RecordingGestureAdapter;
    auto& service = *PluginEditorTestAccess::keysealService (*editor);
    orlune::test::ui::setRoute (*processor, 2, 1, 9);
    auto& r = row (2);
    {
        auto& adapter = Adapter::installOn (service);
        adapter.beginAnswer = Adapter::Began;
        // The listing is taken once and reused: as long as choices become locks, the slot must
        // look the same after every one of them.
        const auto before = orlune::test::ui::describeRouteSlots (*processor);
        r.applyDestinationSelection (8, -1, {}, {});
        EXPECT_EQ (orlune::test::ui::describeRouteSlots (*processor), before);
        EXPECT_EQ (adapter.begun.back(), "MOD3_DST / Key Seal Mod Destination Write");
        // The choice arrives as a single discrete write holding the destination number, and the
        // gesture is closed straight away, unlike a depth drag, which stays open until the
        // release.
        ASSERT_EQ (adapter.discreteWrites.size(), 1u);
        EXPECT_EQ (adapter.discreteWrites[0], std::make_pair (std::string ("MOD3_DST"), 8));
        EXPECT_EQ (adapter.ends, 1);

        // The note already locks the grain target: it goes to 0 with the destination.
        service.selectedNoteTargets.set (264 + 2);
        adapter.discreteWrites.clear();
        r.applyDestinationSelection (11, -1, {}, {});
        EXPECT_EQ (adapter.begun.back(), "MOD3_DST,MOD3_GRAIN_DST / Key Seal Mod Destination Write");
        EXPECT_EQ (adapter.discreteWrites,
                   (std::vector<std::pair<std::string, int>>{{"MOD3_DST", 11}, {"MOD3_GRAIN_DST", 0}}));
        // Cleared again, or the lane choice below would write the grain target too.
        service.selectedNoteTargets.reset();

        // A lane choice locks only the destination id.
        adapter.discreteWrites.clear();
        // The lane, parameter id and display text are not part of the lock, and they are not
        // written to the slot either.
        r.applyDestinationSelection (147, 2, "chorus_rate", "Chorus 3 Rate");
        EXPECT_EQ (orlune::test::ui::describeRouteSlots (*processor), before);
        EXPECT_EQ (adapter.discreteWrites, (std::vector<std::pair<std::string, int>>{{"MOD3_DST", 147}}));

        adapter.beginAnswer = Adapter::Blocked;
        adapter.discreteWrites.clear();
        r.applyDestinationSelection (8, -1, {}, {});
        EXPECT_TRUE (adapter.discreteWrites.empty());
        EXPECT_EQ (orlune::test::ui::describeRouteSlots (*processor), before);

        // EQ choices never pass through Key Seal.
        adapter.beginAnswer = Adapter::Began;
        const auto owner = processor->createOrluneEQLogicalOwner (0, 6);
        ASSERT_TRUE (owner.isNotEmpty());
        // Compared by count, because begun still holds the gestures from the steps above.
        const auto begun = adapter.begun.size();
        r.applyOrluneEQSelection (owner, 3);
        EXPECT_EQ (adapter.begun.size(), begun);
        EXPECT_EQ (value (2, "_OEQ_DST"), 3.0f);
        processor->deleteOrluneEQLogicalOwner (owner);
        // The EQ choice did change the slot, so the route is set up again before the second half
        // takes its own listing.
        orlune::test::ui::setRoute (*processor, 2, 1, 9);
    }

    // The real adapter with WRITE armed and no note selected refuses.
    service.gestureAdapter = std::make_unique<KeysealGestureAdapter> (service, processor->getKeySealController());
    service.toggleWrite (nullptr);
    ASSERT_EQ (service.writeState, KeysealInteractionService::Armed);
    // Makes the grain target available, so that when the grain choice below writes nothing, the
    // armed WRITE is the reason and not a dormant target.
    setParameter ("OSC1_ENGINE_TYPE", 2.0f);
    parameter ("OSC1_GRAINFIELD_ENABLE").setValueNotifyingHost (1.0f);
    const auto before = orlune::test::ui::describeRouteSlots (*processor);
    r.applyDestinationSelection (8, -1, {}, {});
    r.applyDestinationSelection (147, 2, "chorus_rate", {});
    r.applyGrainSelection (2);
    EXPECT_EQ (orlune::test::ui::describeRouteSlots (*processor), before);
    service.disarm();
    setParameter ("OSC1_ENGINE_TYPE", 0.0f);
    parameter ("OSC1_GRAINFIELD_ENABLE").setValueNotifyingHost (0.0f);
}

//==============================================================================
// The picture: rows in the dark and the light theme while a source is dragged over them
// (hover outline, depth strip lit), then after choosing "Cutoff 1" and "Chorus 3 · Rate".
TEST_F (SynapseEditingTest, GalleryRouteRowDrop)
{
    RowMenus menus;
    addModule ("Chorus", 2);
    // Everything is drawn at twice its size: two themes side by side, 236 wide each, and four
    // bands of 90, three for the rows during the drag and one for the third row afterwards.
    juce::Image picture (juce::Image::ARGB, 2 * 2 * 236, 2 * 4 * 90, true);
    juce::Graphics canvas (picture);
    for (const int theme : {0, 8})
    {
        // Declared before host, so it is destroyed after it; a component must not keep pointing at
        // a look and feel that is gone.
        CustomLookAndFeel look;
        look.loadTheme (registry()[(size_t)theme]);
        juce::Component host;
        host.setLookAndFeel (&look);
        host.setSize (236, 3 * 90);
        // Set anew for each theme, because the choices further down change slot 2.
        orlune::test::ui::setRoute (*processor, 0, 1, 9, 0, 0, 0.5f);
        orlune::test::ui::setRoute (*processor, 1, 25, 12, 0, 0, -0.3f);
        orlune::test::ui::setRoute (*processor, 2, 2, 15, 0, 0, 0.2f);
        std::vector<SynapseComponent*> shown;
        for (int slot = 0; slot < 3; ++slot)
        {
            auto& r = row (slot);
            r.setBounds (10, 10 + slot * 90, 216, 70);
            host.addAndMakeVisible (r);
            // Runs the row's periodic refresh at once, so the picture does not depend on when its
            // timer would fire.
            r.timerCallback();
            shown.push_back (&r);
        }
        // The first row gets the source over its depth strip, the second over its body, so one
        // picture shows both kinds of highlight.
        shown[0]->itemDragEnter (drop (4, {100, 64}));
        ASSERT_TRUE (shown[0]->depthDropArmed);
        shown[1]->itemDragEnter (drop (4, {100, 30}));
        // Takes the first item whose path starts with the prefix and runs it. The return inside
        // the loop skips the failure at the end, which is reached when nothing matched.
        const auto choose = [&menus] (SynapseComponent& r, const juce::String& prefix)
        {
            menus.menus.clear();
            r.showDestinationSelectionMenu();
            for (const auto& item : synapseMenuItems (menus.menus.back().menu))
                if (item.path.startsWith (prefix))
                {
                    item.action();
                    return;
                }
            ADD_FAILURE() << prefix;
        };
        // Two rows during the drag and the third after "Cutoff 1", then that row again after
        // "Chorus 3 · Rate"; at twice the size.
        choose (*shown[2], "Global > Filter > Cutoff 1");
        shown[2]->timerCallback();
        const auto during = orlune::test::ui::paintToImage (host, 2.0f);
        choose (*shown[2], "Zuzorudiv > Chorus 3 > Rate");
        shown[2]->timerCallback();
        // The route's name is put together from the stored lane choice; \xc2\xb7 is the middle dot
        // in UTF-8.
        EXPECT_EQ (getRouteDisplayName (processor->getValueTreeState(), 2, (int)value (2, "_DST")),
                   juce::String::fromUTF8 ("Chorus 3 \xc2\xb7 Rate"));
        const auto after = orlune::test::ui::paintToImage (host, 2.0f);
        // The lit depth strip and the hover outline are drawn: the dragged-over row differs
        // from itself idle.
        shown[0]->itemDragExit (drop (4, {100, 64}));
        const auto idle = orlune::test::ui::paintToImage (host, 2.0f);
        // The row sits at (10, 10) and is 216 by 70, doubled here. Comparing this part alone
        // matters, since the third row has changed between the two pictures and would make them
        // differ anyway.
        const juce::Rectangle<int> firstRow (20, 20, 432, 140);
        EXPECT_FALSE (orlune::test::ui::sameImages (during.getClippedImage (firstRow), idle.getClippedImage (firstRow)));
        const int x = theme == 0 ? 0 : 2 * 236;
        canvas.drawImageAt (during, x, 0);
        // Cuts out the third row's band, which starts at 2 * 180, and places it under the three
        // rows at 2 * 270.
        canvas.drawImageAt (after.getClippedImage ({0, 2 * 180, 2 * 236, 2 * 90}), x, 2 * 270);
        // Drops this theme's rows before the next pass builds its own, and takes the look and feel
        // off the host before both go out of scope.
        rows.clear();
        host.setLookAndFeel (nullptr);
    }
    orlune::test::ui::writeToGallery (picture, "route-row-drop.png");
}
} // namespace orlune::test::synapseediting

namespace orlune::test::synapseediting
{
// Pointer events fed to a container window as a mouse would send them; the window records
// the drags it starts.
class SynapseDragWindow final : public orlune::test::ui::HeadlessWindow, public juce::DragAndDropContainer
{
public:
    SynapseDragWindow()
    {
        orlune::test::ui::ignoreXErrorsOnABareServer();
        setBounds (0, 0, 300, 120);
        // Gives the window a native peer, which send needs to feed events in. Being a
        // DragAndDropContainer as well, it is what a child row finds when it looks for somewhere
        // to start a drag.
        addToDesktop (0);
        setVisible (true);
    }

    void dragOperationStarted (const juce::DragAndDropTarget::SourceDetails& details) override
    {
        started.push_back (details.description);
    }

    void send (juce::Point<float> at, bool held)
    {
        // Each event comes 20 ms after the last, so the time stamps always rise, whatever the real
        // speed of the test.
        time += 20;
        getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at,
                                     juce::ModifierKeys (held ? juce::ModifierKeys::leftButtonModifier : 0),
                                     juce::MouseInputSource::defaultPressure,
                                     juce::MouseInputSource::defaultOrientation, time);
    }

    std::vector<juce::var> started;
    juce::int64 time = juce::Time::currentTimeMillis();
};

// A drag from the header carries the slot, one from elsewhere the source index; a click on
// the destination name opens the menu, a drag from it carries the source.
TEST (SynapseRowDrag, TheHeaderCarriesTheSlotTheRestTheSource)
{
    MirewhelpAudioProcessor processor;
    orlune::test::ui::setRoute (processor, 4, 9, 8);
    orlune::test::ui::RecordedMenus menus;
    // Declared before the row, so the row is destroyed first and leaves a window that still
    // exists.
    SynapseDragWindow window;
    SynapseComponent row (processor.getValueTreeState(), "MOD5_SRC", "MOD5_DST", "MOD5_DEPTH");
    row.setBounds (10, 10, 216, 70);
    window.addAndMakeVisible (row);
    // Moves the pointer in, presses, drags if the two points differ, lets go, and then moves to a
    // spot outside the row. With equal points no move is sent while the button is down, which
    // makes it a plain click.
    const auto gesture = [&window] (juce::Point<float> from, juce::Point<float> to)
    {
        window.send (from, false);
        window.send (from, true);
        if (to != from)
            window.send (to, true);
        window.send (to, false);
        window.send ({290, 110}, false);
        // A refused drop snaps its image back before the drag is over.
        EXPECT_TRUE (orlune::test::pumpMessagesUntil ([&window] { return !window.isDragAndDropActive(); }));
    };

    // The points are in window coordinates and the row sits at (10, 10), so y 15 is y 5 in the
    // row, inside the header.
    gesture ({60, 15}, {70, 16});
    ASSERT_EQ (window.started.size(), 1u);
    EXPECT_EQ (window.started[0]["type"].toString(), "synapse_slot");
    EXPECT_EQ ((int)window.started[0]["slotIndex"], 4);

    // y 55 is y 45 in the row, below the header and above the depth strip. The source goes out as
    // an int, the form the rows accept as a dropped source.
    gesture ({60, 55}, {70, 56});
    ASSERT_EQ (window.started.size(), 2u);
    EXPECT_TRUE (window.started[1].isInt());
    EXPECT_EQ ((int)window.started[1], 9);

    // The box's bounds are relative to the row, so the row's offset of 10 is added to get a point
    // in the window.
    const auto onDestination = row.destinationBox.getBounds().getCentre().toFloat() + juce::Point<float> (10, 10);
    gesture (onDestination, onDestination);
    EXPECT_EQ (menus.menus.size(), 1u);
    EXPECT_EQ (window.started.size(), 2u);
    // Moving 12 px with the button down turns the click into a drag: the menu count stays at 1
    // while a third drag is recorded.
    gesture (onDestination, onDestination + juce::Point<float> (12, 0));
    EXPECT_EQ (menus.menus.size(), 1u);
    ASSERT_EQ (window.started.size(), 3u);
    EXPECT_EQ ((int)window.started[2], 9);
}
} // namespace orlune::test::synapseediting
