/*
 * Drives an LFO's source orb through its context menu, its ring and outside parameter changes, and
 * checks both the ring's value and what reaches the parameters. Orbs are mostly built by the
 * fixture's makeOrb on the shared processor, whose LFO parameters are reset before each test. A
 * journal listens to chosen parameters where the order or the absence of writes matters. Menu
 * results are passed straight to the handler as item ids, so no menu has to open, and mouse
 * gestures are synthetic events. Menus are compared as text lines, and the previews as images.
 */
#include "ui/modulation/LfoSourceOrb.h"

#include "ui/editor/EditorTestFixture.h"
#include "ui/support/MenuDescription.h"
#include "ui/support/SyntheticMouseEvent.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orlune::test::lfoorb
{
// Records the gestures and value changes of parameters, in the order they arrive, as
// "<id> begin", "<id> <normalised value>" and "<id> end".
class ParameterJournal final : public juce::AudioProcessorParameter::Listener
{
public:
    // The parameters must outlive the journal, which keeps plain pointers to them. Entries has no
    // lock, so watched parameters should be written only from the test's own thread.
    explicit ParameterJournal (std::vector<juce::RangedAudioParameter*> watched)
        : parameters (std::move (watched))
    {
        for (auto* p : parameters)
            p->addListener (this);
    }
    ~ParameterJournal() override
    {
        // The parameters live on in the processor after the test, so a listener left behind would
        // be called after its destruction.
        for (auto* p : parameters)
            p->removeListener (this);
    }

    void parameterValueChanged (int index, float newValue) override
    {
        // The value arrives normalised and is cut to three decimals, so that the expected text is
        // exact: division 3 of 0..15 reads "0.200".
        entries.push_back (idOf (index) + " " + juce::String (newValue, 3).toStdString());
    }
    void parameterGestureChanged (int index, bool starting) override
    {
        entries.push_back (idOf (index) + (starting ? " begin" : " end"));
    }

    std::vector<std::string> entries;

private:
    std::string idOf (int index) const
    {
        // Listeners are told only the parameter's index, so the id is looked up among the watched
        // ones.
        for (auto* p : parameters)
            if (p->getParameterIndex() == index)
                return p->getParameterID().toStdString();
        return "?";
    }

    std::vector<juce::RangedAudioParameter*> parameters;
};

class LfoSourceOrbTest : public EditorTestFixture
{
protected:
    void SetUp() override
    {
        EditorTestFixture::SetUp();
        // Resetting before a test and not after it means that a test which fails half-way cannot
        // spoil the next one's start. The base SetUp goes first because the reset needs the
        // processor.
        resetLfoParameters();
    }

    static void resetLfoParameters()
    {
        for (const char* id : {"LFO1_RATE", "LFO1_RATE_SYNC", "LFO1_SYNC", "LFO1_SHAPE", "LFO2_SHAPE"})
            parameter (id).setValueNotifyingHost (parameter (id).getDefaultValue());
    }

    static std::unique_ptr<LfoSourceOrb> makeOrb (int lfo = 1)
    {
        const auto n = "LFO" + juce::String (lfo);
        auto orb = std::make_unique<LfoSourceOrb> (processor->getValueTreeState(), lfo, juce::Colour (0xffff4500), n,
                                                   lfo - 1, n + "_RATE", n + "_RATE_SYNC", n + "_SYNC", n + "_SHAPE");
        // The size fixes the geometry used by the mouse tests: the centre is at (20, 20), and
        // their ring point (20, 5) lies 15 px above it.
        orb->setSize (40, 40);
        return orb;
    }

    // The cast to a reference throws if the parameter is no choice, so a changed parameter type
    // fails the test at once.
    static int divisionIndex() { return dynamic_cast<juce::AudioParameterChoice&> (parameter ("LFO1_RATE_SYNC")).getIndex(); }
    static bool synced() { return parameter ("LFO1_SYNC").getValue() >= 0.5f; }

    // Sixteen choices span 0..1 in fifteen steps, so the default "1/4" at index 6 sits at 6 / 15 =
    // 0.4.
    static constexpr float kDivisionStep = 1.0f / 15.0f; // 16 divisions
};

TEST_F (LfoSourceOrbTest, TheRingStartsAtTheRateInForce)
{
    // The ring holds the normalised value, not the figure in Hz.
    EXPECT_NEAR (makeOrb()->value, 0.291f, 0.001f) << "0.5 Hz free-running";
    setParameter ("LFO1_RATE_SYNC", 3.0f);
    setParameter ("LFO1_SYNC", 1.0f);
    EXPECT_FLOAT_EQ (makeOrb()->value, 3.0f * kDivisionStep) << "synced: the division";
}

TEST_F (LfoSourceOrbTest, ADivisionFromTheMenuIsWrittenThenSyncTurnsOnInASecondGesture)
{
    ASSERT_FALSE (synced());
    auto orb = makeOrb();
    ParameterJournal journal ({&parameter ("LFO1_RATE_SYNC"), &parameter ("LFO1_SYNC"), &parameter ("LFO1_RATE")});
    // Division ids start at 1100, so 1103 is index 3, written as 3 / 15 = 0.2. The division comes
    // first, so it is already the chosen one when sync switches on.
    orb->handleContextMenuResult (1103);
    EXPECT_EQ (journal.entries, (std::vector<std::string>{"LFO1_RATE_SYNC begin", "LFO1_RATE_SYNC 0.200",
                                                           "LFO1_RATE_SYNC end", "LFO1_SYNC begin", "LFO1_SYNC 1.000",
                                                           "LFO1_SYNC end"}));
    EXPECT_EQ (divisionIndex(), 3);
    EXPECT_FLOAT_EQ (orb->value, 3.0f * kDivisionStep);

    // Already synced: only the division.
    journal.entries.clear();
    orb->handleContextMenuResult (1109);
    EXPECT_EQ (journal.entries,
               (std::vector<std::string>{"LFO1_RATE_SYNC begin", "LFO1_RATE_SYNC 0.600", "LFO1_RATE_SYNC end"}));
    // Past the last division: nothing.
    journal.entries.clear();
    // Index 16 is one past the last of the sixteen divisions, whose ids end at 1115.
    orb->handleContextMenuResult (1116);
    EXPECT_TRUE (journal.entries.empty());
}

TEST_F (LfoSourceOrbTest, TheSyncItemsSwitchSyncAndMoveTheRingToTheRateInForce)
{
    setParameter ("LFO1_SYNC", 1.0f);
    auto orb = makeOrb();
    orb->handleContextMenuResult (1001); // Free-run (Hz)
    EXPECT_FALSE (synced());
    EXPECT_NEAR (orb->value, 0.291f, 0.001f);
    orb->handleContextMenuResult (1002); // Beat-locked (Sync), at the default "1/4"
    EXPECT_TRUE (synced());
    EXPECT_FLOAT_EQ (orb->value, 6.0f * kDivisionStep);

    // The free-rate line is only a readout.
    ParameterJournal journal ({&parameter ("LFO1_RATE_SYNC"), &parameter ("LFO1_SYNC"), &parameter ("LFO1_RATE")});
    // None of these may write: 1300 is the readout, 0 is what a dismissed menu returns, and 1000
    // is the editor item, for which this orb has no handler.
    for (int id : {1300, 0, -4, 1000})
        orb->handleContextMenuResult (id);
    EXPECT_TRUE (journal.entries.empty());
    EXPECT_FLOAT_EQ (orb->value, 6.0f * kDivisionStep);
}

// The ring edits the division while synced and the free rate otherwise, as plain writes
// without host gestures.
TEST_F (LfoSourceOrbTest, TheRingEditsTheDivisionWhileSyncedAndTheFreeRateOtherwise)
{
    for (const bool sync : {true, false})
    {
        SCOPED_TRACE (sync ? "synced" : "free");
        // The first pass leaves the division moved, so the second needs a fresh start before its
        // values are noted.
        resetLfoParameters();
        setParameter ("LFO1_SYNC", sync ? 1.0f : 0.0f);
        auto orb = makeOrb();
        const float rateBefore = valueOf ("LFO1_RATE");
        const int divisionBefore = divisionIndex();
        ParameterJournal journal ({&parameter ("LFO1_RATE_SYNC"), &parameter ("LFO1_RATE")});

        const juce::Point<float> ring{20.0f, 5.0f}, up{20.0f, -31.0f}; // 36 px: a fifth of the range
        const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
        orb->mouseDown (orlune::test::ui::syntheticMouseEvent (*orb, ring, ring, left));
        orb->mouseDrag (orlune::test::ui::syntheticMouseEvent (*orb, up, ring, left));
        orb->mouseUp (orlune::test::ui::syntheticMouseEvent (*orb, up, ring, {}));

        // Searching for "begin" is enough to find a host gesture, since every gesture opens with
        // one.
        for (const auto& entry : journal.entries)
            EXPECT_EQ (entry.find ("begin"), std::string::npos) << entry;
        if (sync)
        {
            // A fifth of the range is three of the fifteen steps: 0.4 + 0.2 = 0.6, which is index
            // 9, up from 6.
            EXPECT_EQ (divisionIndex(), divisionBefore + 3);
            EXPECT_EQ (valueOf ("LFO1_RATE"), rateBefore);
        }
        else
        {
            EXPECT_GT (valueOf ("LFO1_RATE"), rateBefore);
            EXPECT_EQ (divisionIndex(), divisionBefore);
        }
    }
}

// The ring draws the rate in force whoever sets it, and the next drag starts there: a change
// from the message thread shows at once, one from another thread once the loop has run. A
// drag in progress keeps following the pointer.
TEST_F (LfoSourceOrbTest, TheRingFollowsTheRateInForceAndTheNextDragStartsThere)
{
    // Takes a normalised value, unlike setParameter, which is given real ones such as an index or
    // Hz. The inner lambda holds the number by copy, so it can run later and on another thread.
    const auto freeRate = [] (float normalised) { return [normalised] { parameter ("LFO1_RATE").setValueNotifyingHost (normalised); }; };
    const struct
    {
        const char* name;
        std::function<void()> change;
        float expected; // the ring after the change
    } rows[] = {
        {"the free rate", freeRate (0.7f), 0.7f},
        {"sync switched on", [] { setParameter ("LFO1_SYNC", 1.0f); }, 6.0f * kDivisionStep},
        {"the division while synced",
         []
         {
             setParameter ("LFO1_SYNC", 1.0f);
             setParameter ("LFO1_RATE_SYNC", 9.0f);
         },
         9.0f * kDivisionStep},
        {"the free rate from another thread",
         [freeRate]
         {
             // The flag is shared by the thread and the waiting lambda, so it lasts until both are
             // done with it, even if the wait gives up early.
             auto written = std::make_shared<std::atomic<bool>> (false);
             juce::Thread::launch ([write = freeRate (0.25f), written]
                                   {
                                       write();
                                       written->store (true);
                                   });
             ASSERT_TRUE (orlune::test::pumpMessagesUntil ([written] { return written->load(); }));
             // The flag only says that the write has finished. The orb's update is handled on the
             // message thread, so the posted messages must run before the ring is read. A failed
             // ASSERT here leaves just this lambda, and the checks after it still run.
             ASSERT_TRUE (orlune::test::pumpPostedMessages());
         },
         0.25f},
    };
    const juce::Point<float> ring{20.0f, 5.0f}, up{20.0f, -31.0f}; // 36 px: a fifth of the range
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        resetLfoParameters();
        // The orb is built before the change, so it has to follow it and cannot simply read the
        // new value at construction.
        auto orb = makeOrb();
        row.change();
        EXPECT_NEAR (orb->value, row.expected, 0.01f);

        orb->mouseDown (orlune::test::ui::syntheticMouseEvent (*orb, ring, ring, left));
        orb->mouseDrag (orlune::test::ui::syntheticMouseEvent (*orb, up, ring, left));
        orb->mouseUp (orlune::test::ui::syntheticMouseEvent (*orb, up, ring, {}));
        // Every expected value plus 0.2 stays below 1 (the highest is 0.7 + 0.2), so the end of
        // the range never hides a wrong start. The tolerance is far below one division step of
        // about 0.067.
        EXPECT_NEAR (orb->value, row.expected + 0.2f, 0.01f) << "the drag starts from the rate in force";
    }

    // A change under a drag in progress leaves the ring with the pointer.
    resetLfoParameters();
    auto orb = makeOrb();
    const float start = orb->value;
    orb->mouseDown (orlune::test::ui::syntheticMouseEvent (*orb, ring, ring, left));
    // Written between press and drag. The drag must go on from the value at the press, about 0.291
    // + 0.2, and not from the new rate.
    setParameter ("LFO1_RATE", 20.0f);
    EXPECT_EQ (orb->value, start);
    orb->mouseDrag (orlune::test::ui::syntheticMouseEvent (*orb, up, ring, left));
    EXPECT_NEAR (orb->value, start + 0.2f, 1.0e-4f);
    orb->mouseUp (orlune::test::ui::syntheticMouseEvent (*orb, up, ring, {}));
}

