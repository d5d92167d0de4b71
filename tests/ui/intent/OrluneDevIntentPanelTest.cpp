/*
 * Drives a real panel through its states and compares its visibility, bounds, texts and stored
 * settings with exact expected values. The tests share one processor and the global settings file,
 * which is cleared of the panel's keys around each test. A panel reads those settings when it is
 * built and again on refreshVelmiraParticipationState, so a test writes them first and then builds
 * or refreshes. Internal fields are reached through the test access class, and a field written
 * that way needs an explicit update or rebuild call before the controls or texts follow. The last
 * test paints the states into one gallery image.
 */
#include "core/DataSharingConsent.h"
#include "core/GlobalUiProps.h"
#include "intent/IntentLexicon.h"
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/intent/OrluneDevIntentPanel.h"
#include "ui/intent/VelmiraStarterPrompts.h"
#include "ui/support/OrluneDevIntentPanelTestAccess.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>
#include <juce_data_structures/juce_data_structures.h>

namespace
{
using IntentPanel = orlune::intent::OrluneDevIntentPanel;

// clearPanelSettings removes exactly these keys. A setting that the panel starts to store has to
// be added here, or its value leaks from one test into the next.
const char* const kPanelSettingKeys[] = {"velmiraParticipationEnabled", "velmiraWelcomeSeen", "velmiraStarterPromptCursor"};

// Panels over one processor per suite, each test starting from settings without the panel's
// keys (a fresh install) unless it says otherwise.
class OrluneDevIntentPanelTest : public ::testing::Test
{
protected:
    // The processor lives from the first test to the last, so its state carries over between
    // tests. The panels are locals of the tests and are gone before it is released.
    static void SetUpTestSuite() { processor = std::make_unique<MirewhelpAudioProcessor>(); }
    static void TearDownTestSuite() { processor.reset(); }

    // Clearing before the test as well as after it covers keys left in the settings file by a run
    // that ended before its TearDown.
    void SetUp() override { clearPanelSettings(); }
    void TearDown() override
    {
        clearPanelSettings();
        // The consent is not among the cleared keys, so it is switched off on its own. Otherwise a
        // test that pressed Re-enable would pass its consent on to the next one.
        orlune::DataSharingConsent::setOn (false);
    }

    static void clearPanelSettings()
    {
        for (const char* key : kPanelSettingKeys)
            settings().removeValue (key);
    }
    // This is the global store that the panel works with too: what a test writes here the panel
    // reads, and what a button handler writes can be read back here.
    static juce::PropertiesFile& settings() { return orlune::ui::getGlobalUiProps(); }

    // Built as the editor builds it: hidden, then the consent read once more.
    static std::unique_ptr<IntentPanel> makePanel (int w, int h)
    {
        auto panel = std::make_unique<IntentPanel> (*processor);
        // The panel has no parent or window, so this size is what the expected bounds in the tests
        // are worked out from.
        panel->setSize (w, h);
        panel->refreshVelmiraParticipationState();
        return panel;
    }
    static std::unique_ptr<IntentPanel> makeReadyPanel (int w, int h)
    {
        // Both keys are needed for the working surface. With participation alone the panel stops
        // at the welcome card, and without it at the learning-off card.
        settings().setValue ("velmiraParticipationEnabled", true);
        settings().setValue ("velmiraWelcomeSeen", true);
        return makePanel (w, h);
    }

    static juce::StringArray visibleChildNames (IntentPanel& panel)
    {
        juce::StringArray names;
        for (auto* child : panel.getChildren())
            if (child->isVisible())
                names.add (child->getName().isNotEmpty() ? child->getName() : juce::String ("<editor>"));
        return names;
    }

    // Text as typed: the editor reports the change on the message loop.
    static void typePrompt (IntentPanel& panel, const juce::String& text)
    {
        // The second argument asks for a change notification. Until the loop is pumped the panel
        // still has the mode and button states of the earlier text, so checks made without the
        // pump would read old values.
        OrluneDevIntentPanelTestAccess::promptEditor (panel).setText (text, true);
        ASSERT_TRUE (orlune::test::pumpPostedMessages());
    }

    static juce::StringArray detailLines (const IntentPanel& panel)
    {
        return juce::StringArray::fromLines (OrluneDevIntentPanelTestAccess::detailsText (panel));
    }

