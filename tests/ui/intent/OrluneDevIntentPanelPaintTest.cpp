/*
 * Paints the prompt panel into images, and reads its label helpers directly, to pin what a user
 * sees with learning off, on the welcome card and when ready. Tests build panels from global
 * settings, write straight into their internals through the test access class, then compare
 * strings, colours or pixel counts. Results are planted by hand, so no generation runs here. The
 * processor is shared by the whole suite and the settings are global, which is why the keys are
 * cleared around each test and before each new panel. The last test also composes four shots per
 * theme into one gallery sheet.
 */
#include "core/DataSharingConsent.h"
#include "core/GlobalUiProps.h"
#include "processor/PluginProcessor.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/intent/CandidateReportNaming.h"
#include "ui/intent/OrluneDevIntentPanel.h"
#include "ui/support/OrluneDevIntentPanelTestAccess.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using PaintedPanel = orlune::intent::OrluneDevIntentPanel;
using PanelAxis = orlune::intent::VelmiraVariationAxis;

// The first two settings pick the panel's state. The cursor is not set by these tests, but it is
// cleared as well so that a leftover value does not reach a painted panel.
const char* const kPaintedPanelKeys[] = {"velmiraParticipationEnabled", "velmiraWelcomeSeen", "velmiraStarterPromptCursor"};

// Panels are built on the suite's one processor, so each must be gone before TearDownTestSuite
// resets it. Holding them in local unique_ptrs inside the tests keeps that order.
class OrluneDevIntentPanelPaintTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { processor = std::make_unique<MirewhelpAudioProcessor>(); }
    static void TearDownTestSuite() { processor.reset(); }
    void SetUp() override { clearKeys(); }
    void TearDown() override
    {
        // The settings and the consent flag outlive the panel, so both are put back for whichever
        // test runs next in this process.
        clearKeys();
        orlune::DataSharingConsent::setOn (false);
    }
    static void clearKeys()
    {
        for (const char* key : kPaintedPanelKeys)
            orlune::ui::getGlobalUiProps().removeValue (key);
    }

    // 0 learning off, 1 welcome, 2 ready.
    static std::unique_ptr<PaintedPanel> makePanelInState (int state, int w, int h)
    {
        // One test may build several panels. Without this, a state 0 panel made after a state 2
        // one would still find both flags set.
        clearKeys();
        auto& settings = orlune::ui::getGlobalUiProps();
        if (state >= 1)
            settings.setValue ("velmiraParticipationEnabled", true);
        if (state >= 2)
            settings.setValue ("velmiraWelcomeSeen", true);
        // The flags are written before this point so that the constructor and the refresh below
        // both see the wanted state.
        auto panel = std::make_unique<PaintedPanel> (*processor);
        panel->setSize (w, h);
        panel->refreshVelmiraParticipationState();
        return panel;
    }

    // Four bass candidates along the axes body, motion, space and play.
    static void giveFixtureResult (PaintedPanel& panel)
    {
        // This is the panel's own result, not a copy, so a change here shows in the next paint or
        // label call. Resetting it first matters because candidates are appended: after a second
        // call the new ones would otherwise sit at indexes 4 to 7, out of the slots' reach.
        auto& result = OrluneDevIntentPanelTestAccess::lastResult (panel);
        result = {};
        result.passed = result.resolved = true;
        result.spec.soundType = orlune::intent::SoundType::bass;
        const char* const names[] = {"Richer Body / warm", "Living Motion", "Polished Space", "Playable Shape"};
        for (int i = 0; i < 4; ++i)
        {
            orlune::intent::OrluneCandidate candidate;
            candidate.id = "c" + juce::String (i);
            candidate.presetInfo.name = "Velmira Dark Psy Bass " + juce::String (i + 1);
            // The + 1 skips axis value 0, so slots 0 to 3 get axes 1 to 4. Slot 0's name carries a
            // "/ warm" tail that labels drop: the status strip later reads "Current 1: Richer
            // Body".
            candidate.reportJson = orlune::test::reportNaming ((PanelAxis) (i + 1), names[i]);
            result.candidates.add (candidate);
        }
    }

    static int textPixels (const juce::Image& image, juce::Rectangle<int> area)
    {
        // The area's top left pixel stands for the background, so an area must start on bare
        // plate. With a glyph in that corner the count would take the plate for text.
        const auto plate = image.getPixelAt (area.getX(), area.getY());
        return orlune::test::ui::countPixelsDifferingFrom (image, area, plate, 60);
    }

    static inline std::unique_ptr<MirewhelpAudioProcessor> processor;
};

