/*
 * Checks a modulatable knob against a live processor and editor: which routes it lists, how drops
 * and menu results publish or remove them, and how it follows MIDI learn, cutoff drags and Key
 * Seal gestures. The fixture empties the route slots before building a fresh editor, so a
 * published route lands in a slot number the tests can predict. Tests write slots or call the
 * knob's own entry points, then read back the slots, the knob's list and its readout state.
 * Alerts, menus, the clock and the Key Seal adapter are replaced by recorders or manual versions
 * for a test's scope, and timer callbacks are called by hand, so no test waits for real time.
 * Processor state outlives a test's editor, which is why owners, bindings, locks and parameters
 * changed on the way are put back.
 */
#include "ui/panels/ModulatableKnob.h"

#include "core/PerceptualCutoff.h"
#include "keyseal/Controller.h"
#include "keyseal/TargetRegistry.h"
#include "processor/midilearn/MidiLearnManager.h"
#include "support/MessagePump.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/foundation/desktop/DialogPresenter.h"
#include "ui/keyseal/KeysealInteractionService.h"
#include "ui/modulation/ModulationManager.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/ManualReadoutClock.h"
#include "ui/support/MenuDescription.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/RecordedMenus.h"
#include "ui/support/SyntheticMouseEvent.h"
#include "ui/support/RecordingGestureAdapter.h"
#include "ui/support/RouteSlotEditing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace orlune::test::ui;
using Kind = ModulatableKnob::ActiveReadoutKind;
using Adapter = KeysealGestureAdapter;

// Records the knob's failure reports instead of showing alerts, for the scope of a test.
struct RecordedFailures
{
    // Saves the current handler in the initialiser list, before the body replaces it; the
    // destructor can then put it back.
    RecordedFailures()
        : previous (orlune::ui::dialogPresenter().warn)
    {
        // The lambda keeps `this`, so the recorder must stay at the address where it was built for
        // as long as it is installed. Each report is stored as "title | message", the form the
        // expected strings are written in.
        orlune::ui::dialogPresenter().warn = [this] (const juce::String& title, const juce::String& message)
        { reports.push_back ((title + " | " + message).toStdString()); };
    }
    // Runs when the test's scope ends, after a failed ASSERT too, so a later test never calls a
    // handler whose recorder is gone.
    ~RecordedFailures() { orlune::ui::dialogPresenter().warn = previous; }

    // The handler that was installed before this recorder. Nested recorders would unwind
    // correctly, since each restores what it found.
    orlune::ui::DialogPresenter::Warning previous;
    std::vector<std::string> reports;
};

using orlune::test::ui::RecordedMenus;
using RecordingAdapter = orlune::test::ui::RecordingGestureAdapter;

// A press at (40, 100), a drag `up` pixels upward and the release, with the buttons given.
void dragUpward (ModulatableKnob& knob, float up, juce::ModifierKeys mods)
{
    // y grows downward, so a positive `up` lowers it: 125 gives a release at y = -25, and a
    // negative `up` drags down. Positions outside the knob's bounds are fine here because the
    // mouse methods are called directly.
    const juce::Point<float> press{40.0f, 100.0f}, to{40.0f, 100.0f - up};
    // The press point goes along with each event so that the distance is measured from there. One
    // drag event covers the whole distance, so a gesture that writes on each drag writes once.
    knob.mouseDown (syntheticMouseEvent (knob, press, press, mods));
    knob.mouseDrag (syntheticMouseEvent (knob, to, press, mods));
    knob.mouseUp (syntheticMouseEvent (knob, to, press, mods));
}

// The details of a drag carrying `description`, with no source component and a fixed local
// position. A knob under test therefore has nothing but the description to recognise a source by.
juce::DragAndDropTarget::SourceDetails dropOf (const juce::var& description)
{
    return {description, nullptr, {20, 20}};
}

// Knobs on the editor of the suite's processor, with every route slot empty, no MIDI learn
// and WRITE off at the start of each test.
class ModulatableKnobTest : public EditorTestFixture
{
protected:
    // The order matters: the base class supplies the processor, its leftovers are cleared next,
    // and the editor is built last so that it starts from the cleaned state.
    void SetUp() override
    {
        EditorTestFixture::SetUp();
        // 32 is the whole set of route slots; the test for a full set fills the same range. With
        // all of them empty the first published route goes to slot 0, the next to slot 1.
        for (int slot = 0; slot < 32; ++slot)
            processor->clearModulationRoute (slot);
        // Bindings live in the processor and would otherwise carry over, turning the menu's "MIDI
        // Learn" row into the rows of a bound parameter.
        for (const char* id : {"FILTER1_CUTOFF", "OSC1_LEVEL"})
            processor->removeMidiLearnForParameter (id);
        processor->cancelMidiLearn();
        editor = makeEditor();
        ASSERT_NE (editor, nullptr);
        // Brings the manager's lists up to date at once instead of with a later change message.
        PluginEditorTestAccess::modulationManager (*editor)->rebuildNowForUi();
    }

    // Knobs hold a reference to the editor. They are locals of the test bodies, so they are gone
    // by the time this runs.
    void TearDown() override { editor.reset(); }

    // A lane of -1 stands for a knob outside the effect lanes, and a grain of 0 for no grain
    // target. The display name is always "Level", which the name and readout checks count on.
    std::unique_ptr<ModulatableKnob> makeKnob (int destination, int lane, const juce::String& parameterId = {},
                                               int grain = 0)
    {
        return std::make_unique<ModulatableKnob> (*editor, destination, lane, parameterId, "Level", grain);
    }

    // The lookup is dereferenced unchecked, so `id` must be a parameter the tree has; an unknown
    // one would be a null pointer.
    juce::RangedAudioParameter& parameter (const char* id) { return *processor->getValueTreeState().getParameter (id); }

    // Call this after writing slots with setRoute and before making the knob that should list
    // them. Without it the manager catches up only when its message is delivered.
    void rebuildRoutes() { PluginEditorTestAccess::modulationManager (*editor)->rebuildNowForUi(); }