    static inline std::unique_ptr<MirewhelpAudioProcessor> processor;
};

TEST_F (OrluneDevIntentPanelTest, AFreshInstallShowsLearningOffThenTheWelcomeThenTheWorkingSurface)
{
    auto panel = makePanel (480, 266);
    auto& p = *panel;
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::participationEnabled (p));
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::welcomeSeen (p));
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::behaviorLibrary (p).models().empty()) << "the embedded behaviour models load with the panel";
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::viewModel (p).state.participationOff);

    // Only the header buttons and the card's button; the buttons carry their text as their name
    // only when built with it, so ask by identity.
    for (auto* child : p.getChildren())
    {
        // The loop covers all children, so a control added to the panel later and left visible on
        // this card fails here as well.
        const bool expected = child == &OrluneDevIntentPanelTestAccess::switchToMediumButton (p) || child == &OrluneDevIntentPanelTestAccess::closeButton (p) || child == &OrluneDevIntentPanelTestAccess::reenableButton (p);
        EXPECT_EQ (child->isVisible(), expected) << child->getName() << " " << child->getBounds().toString();
    }
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::reenableButton (p).getButtonText(), "Re-enable Velmira");
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::reenableButton (p).getBounds(), juce::Rectangle<int> (152, 216, 154, 34));
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::switchToMediumButton (p).getButtonText(), "MED");
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::switchToMediumButton (p).getBounds(), juce::Rectangle<int> (372, 8, 40, 20));
    // The header is packed from the right edge: 480 - 10 - 24 puts the close button at 446. The
    // feedback button takes the next 24 with a gap of 5, at 417, and MED the next 40 with the same
    // gap, at 372.
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::closeButton (p).getBounds(), juce::Rectangle<int> (446, 8, 24, 20));

    int heightRequests = 0;
    // Set after the panel is built, so requests made during construction are not counted.
    p.onPreferredHeightChanged = [&heightRequests] { ++heightRequests; };
    // Calling the handler directly runs it at once, with no mouse event and no message loop, so
    // its effects can be checked on the next line.
    OrluneDevIntentPanelTestAccess::reenableButton (p).onClick();
    EXPECT_TRUE (settings().getBoolValue ("velmiraParticipationEnabled", false)) << "written through the processor";
    // One press has to change two things, the stored setting and the sharing consent. Checking
    // just one would miss a handler that lets them drift apart.
    EXPECT_TRUE (orlune::DataSharingConsent::isOn());
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::participationEnabled (p));
    EXPECT_GT (heightRequests, 0);
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::startCreatingButton (p).isVisible());
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::reenableButton (p).isVisible());
    // The two card buttons share a row: this one runs from 20 to 152, which is the x where
    // Re-enable begins.
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::startCreatingButton (p).getBounds(), juce::Rectangle<int> (20, 216, 132, 34));
    // Turning learning on does not reach the prompt yet. The welcome is a step of its own with its
    // own stored key, so the prompt stays hidden until Start Creating is pressed.
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::viewModel (p).state.welcomePending);
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::promptEditor (p).isVisible());

    OrluneDevIntentPanelTestAccess::startCreatingButton (p).onClick();
    EXPECT_TRUE (settings().getBoolValue ("velmiraWelcomeSeen", false));
    EXPECT_TRUE (p.isReady());
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::viewModel (p).state.surfaceReady);
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::startCreatingButton (p).isVisible());
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::promptEditor (p).isVisible() && OrluneDevIntentPanelTestAccess::promptEditor (p).isEnabled());
    for (auto& mode : OrluneDevIntentPanelTestAccess::modeButtons (p))
        EXPECT_TRUE (mode.isVisible() && mode.isEnabled()) << mode.getButtonText();
    // These three are shown from the start but disabled: with no preview and no accepted candidate
    // there is nothing to restore, accept or save.
    for (auto* action : {&OrluneDevIntentPanelTestAccess::restoreButton (p), &OrluneDevIntentPanelTestAccess::acceptButton (p), &OrluneDevIntentPanelTestAccess::saveButton (p)})
        EXPECT_TRUE (action->isVisible() && !action->isEnabled()) << action->getButtonText();
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::generateButton (p).isEnabled()) << "the starter prompt is not empty";
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::detailsButton (p).isEnabled());
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::detailsEditor (p).isVisible());
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::feedbackPopover (p).isVisible());
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::feedbackButton (p).isEnabled()) << "no candidate to talk about yet";
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::feedbackPopover (p).sendButton.isEnabled());

    // On a fresh install no cursor is stored, so the row that the panel starts with is not fixed.
    // The text has to be one of the bank's prompts, whichever it is.
    bool inBank = false;
    for (const auto& row : orlune::intent::velmiraStarterPromptBank())
        inBank = inBank || OrluneDevIntentPanelTestAccess::promptEditor (p).getText() == row.prompt;
    EXPECT_TRUE (inBank) << OrluneDevIntentPanelTestAccess::promptEditor (p).getText();
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::promptEditor (p).getTextToShowWhenEmpty(), "Describe a sound...");
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::feedbackButton (p).getName(), "Velmira feedback");
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::feedbackButton (p).getTooltip(), "Share feedback about this Velmira sound");

    // Escape in the prompt, x and the controller's close ask the owner; MED asks for the medium surface.
    int closes = 0, switches = 0;
    // No onClose is set yet, so this Escape must pass without calling anything. It is not counted:
    // the three closes below are the second Escape, the x button and the controller.
    OrluneDevIntentPanelTestAccess::promptEditor (p).onEscapeKey();
    p.onClose = [&closes] { ++closes; };
    p.onSwitchToMedium = [&switches] { ++switches; };
    OrluneDevIntentPanelTestAccess::promptEditor (p).onEscapeKey();
    OrluneDevIntentPanelTestAccess::closeButton (p).onClick();
    OrluneDevIntentPanelTestAccess::controller (p).onClose();
    OrluneDevIntentPanelTestAccess::switchToMediumButton (p).onClick();
    EXPECT_EQ (closes, 3);
    EXPECT_EQ (switches, 1);

    // Only the feedback note is limited.
    const auto longText = juce::String::repeatedString ("a", 3000);
    OrluneDevIntentPanelTestAccess::promptEditor (p).setText (longText, false);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::promptEditor (p).getText().length(), 3000);
    // Inserted at the caret, the way typed or pasted text arrives, so the editor's input limit
    // applies: of the 3000 characters 2048 stay.
    OrluneDevIntentPanelTestAccess::feedbackPopover (p).noteEditor.insertTextAtCaret (longText);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::feedbackPopover (p).noteEditor.getText().length(), 2048);

    // A second acknowledgement writes the setting again and changes nothing else.
    settings().removeValue ("velmiraWelcomeSeen");
    OrluneDevIntentPanelTestAccess::startCreatingButton (p).onClick();
    EXPECT_TRUE (settings().getBoolValue ("velmiraWelcomeSeen", false));
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::welcomeSeen (p));
}

