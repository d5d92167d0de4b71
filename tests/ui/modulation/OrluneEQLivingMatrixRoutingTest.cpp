/*
 * Checks how an EQ modulation target is looked up in a bare state tree, without a processor. A
 * selector and an owner id go in, and resolveSelection returns the lane, the labels and the
 * parameter id of the field. The owner catalog supplies the ordinal in those labels, while
 * resolveExactOwner answers for one id on one lane. classify then combines a slot's source, its
 * three kinds of target, its lane and its id into one verdict. Every test builds its own tree, so
 * the ordinals depend on nothing but the owners added in that test.
 */
#include "ui/modulation/OrluneEQLivingMatrixRouting.h"

#include "ui/support/RouteSlotEditing.h"

#include <gtest/gtest.h>

namespace
{
using namespace ORLUNE::UI;
// Named on its own line so that the unity batching keeps this file apart from the material
// tests' SlotKind.
using ORLUNE::UI::SlotKind;
namespace Routing = ORLUNE::UI::OrluneEQLivingMatrixRouting;
using orlune::test::ui::addStateOnlyEqOwner;

const juce::String idA = juce::String::repeatedString ("a", 32);
const juce::String idB = juce::String::repeatedString ("b", 32);

// Holds no owners until a test adds them. A ValueTree is a handle to shared data, so the helper
// that takes it adds to the tree the test goes on using.
juce::ValueTree soundState()
{
    return juce::ValueTree ("PARAMS_V2");
}

TEST (OrluneEQLivingMatrixRouting, SelectionsNameTheFieldOnTheOwnersLane)
{
    auto state = soundState();
    addStateOnlyEqOwner (state, idA, 2, 2);
    addStateOnlyEqOwner (state, idB, 5, 5);

    Routing::SelectionDescriptor selection;
    // Selectors count from 1 through five fields per band. For 8, (8 - 1) / 5 = 1 gives the
    // zero-based band and (8 - 1) % 5 = 2 gives the field Gain, which the key spells as b2_gain.
    ASSERT_TRUE (Routing::resolveSelection (state, idB, 8, selection));
    EXPECT_EQ (selection.instanceId, idB);
    EXPECT_EQ (selection.lane, 5);
    // The label counts from 1 on both sides: the second owner on lane 5 reads "2 / L6". The lane
    // field and the parameter id keep the zero-based 5, so the two forms must not be mixed.
    EXPECT_EQ (selection.ownerLabel, "OrluneEQ 2 / L6");
    EXPECT_EQ (selection.selector, 8);
    EXPECT_EQ (selection.bandIndex, 1);
    EXPECT_EQ (selection.fieldIndex, 2);
    EXPECT_EQ (selection.fieldLabel, "Gain");
    EXPECT_EQ (selection.laneParamId, "zuzorudiv_5_oeq_b2_gain");
    EXPECT_EQ (selection.displayName, "OrluneEQ 2 / L6 / B2 Gain");

    // The descriptor still holds the answer for idB, so a field that success failed to overwrite
    // would show here. Selector 30 is the last one: 29 / 5 = 5 is band 6 and 29 % 5 = 4 is the
    // dynamics amount.
    ASSERT_TRUE (Routing::resolveSelection (state, idA, 30, selection));
    EXPECT_EQ (selection.laneParamId, "zuzorudiv_2_oeq_b6_dyn_amt");
    EXPECT_EQ (selection.fieldLabel, "Dyn Amount");
    EXPECT_EQ (selection.displayName, "OrluneEQ 1 / L3 / B6 Dyn Amount");

    // Refused without touching what the caller holds.
    for (const int selector : {0, 31, -1})
        EXPECT_FALSE (Routing::resolveSelection (state, idA, selector, selection)) << selector;
    // A valid selector with an id that no owner has, so the refusal comes from the owner lookup
    // and not from the selector range.
    EXPECT_FALSE (Routing::resolveSelection (state, juce::String::repeatedString ("c", 32), 3, selection));
    EXPECT_EQ (selection.displayName, "OrluneEQ 1 / L3 / B6 Dyn Amount");

    // Covers each of the five fields once or more; 14 gives 13 / 5 = 2 and 13 % 5 = 3, hence
    // b3_dyn_thresh. The numbers just outside 1 to 30 give an empty key.
    const std::pair<int, const char*> keys[] = {{1, "b1_freq"}, {2, "b1_q"}, {8, "b2_gain"}, {14, "b3_dyn_thresh"},
                                                {30, "b6_dyn_amt"}, {31, ""}, {0, ""}};
    for (const auto& [selector, key] : keys)
        EXPECT_EQ (Routing::targetKeyForSelector (selector), key) << selector;
}

// Only EQs that resolve exactly are owners, and only they take an ordinal.
TEST (OrluneEQLivingMatrixRouting, OwnersNeedOneSlotAndOneModuleStateOnTheSameLane)
{
    auto state = soundState();
    const auto id = [] (char c) { return juce::String::repeatedString (juce::String::charToString (c), 32); };
    addStateOnlyEqOwner (state, id ('1'), 0, 0);            // owner 1
    addStateOnlyEqOwner (state, id ('d'), 1, 1);            // duplicated id ...
    addStateOnlyEqOwner (state, id ('d'), 2, 2);            // ... twice: no owner
    addStateOnlyEqOwner (state, id ('x'), 3, 4);            // lanes disagree
    addStateOnlyEqOwner (state, id ('8'), 8, 8);            // outside the rack
    addStateOnlyEqOwner (state, id ('c'), 5, 5, "orluneeq"); // other case: an owner, but not listed
    addStateOnlyEqOwner (state, id ('2'), 6, 6);            // owner 2

    // Five of the seven added entries are skipped without using up a number: id '2' was added last
    // and is still labelled 2.
    const auto owners = Routing::buildOwnerCatalog (state);
    ASSERT_EQ (owners.size(), 2u);
    EXPECT_EQ (owners[0].instanceId, id ('1'));
    EXPECT_EQ (owners[0].label, "OrluneEQ 1 / L1");
    EXPECT_EQ (owners[0].chainIndex, 0);
    EXPECT_EQ (owners[1].instanceId, id ('2'));
    EXPECT_EQ (owners[1].label, "OrluneEQ 2 / L7");
    EXPECT_EQ (owners[1].chainIndex, 6);

    struct Case
    {
        char id;
        int lane;
        bool exact;
    };
    // The id and the lane must both match: '1' is refused on lane 1 although it owns lane 0. For
    // 'x' neither of its two lanes is accepted. 'c' resolves here although the catalog leaves it
    // out, so being absent from the catalog does not prove that an id has no owner.
    const Case cases[] = {{'1', 0, true}, {'1', 1, false}, {'d', 1, false}, {'x', 3, false},
                          {'x', 4, false}, {'8', 8, false}, {'c', 5, true}, {'2', 6, true}};
    for (const auto& c : cases)
        EXPECT_EQ (Routing::resolveExactOwner (state, id (c.id), c.lane), c.exact) << c.id << " on " << c.lane;
    EXPECT_FALSE (Routing::resolveExactOwner (state, {}, 0));
    EXPECT_TRUE (Routing::buildOwnerCatalog (soundState()).empty());
}

TEST (OrluneEQLivingMatrixRouting, SlotsAreClassifiedByWhatTheyHold)
{
    auto state = soundState();
    addStateOnlyEqOwner (state, idA, 6, 6);

    struct Case
    {
        const char* name;
        int source, destination, grain, eq, lane;
        juce::String instanceId;
        ORLUNE::UI::SlotKind kind;
        // In these rows active and needsAttention are never both set, and the wholly empty slot
        // sets neither. eqRequested is also set by an id left behind with selector 0, so it does
        // not mean that the EQ target resolves.
        bool exactOwner, eqRequested, empty, active, needsAttention;
    };
    // The rows fix the precedence: a grain target hides a plain one, and a plain target keeps its
    // slot usable when the EQ part no longer resolves. Without a plain target, the same lane
    // mismatch (owner on 6, slot on 2) makes the slot unresolved. Half a route, with a source or a
    // target missing, is reported for attention and is not treated as empty.
    const Case cases[] = {
        {"empty", 0, 0, 0, 0, -1, {}, ORLUNE::UI::SlotKind::None, false, false, true, false, false},
        {"plain", 1, 8, 0, 0, -1, {}, ORLUNE::UI::SlotKind::Plain, false, false, false, true, false},
        {"grain wins over plain", 1, 8, 3, 0, -1, {}, ORLUNE::UI::SlotKind::Grain, false, false, false, true, false},
        {"bound EQ", 2, 0, 0, 12, 6, idA, ORLUNE::UI::SlotKind::OrluneEQLane, true, true, false, true, false},
        {"owner moved, plain kept", 2, 8, 0, 12, 2, idA, ORLUNE::UI::SlotKind::Plain, false, true, false, true, false},
        {"owner moved", 2, 0, 0, 12, 2, idA, ORLUNE::UI::SlotKind::OrluneEQUnresolved, false, true, false, false, true},
        {"selector out of range", 2, 0, 0, 31, 6, idA, ORLUNE::UI::SlotKind::OrluneEQUnresolved, false, true, false,
         false, true},
        {"leftover id alone", 0, 0, 0, 0, -1, idB, ORLUNE::UI::SlotKind::OrluneEQUnresolved, false, true, false, false,
         true},
        {"source without target", 4, 0, 0, 0, -1, {}, ORLUNE::UI::SlotKind::None, false, false, false, false, true},
        {"target without source", 0, 8, 0, 0, -1, {}, ORLUNE::UI::SlotKind::Plain, false, false, false, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto slot = Routing::classify (state, c.source, c.destination, c.grain, c.eq, c.lane, c.instanceId);
        EXPECT_EQ (slot.kind, c.kind);
        EXPECT_EQ (slot.exactOwner, c.exactOwner);
        EXPECT_EQ (slot.eqRequested, c.eqRequested);
        EXPECT_EQ (slot.empty, c.empty);
        EXPECT_EQ (slot.active, c.active);
        EXPECT_EQ (slot.needsAttention, c.needsAttention);
        // The lane and id come back as they were passed in, even for slots that did not resolve.
        EXPECT_EQ (slot.lane, c.lane);
        EXPECT_EQ (slot.instanceId, c.instanceId);
    }
}
} // namespace