TEST_F (LfoSourceOrbTest, TheMenuListsSyncDivisionsTheFreeRateAndShapes)
{
    auto orb = makeOrb();
    juce::PopupMenu menu;
    orb->buildContextMenu (menu);
    const auto lines = orlune::test::ui::describe (menu);
    const std::vector<std::string> expected{
        "0 LFO1 (header)", "0 Sync (header)", "1001 Free-run (Hz) (ticked)", "1002 Beat-locked (Sync)",
        "0 Sync timing",   "1300 Free rate: 0.50 Hz",
        "---",             "0 Shape (header)",
        "1200 Sine (ticked)", "1201 Saw", "1202 Square", "1203 Triangle", "1204 S&H", "1205 S&G"};
    EXPECT_EQ (lines, expected);

    // The divisions: every value string, none ticked while free-running, the current one
    // ticked while synced; the free rate greys out.
    const auto divisions = [&orb]
    {
        // Builds a new menu on each call, because a menu keeps the ticks and texts it was built
        // with. The submenu is turned into strings before the menu that owns it goes away.
        juce::PopupMenu m;
        orb->buildContextMenu (m);
        for (juce::PopupMenu::MenuItemIterator it (m); it.next();)
            if (it.getItem().subMenu != nullptr)
                return orlune::test::ui::describe (*it.getItem().subMenu);
        return std::vector<std::string>();
    };
    auto shown = divisions();
    ASSERT_EQ (shown.size(), 16u);
    EXPECT_EQ (shown[0], "1100 4 Bars");
    EXPECT_EQ (shown[15], "1115 1/32");
    for (const auto& line : shown)
        EXPECT_EQ (line.find ("ticked"), std::string::npos) << line;

    setParameter ("LFO1_SYNC", 1.0f);
    shown = divisions();
    ASSERT_EQ (shown.size(), 16u);
    EXPECT_EQ (shown[6], "1106 1/4 (ticked)");
    // This local hides the fixture's synced() for the rest of the test.
    juce::PopupMenu synced;
    orb->buildContextMenu (synced);
    const auto syncedLines = orlune::test::ui::describe (synced);
    EXPECT_EQ (syncedLines[2], "1001 Free-run (Hz)");
    EXPECT_EQ (syncedLines[3], "1002 Beat-locked (Sync) (ticked)");
    EXPECT_EQ (syncedLines[5], "1300 Free rate: 0.50 Hz (disabled)");

    // A handler adds the editor item, which asks for this LFO.
    std::vector<SourceDetailRequest> asked;
    orb->onDetailRequest = [&asked] (const SourceDetailRequest& r) { asked.push_back (r); };
    juce::PopupMenu withEditor;
    orb->buildContextMenu (withEditor);
    const auto editorLines = orlune::test::ui::describe (withEditor);
    EXPECT_EQ (editorLines[1], "1000 Open LFO editor...");
    EXPECT_EQ (editorLines[2], "---");
    orb->handleContextMenuResult (1000);
    ASSERT_EQ (asked.size(), 1u);
    EXPECT_EQ (asked[0].kind, SourceDetailRequest::Lfo);
    // The request counts LFOs from 0, so LFO 1 asks for index 0.
    EXPECT_EQ (asked[0].index, 0);
}