    // The slot indices of the knob's routes.
    static std::vector<int> slotsOf (const ModulatableKnob& knob)
    {
        // Keeps the order of the knob's own list, so comparisons check the order of routes as well
        // as which ones are there.
        std::vector<int> slots;
        for (const auto& route : knob.activeModulations)
            slots.push_back (route.slotIndex);
        return slots;
    }

    // Puts a scripted adapter into the editor's Key Seal service. A test sets its answers and
    // reads back the calls; the next test's new editor starts without it.
    RecordingAdapter& installRecordingAdapter()
    {
        return RecordingAdapter::installOn (*PluginEditorTestAccess::keysealService (*editor));
    }

    // Built in SetUp and released in TearDown, so no editor state passes from one test to the
    // next.
    std::unique_ptr<MirewhelpAudioProcessorEditor> editor;
};

//==============================================================================
TEST_F (ModulatableKnobTest, SetParameterTargetKeepsOnlyIdsTheTreeHas)
{
    // An empty `expectedId` means that the id is refused and the knob ends without a parameter.
    struct Case
    {
        const char* id;
        const char* expectedId;
    };
    const Case cases[] = {
        {"OSC1_LEVEL", "OSC1_LEVEL"}, {"  PAN\t", "PAN"}, // trimmed first
        {"osc1_level", ""},                               // ids match exactly
        {"NOT_A_PARAMETER", ""},      {"   ", ""},        {"", ""},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto knob = makeKnob (0, -1);
        // Starting from a valid target shows that a refused id clears the old one: after
        // "osc1_level" the id is empty, not "PAN".
        knob->setParameterTarget ("PAN", "Before");
        knob->setParameterTarget (c.id, {});
        EXPECT_EQ (knob->getParameterId(), juce::String (c.expectedId));
        EXPECT_EQ (knob->getDisplayName(), "Before") << "an empty display name keeps the old one";
    }

    // The constructor's id goes the same way; setReadoutTarget is the same call.
    EXPECT_EQ (makeKnob (8, -1, " FILTER1_CUTOFF ")->getParameterId(), "FILTER1_CUTOFF");
    // An unknown id given to the constructor still yields a usable knob, just one without a
    // parameter.
    EXPECT_TRUE (makeKnob (8, -1, "MISSING")->getParameterId().isEmpty());
    auto knob = makeKnob (0, -1);
    knob->setReadoutTarget ("PAN", "Pan");
    EXPECT_EQ (knob->getParameterId(), "PAN");
    EXPECT_EQ (knob->getDisplayName(), "Pan");
}