TEST_F (OrluneDevIntentPanelTest, AnOptOutForgetsTheSessionOnceAndTheLogWaitsForAGenerate)
{
    auto panel = makeReadyPanel (480, 270);
    auto& p = *panel;
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::dataLog (p).enabled) << "sharing on, but no Generate has turned the log on";

    // A session in progress: a live preview of candidate 2 of a passed result, candidate 1
    // accepted, the interlock waiting.
    orlune::intent::OrluneCandidate candidate;
    candidate.id = "cand-1";
    // The accessors hand out references, so the session is written straight into the panel's
    // fields instead of being played through. Each field gets a value other than its cleared one;
    // a field left at its default would pass the checks below without having been reset.
    OrluneDevIntentPanelTestAccess::lastResult (p).passed = OrluneDevIntentPanelTestAccess::lastResult (p).resolved = true;
    OrluneDevIntentPanelTestAccess::lastResult (p).candidates.add (candidate);
    OrluneDevIntentPanelTestAccess::candidateManager (p).setCandidates (OrluneDevIntentPanelTestAccess::lastResult (p).candidates);
    OrluneDevIntentPanelTestAccess::activePreviewCandidateId (p) = "cand-1";
    // Indices count from 0, so 1 stands for candidate 2 and the 0 on the next line for candidate
    // 1.
    OrluneDevIntentPanelTestAccess::activePreviewCandidateIndex (p) = 1;
    OrluneDevIntentPanelTestAccess::acceptedCandidateIndex (p) = OrluneDevIntentPanelTestAccess::acceptedCurrentCandidateIndex (p) = OrluneDevIntentPanelTestAccess::hoveredCandidateIndex (p) = 0;
    OrluneDevIntentPanelTestAccess::acceptedCurrentCandidateId (p) = "cand-0";
    OrluneDevIntentPanelTestAccess::acceptedBaseSnapshotHash (p) = "sha256:base";
    OrluneDevIntentPanelTestAccess::accepted (p) = OrluneDevIntentPanelTestAccess::acceptedAndSaved (p) = OrluneDevIntentPanelTestAccess::restoredPreviousIsCurrent (p) = OrluneDevIntentPanelTestAccess::manualEditsSinceAccept (p) = true;
    OrluneDevIntentPanelTestAccess::statusMarksCurrent (p) = OrluneDevIntentPanelTestAccess::velmiraSoundInSession (p) = OrluneDevIntentPanelTestAccess::hadVelmiraContextBeforePreview (p) = true;
    OrluneDevIntentPanelTestAccess::transformBaseInterlockVisible (p) = OrluneDevIntentPanelTestAccess::pendingTransformManuallySelected (p) = OrluneDevIntentPanelTestAccess::pendingTransformAfterAccept (p) = true;
    OrluneDevIntentPanelTestAccess::pendingTransformPrompt (p) = "darker";
    OrluneDevIntentPanelTestAccess::candidatePreviewFailed (p)[2] = true;
    // The capture needs a valid state tree here, or the later check that baseState is no longer
    // valid would prove nothing.
    OrluneDevIntentPanelTestAccess::acceptedCapture (p) = {processor->getValueTreeState().copyState(), "cand-0", "warm pad", "warm pad", "sha256:p"};
    // Nothing has told the buttons about the fields written above. This brings them up to date
    // before the feedback card is opened, which is refused while there is no candidate to talk
    // about.
    OrluneDevIntentPanelTestAccess::updateActionStates (p);
    OrluneDevIntentPanelTestAccess::setFeedbackExpanded (p, true);
    ASSERT_TRUE (OrluneDevIntentPanelTestAccess::feedbackExpanded (p));
    ASSERT_TRUE (OrluneDevIntentPanelTestAccess::feedbackPopover (p).isVisible());

    // Changing the setting does not reach the panel by itself; the refresh on the next line reads
    // it, notices the step from on to off and clears the session.
    settings().setValue ("velmiraParticipationEnabled", false);
    p.refreshVelmiraParticipationState();
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::participationEnabled (p));
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::feedbackExpanded (p));
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::feedbackPopover (p).isVisible());
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::acceptedCapture (p).baseState.isValid());
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::acceptedCapture (p).candidateId.isEmpty());
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::activePreviewCandidateId (p).isEmpty() && OrluneDevIntentPanelTestAccess::acceptedCurrentCandidateId (p).isEmpty());
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::acceptedBaseSnapshotHash (p).isEmpty() && OrluneDevIntentPanelTestAccess::pendingTransformPrompt (p).isEmpty());
    // The cleared value is -1 because 0 is a real candidate. An index reset to 0 would still point
    // at the first slot.
    for (int index : {OrluneDevIntentPanelTestAccess::activePreviewCandidateIndex (p), OrluneDevIntentPanelTestAccess::acceptedCandidateIndex (p), OrluneDevIntentPanelTestAccess::hoveredCandidateIndex (p),
                      OrluneDevIntentPanelTestAccess::acceptedCurrentCandidateIndex (p)})
        EXPECT_EQ (index, -1);
    for (bool flag : {OrluneDevIntentPanelTestAccess::accepted (p), OrluneDevIntentPanelTestAccess::acceptedAndSaved (p), OrluneDevIntentPanelTestAccess::restoredPreviousIsCurrent (p), OrluneDevIntentPanelTestAccess::manualEditsSinceAccept (p),
                      OrluneDevIntentPanelTestAccess::statusMarksCurrent (p), OrluneDevIntentPanelTestAccess::velmiraSoundInSession (p), OrluneDevIntentPanelTestAccess::hadVelmiraContextBeforePreview (p),
                      OrluneDevIntentPanelTestAccess::transformBaseInterlockVisible (p), OrluneDevIntentPanelTestAccess::pendingTransformManuallySelected (p), OrluneDevIntentPanelTestAccess::pendingTransformAfterAccept (p)})
        EXPECT_FALSE (flag);
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::lastResult (p).passed || OrluneDevIntentPanelTestAccess::lastResult (p).resolved);
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::lastResult (p).candidates.isEmpty());
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::candidateManager (p).candidates.isEmpty());
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::candidatePreviewFailed (p)[2]);
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::reenableButton (p).isVisible());
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::promptEditor (p).isVisible());

    // Already off: a second refresh forgets nothing more.
    OrluneDevIntentPanelTestAccess::activePreviewCandidateIndex (p) = 3;
    OrluneDevIntentPanelTestAccess::lastResult (p).resolved = true;
    p.refreshVelmiraParticipationState();
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::activePreviewCandidateIndex (p), 3);
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::lastResult (p).resolved);

    // The log follows the Generate switch and the consent together.
    OrluneDevIntentPanelTestAccess::featureFlags (p).dataLogEnabled = true;
    p.refreshVelmiraParticipationState();
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::dataLog (p).enabled);
    settings().setValue ("velmiraParticipationEnabled", true);
    p.refreshVelmiraParticipationState();
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::dataLog (p).enabled);
    EXPECT_TRUE (p.isReady()) << "turning sharing back on shows the working surface again";
}