TEST_F (OrluneDevIntentPanelPaintTest, CandidateNamesAndCompactTextsFollowTheLabelRules)
{
    auto panel = makePanelInState (2, 480, 270);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::compactVelmiraBaseLabel (*panel), "Base: No Velmira sound");

    auto& result = OrluneDevIntentPanelTestAccess::lastResult (*panel);
    result.passed = result.resolved = true;
    // "Intent Candidate 2 / Safe Core" loses its stock words and the part from the slash on,
    // leaving "2", and its tag comes from the axis. "Velmira warm_pad (v2)" loses prefix,
    // underscore and bracket; without an axis the tag is Core. A known name inside a longer one
    // beats the axis, so the third row is Motion despite FXDepth. A blank name falls back to the
    // axis, whose case does not matter. The x delimiter is needed because (v2)" would end a plain
    // raw string.
    const struct
    {
        const char* report;
        const char* presetName;
        const char* longLabel;
        const char* shortLabel;
    } rows[] = {
        {R"({"variationAxis":"HarmonicBody","variationName":"Intent Candidate 2 / Safe Core"})", "Night Bass", "2",
         "Body"},
        {R"x({"variationName":"Velmira warm_pad (v2)"})x", "warm pad", "warm pad", "Core"},
        {R"({"variationAxis":"FXDepth","variationName":"deep LIVING motion take"})", "", "Living Motion", "Motion"},
        {R"({"variationAxis":"fxdepth","variationName":" "})", "", "Space", "Space"},
    };
    // A plan of another attempt, which no slot reads.
    orlune::intent::OrlunePatchRecipe rejected;
    // If slots took their names by index from the recipes, slot 0 would read "Character Edge"
    // instead of "2".
    rejected.variationName = "Character Edge";
    rejected.variationAxis = PanelAxis::ExperimentalEdge;
    result.recipes.add (rejected);
    for (const auto& row : rows)
    {
        orlune::intent::OrluneCandidate candidate;
        candidate.reportJson = row.report;
        candidate.presetInfo.name = row.presetName;
        result.candidates.add (candidate);
    }
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (OrluneDevIntentPanelTestAccess::candidateLongLabel (*panel, i), rows[i].longLabel);
        EXPECT_EQ (OrluneDevIntentPanelTestAccess::candidateShortLabel (*panel, i), rows[i].shortLabel);
    }
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::candidateAxis (*panel, 3), PanelAxis::FXDepth);
    // An index without a candidate falls back to its position counted from one, so -1 gives 0 and
    // 7 gives 8. An axis value outside the known ones gets a neutral word.
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::candidateLongLabel (*panel, -1), "Candidate 0");
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::candidateLongLabel (*panel, 7), "Candidate 8");
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::axisShortLabel ((PanelAxis) 9), "Variant");

    // The second line holds the preset name and is left out when it would repeat the label. Index
    // 4 is one past the last candidate and gives an empty tooltip.
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::candidateTooltip (*panel, 0), "Candidate 1 - 2 (Body)\nNight Bass");
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::candidateTooltip (*panel, 1), "Candidate 2 - warm pad (Core)") << "the preset name is the label";
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::candidateTooltip (*panel, 4), "");
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::compactVelmiraBaseLabel (*panel), "Base: Preview a candidate");

    // The base label is now taken through its cases on one panel. Both flags set here stay true
    // below, so the last expectation shows that a preview outranks an accepted and edited sound.
    OrluneDevIntentPanelTestAccess::accepted (*panel) = OrluneDevIntentPanelTestAccess::manualEditsSinceAccept (*panel) = true;
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::compactVelmiraBaseLabel (*panel), "Base: Current sound + edits");
    OrluneDevIntentPanelTestAccess::transformBaseInterlockVisible (*panel) = true;
    OrluneDevIntentPanelTestAccess::activePreviewCandidateIndex (*panel) = 1;
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::compactVelmiraBaseLabel (*panel), "Previewing Candidate 2 - not Current");

    const auto of = [] (int length) { return juce::String::repeatedString ("a", length); };
    // 72 characters pass unchanged, while 73 are cut to 69 plus three dots, which is 72 again. The
    // "Base preserved" tail goes only with this capitalisation. "Previewing" is matched in any
    // case and reworded for slot 1, but 5 names no slot, so that text stays as it is. Blanks
    // become an empty text.
    const struct
    {
        juce::String status, compact;
    } statuses[] = {
        {of (72), of (72)},
        {of (73), of (69) + "..."},
        {"Generated. Base preserved: Current sound.", "Generated."},
        {"Generated. base preserved: current sound.", "Generated. base preserved: current sound."},
        {"PREVIEWING 1 of 4, NOT current", "Preview Candidate 1 - not Current"},
        {"Previewing 5 - not Current", "Previewing 5 - not Current"},
        {"  ", ""},
    };
    for (const auto& row : statuses)
        EXPECT_EQ (OrluneDevIntentPanelTestAccess::compactStatusMessage (row.status), row.compact) << row.status;
}