// Name and id are handled separately: a refused id is dropped while the name that came with it is
// still taken.
TEST_F (ModulatableKnobTest, ANonEmptyDisplayNameReplacesTheOldOne)
{
    auto knob = makeKnob (0, -1);
    EXPECT_EQ (knob->getDisplayName(), "Level") << "the constructor's name";
    // Gives the knob a valid id first, so the empty id checked below comes from the "MISSING" call
    // and not from the construction.
    knob->setParameterTarget ("OSC1_LEVEL", "Level");
    knob->setParameterTarget ("MISSING", "Other");
    EXPECT_EQ (knob->getDisplayName(), "Other");
    EXPECT_TRUE (knob->getParameterId().isEmpty());
    EXPECT_EQ (knob->getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (knob->getTextBoxPosition(), juce::Slider::NoTextBox);
}

//==============================================================================
TEST_F (ModulatableKnobTest, EachKnobListsTheRoutesOfItsOwnTarget)
{
    // The EQ's id is made at run time, so the route and the knobs below must share this string.
    // The second argument is the lane the EQ sits on.
    const auto eq = processor->createOrluneEQLogicalOwner (0, 3);
    ASSERT_TRUE (eq.isNotEmpty());
    setRoute (*processor, 0, 1, 8);     // LFO1 -> Cutoff 1
    setRoute (*processor, 1, 2, 134);   // LFO2 -> Mx Delay Time on lane 2
    // Slots 1 and 3 have the same destination, 134, and differ just in this property, so it alone
    // decides which lane's knob lists them.
    setRouteProperty (*processor, 1, "_LANE", 2);
    setRoute (*processor, 2, 3, 48);    // LFO3 -> the fixed delay's time
    setRoute (*processor, 3, 4, 134);   // LFO4 -> Mx Delay Time on lane 0
    setRouteProperty (*processor, 3, "_LANE", 0);
    // Grain and EQ field routes both have destination 0 and are told apart by their own selectors,
    // 3 as grain here and 12 as EQ field in the next slot. A knob matching by destination alone
    // would mix them up.
    setRoute (*processor, 4, 5, 0, 3);  // Amp Env -> OSC1 Grain Size
    setRoute (*processor, 5, 6, 0, 0, 12);
    setRouteProperty (*processor, 5, "_LANE", 3);
    setRouteProperty (*processor, 5, "_OEQ_INSTANCE_ID", eq);
    setRoute (*processor, 6, 7, 8);     // a second source on Cutoff 1
    rebuildRoutes();

    // An `eqSelector` of 0 leaves the knob without an EQ target; `slots` is the expected list in
    // order.
    struct Case
    {
        const char* name;
        int destination, lane, grain, eqSelector;
        juce::String instanceId;
        std::vector<int> slots;
    };
    // On lane 0 the lane's own route (slot 3) comes before the fixed effect's (slot 2), so the
    // list is not sorted by slot. The spaces around the EQ id must be trimmed for slot 5 to match;
    // a missing id or the neighbouring selector 13 finds nothing.
    const Case cases[] = {
        {"synth knob", 8, -1, 0, 0, {}, {0, 6}},
        {"FX knob on lane 2", 134, 2, 0, 0, {}, {1}},
        {"FX knob on lane 0 with the fixed effect's routes", 134, 0, 0, 0, {}, {3, 2}},
        {"FX knob on lane 1", 134, 1, 0, 0, {}, {}},
        {"grain knob", 0, -1, 3, 0, {}, {4}},
        {"EQ field knob", 0, 3, 0, 12, " " + eq + " ", {5}},
        {"EQ field knob without an instance", 0, 3, 0, 12, {}, {}},
        {"EQ field knob of another field", 0, 3, 0, 13, eq, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto knob = makeKnob (c.destination, c.lane, {}, c.grain);
        // The target is set after construction, so the setter itself has to refresh the list for
        // slot 5 to appear.
        if (c.eqSelector != 0)
            knob->setOrluneEQModulationTarget (c.eqSelector, c.instanceId);
        EXPECT_EQ (slotsOf (*knob), c.slots);
    }

    // A route added later reaches the knob with the manager's change message.
    auto knob = makeKnob (11, -1);
    // Empty before the write, and no rebuildRoutes call follows it: the route can reach this
    // existing knob only through the pumped message.
    EXPECT_TRUE (knob->activeModulations.empty());
    setRoute (*processor, 9, 25, 11);
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    EXPECT_EQ (slotsOf (*knob), std::vector<int> ({9}));
    // The owner belongs to the processor, which outlives this test's editor, so it is deleted
    // here.
    EXPECT_TRUE (processor->deleteOrluneEQLogicalOwner (eq));
}

// Values are clamped, not refused: -1 becomes 0, which means no grain target, and 25 becomes 18,
// while 7 passes unchanged.
TEST_F (ModulatableKnobTest, GrainSelectorsAreLimitedToZeroUpToEighteen)
{
    const std::pair<int, int> cases[] = {{-1, 0}, {0, 0}, {7, 7}, {18, 18}, {25, 18}};
    for (const auto& [given, stored] : cases)
        EXPECT_EQ (makeKnob (0, -1, {}, given)->grainDestination, stored) << given;
}

//==============================================================================
TEST_F (ModulatableKnobTest, ADroppedSourceBecomesARouteListedAtOnce)
{
    // Stays empty through the three successful drops, which is checked at the end.
    RecordedFailures failures;
    HeadlessWindow window; // a knob off screen would drop its drop preview at once
    window.setBounds (0, 0, 200, 200);
    window.addToDesktop (0);
    window.setVisible (true);
    auto cutoff = makeKnob (8, -1, "FILTER1_CUTOFF");
    cutoff->setBounds (10, 10, 80, 80);
    window.addAndMakeVisible (*cutoff);
    ASSERT_TRUE (cutoff->isInterestedInDragSource (dropOf (1)));
    // Entering alone sets the hover state and the preview; no route is written until the drop.
    cutoff->itemDragEnter (dropOf (1));
    EXPECT_TRUE (cutoff->dragHoverActive);
    EXPECT_EQ (cutoff->dragHoverSourceId, 1);
    EXPECT_EQ (cutoff->activeReadoutKind, Kind::DropPreview);
    cutoff->itemDragMove (dropOf ("not a source"));
    EXPECT_EQ (cutoff->dragHoverSourceId, 1) << "a move without an int keeps the source";

    // The drop ends the hover and publishes. Source and destination go into slot 0, the first free
    // one, with depth 0, so the new route has no effect until its depth is changed.
    cutoff->itemDropped (dropOf (1));
    EXPECT_FALSE (cutoff->dragHoverActive);
    EXPECT_EQ (cutoff->activeReadoutKind, Kind::None);
    EXPECT_EQ (routeValue (*processor, 0, "_SRC"), 1.0f);
    EXPECT_EQ (routeValue (*processor, 0, "_DST"), 8.0f);
    EXPECT_EQ (routeValue (*processor, 0, "_DEPTH"), 0.0f);
    EXPECT_EQ (routeProperty (*processor, 0, "_PARAM_ID").toString(), "FILTER1_CUTOFF");
    // No message is pumped in between, so the knob must refresh its own list as part of the drop.
    ASSERT_EQ (cutoff->activeModulations.size(), 1u);
    EXPECT_EQ (cutoff->activeModulations[0].sourceId, 1);

    // A grain knob writes destination 0 plus its grain selector, and slot 0 is taken by now, so
    // the route lands in slot 1.
    auto grain = makeKnob (0, -1, "OSC1_GRAIN_SPRAY", 5);
    grain->itemDropped (dropOf (6));
    EXPECT_EQ (routeValue (*processor, 1, "_SRC"), 6.0f);
    EXPECT_EQ (routeValue (*processor, 1, "_DST"), 0.0f);
    EXPECT_EQ (routeValue (*processor, 1, "_GRAIN_DST"), 5.0f);
    EXPECT_EQ (slotsOf (*grain), std::vector<int> ({1}));

    // An EQ field knob publishes to the EQ of its lane.
    const auto eq = processor->createOrluneEQLogicalOwner (0, 2);
    auto field = makeKnob (0, 2);
    // No instance id is given. Publishing looks up the EQ on the knob's lane, 2, and stores its id
    // in the knob, which the list needs to match the new route.
    field->setOrluneEQModulationTarget (4, {});
    field->itemDropped (dropOf (3));
    EXPECT_EQ (field->eqInstanceId, eq);
    EXPECT_EQ (routeValue (*processor, 2, "_OEQ_DST"), 4.0f);
    EXPECT_EQ (slotsOf (*field), std::vector<int> ({2}));
    EXPECT_TRUE (failures.reports.empty());
    EXPECT_TRUE (processor->deleteOrluneEQLogicalOwner (eq));
}

// Each failed attempt gives one report and leaves the slots untouched, whether the target, the
// source or the room for a route is missing.
TEST_F (ModulatableKnobTest, ARouteThatCannotBePublishedIsReportedAndWritesNothing)
{
    RecordedFailures failures;
    const std::string report = "Modulation Failed! | The modulation route could not be published. The target may be "
                               "unavailable or all modulation slots may be in use.";

    auto noOwner = makeKnob (0, 4);
    // The id belongs to no EQ and lane 4 has none either, so the lookup at the drop must empty the
    // id instead of publishing under the old one.
    noOwner->setOrluneEQModulationTarget (7, "stale");
    auto cutoff = makeKnob (8, -1, "FILTER1_CUTOFF");
    const auto before = describeRouteSlots (*processor);
    noOwner->itemDropped (dropOf (2));
    EXPECT_TRUE (noOwner->eqInstanceId.isEmpty()) << "the lane has no EQ";
    // Sources run from 1 to 25, so 0 and 26 are the nearest ids outside on either side. With the
    // EQ drop above that makes three identical reports.
    cutoff->itemDropped (dropOf (0));
    cutoff->itemDropped (dropOf (26));
    EXPECT_EQ (describeRouteSlots (*processor), before);
    EXPECT_EQ (failures.reports, std::vector<std::string> (3, report));

    // Occupies each of the 32 slots with a route to another destination, so the valid source
    // chosen next fails for lack of a slot alone.
    for (int slot = 0; slot < 32; ++slot)
        setRoute (*processor, slot, 1, 9);
    const auto full = describeRouteSlots (*processor);
    // A menu choice publishes through the same checks as a drop, and its failure is reported too,
    // as the fourth.
    cutoff->handleMenuResult (2);
    EXPECT_EQ (describeRouteSlots (*processor), full);
    EXPECT_EQ (failures.reports.size(), 4u);
}

// The type of the description decides, not its value: a 3 held as int64, double or text is refused
// although it would convert to a source id.
TEST_F (ModulatableKnobTest, OnlyIntSourcesAreTakenAndNoneWhileModulationIsOff)
{
    RecordedFailures failures;
    auto knob = makeKnob (8, -1, "FILTER1_CUTOFF");
    const std::pair<juce::var, bool> descriptions[] = {
        {juce::var (3), true},          {juce::var ((juce::int64)3), false}, {juce::var (3.0), false},
        {juce::var ("3"), false},       {juce::var(), false},
    };
    for (const auto& [description, taken] : descriptions)
        EXPECT_EQ (knob->isInterestedInDragSource (dropOf (description)), taken) << description.toString();

    knob->modulationEnabled = false;
    EXPECT_FALSE (knob->isInterestedInDragSource (dropOf (3)));
    const auto before = describeRouteSlots (*processor);
    // Calls the drop directly, past the interest check, so itemDropped must refuse by itself.
    // Being switched off is no failure, hence no report, unlike a route that cannot be published.
    knob->itemDropped (dropOf (3));
    knob->handleMenuResult (3);
    EXPECT_EQ (describeRouteSlots (*processor), before);
    EXPECT_TRUE (failures.reports.empty());

    const auto menu = knob->buildContextMenu();
    juce::PopupMenu::MenuItemIterator it (menu);
    // Becomes true only when the item exists and is disabled, so a menu without it fails as well.
    bool found = false;
    while (it.next())
        if (it.getItem().text == "Add Modulation")
            found = !it.getItem().isEnabled;
    EXPECT_TRUE (found) << "\"Add Modulation\" is there, disabled";
}

// The live values come from what the audio block last published, each in its source's range.
TEST_F (ModulatableKnobTest, LiveSourceValuesAreWhatTheBlockPublished)
{
    // Set before the blocks run, because the knob reads what processBlock publishes and not the
    // parameter.
    auto& macro = parameter ("MACRO3");
    macro.setValueNotifyingHost (macro.convertTo0to1 (0.7f));
    processor->prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    for (int block = 0; block < 4; ++block)
        processor->processBlock (buffer, midi);

    auto knob = makeKnob (8, -1);
    const auto& global = processor->getGlobalModulation();
    // Macro sources start at 16, so source 18 is index 2, the third macro.
    EXPECT_FLOAT_EQ (knob->getLiveModValue (18), 0.7f) << "Macro 3";
    EXPECT_FLOAT_EQ (knob->getLiveModValue (16), juce::jlimit (0.0f, 1.0f, global.getMacroValue (0)));
    // LFO sources come in two runs: 1 to 4 are LFO indices 0 to 3, and 9 to 12 are 4 to 7. The
    // pairs are the ends of both runs, where a wrong offset would show.
    for (const auto& [source, lfo] : {std::pair (1, 0), std::pair (4, 3), std::pair (9, 4), std::pair (12, 7)})
    {
        // LFOs keep their sign, unlike the 0 to 1 sources. Magnitudes under 0.0005 read as exactly
        // 0, so a published 0.0003 gives 0.
        const float published = juce::jlimit (-1.0f, 1.0f, global.getLfoValue (lfo));
        EXPECT_FLOAT_EQ (knob->getLiveModValue (source), std::abs (published) < 0.0005f ? 0.0f : published) << source;
    }
    EXPECT_FLOAT_EQ (knob->getLiveModValue (5), juce::jlimit (0.0f, 1.0f, global.getDisplayEnvelopes (0).amp));
    EXPECT_FLOAT_EQ (knob->getLiveModValue (25), juce::jlimit (0.0f, 1.0f, global.getModWheel()));
    // Sources without one global value, and ids outside 1 to 25, read as 0 instead of a stale or
    // neighbouring value.
    for (const int perVoice : {0, 13, 14, 15, 24, 26, -1})
        EXPECT_EQ (knob->getLiveModValue (perVoice), 0.0f) << perVoice;
    // The parameter belongs to the processor and would keep 0.7 for later tests.
    macro.setValueNotifyingHost (macro.getDefaultValue());
    processor->releaseResources();
}

//==============================================================================
// The context menu, in order: readout modes, sources, routes, MIDI learn.
TEST_F (ModulatableKnobTest, TheMenuAddsListsAndRemovesRoutes)
{
    // Takes the menus a knob opens, with their callbacks, so that a choice can be made by calling
    // onResult with an item id.
    RecordedMenus recorded;
    auto knob = makeKnob (8, -1, "FILTER1_CUTOFF");
    knob->mouseDown (syntheticMouseEvent (*knob, {10, 10}, {10, 10}, juce::ModifierKeys::rightButtonModifier));
    ASSERT_EQ (recorded.menus.size(), 1u);
    EXPECT_EQ (recorded.menus[0].target, knob.get());
    // Rows read "id text (flags)". The row indices used further down rely on this order.
    EXPECT_EQ (describe (recorded.menus[0].menu),
               (std::vector<std::string>{"0 READOUTS (header)", "-1 Native (ticked)", "-1 Legacy", "-1 Off", "---",
                                         "0 Add Modulation", "---", "-1 No active modulations (disabled)", "---",
                                         "5001 MIDI Learn"}));

    std::vector<std::string> sources;
    for (juce::PopupMenu::MenuItemIterator it (recorded.menus[0].menu); it.next();)
        if (it.getItem().subMenu != nullptr)
            sources = describe (*it.getItem().subMenu);
    // Item ids in the submenu are the source ids themselves, 1 to 25, so a result can be published
    // without a lookup.
    ASSERT_EQ (sources.size(), 25u);
    EXPECT_EQ (sources.front(), "1 LFO1");
    EXPECT_EQ (sources[4], "5 Amp Env");
    EXPECT_EQ (sources.back(), "25 Mod Wheel");

    // Ctrl with the left button opens it too; a chosen source becomes a route.
    knob->mouseDown (syntheticMouseEvent (*knob, {10, 10}, {10, 10},
                                 juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier));
    ASSERT_EQ (recorded.menus.size(), 2u);
    recorded.menus[1].onResult (1);
    knob->handleMenuResult (16);
    knob->handleMenuResult (2);
    EXPECT_EQ (slotsOf (*knob), (std::vector<int>{0, 1, 2}));

    const auto rows = describe (knob->buildContextMenu());
    // Seven rows come before the routes: the header, three modes, a separator, "Add Modulation"
    // and another separator. The three routes at 7 to 9 replace the single "No active modulations"
    // row.
    const std::vector<std::string> routeRows (rows.begin() + 7, rows.begin() + 10);
    EXPECT_EQ (routeRows, (std::vector<std::string>{"2000 Remove 'LFO1'", "2001 Remove 'Macro 1'",
                                                    "2002 Remove 'LFO2'"}));

    // A result for a list that changed meanwhile does nothing; a current one removes its route.
    knob->handleMenuResult (2003);
    EXPECT_EQ (slotsOf (*knob), (std::vector<int>{0, 1, 2}));
    // Position 1 is slot 1 here. Afterwards the list holds slots 0 and 2, so the same id would now
    // mean slot 2: position and slot number must not be confused.
    knob->handleMenuResult (2001);
    EXPECT_EQ (slotsOf (*knob), (std::vector<int>{0, 2}));
    EXPECT_EQ (routeValue (*processor, 1, "_SRC"), 0.0f);
    EXPECT_EQ (routeValue (*processor, 1, "_DEPTH"), -1.0f);

    // The menu's callback outlives no knob.
    knob->mouseDown (syntheticMouseEvent (*knob, {10, 10}, {10, 10}, juce::ModifierKeys::rightButtonModifier));
    // The callback is copied out and called after the knob is destroyed, so it must notice that
    // the knob has gone. LFO1 still in slot 0 shows that it did nothing.
    const auto late = recorded.menus.back().onResult;
    knob.reset();
    late (2000);
    EXPECT_EQ (routeValue (*processor, 0, "_SRC"), 1.0f);
}

// Removal has to clear the grain and EQ selectors along with the source; a selector left behind
// would stay in the slot for whatever route uses it next.
TEST_F (ModulatableKnobTest, RemovingAGrainOrEqRouteClearsItsOwnPart)
{
    const auto eq = processor->createOrluneEQLogicalOwner (0, 1);
    auto grain = makeKnob (0, -1, {}, 12);
    grain->publishRoute (4);
    auto field = makeKnob (0, 1);
    field->setOrluneEQModulationTarget (20, {});
    field->publishRoute (5);
    ASSERT_EQ (slotsOf (*grain), std::vector<int> ({0}));
    ASSERT_EQ (slotsOf (*field), std::vector<int> ({1}));

    // The argument is a position in the knob's own list: the EQ route sits in slot 1 but is entry
    // 0 of its knob.
    grain->removeRoute (0);
    field->removeRoute (0);
    for (const int slot : {0, 1})
    {
        for (const char* suffix : {"_SRC", "_GRAIN_DST", "_OEQ_DST"})
            EXPECT_EQ (routeValue (*processor, slot, suffix), 0.0f) << slot << suffix;
        // An empty slot's depth is -1, whereas a newly published route starts at 0.
        EXPECT_EQ (routeValue (*processor, slot, "_DEPTH"), -1.0f) << slot;
        // The property is removed altogether, not set to an empty string.
        EXPECT_TRUE (routeProperty (*processor, slot, "_OEQ_INSTANCE_ID").isVoid()) << slot;
    }
    EXPECT_TRUE (grain->activeModulations.empty());
    EXPECT_TRUE (field->activeModulations.empty());
    EXPECT_TRUE (processor->deleteOrluneEQLogicalOwner (eq));
}

// A learn started from the knob: armed, captured (its readout held for 1600 ms), or dropped.
TEST_F (ModulatableKnobTest, MidiLearnFromTheMenuIsWatchedUntilCapturedOrDropped)
{
    ManualReadoutClock clock;
    // The knob must really be showing, since a tick on a hidden knob does nothing and the learn
    // would never be noticed.
    HeadlessWindow window;
    window.setBounds (0, 0, 200, 200);
    window.addToDesktop (0);
    window.setVisible (true);
    auto knob = makeKnob (8, -1, "FILTER1_CUTOFF");
    knob->setBounds (10, 10, 80, 80);
    window.addAndMakeVisible (*knob);
    ASSERT_TRUE (knob->isShowing());

    knob->handleMenuResult (5001);
    ASSERT_TRUE (knob->midiLearnArmed);
    EXPECT_EQ (knob->activeReadoutKind, Kind::MidiLearn);
    // The first tick finds the learn armed and notes it in midiLearnSeenArmed. The menu offers
    // cancelling from then on.
    knob->timerCallback();
    EXPECT_TRUE (knob->midiLearnSeenArmed);
    EXPECT_EQ (describe (knob->buildContextMenu()).back(), "5004 Cancel MIDI Learn");

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, 64), 0);
    // The controller is first seen in the MIDI stream and then accepted in a second step. The knob
    // learns of it only on its next tick, so leaving out any of the three calls leaves it armed.
    processor->getMidiLearnManager()->processMidi (midi);
    processor->getMidiLearnManager()->acceptPendingLearnCapture();
    knob->timerCallback();
    EXPECT_FALSE (knob->midiLearnArmed);
    EXPECT_EQ (knob->learnedController, 74);
    EXPECT_EQ (knob->learnedChannel, 1);
    EXPECT_EQ (knob->activeReadoutKind, Kind::MidiLearn);
    // The readout is held for 1600 ms after the capture: at 1599 it still shows, and 2 ms later,
    // at 1601, the tick clears it.
    clock.advance (1599.0);
    knob->timerCallback();
    EXPECT_EQ (knob->activeReadoutKind, Kind::MidiLearn);
    clock.advance (2.0);
    knob->timerCallback();
    EXPECT_EQ (knob->activeReadoutKind, Kind::None);

    // Bound: the menu offers re-learning and removing the controller; re-learning arms again.
    const auto bound = describe (knob->buildContextMenu());
    // Guards the `end() - 3` below against a shorter menu.
    ASSERT_GE (bound.size(), 3u);
    EXPECT_EQ (std::vector<std::string> (bound.end() - 3, bound.end()),
               (std::vector<std::string>{juce::String::fromUTF8 ("-1 MIDI: CC 74 · Ch 1 (disabled)").toStdString(),
                                         "5002 MIDI Re-Learn", "5003 Remove MIDI CC"}));
    // Re-learning forgets the controller the knob was showing, but the processor keeps the old
    // binding until a new one is captured; the cancel that follows shows it still bound.
    knob->handleMenuResult (5002);
    EXPECT_TRUE (knob->midiLearnArmed);
    EXPECT_EQ (knob->learnedController, -1);
    EXPECT_EQ (knob->activeReadoutKind, Kind::MidiLearn);
    EXPECT_TRUE (processor->getMidiLearnBindingInfo ("FILTER1_CUTOFF").armed);
    knob->handleMenuResult (5004);
    ASSERT_TRUE (processor->getMidiLearnBindingInfo ("FILTER1_CUTOFF").bound) << "cancelling keeps the binding";

    // Removing the controller, and cancelling a learn, reset the watch at once.
    for (const int item : {5003, 5004})
    {
        SCOPED_TRACE (item);
        // 5003 runs first, while controller 74 is bound and nothing is armed. The second round
        // therefore starts unbound and needs a new learn for 5004 to cancel, and both rounds end
        // unbound and unarmed.
        if (item == 5004)
            knob->handleMenuResult (5001);
        knob->handleMenuResult (item);
        EXPECT_FALSE (knob->midiLearnArmed);
        EXPECT_FALSE (knob->midiLearnSeenArmed);
        EXPECT_EQ (knob->learnedController, -1);
        EXPECT_EQ (knob->activeReadoutKind, Kind::None);
        const auto info = processor->getMidiLearnBindingInfo ("FILTER1_CUTOFF");
        EXPECT_FALSE (info.bound);
        EXPECT_FALSE (info.armed);
    }
    window.removeChildComponent (knob.get());
}

