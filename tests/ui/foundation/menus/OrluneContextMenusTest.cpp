/*
 * Checks the entries that context menus gain for the readout mode and for MIDI learn, and what
 * choosing them does. Menus are built but not shown: describe() turns them into lines of text, and
 * items run through their action or performAction. MIDI learn is tested from given binding states,
 * against a recorder of calls, and through a real processor. The readout mode is process-wide, so
 * the tests that change it share a fixture that resets it.
 */
#include "ui/foundation/menus/OrluneMidiLearnMenu.h"
#include "ui/foundation/readouts/OrluneReadouts.h"

#include "processor/PluginProcessor.h"
#include "processor/midilearn/MidiLearnManager.h"

#include "ui/support/MenuDescription.h"

#include <gtest/gtest.h>

namespace
{
using orlune::test::ui::describe;

// Returns the first item whose text matches exactly, or null; sub-menus are not searched. The
// pointer refers to the item inside menu, so it is good only while that menu lives and gains no
// items.
const juce::PopupMenu::Item* findItem (const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == text)
            return &it.getItem();
    return nullptr;
}

// Counts whole-component repaints: a component with a cached image hands repaint() to it.
struct RepaintCounter final : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return ++repaints, true; }
    bool invalidate (const juce::Rectangle<int>&) override { return ++repaints, true; }
    void releaseResources() override {}
    int repaints = 0;
};

// Puts the readout mode back to Native after each test: it belongs to the whole process.
class ReadoutModeMenu : public ::testing::Test
{
protected:
    void TearDown() override { OrluneReadouts::modeStorage() = OrluneReadouts::native; }
};

TEST_F (ReadoutModeMenu, SectionTicksTheModeAndItemsSetItAndRepaint)
{
    juce::Component target;
    target.setSize (40, 20);
    // repaint() on a hidden component stops before it reaches the cached image, so the counter
    // would stay at 0.
    target.setVisible (true);
    // The component takes ownership in setCachedComponentImage(), so the counter must not be
    // deleted here and lives as long as target.
    auto* counter = new RepaintCounter();
    target.setCachedComponentImage (counter);

    juce::PopupMenu menu;
    OrluneReadouts::addReadoutModeItems (menu, &target);
    EXPECT_EQ (describe (menu),
               (std::vector<std::string>{"0 READOUTS (header)", "-1 Native (ticked)", "-1 Legacy", "-1 Off", "---"}));

    const auto before = counter->repaints;
    findItem (menu, "Legacy")->action();
    EXPECT_EQ (OrluneReadouts::modeStorage(), OrluneReadouts::legacy);
    EXPECT_EQ (counter->repaints, before + 1);

    // A tick is fixed when the items are added, so the new mode shows only in a newly built menu.
    juce::PopupMenu next;
    OrluneReadouts::addReadoutModeItems (next, &target);
    EXPECT_TRUE (findItem (next, "Legacy")->isTicked);
    EXPECT_FALSE (findItem (next, "Native")->isTicked);

    findItem (menu, "Off")->action(); // an item of the older menu still sets its own mode
    EXPECT_EQ (OrluneReadouts::modeStorage(), OrluneReadouts::off);
    EXPECT_EQ (counter->repaints, before + 2);
}

TEST_F (ReadoutModeMenu, ItemsStillSetTheModeAfterTheComponentIsGone)
{
    juce::PopupMenu menu, withoutTarget;
    {
        // Destroyed at the end of the block, before any item runs: the actions must cope with a
        // target that is gone as well as with null.
        juce::Component target;
        OrluneReadouts::addReadoutModeItems (menu, &target);
    }
    OrluneReadouts::addReadoutModeItems (withoutTarget, nullptr);

    findItem (menu, "Off")->action();
    EXPECT_EQ (OrluneReadouts::modeStorage(), OrluneReadouts::off);
    findItem (withoutTarget, "Legacy")->action();
    EXPECT_EQ (OrluneReadouts::modeStorage(), OrluneReadouts::legacy);
}

TEST (MidiLearnMenu, ItemsFollowTheBindingState)
{
    using Lines = std::vector<std::string>;
    const auto waiting = juce::String::fromUTF8 ("-1 MIDI Learn — Waiting… (disabled) (ticked)").toStdString();
    struct Case
    {
        const char* what;
        MidiLearnBindingInfo binding;
        Lines expected;
    };
    // The third flag, armed, decides before the second: the waiting lines appear whether or not a
    // controller is bound. Otherwise the second flag picks between plain learning and the bound
    // entries, where {true, true, false, 1, 74, 2} yields "CC 74 · Ch 1".
    const Case cases[] = {
        {"not learnable", {}, {"-1 MIDI Learn (disabled)"}},
        {"armed", {true, false, true, 0, -1, 1}, {waiting, "5004 Cancel MIDI Learn"}},
        {"armed while bound", {true, true, true, 1, 74, 2}, {waiting, "5004 Cancel MIDI Learn"}},
        {"unbound", {true, false, false, 0, -1, 1}, {"5001 MIDI Learn"}},
        {"bound",
         {true, true, false, 1, 74, 2},
         {juce::String::fromUTF8 ("-1 MIDI: CC 74 · Ch 1 (disabled)").toStdString(), "5002 MIDI Re-Learn",
          "5003 Remove MIDI CC"}},
    };
    for (const auto& c : cases)
    {
        juce::PopupMenu menu;
        OrluneMidiLearnMenu::addItemsForBinding (menu, c.binding);
        EXPECT_EQ (describe (menu), c.expected) << c.what;
    }
}