TEST_F (OrluneDevIntentPanelPaintTest, CardsWrapTheirTextsAndDrawNothingOfTheWorkingSurface)
{
    // Scaling 75 down from a width of 412 to 20 would give fewer than 4 characters, so the 38
    // shows a lower limit for very narrow cards.
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::cardLineBudget (412.0f, 12.0f), 75);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::cardLineBudget (20.0f, 12.0f), 38);
    // Three rules in one text: the empty line between the paragraphs is dropped, a word of 50
    // characters stays whole although the budget is 38, and the "y" after it moves to a line of
    // its own.
    const auto wrapped = OrluneDevIntentPanelTestAccess::wrapCardText ("aa bb cc\n\n" + juce::String::repeatedString ("x", 50) + " y", 38);
    EXPECT_EQ (wrapped, juce::StringArray (juce::String ("aa bb cc"), juce::String::repeatedString ("x", 50), juce::String ("y")));

    for (int state = 0; state < 2; ++state)
    {
        SCOPED_TRACE (state);
        auto panel = makePanelInState (state, 480, 266);
        const auto plain = orlune::test::ui::paintToImage (*panel);

        // The title, then the body's lines, each 16 high, from below the title and its gap.
        const int titleY = state == 0 ? 67 : 62;
        EXPECT_GT (textPixels (plain, {34, titleY + 4, 300, 16}), 100);
        // With learning off the body starts at 67 + 24 + 8 = 99 and its five lines at 99, 115,
        // 131, 147 and 163. The welcome card's body starts at 62 + 24 + 6 = 92 and has four lines.
        const int bodyY = titleY + 24 + (state == 0 ? 8 : 6);
        const int bodyLines = state == 0 ? 5 : 4;
        for (int line = 0; line < bodyLines; ++line)
            EXPECT_GT (textPixels (plain, {34, bodyY + 16 * line + 2, 412, 12}), 40) << "line " << line;
        if (state == 0)
        {
            EXPECT_EQ (textPixels (plain, {34, bodyY + 16 * 5 + 2, 412, 12}), 0) << "no sixth line";
        }

        // Nothing else of the panel's state shows on a card.
        OrluneDevIntentPanelTestAccess::modeReasonText (*panel) = "Auto: Create";
        // The image taken above is the reference. A mode reason, candidates, a preview and an
        // error are planted after it, and the repaint must match it exactly.
        giveFixtureResult (*panel);
        OrluneDevIntentPanelTestAccess::activePreviewCandidateIndex (*panel) = 0;
        OrluneDevIntentPanelTestAccess::setStatus (*panel, "Something failed.", true, false);
        EXPECT_TRUE (orlune::test::ui::sameImages (orlune::test::ui::paintToImage (*panel), plain));
    }

    auto panel = makePanelInState (0, 480, 266);
    // Filled word by word up to 75, the first paragraph gives lines of 73, 74 and 31 characters.
    // The line break then forces "Turning Velmira on" to the start of line index 3, although it
    // would have fitted behind the 31. The total of five matches the line count checked on the
    // painted card.
    const auto lines = OrluneDevIntentPanelTestAccess::wrapCardText (
        "Velmira works by learning from how musicians generate, choose, and refine sounds. Participation keeps Velmira "
        "unlocked and helps improve the Velmira brain for the ORLUNE community.\nTurning Velmira on shares the prompts you "
        "type, the sounds it generates and your choices with ORLUNE.",
        75);
    ASSERT_EQ (lines.size(), 5);
    EXPECT_TRUE (lines[3].startsWith ("Turning Velmira on"));
}