// The performance page hides every page but leaves the knobs' timers running: under a hidden
// page a tick does nothing, and the knob picks up where it was once the page shows again.
TEST_F (ModulatableKnobTest, ATickUnderAHiddenPageDoesNothing)
{
    ManualReadoutClock clock;
    HeadlessWindow window;
    window.setBounds (0, 0, 200, 200);
    window.addToDesktop (0);
    window.setVisible (true);
    // Sits between window and knob, so hiding it changes what isShowing returns without changing
    // the knob's own visibility.
    juce::Component page;
    page.setBounds (window.getLocalBounds());
    window.addAndMakeVisible (page);
    setRoute (*processor, 0, 1, 8);
    rebuildRoutes();
    auto knob = makeKnob (8, -1, "FILTER1_CUTOFF");
    knob->setBounds (10, 10, 80, 80);
    page.addAndMakeVisible (*knob);
    ASSERT_EQ (knob->activeModulations.size(), 1u);
    knob->handleMenuResult (5001);
    ASSERT_TRUE (knob->midiLearnArmed);
    EXPECT_TRUE (knob->isTimerRunning());

    page.setVisible (false);
    ASSERT_FALSE (knob->isShowing());
    EXPECT_TRUE (knob->isTimerRunning()) << "hiding an ancestor does not reach the knob";
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, 64), 0);
    // The learn completes in the processor while the page is hidden, so the tick below has a
    // capture it could pick up and must leave alone.
    processor->getMidiLearnManager()->processMidi (midi);
    processor->getMidiLearnManager()->acceptPendingLearnCapture();
    knob->timerCallback();
    EXPECT_TRUE (knob->midiLearnArmed) << "the capture is not looked at while hidden";
    EXPECT_EQ (knob->learnedController, -1);

    page.setVisible (true);
    // One tick after the page returns is enough: the capture is still there to be read, so nothing
    // was lost by skipping it.
    knob->timerCallback();
    EXPECT_FALSE (knob->midiLearnArmed);
    EXPECT_EQ (knob->learnedController, 74);
    page.removeChildComponent (knob.get());
    // The captured binding is held by the processor, not the knob, so it is removed here.
    processor->removeMidiLearnForParameter ("FILTER1_CUTOFF");
}

