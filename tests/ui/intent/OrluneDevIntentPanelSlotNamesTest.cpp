/*
 * Runs Generate on a panel and compares what each slot shows with the candidate that the slot
 * plays. The expected name and axis are read out of the candidate's report by the fixture's
 * helpers, then held against the slot's label, colour, tag, tooltip and details line. One test
 * swaps in the generation engine itself, the other hands the fixture's engine a scripted result
 * and reads the event log as well. Both depend on there being more recipes than candidates, so
 * that a slot named by its position in the recipe list would show the wrong name.
 */
#include "ui/intent/IntentPanelTestFixture.h"
#include "ui/intent/VelmiraPlainWords.h"
#include "ui/support/OrluneDevIntentPanelTestAccess.h"

// Every slot is named for the candidate it plays: its name, tag, colour, tooltip and details
// line follow that candidate's own report, never the recipe at the slot's position in the
// result's attempt list (which holds rejected attempts too).
namespace
{
using PanelAxis = orlune::intent::VelmiraVariationAxis;

class OrluneDevIntentPanelSlotNamesTest : public OrluneDevIntentPanelGenerateTest
{
protected:
    // Expected values come from here, out of the candidate's own JSON, so they do not depend on
    // what the panel computed for the slot.
    static juce::String reportText (const orlune::intent::OrluneCandidate& candidate, const char* property)
    {
        return OrluneDevIntentPanelTestAccess::reportStringProperty (candidate.reportJson, property);
    }

    static PanelAxis reportAxis (const orlune::intent::OrluneCandidate& candidate)
    {
        // Walks the enum by number, so the axes have to run without gaps from 0 and
        // ExperimentalEdge has to stay last; an axis added after it would not be found.
        for (int axis = 0; axis <= (int) PanelAxis::ExperimentalEdge; ++axis)
            if (reportText (candidate, "variationAxis") == orlune::intent::variationAxisName ((PanelAxis) axis))
                return (PanelAxis) axis;
        // ADD_FAILURE records the failure without leaving the function, so SafeCore is returned
        // just to have a value.
        ADD_FAILURE() << "no axis in the report";
        return PanelAxis::SafeCore;
    }

    // The slot colour of each axis, in axis order.
    static juce::Colour axisColour (PanelAxis axis)
    {
        // Indexed by the axis value with no range check: the six entries have to follow the enum's
        // order, so axis 1 takes 0xffffb34a.
        const juce::uint32 colours[] = {0xff14c7e6, 0xffffb34a, 0xff3ba7ff, 0xffb66bff, 0xff42e6a4, 0xffff6a3d};
        return juce::Colour (colours[(int) axis]);
    }

    void expectEverySlotNamedByItsReport()
    {
        const auto& result = OrluneDevIntentPanelTestAccess::lastResult (*panel);
        // With no candidates the loop would check nothing and pass. A failed ASSERT leaves this
        // helper but not the test that called it.
        ASSERT_GT (result.candidates.size(), 0);
        const auto details = juce::StringArray::fromLines (OrluneDevIntentPanelTestAccess::detailsText (*panel));
        for (int slot = 0; slot < result.candidates.size(); ++slot)
        {
            SCOPED_TRACE ("slot " + juce::String (slot + 1));
            const auto& candidate = result.candidates.getReference (slot);
            const auto name = reportText (candidate, "variationName");
            const auto axis = reportAxis (candidate);
            const auto longLabel = OrluneDevIntentPanelTestAccess::cleanCandidateLabel (name, axis);

            EXPECT_EQ (OrluneDevIntentPanelTestAccess::candidateAxis (*panel, slot), axis);
            EXPECT_EQ (OrluneDevIntentPanelTestAccess::candidateLongLabel (*panel, slot), longLabel) << name;
            EXPECT_EQ (OrluneDevIntentPanelTestAccess::slotLook (*panel, slot).axisColour, axisColour (axis));
            const auto tag = OrluneDevIntentPanelTestAccess::candidateShortLabel (*panel, slot);
            // A tag may be the axis's fixed short label or a piece of the slot's long label,
            // whatever its case.
            EXPECT_TRUE (tag == OrluneDevIntentPanelTestAccess::axisShortLabel (axis) || longLabel.containsIgnoreCase (tag)) << tag;
            const auto tooltip = OrluneDevIntentPanelTestAccess::candidateTooltip (*panel, slot);
            EXPECT_TRUE (tooltip.startsWith ("Candidate " + juce::String (slot + 1) + " - " + longLabel + " (" + tag + ")"))
                << tooltip;
            // Slots count from 0 and the text from 1, so slot 0 looks for a whole line "  1. "
            // followed by the preset's plain name.
            const auto line = "  " + juce::String (slot + 1) + ". " + orlune::intent::plainCandidateName (candidate.presetInfo.name);
            EXPECT_TRUE (details.contains (line))
                << line << "\n"
                << OrluneDevIntentPanelTestAccess::detailsText (*panel);
        }
    }
};

TEST_F (OrluneDevIntentPanelSlotNamesTest, TheRealEngineNamesEverySlotByItsCandidate)
{
    OrluneDevIntentPanelTestAccess::generationEngine (*panel) = std::make_unique<orlune::intent::VelmiraGenerationEngine>();
    for (const auto* prompt : {"warm analog pad", "glassy bell"})
    {
        SCOPED_TRACE (prompt);
        // Both rounds start from mode 0, whatever mode the first prompt left behind.
        OrluneDevIntentPanelTestAccess::applyModeIndex (*panel, 0, {}, false);
        setPrompt (prompt);
        OrluneDevIntentPanelTestAccess::generate (*panel);
        ASSERT_TRUE (OrluneDevIntentPanelTestAccess::lastResult (*panel).passed) << OrluneDevIntentPanelTestAccess::lastResult (*panel).userMessage;
        ASSERT_EQ (OrluneDevIntentPanelTestAccess::lastResult (*panel).candidates.size(), 4);
        EXPECT_GT (OrluneDevIntentPanelTestAccess::lastResult (*panel).recipes.size(), 4) << "every attempt keeps its recipe";
        expectEverySlotNamedByItsReport();
        // A preview still running is taken back here, so the second prompt is not generated on top
        // of the first one's sound.
        if (processor->isIntentPreviewActive())
            processor->restoreIntentPreviewStateOnMessageThread();
    }
}

TEST_F (OrluneDevIntentPanelSlotNamesTest, SixRecipesForFourCandidatesNameTheSlotsAndTheLogByTheReports)
{
    engine->result = scriptedCandidates (4);
    ASSERT_EQ (engine->result.recipes.size(), 6);
    setPrompt ("dark psy bass");
    OrluneDevIntentPanelTestAccess::generate (*panel);
    expectEverySlotNamedByItsReport();
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::candidateLongLabel (*panel, 1), "Richer Body") << "the second recipe is a rejected attempt's";

    const auto events = loggedEvents();
    ASSERT_FALSE (events.empty());
    const auto* candidates = events.front()["candidates"].getArray();
    // getArray gives null when the property is not an array, so this has to stop the test before
    // the pointer is used.
    ASSERT_NE (candidates, nullptr);
    ASSERT_EQ (candidates->size(), 4);
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ ((*candidates)[slot]["variationName"].toString(),
                   reportText (engine->result.candidates.getReference (slot), "variationName"))
            << slot;
}
} // namespace