TEST_F (LfoSourceOrbTest, AShapeItemWritesTheShapeAsOneGesture)
{
    auto orb = makeOrb();
    ParameterJournal journal ({&parameter ("LFO1_SHAPE")});
    // Shape ids start at 1200, so 1204 is index 4, "S&H". Six shapes make five steps, which gives
    // 4 / 5 = 0.8.
    orb->handleContextMenuResult (1204);
    EXPECT_EQ (journal.entries, (std::vector<std::string>{"LFO1_SHAPE begin", "LFO1_SHAPE 0.800", "LFO1_SHAPE end"}));
    journal.entries.clear();
    orb->handleContextMenuResult (1206); // past the last shape
    EXPECT_TRUE (journal.entries.empty());
}

// An orb whose parameters the tree lacks keeps its half-way ring and the sync items, and
// its menu actions change nothing.
TEST_F (LfoSourceOrbTest, MissingParametersLeaveOnlyTheSyncItems)
{
    LfoSourceOrb orb (processor->getValueTreeState(), 1, juce::Colours::red, "LFO1", 0, "NO_RATE", "NO_RATE_SYNC",
                      "NO_SYNC", "NO_SHAPE");
    EXPECT_EQ (orb.value, 0.5f);
    juce::PopupMenu menu;
    orb.buildContextMenu (menu);
    EXPECT_EQ (orlune::test::ui::describe (menu),
               (std::vector<std::string>{"0 LFO1 (header)", "0 Sync (header)", "1001 Free-run (Hz) (ticked)",
                                         "1002 Beat-locked (Sync)"}));
    // One id from each kind of item: both sync modes, a division and a shape. The last two are not
    // in this menu, but the handler has to cope with them all the same.
    for (int id : {1001, 1002, 1103, 1201})
        orb.handleContextMenuResult (id);
    EXPECT_EQ (orb.value, 0.5f);
    orb.onMacroChanged (0.9f);
    orb.setSize (40, 40);
    (void)orlune::test::ui::paintToImage (orb); // no shape: no preview, and no failure
}