TEST_F (OrluneDevIntentPanelTest, TheWorkingSurfaceLaysOutItsRowsTakingOnlyWhatIsLeft)
{
    auto panel = makeReadyPanel (560, 400);
    auto& p = *panel;
    int heightRequests = 0;
    p.onPreferredHeightChanged = [&heightRequests] { ++heightRequests; };
    // Opening the details changes the height that the panel wants, so the owner is asked once.
    // Repeating the same value must not ask again, or an owner that lays out in answer would do so
    // for nothing.
    OrluneDevIntentPanelTestAccess::setDetailsExpanded (p, true);
    EXPECT_EQ (heightRequests, 1);
    OrluneDevIntentPanelTestAccess::setDetailsExpanded (p, true);
    EXPECT_EQ (heightRequests, 1) << "no change, no new layout";
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::detailsButton (p).getButtonText(), "Hide Details");
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::detailsButton (p).selected);
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::detailsEditor (p).isVisible());

    using R = juce::Rectangle<int>;
    // The mode buttons share the inner width of 560 - 24 = 536 less two gaps of 6, which is 174.67
    // each. Their left edges fall at 12, 192.67 and 373.33 and are rounded to 12, 193 and 373,
    // each 175 wide. The prompt editor sits inside its card, 8 in from the sides and 6 from top
    // and bottom: 394 - 16 = 378 wide and 36 - 12 = 24 high.
    const std::pair<juce::Component*, R> expected[] = {
        {&OrluneDevIntentPanelTestAccess::modeButtons (p)[0], R (12, 44, 175, 27)},    {&OrluneDevIntentPanelTestAccess::modeButtons (p)[1], R (193, 44, 175, 27)},
        {&OrluneDevIntentPanelTestAccess::modeButtons (p)[2], R (373, 44, 175, 27)},   {&OrluneDevIntentPanelTestAccess::promptEditor (p), R (20, 86, 378, 24)},
        {&OrluneDevIntentPanelTestAccess::ideaButton (p), R (412, 81, 40, 34)},        {&OrluneDevIntentPanelTestAccess::generateButton (p), R (460, 81, 88, 34)},
        {&OrluneDevIntentPanelTestAccess::restoreButton (p), R (212, 172, 81, 32)},    {&OrluneDevIntentPanelTestAccess::detailsButton (p), R (298, 172, 53, 32)},
        {&OrluneDevIntentPanelTestAccess::acceptButton (p), R (357, 172, 106, 32)},    {&OrluneDevIntentPanelTestAccess::saveButton (p), R (468, 172, 72, 32)},
        {&OrluneDevIntentPanelTestAccess::detailsEditor (p), R (12, 269, 536, 121)},   {&OrluneDevIntentPanelTestAccess::feedbackButton (p), R (497, 8, 24, 20)},
    };
    for (const auto& [component, bounds] : expected)
        EXPECT_EQ (component->getBounds(), bounds) << component->getName();
    using F = juce::Rectangle<float>;
    // The rows are stacked with gaps of 8: the card ends at 116, the heard strip runs from 124 to
    // 150, the two sections from 158 to 218 and the status strip from 226 to 260.
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::promptCardBounds (p), F (12, 80, 394, 36));
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::heardStripBounds (p), F (12, 124, 536, 26));
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::candidatesSectionBounds (p), F (12, 158, 180, 60));
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::actionsSectionBounds (p), F (204, 158, 344, 60));
    // Slots are 34 wide with 8 between them, so they start at 20, 62, 104 and 146. The last ends
    // at 180, inside the section that ends at 192.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (OrluneDevIntentPanelTestAccess::slotBounds (p)[(size_t) i], F (20.0f + 42.0f * (float) i, 176, 34, 34));
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::statusStripBounds (p), F (12, 226, 536, 34));

    // 150 high: the heard strip gets what is left, the rows below nothing.
    p.setSize (560, 150);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::heardStripBounds (p).getHeight(), 16.0f);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::candidatesSectionBounds (p).getHeight(), 0.0f);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::statusStripBounds (p).getHeight(), 0.0f);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::detailsEditor (p).getHeight(), 0);

    // A panel narrower than its margins: widths that come out negative are 0.
    p.setSize (20, 400);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::modeButtons (p)[1].getWidth(), 0);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::saveButton (p).getWidth(), 0);

    // The cards at an inner width of 100: Start Creating 84 wide, the other button 0.
    settings().setValue ("velmiraParticipationEnabled", false);
    p.refreshVelmiraParticipationState();
    p.setSize (124, 266);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::startCreatingButton (p).getWidth(), 84);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::reenableButton (p).getBounds(), R (104, 216, 0, 34));
}