TEST (MidiLearnMenu, ChosenItemsLeaveKeysealWriteBeforeArming)
{
    struct Recorder final : OrluneMidiLearnMenu::Actions
    {
        void leaveKeysealWrite() override { calls.push_back ("leave write"); }
        bool arm (const juce::String& id) override { return calls.push_back ("arm " + id.toStdString()), true; }
        bool remove (const juce::String& id) override { return calls.push_back ("remove " + id.toStdString()), true; }
        void cancel() override { calls.push_back ("cancel"); }
        std::vector<std::string> calls;
    };
    struct Case
    {
        int itemId;
        std::vector<std::string> calls;
    };
    // Arming, for learn and re-learn alike, comes after leaving write mode; removing and
    // cancelling do not touch that mode. A result of 0, a menu closed without a choice, and -1,
    // the id the disabled entries carry, call nothing.
    const Case cases[] = {
        {5001, {"leave write", "arm PAN"}},
        {5002, {"leave write", "arm PAN"}},
        {5003, {"remove PAN"}},
        {5004, {"cancel"}},
        {0, {}},
        {-1, {}},
    };
    for (const auto& c : cases)
    {
        Recorder recorder;
        OrluneMidiLearnMenu::performAction (c.itemId, "PAN", recorder);
        EXPECT_EQ (recorder.calls, c.calls) << c.itemId;
    }
}

// The menu and its actions against the processor's MIDI learn: learn, capture, remove.
TEST (MidiLearnMenu, LearnsAndRemovesThroughTheProcessor)
{
    MirewhelpAudioProcessor processor;
    auto& manager = *processor.getMidiLearnManager();
    // With the timer stopped, the manager's callback runs where the test calls it, so the result
    // does not depend on timing.
    manager.stopTimer();
    const auto menuFor = [&] (const char* id)
    {
        juce::PopupMenu menu;
        // The separator is added only to a menu that already has items, so this entry makes the
        // two leading lines erased below predictable.
        menu.addItem (1, "Owner's own item");
        OrluneMidiLearnMenu::addItems (menu, processor, id, true);
        auto lines = describe (menu);
        lines.erase (lines.begin(), lines.begin() + 2); // the owner's item and the separator
        return lines;
    };

    EXPECT_EQ (menuFor ("NOT_A_PARAMETER"), std::vector<std::string>{"-1 MIDI Learn (disabled)"});
    EXPECT_EQ (menuFor ("FILTER1_CUTOFF"), std::vector<std::string>{"5001 MIDI Learn"});

    OrluneMidiLearnMenu::performAction (OrluneMidiLearnMenu::learnItemId, "FILTER1_CUTOFF", processor);
    EXPECT_EQ (menuFor ("FILTER1_CUTOFF").back(), "5004 Cancel MIDI Learn");
    OrluneMidiLearnMenu::performAction (OrluneMidiLearnMenu::cancelItemId, "FILTER1_CUTOFF", processor);
    EXPECT_EQ (menuFor ("FILTER1_CUTOFF"), std::vector<std::string>{"5001 MIDI Learn"});

    OrluneMidiLearnMenu::performAction (OrluneMidiLearnMenu::learnItemId, "FILTER1_CUTOFF", processor);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, 100), 0);
    juce::AudioBuffer<float> buffer (2, 32);
    // The controller message goes in through the audio block, then the timer callback is run by
    // hand; the menu is read after both, with channel 1 and CC 74 now bound.
    processor.processBlock (buffer, midi);
    manager.timerCallback();
    EXPECT_EQ (menuFor ("FILTER1_CUTOFF"),
               (std::vector<std::string>{juce::String::fromUTF8 ("-1 MIDI: CC 74 · Ch 1 (disabled)").toStdString(),
                                         "5002 MIDI Re-Learn", "5003 Remove MIDI CC"}));

    OrluneMidiLearnMenu::performAction (OrluneMidiLearnMenu::removeItemId, "FILTER1_CUTOFF", processor);
    EXPECT_EQ (menuFor ("FILTER1_CUTOFF"), std::vector<std::string>{"5001 MIDI Learn"});
}

TEST (ContextMenu, OneSeparatorBetweenTheReadoutAndMidiSections)
{
    MirewhelpAudioProcessor processor;
    juce::PopupMenu menu;
    OrluneReadouts::addReadoutModeItems (menu, nullptr);
    OrluneMidiLearnMenu::addItems (menu, processor, "FILTER1_CUTOFF", true);
    // The readout section already ends in a separator and the MIDI section adds no second one.
    // Native is ticked because ReadoutModeMenu restores that mode after each of its tests.
    EXPECT_EQ (describe (menu), (std::vector<std::string>{"0 READOUTS (header)", "-1 Native (ticked)", "-1 Legacy",
                                                          "-1 Off", "---", "5001 MIDI Learn"}));

    juce::PopupMenu midiOnly;
    OrluneMidiLearnMenu::addItems (midiOnly, processor, "FILTER1_CUTOFF", true);
    EXPECT_EQ (describe (midiOnly), std::vector<std::string>{"5001 MIDI Learn"}) << "no separator opens a menu";
}
} // namespace