//==============================================================================
// The cutoff knobs drag along the perceptual cutoff scale: 200 pixels cover it, 800 with
// Shift.
TEST_F (ModulatableKnobTest, CutoffKnobsSweepTheWholeRangeIn200Pixels)
{
    auto& cutoff = parameter ("FILTER1_CUTOFF");
    struct Case
    {
        float up;
        bool shift;
        float hz;
    };
    // Each drag starts at 20 Hz, the bottom of the scale. 200 pixels with Shift are 200 / 800 =
    // 0.25 of it, 100 without are 100 / 200 = 0.5, and dragging down from the bottom stays at 20
    // Hz.
    const Case cases[] = {
        {200.0f, false, 20000.0f},
        {800.0f, true, 20000.0f},
        {200.0f, true, PerceptualCutoff::toHz (0.25f)},
        {100.0f, false, PerceptualCutoff::toHz (0.5f)},
        {-50.0f, false, 20.0f},
    };
    // The second round gives no parameter id: destination 8 alone must make the knob a cutoff knob
    // that writes FILTER1_CUTOFF.
    for (const bool byParameterId : {true, false})
    {
        auto knob = makeKnob (8, -1, byParameterId ? "FILTER1_CUTOFF" : "");
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.up) + (c.shift ? " with Shift" : ""));
            // Puts the start back to the bottom, since the previous case left the parameter where
            // its drag ended.
            cutoff.setValueNotifyingHost (cutoff.convertTo0to1 (20.0f));
            juce::ModifierKeys mods (juce::ModifierKeys::leftButtonModifier |
                                     (c.shift ? juce::ModifierKeys::shiftModifier : 0));
            dragUpward (*knob, c.up, mods);
            // The tolerance is relative, 0.5 %: 0.1 Hz at 20 Hz and 100 Hz at 20000 Hz.
            EXPECT_NEAR (cutoff.convertFrom0to1 (cutoff.getValue()), c.hz, c.hz * 0.005f);
            EXPECT_FALSE (knob->cutoffGestureActive);
        }
    }
}