// The sample-and-hold picture comes from eight levels fixed per LFO: the same on every
// paint, different between LFO 1 (seed 0) and LFO 2 (seed 1).
TEST_F (LfoSourceOrbTest, TheSampleAndHoldPreviewIsFixedPerLfo)
{
    setParameter ("LFO1_SHAPE", 4.0f);
    setParameter ("LFO2_SHAPE", 4.0f);
    auto first = makeOrb (1);
    first->setSize (80, 80);
    // The same colour and label for both, so only the preview can differ.
    LfoSourceOrb lfo2 (processor->getValueTreeState(), 1, juce::Colour (0xffff4500), "LFO1", 1, "LFO2_RATE",
                       "LFO2_RATE_SYNC", "LFO2_SYNC", "LFO2_SHAPE");
    lfo2.setSize (80, 80);

    const auto once = orlune::test::ui::paintToImage (*first, 2.0f);
    EXPECT_TRUE (orlune::test::ui::sameImages (once, orlune::test::ui::paintToImage (*first, 2.0f)));
    EXPECT_FALSE (orlune::test::ui::sameImages (once, orlune::test::ui::paintToImage (lfo2, 2.0f)));

    // The levels are those of the 48-bit generator (state * 25214903917 + 11) seeded with the
    // LFO index, bits 16..47 over 2^32.
    for (int seed : {0, 1})
    {
        std::uint64_t state = (std::uint64_t)seed;
        const auto& levels = seed == 0 ? first->sampleHoldLevels : lfo2.sampleHoldLevels;
        for (float level : levels)
        {
            // The product may wrap at 64 bits without harm, since the mask keeps only the low 48.
            // From seed 0 the first state is 11, so the first level is 0; the next state is
            // 277363943098, whose upper bits give 4232237 / 2^32, about 0.00099.
            state = (state * 25214903917ull + 11ull) & ((1ull << 48) - 1);
            // After the mask, the shift leaves 32 bits, so the cast loses nothing.
            EXPECT_FLOAT_EQ (level, (float)(std::uint32_t)(state >> 16) / 4294967296.0f);
        }
    }
}
} // namespace orlune::test::lfoorb