TEST_F (OrluneDevIntentPanelPaintTest, ChipsSlotsAndTheStatusStripShowTheResult)
{
    // A long, a very short and a middling term. 45.4 has no exact float form, hence the tolerant
    // comparison for the last one.
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::heardChipWidth (juce::String::repeatedString ("t", 20)), 86.0f);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::heardChipWidth ("ab"), 44.0f);
    EXPECT_FLOAT_EQ (OrluneDevIntentPanelTestAccess::heardChipWidth ("abcdef"), 45.4f);

    // At 380 wide three 20-character chips fit; the fourth crosses the strip's edge and ends
    // the row, so nothing after it is drawn either.
    {
        auto panel = makePanelInState (2, 380, 270);
        const auto term = juce::String::repeatedString ("t", 20);
        OrluneDevIntentPanelTestAccess::heardTerms (*panel) = {term, term, term};
        const auto three = orlune::test::ui::paintToImage (*panel);
        OrluneDevIntentPanelTestAccess::heardTerms (*panel) = {term, term, term, term, "ab"};
        EXPECT_TRUE (orlune::test::ui::sameImages (orlune::test::ui::paintToImage (*panel), three));
        OrluneDevIntentPanelTestAccess::heardTerms (*panel) = {"ab", "cd", "ef", "gh"};
        const auto four = orlune::test::ui::paintToImage (*panel);
        // Five chips of 44 take 220 before gaps, less than the 258 of the three wide ones that
        // fit, so the count and not the width keeps the fifth out.
        OrluneDevIntentPanelTestAccess::heardTerms (*panel).add ("ij");
        EXPECT_TRUE (orlune::test::ui::sameImages (orlune::test::ui::paintToImage (*panel), four)) << "at most four";
    }

    auto panel = makePanelInState (2, 480, 270);
    for (int i = 0; i < 4; ++i)
    {
        // Without a result each slot is unavailable and faint: its edge strength is 0.66 * 0.34,
        // about 0.224, and it has no bottom bar.
        const auto look = OrluneDevIntentPanelTestAccess::slotLook (*panel, i);
        EXPECT_FALSE (look.available);
        EXPECT_EQ (look.body, juce::Colour (0x5c030405));
        EXPECT_FLOAT_EQ (look.edgeStrength, 0.66f * 0.34f);
        EXPECT_FALSE (look.bottomBar);
        EXPECT_EQ (look.numberColour, juce::Colour (0x47dbebf5));
        EXPECT_FLOAT_EQ (look.glyphIntensity, 0.26f);
    }

    giveFixtureResult (*panel);
    // Glyph indexes for slots 0 to 3, which hold axes 1 to 4 with a bass sound type. A change to
    // the axes in giveFixtureResult has to be followed here.
    const int bassGlyphs[] = {5, 8, 0, 11};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (OrluneDevIntentPanelTestAccess::slotLook (*panel, i).glyph, bassGlyphs[i]);
        EXPECT_TRUE (OrluneDevIntentPanelTestAccess::slotLook (*panel, i).bottomBar);
    }
    const juce::uint32 axisColours[] = {0xff14c7e6, 0xffffb34a, 0xff3ba7ff, 0xffb66bff, 0xff42e6a4, 0xffff6a3d, 0xff14c7e6};
    // A reference into the candidates array, so it is valid only while that array is neither
    // resized nor replaced. Rewriting the report through it is enough to change the slot's colour.
    // Axis values 0 and 6 share one colour.
    auto& firstReport = OrluneDevIntentPanelTestAccess::lastResult (*panel).candidates.getReference (0).reportJson;
    // A real copy, needed because the loop overwrites the report and the strip checks further down
    // read slot 0's name again.
    const auto fixtureReport = firstReport;
    for (int axis = 0; axis <= 6; ++axis)
    {
        firstReport = orlune::test::reportNaming ((PanelAxis) axis, "Take");
        EXPECT_EQ (OrluneDevIntentPanelTestAccess::slotLook (*panel, 0).axisColour, juce::Colour (axisColours[axis])) << axis;
    }
    firstReport = fixtureReport;

    // Slot 1 is both accepted and marked as failed: the tick still shows, but the bottom bar goes.
    // Previewing the same slot then replaces the tick with the triangle.
    OrluneDevIntentPanelTestAccess::acceptedCandidateIndex (*panel) = 1;
    OrluneDevIntentPanelTestAccess::candidatePreviewFailed (*panel)[1] = true;
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::slotLook (*panel, 1).accent, juce::Colour (0xffff6b14));
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::slotLook (*panel, 1).marker, PaintedPanel::SlotLook::CurrentTick);
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::slotLook (*panel, 1).bottomBar);
    OrluneDevIntentPanelTestAccess::activePreviewCandidateIndex (*panel) = 1;
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::slotLook (*panel, 1).marker, PaintedPanel::SlotLook::PreviewTriangle);

    // The status strip: tone, then the hovered slot, else the previewed one, over the message.
    OrluneDevIntentPanelTestAccess::acceptedCandidateIndex (*panel) = -1;
    // The preview set above must be cleared, or the strip would describe candidate 2 instead of
    // showing the message.
    OrluneDevIntentPanelTestAccess::activePreviewCandidateIndex (*panel) = -1;
    OrluneDevIntentPanelTestAccess::setStatus (*panel, "Four candidates ready.", false, false);
    auto texts = OrluneDevIntentPanelTestAccess::statusStripTexts (*panel);
    EXPECT_EQ (texts.tone, juce::Colour (0xff14c7e6));
    EXPECT_EQ (texts.message, "Four candidates ready.");
    OrluneDevIntentPanelTestAccess::hoveredCandidateIndex (*panel) = 3;
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::statusStripTexts (*panel).message, "Candidate 4: Playable Shape");
    OrluneDevIntentPanelTestAccess::hoveredCandidateIndex (*panel) = 7; // beyond the candidates: no description, not even the preview's
    OrluneDevIntentPanelTestAccess::activePreviewCandidateIndex (*panel) = 1;
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::statusStripTexts (*panel).message, "Four candidates ready.");
    OrluneDevIntentPanelTestAccess::hoveredCandidateIndex (*panel) = -1;
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::statusStripTexts (*panel).message, "Preview 2: Living Motion - not Current");
    OrluneDevIntentPanelTestAccess::activePreviewCandidateIndex (*panel) = -1;
    OrluneDevIntentPanelTestAccess::acceptedCandidateIndex (*panel) = 0;
    // Hovering the accepted slot words it as "Current 1" instead of "Candidate 1", and this
    // description replaces the message set on the next line.
    OrluneDevIntentPanelTestAccess::hoveredCandidateIndex (*panel) = 0;
    OrluneDevIntentPanelTestAccess::setStatus (*panel, "Candidate 1 is now Current.", false, true);
    texts = OrluneDevIntentPanelTestAccess::statusStripTexts (*panel);
    EXPECT_EQ (texts.tone, juce::Colour (0xffff6b14));
    EXPECT_EQ (texts.message, "Current 1: Richer Body");
    // Slot 0 is still accepted and hovered here, so an error has to win over both in tone and in
    // text.
    OrluneDevIntentPanelTestAccess::setStatus (*panel, "Velmira could not finish safely.", true, false);
    texts = OrluneDevIntentPanelTestAccess::statusStripTexts (*panel);
    EXPECT_EQ (texts.tone, juce::Colour (0xffff2e1a));
    EXPECT_EQ (texts.message, "Velmira could not finish safely.") << "an error keeps its message";
}