// While a gesture runs the drag goes to the adapter, and neither the slider nor the parameter may
// move. A blocked press writes nothing at all, and a declined one is an ordinary slider drag.
TEST_F (ModulatableKnobTest, AKeySealGestureWritesLocksInsteadOfTheParameter)
{
    auto& adapter = installRecordingAdapter();
    auto& level = parameter ("OSC1_LEVEL");
    auto& cutoff = parameter ("FILTER1_CUTOFF");
    // Fixed before the values are noted, so they can be compared exactly after each case.
    cutoff.setValueNotifyingHost (cutoff.convertTo0to1 (20.0f));
    const float levelBefore = level.getValue(), cutoffBefore = cutoff.getValue();

    // `answer` is the adapter's reply to the press, `initial` the value the gesture starts from,
    // and `written` the updates expected from the drag.
    struct Case
    {
        const char* name;
        int answer;
        int destination;
        const char* parameterId;
        float initial, up;
        std::vector<float> written;
        bool sliderMoves;
    };
    // The level drag starts from the adapter's 0.3, and 125 pixels up add 0.5, giving 0.8. The
    // cutoff drag covers its whole scale in 200 pixels, from 20 to 20000 Hz.
    const Case cases[] = {
        {"began on a level knob", Adapter::Began, 21, "OSC1_LEVEL", 0.3f, 125.0f, {0.8f}, false},
        {"began on a cutoff knob", Adapter::Began, 8, "FILTER1_CUTOFF", 20.0f, 200.0f, {20000.0f}, false},
        {"blocked", Adapter::Blocked, 21, "OSC1_LEVEL", 0.3f, 125.0f, {}, false},
        {"not a Key Seal press", Adapter::NotHandled, 21, "OSC1_LEVEL", 0.3f, 125.0f, {}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        adapter.initialValue = c.initial;
        adapter.updates.clear();
        adapter.ends = 0;
        auto knob = makeKnob (c.destination, -1, c.parameterId);
        knob->setRange (0.0, c.destination == 8 ? 20000.0 : 1.0);
        knob->setValue (0.3);
        // An ordinary click first, so the slider has a drag of its own to resume.
        adapter.beginAnswer = Adapter::NotHandled;
        // A drag of 0 pixels is a plain click, so the value must still be 0.3. If the knob passed
        // a later blocked or taken drag on to the slider, the slider could continue from this
        // press and move.
        dragUpward (*knob, 0.0f, juce::ModifierKeys::leftButtonModifier);
        ASSERT_EQ (knob->getValue(), 0.3);

        adapter.beginAnswer = c.answer;
        dragUpward (*knob, c.up, juce::ModifierKeys::leftButtonModifier);
        // Must be an ASSERT: the loop below indexes `updates` by the size of `written`.
        ASSERT_EQ (adapter.updates.size(), c.written.size());
        for (size_t i = 0; i < c.written.size(); ++i)
        {
            EXPECT_EQ (adapter.updates[i].first, c.parameterId);
            EXPECT_NEAR (adapter.updates[i].second, c.written[i], c.written[i] * 0.001f);
        }
        // A gesture is ended once if it began; a blocked or declined press has none to end.
        EXPECT_EQ (adapter.ends, c.answer == Adapter::Began ? 1 : 0);
        EXPECT_FALSE (knob->keySealGestureActive);
        EXPECT_EQ (knob->getValue() != 0.3, c.sliderMoves);
        EXPECT_EQ (level.getValue(), levelBefore);
        EXPECT_EQ (cutoff.getValue(), cutoffBefore);
    }
    // The list is not cleared between cases, so its first entry is the preparatory click of the
    // first one: the adapter is asked before the slider gets the press, even when it declines.
    EXPECT_EQ (adapter.begun.front(), "OSC1_LEVEL / Key Seal Control Gesture");

    // A knob that goes while its gesture runs abandons it.
    adapter.beginAnswer = Adapter::Began;
    // No release is sent, so the destructor finds the gesture open and must cancel it. The count
    // of 1 also shows that no drag in the loop was cancelled.
    auto knob = makeKnob (21, -1, "OSC1_LEVEL");
    knob->mouseDown (syntheticMouseEvent (*knob, {5, 5}, {5, 5}, juce::ModifierKeys::leftButtonModifier));
    knob.reset();
    EXPECT_EQ (adapter.cancels, 1);
}

// The adapter is asked first in both rounds. If it removed a lock the value stays at 0.9;
// otherwise the double click falls through to the slider's return value, 0.5.
TEST_F (ModulatableKnobTest, ADoubleClickRemovesTheSelectedLockBeforeResettingTheValue)
{
    auto& adapter = installRecordingAdapter();
    for (const int handled : {1, 0})
    {
        SCOPED_TRACE (handled);
        adapter.removeAnswer = handled;
        adapter.removed.clear();
        auto knob = makeKnob (21, -1, "OSC1_LEVEL");
        knob->setRange (0.0, 1.0);
        knob->setDoubleClickReturnValue (true, 0.5);
        knob->setValue (0.9);
        knob->mouseDoubleClick (syntheticMouseEvent (*knob, {5, 5}, {5, 5}, juce::ModifierKeys::leftButtonModifier, 2));
        EXPECT_EQ (adapter.removed, std::vector<std::string> ({"OSC1_LEVEL"}));
        EXPECT_EQ (knob->getValue(), handled != 0 ? 0.9 : 0.5);
    }
}

TEST_F (ModulatableKnobTest, WriteHoverShowsTheLockStateOfTheSelectedNote)
{
    ManualReadoutClock clock;
    auto& service = *PluginEditorTestAccess::keysealService (*editor);
    auto& overlay = *service.readoutOverlay;
    auto& controller = processor->getKeySealController();
    // The lookup's result is dereferenced unchecked, so `id` must be a registered target.
    const auto target = [] (const char* id) { return ORLUNE::KeySeal::TargetRegistry::findByPersistentId (id)->id; };
    // Note 60 locks the level, and a sample start that the virtual-analogue engine leaves dormant.
    parameter ("OSC1_ENGINE_TYPE").setValueNotifyingHost (0.0f);
    // Locks are kept by the processor, so the note is emptied first; a lock left on it could turn
    // the "ready" case into a locked one.
    controller.clearNote (60);
    ASSERT_TRUE (controller.setLock (60, target ("OSC1_LEVEL"), ORLUNE::KeySeal::LockMode::Absolute, 0.25f));
    ASSERT_TRUE (controller.setLock (60, target ("OSC1_SAMPLE_START"), ORLUNE::KeySeal::LockMode::Absolute, 0.5f));

    // A null `line3` marks a case in which hovering must bring up no Key Seal readout.
    struct Case
    {
        const char* name;
        int writeState;
        const char* parameterId;
        const char *line3, *line4;
    };
    const Case cases[] = {
        {"ready", KeysealInteractionService::NoteSelected, "OSC1_UNISON_DETUNE", "Ready for local Write", "C3 · READY"},
        {"locked", KeysealInteractionService::NoteSelected, "OSC1_LEVEL", "KEY SEAL LOCK", "C3 · LOCK"},
        {"dormant", KeysealInteractionService::NoteSelected, "OSC1_SAMPLE_START", "Target dormant in current context",
         "C3 · LOCK"},
        {"not a target", KeysealInteractionService::NoteSelected, "MASTER_LEVEL", nullptr, nullptr},
        {"WRITE off", KeysealInteractionService::Off, "OSC1_LEVEL", nullptr, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The state is written straight into the service, past its own calls, so the cache of the
        // selected note's targets has to be rebuilt by hand afterwards. Otherwise the readout
        // would go by the previous case's state.
        service.writeState = c.writeState;
        service.selectedNote = 60;
        service.rebuildSelectedTargetCache();
        auto knob = makeKnob (21, -1, c.parameterId);
        // An id missing from the tree would be dropped, and the cases without a readout would then
        // pass for the wrong reason.
        ASSERT_EQ (knob->getParameterId(), juce::String (c.parameterId));
        knob->mouseMove (syntheticMouseEvent (*knob, {5, 5}, {5, 5}, {}));
        if (c.line3 == nullptr)
        {
            EXPECT_FALSE (overlay.isHoverPending());
            EXPECT_NE (knob->activeReadoutKind, Kind::KeySeal);
            continue;
        }
        // Hovering only schedules the readout. Moving the clock on by 200 ms and ticking the
        // overlay by hand brings it up.
        ASSERT_TRUE (overlay.isHoverPending()) << "a hover readout, shown after its delay";
        clock.advance (200.0);
        overlay.timerCallback();
        const auto& shown = overlay.getPayload();
        // The title is the knob's display name "Level" in capitals. The third line arrives in
        // `note` and the fourth in `badge`, where note 60 is written C3.
        EXPECT_EQ (shown.title, "LEVEL");
        EXPECT_TRUE (shown.value.isNotEmpty());
        EXPECT_EQ (shown.note, c.line3);
        EXPECT_EQ (shown.badge, juce::String::fromUTF8 (c.line4));
        EXPECT_EQ (shown.accentColour, juce::Colour (0xfff2ac40));
        EXPECT_TRUE (overlay.isVisible());
        EXPECT_EQ (knob->activeReadoutKind, Kind::KeySeal);

        // Leaving hides the overlay at once, with no tick, and gives up the knob's readout kind so
        // that another readout can take its place.
        knob->mouseExit (syntheticMouseEvent (*knob, {5, 5}, {5, 5}, {}));
        EXPECT_FALSE (overlay.isVisible());
        EXPECT_EQ (knob->activeReadoutKind, Kind::None);
    }
    service.writeState = KeysealInteractionService::Off;
    service.selectedNote = -1;
    // Both locks are on note 60, so this removes them from the processor. The caches are refreshed
    // last, after the lock change they have to reflect.
    controller.clearNote (60);
    service.refreshCaches (true);
}
} // namespace