TEST_F (OrluneDevIntentPanelTest, FeedbackControlsFollowTheSurfaceThatHoldsThem)
{
    auto panel = makeReadyPanel (480, 270);
    auto& p = *panel;
    int heightRequests = 0;
    p.onPreferredHeightChanged = [&heightRequests] { ++heightRequests; };

    // Opening is a request that the panel may refuse: with no preview and nothing accepted the
    // card stays closed.
    OrluneDevIntentPanelTestAccess::setFeedbackExpanded (p, true);
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::feedbackExpanded (p)) << "no candidate to give feedback on";
    // An active preview's id and index are enough for the buttons; no result has to be loaded. As
    // they are written directly, updateActionStates has to follow.
    OrluneDevIntentPanelTestAccess::activePreviewCandidateId (p) = "cand-3";
    OrluneDevIntentPanelTestAccess::activePreviewCandidateIndex (p) = 2;
    OrluneDevIntentPanelTestAccess::updateActionStates (p);
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::feedbackButton (p).isEnabled());
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::acceptButton (p).isEnabled() && OrluneDevIntentPanelTestAccess::restoreButton (p).isEnabled());
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::acceptButton (p).selected);

    // On the panel: right of the header, the card above the bottom edge.
    OrluneDevIntentPanelTestAccess::setFeedbackExpanded (p, true);
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::feedbackPopover (p).isVisible());
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::feedbackButton (p).getBounds(), juce::Rectangle<int> (417, 8, 24, 20));
    // The y works out to 146, so the card ends at 262, 8 above the bottom edge. The width is 480
    // less 10 on each side.
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::feedbackPopover (p).getBounds(), juce::Rectangle<int> (10, 270 - 16 - 116 + 8, 460, 116));
    // Opening may ask for a new height more than once, so the later counts are compared with this
    // number and not with a fixed one.
    const int afterOpen = heightRequests;
    EXPECT_GT (afterOpen, 0);

    // The first sentiment makes the card taller and asks for a new layout; the next does not.
    auto& popover = OrluneDevIntentPanelTestAccess::feedbackPopover (p);
    // Picking a sentiment brings in the tag chips, which take the card from 116 to 168. The height
    // then stays, so a change of sentiment needs no further request.
    popover.sentimentButtons[1].onClick();
    EXPECT_EQ (heightRequests, afterOpen + 1);
    EXPECT_EQ (popover.getHeight(), 168);
    // The chips are shared by all sentiments and get new texts and ids with each. One is switched
    // on here to show that the next sentiment switches it off; a toggle left on would select a tag
    // that the user did not choose.
    popover.tagChips[0].setToggleState (true, juce::dontSendNotification);
    popover.sentimentButtons[2].onClick();
    EXPECT_EQ (heightRequests, afterOpen + 1);
    EXPECT_EQ (popover.visibleChipCount, 4);
    EXPECT_EQ (popover.tagChips[0].getButtonText(), "Missed request");
    // The ids run parallel to the chips: entry 1 belongs to the second chip. With four chips in
    // use, the one at index 4 has to be hidden.
    EXPECT_EQ (popover.chipTagIds[1], "too_static");
    EXPECT_FALSE (popover.tagChips[0].getToggleState());
    EXPECT_FALSE (popover.tagChips[4].isVisible());
    EXPECT_TRUE (popover.sendButton.isEnabled());
    // Four chips take two rows: the fourth sits alone under the first.
    EXPECT_EQ (popover.tagChips[3].getX(), popover.tagChips[0].getX());
    EXPECT_GT (popover.tagChips[3].getY(), popover.tagChips[0].getBottom());

    // Close dismisses; opening again starts empty.
    popover.closeButton.onClick();
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::feedbackExpanded (p));
    EXPECT_FALSE (popover.isVisible());
    // The choice made before closing must not return: sentiment and chips are empty again, and
    // Send waits for a new sentiment.
    OrluneDevIntentPanelTestAccess::setFeedbackExpanded (p, true);
    EXPECT_TRUE (popover.selectedSentiment.isEmpty());
    EXPECT_EQ (popover.visibleChipCount, 0);
    EXPECT_FALSE (popover.sendButton.isEnabled());

    // A candidate that already had feedback closes the card and keeps it closed.
    OrluneDevIntentPanelTestAccess::feedbackSentCandidateIds (p).add ("cand-3");
    OrluneDevIntentPanelTestAccess::setFeedbackExpanded (p, true);
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::feedbackExpanded (p));
    EXPECT_FALSE (popover.isVisible());

    // On another surface 250 wide: the button near its top right, the card 260 wide at x -28.
    OrluneDevIntentPanelTestAccess::feedbackSentCandidateIds (p).clear();
    juce::Component surface;
    surface.setSize (250, 520);
    // Adding a component to a new parent takes it off the old one and leaves its visibility alone.
    // The panel then places both controls by the size of the surface that holds them.
    surface.addChildComponent (OrluneDevIntentPanelTestAccess::feedbackButton (p));
    surface.addChildComponent (popover);
    OrluneDevIntentPanelTestAccess::setFeedbackExpanded (p, true);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::feedbackButton (p).getBounds(), juce::Rectangle<int> (170, 18, 28, 24));
    // The card's right edge is 18 in from the surface's, at 232, so a width of 260 puts its left
    // edge at -28. Its top is 6 below the button, which ends at 18 + 24 = 42.
    EXPECT_EQ (popover.getBounds(), juce::Rectangle<int> (-28, 48, 260, 116));
    // Both controls belong to the panel, so they go back to it before the local surface is
    // destroyed.
    p.addChildComponent (OrluneDevIntentPanelTestAccess::feedbackButton (p));
    p.addChildComponent (popover);
}