TEST_F (OrluneDevIntentPanelPaintTest, ButtonsDrawTheirFacesGlyphsAndLabels)
{
    using Role = PaintedPanel::RailButton::Role;
    // Paints a lone button, new for each call so that no state carries over. Glyph and tone are
    // fixed, which leaves size, text, role and enablement as the only differences between two
    // images.
    const auto paintButton = [] (int w, int h, const juce::String& text, Role role, bool enabled)
    {
        PaintedPanel::RailButton button (text);
        button.role = role;
        button.showsGlyph = true;
        button.tone = 1;
        button.setEnabled (enabled);
        button.setSize (w, h);
        return orlune::test::ui::paintToImage (button);
    };

    // One pixel in either direction leaves no room for a face, and the button must then leave its
    // image blank.
    for (auto [w, h] : {std::pair{1, 30}, std::pair{60, 1}})
        EXPECT_TRUE (orlune::test::ui::sameImages (paintButton (w, h, "Generate", Role::Generate, true),
                                                   orlune::test::ui::blankImage (w, h)));

    // At 28 high the glyph is 9.18 and the label starts at y 13: text changes nothing above it.
    const auto withLabel = paintButton (80, 28, "Generate", Role::Generate, true);
    const auto withoutLabel = paintButton (80, 28, "", Role::Generate, true);
    int firstLabelRow = -1;
    // Finds the topmost row where the two images differ. The break leaves only the inner loop; the
    // outer one stops because firstLabelRow is no longer negative. With no difference at all it
    // stays -1 and the lower bound fails.
    for (int y = 0; y < 28 && firstLabelRow < 0; ++y)
        for (int x = 0; x < 80; ++x)
            if (withLabel.getPixelAt (x, y) != withoutLabel.getPixelAt (x, y))
            {
                firstLabelRow = y;
                break;
            }
    EXPECT_GE (firstLabelRow, 13);
    EXPECT_LT (firstLabelRow, 22);
    // The area spans x 35 to 44, around the middle of the 80 wide button. The image without a
    // label is used so that letters cannot add to the count.
    EXPECT_GT (textPixels (withoutLabel, {35, 3, 10, 9}), 3) << "the glyph is drawn";

    // Disabled: everything at 34 %.
    const auto enabled = paintButton (80, 30, "Generate", Role::Generate, true);
    const auto disabled = paintButton (80, 30, "Generate", Role::Generate, false);
    // At 34 % even an opaque pixel has an alpha of about 87, well below 160, while the enabled
    // centre stays above 200.
    EXPECT_GT (enabled.getPixelAt (40, 15).getAlpha(), 200);
    EXPECT_LT (disabled.getPixelAt (40, 15).getAlpha(), 160);

    // The popover: one layout call for the first sentiment, none for the next; an empty send.
    PaintedPanel::FeedbackPopover popover;
    popover.setSize (300, popover.preferredHeight());
    EXPECT_EQ (popover.getHeight(), 116);
    int layoutCalls = 0;
    popover.onLayoutChanged = [&layoutCalls] { ++layoutCalls; };
    // Both start filled so that the empty checks at the end prove that onSubmit ran and passed
    // empty values. Variables that began empty would pass without any call.
    juce::StringArray sentTags{"stale"};
    juce::String sentNote{"stale"};
    popover.onSubmit = [&] (const juce::String&, const juce::StringArray& tags, const juce::String& note)
    {
        sentTags = tags;
        sentNote = note;
    };
    // The first choice raises the preferred height from 116 to 168 and so calls for a layout.
    // Switching to another sentiment keeps that height, and the count stays at 1.
    popover.sentimentButtons[1].onClick();
    popover.sentimentButtons[2].onClick();
    EXPECT_EQ (popover.selectedSentiment, "negative");
    EXPECT_EQ (layoutCalls, 1);
    EXPECT_EQ (popover.preferredHeight(), 168);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE (popover.tagChips[(size_t) i].getToggleState());
    EXPECT_EQ (popover.tagChips[1].getButtonText(), "Too static");
    popover.sendButton.onClick();
    EXPECT_TRUE (sentNote.isEmpty());
    EXPECT_TRUE (sentTags.isEmpty());
}
TEST_F (OrluneDevIntentPanelPaintTest, GalleryInADarkAndALightTheme)
{
    // Themes are picked by position in the registry, so reordering it changes which pair is
    // painted. The trace names the key of the one in use.
    for (const int row : {0, 8})
    {
        const auto& theme = registry()[(size_t) row];
        SCOPED_TRACE (theme.key);
        CustomLookAndFeel look;
        look.loadTheme (theme);

        // Each shot takes 480 plus a gap of 10, with 10 more at the left edge: 4 * 490 + 10 =
        // 1970. The height of 290 is the taller panel's 270 with 10 above and below.
        juce::Image sheet (juce::Image::ARGB, 4 * 490 + 10, 290, true);
        juce::Graphics g (sheet);
        for (int shot = 0; shot < 4; ++shot)
        {
            // Shots 0 to 3 give states 0, 1, 2 and 2. The ready panel is shown twice, once
            // previewing candidate 1 and once with candidate 2 accepted.
            const int state = juce::jmin (shot, 2);
            auto panel = makePanelInState (state, 480, state == 2 ? 270 : 266);
            panel->setLookAndFeel (&look);
            if (state == 2)
            {
                giveFixtureResult (*panel);
                OrluneDevIntentPanelTestAccess::heardTerms (*panel) = {"Dark", "Psy", "Bass", "Sub Weight"};
                OrluneDevIntentPanelTestAccess::candidatePreviewFailed (*panel)[2] = true;
                // The hovered slot outranks preview and message in the strip, so both ready shots
                // describe candidate 4 there.
                OrluneDevIntentPanelTestAccess::hoveredCandidateIndex (*panel) = 3;
                if (shot == 2)
                {
                    OrluneDevIntentPanelTestAccess::activePreviewCandidateIndex (*panel) = 0;
                    OrluneDevIntentPanelTestAccess::setStatus (*panel, "Previewing 1 - not Current.", false, false);
                }
                else
                {
                    OrluneDevIntentPanelTestAccess::acceptedCandidateIndex (*panel) = 1;
                    OrluneDevIntentPanelTestAccess::setStatus (*panel, "Candidate 2 is now Current.", false, true);
                }
            }
            const auto image = orlune::test::ui::paintToImage (*panel);
            EXPECT_GT (textPixels (image, {48, 8, 120, 14}), 50) << "the title";
            if (shot == 2)
            {
                const auto slot = OrluneDevIntentPanelTestAccess::slotBounds (*panel)[0].getSmallestIntegerContainer();
                // Samples a point 7 pixels in from the slot's right edge and 5 below its top.
                // Channels are compared by distance because blending may shift the exact colour.
                const auto triangle = image.getPixelAt (slot.getRight() - 7, slot.getY() + 5);
                EXPECT_GT ((int) triangle.getBlue(), (int) triangle.getRed() + 60) << "the preview triangle is cyan";
                const auto failed = OrluneDevIntentPanelTestAccess::slotBounds (*panel)[2];
                // The cross has thin strokes, so the pixel closest to the error red is looked up
                // in a 7 by 7 area instead of sampling one fixed point.
                const auto cross = orlune::test::ui::nearest (
                    image, juce::Rectangle<float> (failed.getX() + 21.0f, failed.getY() + 21.0f, 7.0f, 7.0f).toNearestInt(),
                    juce::Colour (0xffff2e1a));
                EXPECT_GT ((int) cross.getRed(), (int) cross.getGreen() + 60) << "the failed cross is red";
                EXPECT_GT ((int) cross.getRed(), (int) cross.getBlue() + 60);
            }
            g.drawImageAt (image, 10 + shot * 490, 10);
            // A component does not own its look, and JUCE expects none to use a LookAndFeel that
            // is being destroyed, so the panel lets go of it first.
            panel->setLookAndFeel (nullptr);
        }
        orlune::test::ui::writeToGallery (sheet, "prompt-panel-" + theme.key + ".png");
    }
}
} // namespace
