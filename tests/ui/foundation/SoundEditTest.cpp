/*
 * Runs the write helpers on a real processor and checks the parameter value, the host gestures and
 * the undo history together. One processor serves the whole suite, so each test waits in SetUp for
 * loading to end and compares undo counts with the count it found. Undo itself starts a state
 * load, so settled() also has to come between an undo and the next read or write.
 */
#include "ui/foundation/SoundEdit.h"

#include "processor/PluginProcessor.h"
#include "processor/state/UndoHistory.h"
#include "support/MessagePump.h"
#include "ui/support/GestureCount.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A control's one-write action through the shared write helpers: one undo step that Undo takes
// back, inside one host gesture; joined to an edit already open; nothing for no change.
namespace
{
using orlune::test::ui::GestureCount;

class SoundEditWrites : public ::testing::Test
{
public:
    // Built once for the suite, so parameter values and undo history carry over from one test to
    // the next.
    static void SetUpTestSuite() { processor = std::make_unique<MirewhelpAudioProcessor>(); }
    static void TearDownTestSuite() { processor.reset(); }
    // Nothing is recorded while a state load runs: the processor's first, and each undo's.
    void SetUp() override { ASSERT_TRUE (settled()); }
    static bool settled()
    {
        return orlune::test::pumpMessagesUntil ([] { return !processor->isStateLoadInProgress(); });
    }

    juce::AudioProcessorValueTreeState& tree() { return processor->getValueTreeState(); }
    // Dereferences the lookup, so the id has to exist in the tree.
    juce::RangedAudioParameter& parameter (const char* id) { return *tree().getParameter (id); }
    juce::AudioParameterChoice* choice (const char* id)
    {
        // Gives null when the id is unknown or the parameter is not a choice.
        return dynamic_cast<juce::AudioParameterChoice*> (tree().getParameter (id));
    }

    static inline std::unique_ptr<MirewhelpAudioProcessor> processor;
};

TEST_F (SoundEditWrites, EachWriteIsOneUndoStepInOneHostGesture)
{
    struct Case
    {
        const char* name;
        const char* id;
        // Takes the fixture as an argument, so the lambdas capture nothing and look up their
        // parameter only when the write runs.
        std::function<void (SoundEditWrites&)> write;
        float expected; // normalised
    };
    const Case cases[] = {
        {"normalised", "FILTER_LINK",
         [] (SoundEditWrites& t)
         { orlune::ui::writeNormalised (t.tree(), "Link", &t.parameter ("FILTER_LINK"), 1.0f); },
         1.0f},
        {"value", "FILTER2_TYPE",
         [] (SoundEditWrites& t) { orlune::ui::writeValue (t.tree(), "Type", &t.parameter ("FILTER2_TYPE"), 3.0f); },
         -1.0f},
        {"choice index, limited to the choices", "FILTER1_TYPE",
         [] (SoundEditWrites& t) { orlune::ui::writeChoiceIndex (t.tree(), "Type", t.choice ("FILTER1_TYPE"), 999); },
         1.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& p = parameter (c.id);
        const float before = p.getValue();
        // A negative expectation marks the case written in real units: its 3.0 is converted
        // through the parameter's own range. The index 999 ends at the last choice, which is 1.0
        // normalised.
        const float expected = c.expected >= 0.0f ? c.expected : p.convertTo0to1 (3.0f);
        // Writing the value already held would record no step, and the counts below would then
        // fail for the wrong reason.
        ASSERT_NE (before, expected);
        const auto steps = processor->soundState().undoHistory().getUndoStack().size();
        // Set up before the write and made anew for each case, so the counts belong to this write
        // alone.
        GestureCount gestures (p);

        c.write (*this);
        EXPECT_FLOAT_EQ (p.getValue(), expected);
        EXPECT_EQ (gestures.begins, 1);
        EXPECT_EQ (gestures.ends, 1);
        // Stops the test here on a mismatch, since the undo below would otherwise take back some
        // other step.
        ASSERT_EQ (processor->soundState().undoHistory().getUndoStack().size(), steps + 1) << "recorded at once, not after a delay";

        processor->soundState().undoHistory().undo();
        ASSERT_TRUE (settled());
        EXPECT_FLOAT_EQ (p.getValue(), before);
    }
}

TEST_F (SoundEditWrites, JoinTheOpenEditAndRecordNothingForNoChange)
{
    auto& link = parameter ("FILTER_LINK");
    auto& routing = parameter ("FILTER_ROUTING");
    const float linkBefore = link.getValue(), routingBefore = routing.getValue();
    const auto steps = processor->soundState().undoHistory().getUndoStack().size();
    {
        // The named object keeps the edit open until the closing brace; both writes have to happen
        // within its life to share one step.
        const orlune::ui::SoundEdit edit (tree(), "Both");
        // One minus the value moves a parameter from one end of its range to the other, 0 to 1 or
        // 1 to 0. A value of 0.5 would not move.
        orlune::ui::writeNormalised (tree(), "Link", &link, 1.0f - linkBefore);
        orlune::ui::writeNormalised (tree(), "Routing", &routing, 1.0f - routingBefore);
    }
    ASSERT_EQ (processor->soundState().undoHistory().getUndoStack().size(), steps + 1);
    processor->soundState().undoHistory().undo();
    ASSERT_TRUE (settled());
    EXPECT_FLOAT_EQ (link.getValue(), linkBefore);
    EXPECT_FLOAT_EQ (routing.getValue(), routingBefore);

    orlune::ui::writeNormalised (tree(), "Link", &link, linkBefore);
    orlune::ui::writeNormalised (tree(), "Nothing", nullptr, 1.0f);
    // The undo has already taken the joint step off the stack, so the count is back at its start,
    // and neither the unchanged value nor the null parameter may raise it.
    EXPECT_EQ (processor->soundState().undoHistory().getUndoStack().size(), steps);
}
} // namespace