TEST_F (OrluneDevIntentPanelTest, TheStarterCursorWrapsAndOnlyTheUserReplacesTypedText)
{
    const struct
    {
        // The bank has 37 rows and a stored cursor is wrapped into it: 80 - 2 * 37 gives row 6,
        // and -1 counts back from the end to row 36. The next value wraps as well, so 36 is
        // followed by 0.
        int stored, row, next;
    } cursors[] = {{36, 36, 0}, {-1, 36, 0}, {80, 6, 7}, {0, 0, 1}};
    for (const auto& c : cursors)
    {
        settings().setValue ("velmiraStarterPromptCursor", c.stored);
        // The call does two things, it returns the row to show and stores the cursor for the next
        // call. That is why each stored value is written anew before it.
        EXPECT_EQ (OrluneDevIntentPanelTestAccess::nextVelmiraStarterPromptIndex(), c.row) << c.stored;
        EXPECT_EQ (settings().getIntValue ("velmiraStarterPromptCursor"), c.next) << c.stored;
    }
    // Without a stored cursor the first row is not fixed, so the test asks for a row inside the
    // bank and for its successor in the settings.
    settings().removeValue ("velmiraStarterPromptCursor");
    const int first = OrluneDevIntentPanelTestAccess::nextVelmiraStarterPromptIndex();
    EXPECT_TRUE (first >= 0 && first < orlune::intent::kNumStarterPrompts);
    EXPECT_EQ (settings().getIntValue ("velmiraStarterPromptCursor"), (first + 1) % orlune::intent::kNumStarterPrompts);

    auto panel = makeReadyPanel (480, 270);
    auto& p = *panel;
    const auto& bank = orlune::intent::velmiraStarterPromptBank();
    // A row passed in directly is clamped, unlike the cursor. 99 becomes the last row, 36, where
    // wrapping would give 25, and -5 becomes 0, where wrapping would give 32.
    OrluneDevIntentPanelTestAccess::applyStarterPrompt (p, 99, false);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::promptEditor (p).getText(), bank[36].prompt);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::starterPromptIndex (p), 36);
    OrluneDevIntentPanelTestAccess::applyStarterPrompt (p, -5, false);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::promptEditor (p).getText(), bank[0].prompt);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::promptEditor (p).getCaretPosition(), 0);
    // Loading a starter prompt does not count as typing. If it did, the next starter prompt would
    // be kept out as if the user had written the text.
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::promptEditedByUser (p));

    // The user's own text stays through a starter prompt nobody asked for.
    typePrompt (p, "my own glassy bell");
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::promptEditedByUser (p));
    // The last argument says whether the user asked for the prompt. With false, text marked as
    // edited by the user stays as it is.
    OrluneDevIntentPanelTestAccess::applyStarterPrompt (p, 3, false);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::promptEditor (p).getText(), "my own glassy bell");

    // Idea replaces it, says so in the status and leads the details with it.
    settings().setValue ("velmiraStarterPromptCursor", 8);
    OrluneDevIntentPanelTestAccess::ideaButton (p).onClick();
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::promptEditor (p).getText(), bank[8].prompt);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::statusText (p), "Starter idea loaded. Generate when ready.");
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::statusIsError (p));
    EXPECT_EQ (detailLines (p)[1], "Starter idea loaded. Describe or generate when ready.");
    // The panel keeps a copy of the prompt in its view model, which has to change together with
    // the editor.
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::viewModel (p).state.prompt, bank[8].prompt);
    EXPECT_EQ (settings().getIntValue ("velmiraStarterPromptCursor"), 9);

    // An empty prompt disables Generate and leaves the automatic mode waiting.
    typePrompt (p, "   ");
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::generateButton (p).isEnabled());
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::modeReasonText (p), "Auto mode ready");
}

TEST_F (OrluneDevIntentPanelTest, ModesFollowThePromptUntilTheUserPicksOne)
{
    auto panel = makeReadyPanel (480, 270);
    auto& p = *panel;
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::modeButtons (p)[(size_t) OrluneDevIntentPanelTestAccess::modeIndex (p)].selected);

    // No suggestion and no context: Create; with a Transform under way, the Transform stays.
    const juce::String vague = "hmm";
    // The checks below need a prompt that the lexicon has no mode for. If it ever learns this
    // word, the test stops here instead of failing on the mode texts.
    ASSERT_FALSE (orlune::intent::IntentLexicon::suggestSeedMode (vague).has_value());
    typePrompt (p, vague);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::modeReasonText (p), "Context: Create");
    // Applying a mode this way is not the user's pick, so the text typed next may still decide the
    // mode.
    OrluneDevIntentPanelTestAccess::applyModeIndex (p, 1, {}, true);
    EXPECT_EQ (detailLines (p)[1], "Mode changed to Variation of Current.");
    // An accepted candidate is the context that counts as a Transform under way while mode 1 is
    // set.
    OrluneDevIntentPanelTestAccess::acceptedCandidateIndex (p) = 0;
    // JUCE's editor reports no change when it is given the text it already holds, so a trailing
    // blank makes this a new text that is just as vague.
    typePrompt (p, vague + " ");
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::modeReasonText (p), "Context: Transform");
    // Takes the context away again, so that the next mode comes from the words of the prompt.
    OrluneDevIntentPanelTestAccess::acceptedCandidateIndex (p) = -1;

    // A prompt the lexicon reads picks its mode.
    const juce::String worded = "a warm bass";
    // The expected mode is asked of the lexicon and not written as a number, so the test follows
    // changes to the word lists as long as this prompt still has a suggestion.
    const auto suggested = orlune::intent::IntentLexicon::suggestSeedMode (worded);
    ASSERT_TRUE (suggested.has_value());
    typePrompt (p, worded);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::modeIndex (p), *suggested);
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::modeReasonText (p).startsWith ("Auto: "));

    // The user's pick leads the details and holds while typing.
    OrluneDevIntentPanelTestAccess::modeButtons (p)[2].onClick();
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::modeManuallySelected (p));
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::promptAtManualSelection (p), worded);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::modeIndex (p), 2);
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::modeButtons (p)[2].selected && !OrluneDevIntentPanelTestAccess::modeButtons (p)[0].selected);
    const auto lines = detailLines (p);
    EXPECT_EQ (lines[0], "ORLUNE VELMIRA TECHNICAL DETAILS");
    // The pick appears in three wordings: the reason as the headline, the mode's full name on the
    // Mode line and the reason again on the decision line.
    EXPECT_EQ (lines[1], "Manual: Library Seed");
    EXPECT_TRUE (lines.contains ("Mode: Use Preset Library Seed"));
    EXPECT_TRUE (lines.contains ("Mode decision: Manual: Library Seed"));
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::viewModel (p).state.modeIndex, 2);
    typePrompt (p, "make it brighter");
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::modeIndex (p), 2);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::modeReasonText (p), "Manual: Library Seed");

    // The shared controller's pick is the same operation.
    OrluneDevIntentPanelTestAccess::controller (p).onModeSelected (1);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::modeReasonText (p), "Manual: Transform");
}

