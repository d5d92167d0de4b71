/*
 * Feeds prompts to the panel with a VelmiraGenerationEngine in place of the fixture's engine, and
 * checks what comes out. generateInMode drives each run: it clears a running preview, sets mode
 * and prompt, and generates. The tests then read the result, the status, the chips, the details
 * and the slots through the test access. One panel serves a whole loop of prompts, so a run must
 * not inherit the sound of the one before. The last test paints the panel and writes the pictures
 * to the gallery.
 */
#include "intent/PromptRecognition.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/intent/IntentPanelTestFixture.h"
#include "ui/support/OrluneDevIntentPanelTestAccess.h"
#include "ui/support/UiTestSupport.h"

// What the panel shows for a prompt it cannot make: the plain answer with prompts that work,
// in the status and the details, no candidate, no heard chip of a fallback sound; prompts that
// name a sound beside a drum still generate.
namespace
{
using Access = OrluneDevIntentPanelTestAccess;
using orlune::intent::UnmadeRequest;
using SlotState = orlune::intent::VelmiraCandidateSlotState;

class OrluneDevIntentPanelUnmadeTest : public OrluneDevIntentPanelGenerateTest
{
protected:
    void SetUp() override
    {
        // The base SetUp has to come first: the line after it dereferences panel.
        OrluneDevIntentPanelGenerateTest::SetUp();
        Access::generationEngine (*panel) = std::make_unique<orlune::intent::VelmiraGenerationEngine>();
    }

    void generateInMode (const juce::String& prompt, int mode)
    {
        // The loops reuse one panel and processor, and a prompt that passes can leave its
        // candidate previewing. Putting the old sound back first keeps that preview out of the
        // next run, where isIntentPreviewActive is checked.
        if (processor->isIntentPreviewActive())
            processor->restoreIntentPreviewStateOnMessageThread();
        Access::setModeIndexFromUser (*panel, mode);
        setPrompt (prompt);
        Access::generate (*panel);
    }
};

TEST_F (OrluneDevIntentPanelUnmadeTest, APromptItCannotMakeGetsThePlainAnswerAndNoCandidate)
{
    const struct
    {
        const char* prompt;
        UnmadeRequest request;
        // The chip expected after "Unchanged". StringArray compares length and order too, so a
        // third chip or a swapped pair fails.
        const char* secondChip;
    } cases[]{
        {"asdfghjkl", UnmadeRequest::nothingRecognised, "Needs direction"},
        {"!!!", UnmadeRequest::nothingRecognised, "Needs direction"},
        {"kick", UnmadeRequest::drumsOnly, "No drums"},
        {"hi hat", UnmadeRequest::drumsOnly, "No drums"},
        {"snare", UnmadeRequest::drumsOnly, "No drums"},
        {"punchy drum-machine kick", UnmadeRequest::drumsOnly, "No drums"},
        {"808 clap", UnmadeRequest::drumsOnly, "No drums"},
        {"bongos", UnmadeRequest::drumsOnly, "No drums"},
        {"techno", UnmadeRequest::genreOnly, "Needs a sound"},
        {"synthwave", UnmadeRequest::genreOnly, "Needs a sound"},
        {"something for house", UnmadeRequest::genreOnly, "Needs a sound"},
    };
    // 11 prompts in 2 modes make 22 runs; the trace names the prompt and mode of a failing one.
    for (const auto& c : cases)
        for (const int mode : {0, 2}) // Create and Library Seed
        {
            SCOPED_TRACE (juce::String (c.prompt) + " in mode " + juce::String (mode));
            generateInMode (c.prompt, mode);
            // The expected text comes from unmadeRequestMessage itself, so the wording can change
            // without an edit here as long as it still fits the strip. What is pinned is which
            // request each prompt leads to.
            const auto message = orlune::intent::unmadeRequestMessage (c.request, c.prompt);
            const auto& result = Access::lastResult (*panel);
            EXPECT_FALSE (result.passed);
            EXPECT_EQ (Access::candidateCount (*panel), 0);
            EXPECT_EQ (Access::statusText (*panel), message);
            EXPECT_FALSE (Access::statusIsError (*panel)) << "an answer, not a failure";
            EXPECT_EQ (Access::statusStripTexts (*panel).message, message) << "the whole answer fits the strip";
            EXPECT_EQ (Access::viewModel (*panel).state.statusMessage, message);
            EXPECT_EQ (Access::heardTerms (*panel), (juce::StringArray{"Unchanged", c.secondChip}));
            const auto& details = Access::detailsText (*panel);
            EXPECT_TRUE (details.contains ("Result: " + message)) << details;
            EXPECT_FALSE (details.contains ("Generated")) << details;
            EXPECT_FALSE (details.contains ("Candidates:")) << details;
            for (const auto& slot : Access::viewModel (*panel).state.candidates)
                EXPECT_EQ (slot.state, SlotState::Unavailable);
            EXPECT_FALSE (processor->isIntentPreviewActive());
        }
}

TEST_F (OrluneDevIntentPanelUnmadeTest, ASoundBesideADrumOrAGenreAndTheSuggestedPromptsGenerate)
{
    // Several of these differ from a refused prompt by one word: "808 bass" passes where "808
    // clap" does not, and "techno bass" where "techno" does not.
    for (const char* prompt : {"808 bass", "kick-drum-like pluck", "kick bass", "punchy bass", "warm pad", "ambient",
                               "techno bass", "house stab"})
    {
        SCOPED_TRACE (prompt);
        generateInMode (prompt, 0);
        EXPECT_TRUE (Access::lastResult (*panel).passed) << Access::lastResult (*panel).userMessage;
        EXPECT_EQ (Access::candidateCount (*panel), 4);
    }
}

// The answer as the panel paints it, in a dark and a light theme: the status strip reads the
// whole answer, the chips say what happened, and every slot is empty.
TEST_F (OrluneDevIntentPanelUnmadeTest, GalleryOfTheAnswersInADarkAndALightTheme)
{
    for (const size_t row : {size_t (0), size_t (8)})
    {
        const auto& theme = registry()[row];
        SCOPED_TRACE (theme.key);
        CustomLookAndFeel look;
        look.loadTheme (theme);
        panel->setLookAndFeel (&look);
        // Three shots at a step of 490 with a margin of 10: they start at x 10, 500 and 990 on a
        // sheet 1480 wide.
        juce::Image sheet (juce::Image::ARGB, 3 * 490 + 10, 290, true);
        {
            juce::Graphics g (sheet);
            int shot = 0;
            for (const char* prompt : {"asdfghjkl", "punchy drum-machine kick", "techno"})
            {
                generateInMode (prompt, 0);
                const auto image = orlune::test::ui::paintToImage (*panel);
                const auto strip = Access::statusStripBounds (*panel).toNearestInt();
                // The lower half of the strip, 8 pixels in from each side. Its top left pixel
                // serves as the background colour, so that pixel must stay free of text.
                const auto message = strip.withTrimmedTop (strip.getHeight() / 2).reduced (8, 0);
                EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (image, message, image.getPixelAt (message.getX(), message.getY()), 60), 150)
                    << "the answer is drawn";
                g.drawImageAt (image, 10 + 490 * shot++, 10);
            }
        }
        // look lives for one turn of the loop, so the panel lets go of it before it is destroyed.
        panel->setLookAndFeel (nullptr);
        orlune::test::ui::writeToGallery (sheet, "prompt-panel-answer-" + theme.key + ".png");
    }
}
} // namespace