TEST_F (OrluneDevIntentPanelTest, ChipsAndDetailsReportTheLastResult)
{
    const struct
    {
        // Underscores and hyphens become blanks, the ends are trimmed, and each word gets a
        // capital and is otherwise lower case. So soft_sustained-pad turns into three words,
        // PartialSuccess stays one word, a double blank inside survives, and a token of
        // underscores alone ends up empty.
        juce::String token, pretty;
    } tokens[] = {{"soft_sustained-pad", "Soft Sustained Pad"}, {"PartialSuccess", "Partialsuccess"},
                  {"HardSafetyFailure", "Hardsafetyfailure"},   {"  fx  ", "Fx"},
                  {"two  words", "Two  Words"},                 {"___", ""}};
    for (const auto& t : tokens)
        EXPECT_EQ (OrluneDevIntentPanelTestAccess::prettyToken (t.token), t.pretty) << t.token;

    auto panel = makeReadyPanel (480, 270);
    auto& p = *panel;
    // With no result there is nothing heard, and a single hint stands in for the chips.
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::heardTerms (p), juce::StringArray ("Describe a sound"));
    auto lines = detailLines (p);
    EXPECT_EQ (lines[0], "ORLUNE VELMIRA TECHNICAL DETAILS");
    EXPECT_EQ (lines[1], "Ready. Describe a sound and generate four candidates.");
    EXPECT_TRUE (lines.contains ("Base: No Velmira sound yet"));

    // Resolved and not passed: the outcome, the user message, no detected block.
    auto& result = OrluneDevIntentPanelTestAccess::lastResult (p);
    result.resolved = true;
    result.userOutcomeKind = orlune::intent::VelmiraUserOutcomeKind::SuggestCreate;
    // This value is shown as None but still gets its line in the details. The enum's own None, set
    // further down, leaves the line out.
    result.transformTaskType = static_cast<orlune::intent::OrluneTransformTaskType> (7);
    result.userMessage = "Try Create for a new sound.";
    OrluneDevIntentPanelTestAccess::rebuildHeardChips (p);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::heardTerms (p), juce::StringArray ("Unchanged", "Use Create"));
    OrluneDevIntentPanelTestAccess::buildDetailsText (p, "Generation finished.");
    lines = detailLines (p);
    EXPECT_TRUE (lines.contains ("Outcome: Use Create"));
    EXPECT_TRUE (lines.contains ("Transform task: None"));
    EXPECT_TRUE (lines.contains ("Result: Try Create for a new sound."));
    // The detected block describes a sound that was made, so it needs a passed result; resolved
    // alone is not enough.
    EXPECT_FALSE (lines.joinIntoString ("\n").contains ("Detected:"));
    result.transformTaskType = orlune::intent::OrluneTransformTaskType::None;
    OrluneDevIntentPanelTestAccess::buildDetailsText (p, "again");
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::detailsText (p).contains ("Transform task:"));

    // Passed: the sound type then the descriptors, one chip per word whatever its case, six at most.
    result.passed = true;
    result.userOutcomeKind = orlune::intent::VelmiraUserOutcomeKind::Success;
    result.spec.soundType = orlune::intent::SoundType::bass;
    // "Bass" repeats the sound type in another case and adds no chip. That leaves seven different
    // words in the order type, descriptors, performance, effects; the limit of six drops the last,
    // delay.
    result.spec.descriptors = {"Bass", "warm_tone", "dark"};
    result.spec.performanceDescriptors = {"mono", "glide"};
    result.spec.fxDescriptors = {"reverb", "delay"};
    orlune::intent::OrluneCandidate a, b, c;
    a.presetInfo.name = "Warm Bass";
    // The report's name differs from the preset's on purpose: the details line below has to read
    // "Warm Bass". The other two candidates have no report at all and must still be listed.
    a.reportJson = R"({"variationName":"Safe Core"})";
    b.presetInfo.name = "Dark Bass";
    c.presetInfo.name = "Third";
    result.candidates = {a, b, c};
    // The recipes are the attempts': their names are no slot's, their routing note is the run's.
    result.recipes.resize (2);
    result.recipes.getReference (0).variationName = "Richer Body";
    result.recipes.getReference (1).routingNote = "routed";
    OrluneDevIntentPanelTestAccess::rebuildHeardChips (p);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::heardTerms (p), juce::StringArray ({"Bass", "Warm Tone", "Dark", "Mono", "Glide", "Reverb"}));
    // Candidates alone are not a base. Until one has been accepted, the label tells the user how
    // to get one.
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::currentVelmiraBaseLabel (p), "Base: Preview a candidate, then Accept as Current");
    OrluneDevIntentPanelTestAccess::buildDetailsText (p, "Generated.");
    lines = detailLines (p);
    EXPECT_TRUE (lines.contains ("Detected: Bass / Mono"));
    EXPECT_TRUE (lines.contains ("Descriptors: Bass, warm tone, dark"));
    EXPECT_TRUE (lines.contains ("Candidates: 3"));
    // Each line names its candidate once; the run's routing note is told once.
    EXPECT_EQ (lines[lines.indexOf ("Candidates: 3") + 1], "Note: routed");
    EXPECT_TRUE (lines.contains ("  1. Warm Bass"));
    EXPECT_TRUE (lines.contains ("  2. Dark Bass"));
    EXPECT_TRUE (lines.contains ("  3. Third"));

    // The developer's reason and the validation findings stay in the reports and the log.
    result.developerFailureReason = "VELMIRA_SOMETHING";
    result.validationWarnings = {"w1", "w2"};
    // Both positions of the flag are tried, because the internal reason and the warnings have to
    // stay out of the text even with the panel's flag on.
    for (const bool diagnostics : {false, true})
    {
        OrluneDevIntentPanelTestAccess::featureFlags (p).intentPanelEnabled = diagnostics;
        OrluneDevIntentPanelTestAccess::buildDetailsText (p, "x");
        EXPECT_FALSE (OrluneDevIntentPanelTestAccess::detailsText (p).contains ("Developer diagnostics:"));
        EXPECT_FALSE (OrluneDevIntentPanelTestAccess::detailsText (p).contains ("VELMIRA_SOMETHING"));
        EXPECT_FALSE (OrluneDevIntentPanelTestAccess::detailsText (p).contains ("w1"));
    }

    // Statuses append to the details; an empty one only sets the line and its tone.
    const auto before = OrluneDevIntentPanelTestAccess::detailsText (p);
    // The two flags after the text are the error tone and the mark for the current sound. With an
    // empty text they still take effect, but no line is added to the details.
    OrluneDevIntentPanelTestAccess::setStatus (p, {}, true, false);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::detailsText (p), before);
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::statusIsError (p));
    OrluneDevIntentPanelTestAccess::setStatus (p, "Preview applied.", false, true);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::detailsText (p), before + "\nPreview applied.");
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::statusMarksCurrent (p));
    // The same text is held in the panel's field, in the view model and in the editor. A status
    // has to reach all three, or the surfaces would show different details.
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::viewModel (p).state.detailsText, OrluneDevIntentPanelTestAccess::detailsText (p));
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::detailsEditor (p).getText(), OrluneDevIntentPanelTestAccess::detailsText (p));
    // With nothing to append to, setStatus builds the whole text again. The message therefore
    // comes second, under the heading, and not as the first line.
    OrluneDevIntentPanelTestAccess::detailsText (p).clear();
    OrluneDevIntentPanelTestAccess::setStatus (p, "Fresh start.", false, false);
    EXPECT_EQ (detailLines (p)[1], "Fresh start.");
}

// The learning-off card, the welcome card and the working surface as the rail shows them, in
// a dark and a light theme.
TEST_F (OrluneDevIntentPanelTest, Gallery)
{
    const struct
    {
        int row;
        const char* name;
    } themes[] = {{0, "ember_night"}, {8, "paper_lantern"}};
    // The rows are plain positions in the registry. If its order changes, the test stops here
    // instead of painting other themes under these names.
    ASSERT_TRUE (registry()[0].key.endsWith (themes[0].name));
    ASSERT_TRUE (registry()[8].key.endsWith (themes[1].name));

    // Four columns of 480 with five gaps of 10 make 1970, two rows of 270 with three gaps make
    // 570. The image starts out transparent, so the shorter cards leave a strip of 4 below them.
    juce::Image sheet (juce::Image::ARGB, 4 * 480 + 5 * 10, 2 * 270 + 3 * 10, true);
    juce::Graphics g (sheet);
    for (int t = 0; t < 2; ++t)
    {
        // Declared outside the inner loop, so it outlives each panel that uses it.
        CustomLookAndFeel look;
        look.loadTheme (registry()[(size_t) themes[t].row]);
        for (int state = 0; state < 4; ++state)
        {
            SCOPED_TRACE (juce::String (themes[t].name) + " state " + juce::String (state));
            // The settings of the round before are still stored. Without this, state 0 of the
            // second theme would open on the working surface instead of the learning-off card.
            clearPanelSettings();
            // The states build on each other: 0 is learning off, 1 the welcome, 2 the working
            // surface with its starter prompt and 3 the same surface with the prompt emptied.
            if (state >= 1)
                settings().setValue ("velmiraParticipationEnabled", true);
            if (state >= 2)
                settings().setValue ("velmiraWelcomeSeen", true);
            const int h = state >= 2 ? 270 : 266;
            auto panel = makePanel (480, h);
            panel->setLookAndFeel (&look);
            // Typed and not just set, so the panel handles the change and Generate is painted
            // disabled beside the placeholder.
            if (state == 3)
                typePrompt (*panel, {});

            const auto image = orlune::test::ui::paintToImage (*panel);
            // Every shown button has its text drawn; a disabled one dimmed.
            for (auto* child : panel->getChildren())
                if (auto* button = dynamic_cast<IntentPanel::RailButton*> (child); button != nullptr && button->isVisible())
                {
                    // The area is drawn in from the edges to keep the button's outline out of the
                    // count. The face colour is taken 3 pixels from the left at mid height, beside
                    // the text, and a text counts as drawn when more than 8 pixels differ from it.
                    // Disabled text is dimmer, so a difference of 8 is enough there instead of 40.
                    const auto area = button->getBounds().reduced (4, 3);
                    const auto face = image.getPixelAt (button->getX() + 3, button->getY() + button->getHeight() / 2);
                    EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (image, area, face, button->isEnabled() ? 40 : 8), 8)
                        << button->getButtonText();
                }
            if (state == 2)
            {
                EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (image, OrluneDevIntentPanelTestAccess::promptEditor (*panel).getBounds(),
                                                                       juce::Colour (0xff0c1217), 40),
                           20)
                    << "the starter prompt is drawn on its card";
            }
            if (state == 3)
            {
                // The placeholder in its muted colour, nowhere near the typed text's.
                const juce::Colour card (0xff0c1217);
                const auto field = OrluneDevIntentPanelTestAccess::promptEditor (*panel).getBounds();
                // Both text colours are translucent, so they are laid over the card before
                // comparing. The placeholder comes out near (65, 79, 88) and typed text near (194,
                // 209, 218), far enough apart for a limit of 16 on one and 60 on the other.
                EXPECT_LT (orlune::test::ui::nearestDistance (image, field, card.overlaidWith (juce::Colour (0x7a7a919e))), 16);
                EXPECT_GT (orlune::test::ui::nearestDistance (image, field, card.overlaidWith (juce::Colour (0xe0dbebf5))), 60);
            }

            // The steps are a cell plus its gap, 480 + 10 across and 270 + 10 down. The fourth
            // column starts at 1480 and ends at 1960, 10 short of the sheet's edge.
            g.drawImageAt (image, 10 + state * 490, 10 + t * 280);
            // The panel lets go of the look before either is destroyed; JUCE expects no component
            // to be using a LookAndFeel when that is deleted.
            panel->setLookAndFeel (nullptr);
        }
    }
    // Written once after both themes. A failed EXPECT does not stop the loops, so the picture is
    // still there to look at when a pixel check fails.
    orlune::test::ui::writeToGallery (sheet, "prompt-panel-states.png");
}
} // namespace
