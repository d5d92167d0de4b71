#include "core/DataSharingConsent.h"
#include "core/GlobalUiProps.h"
#include "intent/IntentLexicon.h"
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "ui/foundation/CustomLookAndFeel.h"
#include "ui/foundation/ThemeRegistry.h"
#include "ui/intent/OrluneDevIntentPanel.h"
#include "ui/intent/VelmiraStarterPrompts.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>
#include <juce_data_structures/juce_data_structures.h>

namespace
{
using IntentPanel = orlune::intent::OrluneDevIntentPanel;

const char* const kPanelSettingKeys[] = {"velmiraParticipationEnabled", "velmiraWelcomeSeen", "velmiraStarterPromptCursor"};

// Panels over one processor per suite, each test starting from settings without the panel's
// keys (a fresh install) unless it says otherwise.
class OrluneDevIntentPanelTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { processor = std::make_unique<MirewhelpAudioProcessor>(); }
    static void TearDownTestSuite() { processor.reset(); }

    void SetUp() override { clearPanelSettings(); }
    void TearDown() override
    {
        clearPanelSettings();
        orlune::DataSharingConsent::setOn (false);
    }

    static void clearPanelSettings()
    {
        for (const char* key : kPanelSettingKeys)
            settings().removeValue (key);
    }
    static juce::PropertiesFile& settings() { return orlune::ui::getGlobalUiProps(); }

    // Built as the editor builds it: hidden, then the consent read once more.
    static std::unique_ptr<IntentPanel> makePanel (int w, int h)
    {
        auto panel = std::make_unique<IntentPanel> (*processor);
        panel->setSize (w, h);
        panel->refreshVelmiraParticipationState();
        return panel;
    }
    static std::unique_ptr<IntentPanel> makeReadyPanel (int w, int h)
    {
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
        panel.promptEditor.setText (text, true);
        ASSERT_TRUE (orlune::test::pumpPostedMessages());
    }

    static juce::StringArray detailLines (const IntentPanel& panel)
    {
        return juce::StringArray::fromLines (panel.detailsText);
    }

    static inline std::unique_ptr<MirewhelpAudioProcessor> processor;
};

TEST_F (OrluneDevIntentPanelTest, AFreshInstallShowsLearningOffThenTheWelcomeThenTheWorkingSurface)
{
    auto panel = makePanel (480, 266);
    auto& p = *panel;
    EXPECT_FALSE (p.participationEnabled);
    EXPECT_FALSE (p.welcomeSeen);
    EXPECT_FALSE (p.behaviorLibrary.models().empty()) << "the embedded behaviour models load with the panel";
    EXPECT_TRUE (p.viewModel.state.participationOff);

    // Only the header buttons and the card's button; the buttons carry their text as their name
    // only when built with it, so ask by identity.
    for (auto* child : p.getChildren())
    {
        const bool expected = child == &p.switchToMediumButton || child == &p.closeButton || child == &p.reenableButton;
        EXPECT_EQ (child->isVisible(), expected) << child->getName() << " " << child->getBounds().toString();
    }
    EXPECT_EQ (p.reenableButton.getButtonText(), "Re-enable Velmira");
    EXPECT_EQ (p.reenableButton.getBounds(), juce::Rectangle<int> (152, 216, 154, 34));
    EXPECT_EQ (p.switchToMediumButton.getButtonText(), "MED");
    EXPECT_EQ (p.switchToMediumButton.getBounds(), juce::Rectangle<int> (372, 8, 40, 20));
    EXPECT_EQ (p.closeButton.getBounds(), juce::Rectangle<int> (446, 8, 24, 20));

    int heightRequests = 0;
    p.onPreferredHeightChanged = [&heightRequests] { ++heightRequests; };
    p.reenableButton.onClick();
    EXPECT_TRUE (settings().getBoolValue ("velmiraParticipationEnabled", false)) << "written through the processor";
    EXPECT_TRUE (orlune::DataSharingConsent::isOn());
    EXPECT_TRUE (p.participationEnabled);
    EXPECT_GT (heightRequests, 0);
    EXPECT_TRUE (p.startCreatingButton.isVisible());
    EXPECT_FALSE (p.reenableButton.isVisible());
    EXPECT_EQ (p.startCreatingButton.getBounds(), juce::Rectangle<int> (20, 216, 132, 34));
    EXPECT_TRUE (p.viewModel.state.welcomePending);
    EXPECT_FALSE (p.promptEditor.isVisible());

    p.startCreatingButton.onClick();
    EXPECT_TRUE (settings().getBoolValue ("velmiraWelcomeSeen", false));
    EXPECT_TRUE (p.isReady());
    EXPECT_TRUE (p.viewModel.state.surfaceReady);
    EXPECT_FALSE (p.startCreatingButton.isVisible());
    EXPECT_TRUE (p.promptEditor.isVisible() && p.promptEditor.isEnabled());
    for (auto& mode : p.modeButtons)
        EXPECT_TRUE (mode.isVisible() && mode.isEnabled()) << mode.getButtonText();
    for (auto* action : {&p.restoreButton, &p.acceptButton, &p.saveButton})
        EXPECT_TRUE (action->isVisible() && !action->isEnabled()) << action->getButtonText();
    EXPECT_TRUE (p.generateButton.isEnabled()) << "the starter prompt is not empty";
    EXPECT_TRUE (p.detailsButton.isEnabled());
    EXPECT_FALSE (p.detailsEditor.isVisible());
    EXPECT_FALSE (p.feedbackPopover.isVisible());
    EXPECT_FALSE (p.feedbackButton.isEnabled()) << "no candidate to talk about yet";
    EXPECT_FALSE (p.feedbackPopover.sendButton.isEnabled());

    bool inBank = false;
    for (const auto& row : orlune::intent::velmiraStarterPromptBank())
        inBank = inBank || p.promptEditor.getText() == row.prompt;
    EXPECT_TRUE (inBank) << p.promptEditor.getText();
    EXPECT_EQ (p.promptEditor.getTextToShowWhenEmpty(), "Describe a sound...");
    EXPECT_EQ (p.feedbackButton.getName(), "Velmira feedback");
    EXPECT_EQ (p.feedbackButton.getTooltip(), "Share feedback about this Velmira sound");

    // Escape in the prompt, x and the controller's close ask the owner; MED asks for the medium surface.
    int closes = 0, switches = 0;
    p.promptEditor.onEscapeKey();
    p.onClose = [&closes] { ++closes; };
    p.onSwitchToMedium = [&switches] { ++switches; };
    p.promptEditor.onEscapeKey();
    p.closeButton.onClick();
    p.controller.onClose();
    p.switchToMediumButton.onClick();
    EXPECT_EQ (closes, 3);
    EXPECT_EQ (switches, 1);

    // Only the feedback note is limited.
    const auto longText = juce::String::repeatedString ("a", 3000);
    p.promptEditor.setText (longText, false);
    EXPECT_EQ (p.promptEditor.getText().length(), 3000);
    p.feedbackPopover.noteEditor.insertTextAtCaret (longText);
    EXPECT_EQ (p.feedbackPopover.noteEditor.getText().length(), 2048);

    // A second acknowledgement writes the setting again and changes nothing else.
    settings().removeValue ("velmiraWelcomeSeen");
    p.startCreatingButton.onClick();
    EXPECT_TRUE (settings().getBoolValue ("velmiraWelcomeSeen", false));
    EXPECT_TRUE (p.welcomeSeen);
}

TEST_F (OrluneDevIntentPanelTest, AnOptOutForgetsTheSessionOnceAndTheLogWaitsForAGenerate)
{
    auto panel = makeReadyPanel (480, 270);
    auto& p = *panel;
    EXPECT_FALSE (p.dataLog.enabled) << "sharing on, but no Generate has turned the log on";

    // A session in progress: a live preview of candidate 2 of a passed result, candidate 1
    // accepted, the interlock waiting.
    orlune::intent::OrluneCandidate candidate;
    candidate.id = "cand-1";
    p.lastResult.passed = p.lastResult.resolved = true;
    p.lastResult.candidates.add (candidate);
    p.candidateManager.setCandidates (p.lastResult.candidates);
    p.activePreviewCandidateId = "cand-1";
    p.activePreviewCandidateIndex = 1;
    p.acceptedCandidateIndex = p.acceptedCurrentCandidateIndex = p.hoveredCandidateIndex = 0;
    p.acceptedCurrentCandidateId = "cand-0";
    p.acceptedBaseSnapshotHash = "sha256:base";
    p.accepted = p.acceptedAndSaved = p.restoredPreviousIsCurrent = p.manualEditsSinceAccept = true;
    p.statusMarksCurrent = p.velmiraSoundInSession = p.hadVelmiraContextBeforePreview = true;
    p.transformBaseInterlockVisible = p.pendingTransformManuallySelected = p.pendingTransformAfterAccept = true;
    p.pendingTransformPrompt = "darker";
    p.candidatePreviewFailed[2] = true;
    p.acceptedCapture = {processor->getValueTreeState().copyState(), "cand-0", "warm pad", "warm pad", "sha256:p"};
    p.updateActionStates();
    p.setFeedbackExpanded (true);
    ASSERT_TRUE (p.feedbackExpanded);
    ASSERT_TRUE (p.feedbackPopover.isVisible());

    settings().setValue ("velmiraParticipationEnabled", false);
    p.refreshVelmiraParticipationState();
    EXPECT_FALSE (p.participationEnabled);
    EXPECT_FALSE (p.feedbackExpanded);
    EXPECT_FALSE (p.feedbackPopover.isVisible());
    EXPECT_FALSE (p.acceptedCapture.baseState.isValid());
    EXPECT_TRUE (p.acceptedCapture.candidateId.isEmpty());
    EXPECT_TRUE (p.activePreviewCandidateId.isEmpty() && p.acceptedCurrentCandidateId.isEmpty());
    EXPECT_TRUE (p.acceptedBaseSnapshotHash.isEmpty() && p.pendingTransformPrompt.isEmpty());
    for (int index : {p.activePreviewCandidateIndex, p.acceptedCandidateIndex, p.hoveredCandidateIndex,
                      p.acceptedCurrentCandidateIndex})
        EXPECT_EQ (index, -1);
    for (bool flag : {p.accepted, p.acceptedAndSaved, p.restoredPreviousIsCurrent, p.manualEditsSinceAccept,
                      p.statusMarksCurrent, p.velmiraSoundInSession, p.hadVelmiraContextBeforePreview,
                      p.transformBaseInterlockVisible, p.pendingTransformManuallySelected, p.pendingTransformAfterAccept})
        EXPECT_FALSE (flag);
    EXPECT_FALSE (p.lastResult.passed || p.lastResult.resolved);
    EXPECT_TRUE (p.lastResult.candidates.isEmpty());
    EXPECT_TRUE (p.candidateManager.candidates.isEmpty());
    EXPECT_FALSE (p.candidatePreviewFailed[2]);
    EXPECT_TRUE (p.reenableButton.isVisible());
    EXPECT_FALSE (p.promptEditor.isVisible());

    // Already off: a second refresh forgets nothing more.
    p.activePreviewCandidateIndex = 3;
    p.lastResult.resolved = true;
    p.refreshVelmiraParticipationState();
    EXPECT_EQ (p.activePreviewCandidateIndex, 3);
    EXPECT_TRUE (p.lastResult.resolved);

    // The log follows the Generate switch and the consent together.
    p.featureFlags.dataLogEnabled = true;
    p.refreshVelmiraParticipationState();
    EXPECT_FALSE (p.dataLog.enabled);
    settings().setValue ("velmiraParticipationEnabled", true);
    p.refreshVelmiraParticipationState();
    EXPECT_TRUE (p.dataLog.enabled);
    EXPECT_TRUE (p.isReady()) << "turning sharing back on shows the working surface again";
}

TEST_F (OrluneDevIntentPanelTest, TheWorkingSurfaceLaysOutItsRowsTakingOnlyWhatIsLeft)
{
    auto panel = makeReadyPanel (560, 400);
    auto& p = *panel;
    int heightRequests = 0;
    p.onPreferredHeightChanged = [&heightRequests] { ++heightRequests; };
    p.setDetailsExpanded (true);
    EXPECT_EQ (heightRequests, 1);
    p.setDetailsExpanded (true);
    EXPECT_EQ (heightRequests, 1) << "no change, no new layout";
    EXPECT_EQ (p.detailsButton.getButtonText(), "Hide Details");
    EXPECT_TRUE (p.detailsButton.selected);
    EXPECT_TRUE (p.detailsEditor.isVisible());

    using R = juce::Rectangle<int>;
    const std::pair<juce::Component*, R> expected[] = {
        {&p.modeButtons[0], R (12, 44, 175, 27)},    {&p.modeButtons[1], R (193, 44, 175, 27)},
        {&p.modeButtons[2], R (373, 44, 175, 27)},   {&p.promptEditor, R (20, 86, 378, 24)},
        {&p.ideaButton, R (412, 81, 40, 34)},        {&p.generateButton, R (460, 81, 88, 34)},
        {&p.restoreButton, R (212, 172, 81, 32)},    {&p.detailsButton, R (298, 172, 53, 32)},
        {&p.acceptButton, R (357, 172, 106, 32)},    {&p.saveButton, R (468, 172, 72, 32)},
        {&p.detailsEditor, R (12, 269, 536, 121)},   {&p.feedbackButton, R (497, 8, 24, 20)},
    };
    for (const auto& [component, bounds] : expected)
        EXPECT_EQ (component->getBounds(), bounds) << component->getName();
    using F = juce::Rectangle<float>;
    EXPECT_EQ (p.promptCardBounds, F (12, 80, 394, 36));
    EXPECT_EQ (p.heardStripBounds, F (12, 124, 536, 26));
    EXPECT_EQ (p.candidatesSectionBounds, F (12, 158, 180, 60));
    EXPECT_EQ (p.actionsSectionBounds, F (204, 158, 344, 60));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (p.slotBounds[(size_t) i], F (20.0f + 42.0f * (float) i, 176, 34, 34));
    EXPECT_EQ (p.statusStripBounds, F (12, 226, 536, 34));

    // 150 high: the heard strip gets what is left, the rows below nothing.
    p.setSize (560, 150);
    EXPECT_EQ (p.heardStripBounds.getHeight(), 16.0f);
    EXPECT_EQ (p.candidatesSectionBounds.getHeight(), 0.0f);
    EXPECT_EQ (p.statusStripBounds.getHeight(), 0.0f);
    EXPECT_EQ (p.detailsEditor.getHeight(), 0);

    // A panel narrower than its margins: widths that come out negative are 0.
    p.setSize (20, 400);
    EXPECT_EQ (p.modeButtons[1].getWidth(), 0);
    EXPECT_EQ (p.saveButton.getWidth(), 0);

    // The cards at an inner width of 100: Start Creating 84 wide, the other button 0.
    settings().setValue ("velmiraParticipationEnabled", false);
    p.refreshVelmiraParticipationState();
    p.setSize (124, 266);
    EXPECT_EQ (p.startCreatingButton.getWidth(), 84);
    EXPECT_EQ (p.reenableButton.getBounds(), R (104, 216, 0, 34));
}

TEST_F (OrluneDevIntentPanelTest, FeedbackControlsFollowTheSurfaceThatHoldsThem)
{
    auto panel = makeReadyPanel (480, 270);
    auto& p = *panel;
    int heightRequests = 0;
    p.onPreferredHeightChanged = [&heightRequests] { ++heightRequests; };

    p.setFeedbackExpanded (true);
    EXPECT_FALSE (p.feedbackExpanded) << "no candidate to give feedback on";
    p.activePreviewCandidateId = "cand-3";
    p.activePreviewCandidateIndex = 2;
    p.updateActionStates();
    EXPECT_TRUE (p.feedbackButton.isEnabled());
    EXPECT_TRUE (p.acceptButton.isEnabled() && p.restoreButton.isEnabled());
    EXPECT_TRUE (p.acceptButton.selected);

    // On the panel: right of the header, the card above the bottom edge.
    p.setFeedbackExpanded (true);
    EXPECT_TRUE (p.feedbackPopover.isVisible());
    EXPECT_EQ (p.feedbackButton.getBounds(), juce::Rectangle<int> (417, 8, 24, 20));
    EXPECT_EQ (p.feedbackPopover.getBounds(), juce::Rectangle<int> (10, 270 - 16 - 116 + 8, 460, 116));
    const int afterOpen = heightRequests;
    EXPECT_GT (afterOpen, 0);

    // The first sentiment makes the card taller and asks for a new layout; the next does not.
    auto& popover = p.feedbackPopover;
    popover.sentimentButtons[1].onClick();
    EXPECT_EQ (heightRequests, afterOpen + 1);
    EXPECT_EQ (popover.getHeight(), 168);
    popover.tagChips[0].setToggleState (true, juce::dontSendNotification);
    popover.sentimentButtons[2].onClick();
    EXPECT_EQ (heightRequests, afterOpen + 1);
    EXPECT_EQ (popover.visibleChipCount, 4);
    EXPECT_EQ (popover.tagChips[0].getButtonText(), "Missed request");
    EXPECT_EQ (popover.chipTagIds[1], "too_static");
    EXPECT_FALSE (popover.tagChips[0].getToggleState());
    EXPECT_FALSE (popover.tagChips[4].isVisible());
    EXPECT_TRUE (popover.sendButton.isEnabled());
    // Four chips take two rows: the fourth sits alone under the first.
    EXPECT_EQ (popover.tagChips[3].getX(), popover.tagChips[0].getX());
    EXPECT_GT (popover.tagChips[3].getY(), popover.tagChips[0].getBottom());

    // Close dismisses; opening again starts empty.
    popover.closeButton.onClick();
    EXPECT_FALSE (p.feedbackExpanded);
    EXPECT_FALSE (popover.isVisible());
    p.setFeedbackExpanded (true);
    EXPECT_TRUE (popover.selectedSentiment.isEmpty());
    EXPECT_EQ (popover.visibleChipCount, 0);
    EXPECT_FALSE (popover.sendButton.isEnabled());

    // A candidate that already had feedback closes the card and keeps it closed.
    p.feedbackSentCandidateIds.add ("cand-3");
    p.setFeedbackExpanded (true);
    EXPECT_FALSE (p.feedbackExpanded);
    EXPECT_FALSE (popover.isVisible());

    // On another surface 250 wide: the button near its top right, the card 260 wide at x -28.
    p.feedbackSentCandidateIds.clear();
    juce::Component surface;
    surface.setSize (250, 520);
    surface.addChildComponent (p.feedbackButton);
    surface.addChildComponent (popover);
    p.setFeedbackExpanded (true);
    EXPECT_EQ (p.feedbackButton.getBounds(), juce::Rectangle<int> (170, 18, 28, 24));
    EXPECT_EQ (popover.getBounds(), juce::Rectangle<int> (-28, 48, 260, 116));
    p.addChildComponent (p.feedbackButton);
    p.addChildComponent (popover);
}

TEST_F (OrluneDevIntentPanelTest, TheStarterCursorWrapsAndOnlyTheUserReplacesTypedText)
{
    const struct
    {
        int stored, row, next;
    } cursors[] = {{36, 36, 0}, {-1, 36, 0}, {80, 6, 7}, {0, 0, 1}};
    for (const auto& c : cursors)
    {
        settings().setValue ("velmiraStarterPromptCursor", c.stored);
        EXPECT_EQ (IntentPanel::nextVelmiraStarterPromptIndex(), c.row) << c.stored;
        EXPECT_EQ (settings().getIntValue ("velmiraStarterPromptCursor"), c.next) << c.stored;
    }
    settings().removeValue ("velmiraStarterPromptCursor");
    const int first = IntentPanel::nextVelmiraStarterPromptIndex();
    EXPECT_TRUE (first >= 0 && first < orlune::intent::kNumStarterPrompts);
    EXPECT_EQ (settings().getIntValue ("velmiraStarterPromptCursor"), (first + 1) % orlune::intent::kNumStarterPrompts);

    auto panel = makeReadyPanel (480, 270);
    auto& p = *panel;
    const auto& bank = orlune::intent::velmiraStarterPromptBank();
    p.applyStarterPrompt (99, false);
    EXPECT_EQ (p.promptEditor.getText(), bank[36].prompt);
    EXPECT_EQ (p.starterPromptIndex, 36);
    p.applyStarterPrompt (-5, false);
    EXPECT_EQ (p.promptEditor.getText(), bank[0].prompt);
    EXPECT_EQ (p.promptEditor.getCaretPosition(), 0);
    EXPECT_FALSE (p.promptEditedByUser);

    // The user's own text stays through a starter prompt nobody asked for.
    typePrompt (p, "my own glassy bell");
    EXPECT_TRUE (p.promptEditedByUser);
    p.applyStarterPrompt (3, false);
    EXPECT_EQ (p.promptEditor.getText(), "my own glassy bell");

    // Idea replaces it, says so in the status and leads the details with it.
    settings().setValue ("velmiraStarterPromptCursor", 8);
    p.ideaButton.onClick();
    EXPECT_EQ (p.promptEditor.getText(), bank[8].prompt);
    EXPECT_EQ (p.statusText, "Starter idea loaded. Generate when ready.");
    EXPECT_FALSE (p.statusIsError);
    EXPECT_EQ (detailLines (p)[1], "Starter idea loaded. Describe or generate when ready.");
    EXPECT_EQ (p.viewModel.state.prompt, bank[8].prompt);
    EXPECT_EQ (settings().getIntValue ("velmiraStarterPromptCursor"), 9);

    // An empty prompt disables Generate and leaves the automatic mode waiting.
    typePrompt (p, "   ");
    EXPECT_FALSE (p.generateButton.isEnabled());
    EXPECT_EQ (p.modeReasonText, "Auto mode ready");
}

TEST_F (OrluneDevIntentPanelTest, ModesFollowThePromptUntilTheUserPicksOne)
{
    auto panel = makeReadyPanel (480, 270);
    auto& p = *panel;
    EXPECT_TRUE (p.modeButtons[(size_t) p.modeIndex].selected);

    // No suggestion and no context: Create; with a Transform under way, the Transform stays.
    const juce::String vague = "hmm";
    ASSERT_FALSE (orlune::intent::IntentLexicon::suggestSeedMode (vague).has_value());
    typePrompt (p, vague);
    EXPECT_EQ (p.modeReasonText, "Context: Create");
    p.applyModeIndex (1, {}, true);
    EXPECT_EQ (detailLines (p)[1], "Mode changed to Variation of Current.");
    p.acceptedCandidateIndex = 0;
    typePrompt (p, vague + " ");
    EXPECT_EQ (p.modeReasonText, "Context: Transform");
    p.acceptedCandidateIndex = -1;

    // A prompt the lexicon reads picks its mode.
    const juce::String worded = "a warm bass";
    const auto suggested = orlune::intent::IntentLexicon::suggestSeedMode (worded);
    ASSERT_TRUE (suggested.has_value());
    typePrompt (p, worded);
    EXPECT_EQ (p.modeIndex, *suggested);
    EXPECT_TRUE (p.modeReasonText.startsWith ("Auto: "));

    // The user's pick leads the details and holds while typing.
    p.modeButtons[2].onClick();
    EXPECT_TRUE (p.modeManuallySelected);
    EXPECT_EQ (p.promptAtManualSelection, worded);
    EXPECT_EQ (p.modeIndex, 2);
    EXPECT_TRUE (p.modeButtons[2].selected && !p.modeButtons[0].selected);
    const auto lines = detailLines (p);
    EXPECT_EQ (lines[0], "ORLUNE VELMIRA TECHNICAL DETAILS");
    EXPECT_EQ (lines[1], "Manual: Library Seed");
    EXPECT_TRUE (lines.contains ("Mode: Use Preset Library Seed"));
    EXPECT_TRUE (lines.contains ("Mode decision: Manual: Library Seed"));
    EXPECT_EQ (p.viewModel.state.modeIndex, 2);
    typePrompt (p, "make it brighter");
    EXPECT_EQ (p.modeIndex, 2);
    EXPECT_EQ (p.modeReasonText, "Manual: Library Seed");

    // The shared controller's pick is the same operation.
    p.controller.onModeSelected (1);
    EXPECT_EQ (p.modeReasonText, "Manual: Transform");
}

TEST_F (OrluneDevIntentPanelTest, ChipsAndDetailsReportTheLastResult)
{
    const struct
    {
        juce::String token, pretty;
    } tokens[] = {{"soft_sustained-pad", "Soft Sustained Pad"}, {"PartialSuccess", "Partialsuccess"},
                  {"HardSafetyFailure", "Hardsafetyfailure"},   {"  fx  ", "Fx"},
                  {"two  words", "Two  Words"},                 {"___", ""}};
    for (const auto& t : tokens)
        EXPECT_EQ (IntentPanel::prettyToken (t.token), t.pretty) << t.token;

    auto panel = makeReadyPanel (480, 270);
    auto& p = *panel;
    EXPECT_EQ (p.heardTerms, juce::StringArray ("Describe a sound"));
    auto lines = detailLines (p);
    EXPECT_EQ (lines[0], "ORLUNE VELMIRA TECHNICAL DETAILS");
    EXPECT_EQ (lines[1], "Ready. Describe a sound and generate four candidates.");
    EXPECT_TRUE (lines.contains ("Base: No Velmira sound yet"));

    // Resolved and not passed: the outcome, the user message, no detected block.
    auto& result = p.lastResult;
    result.resolved = true;
    result.userOutcomeKind = orlune::intent::VelmiraUserOutcomeKind::SuggestCreate;
    result.transformTaskType = static_cast<orlune::intent::OrluneTransformTaskType> (7);
    result.userMessage = "Try Create for a new sound.";
    p.rebuildHeardChips();
    EXPECT_EQ (p.heardTerms, juce::StringArray ("Unchanged", "Use Create"));
    p.buildDetailsText ("Generation finished.");
    lines = detailLines (p);
    EXPECT_TRUE (lines.contains ("Outcome: Suggestcreate"));
    EXPECT_TRUE (lines.contains ("Transform task: None"));
    EXPECT_TRUE (lines.contains ("Result: Try Create for a new sound."));
    EXPECT_FALSE (lines.joinIntoString ("\n").contains ("Detected:"));
    result.transformTaskType = orlune::intent::OrluneTransformTaskType::None;
    p.buildDetailsText ("again");
    EXPECT_FALSE (p.detailsText.contains ("Transform task:"));

    // Passed: the sound type then the descriptors, one chip per word whatever its case, six at most.
    result.passed = true;
    result.userOutcomeKind = orlune::intent::VelmiraUserOutcomeKind::Success;
    result.spec.soundType = orlune::intent::SoundType::bass;
    result.spec.descriptors = {"Bass", "warm_tone", "dark"};
    result.spec.performanceDescriptors = {"mono", "glide"};
    result.spec.fxDescriptors = {"reverb", "delay"};
    orlune::intent::OrluneCandidate a, b, c;
    a.presetInfo.name = "Warm Bass";
    a.reportJson = R"({"variationName":"Safe Core"})";
    b.presetInfo.name = "Dark Bass";
    c.presetInfo.name = "Third";
    result.candidates = {a, b, c};
    // The recipes are the attempts': their names are no slot's, their routing note is the run's.
    result.recipes.resize (2);
    result.recipes.getReference (0).variationName = "Richer Body";
    result.recipes.getReference (1).routingNote = "routed";
    p.rebuildHeardChips();
    EXPECT_EQ (p.heardTerms, juce::StringArray ({"Bass", "Warm Tone", "Dark", "Mono", "Glide", "Reverb"}));
    EXPECT_EQ (p.currentVelmiraBaseLabel(), "Base: Preview a candidate, then Accept as Current");
    p.buildDetailsText ("Generated.");
    lines = detailLines (p);
    EXPECT_TRUE (lines.contains ("Detected: Bass / Mono"));
    EXPECT_TRUE (lines.contains ("Descriptors: Bass, warm_tone, dark"));
    EXPECT_TRUE (lines.contains ("Candidates: 3"));
    EXPECT_TRUE (lines.contains ("  1. Warm Bass / Safe Core / routed"));
    EXPECT_TRUE (lines.contains ("  2. Dark Bass / routed"));
    EXPECT_TRUE (lines.contains ("  3. Third / routed"));

    // Developer diagnostics only while the panel's diagnostics switch is on.
    result.developerFailureReason = "VELMIRA_SOMETHING";
    result.validationWarnings = {"w1", "w2"};
    p.buildDetailsText ("x");
    EXPECT_FALSE (p.detailsText.contains ("Developer diagnostics:"));
    p.featureFlags.intentPanelEnabled = true;
    p.buildDetailsText ("x");
    EXPECT_TRUE (p.detailsText.contains ("\nDeveloper diagnostics:\nVELMIRA_SOMETHING\nWarnings: w1 | w2\n"));

    // Statuses append to the details; an empty one only sets the line and its tone.
    const auto before = p.detailsText;
    p.setStatus ({}, true, false);
    EXPECT_EQ (p.detailsText, before);
    EXPECT_TRUE (p.statusIsError);
    p.setStatus ("Preview applied.", false, true);
    EXPECT_EQ (p.detailsText, before + "\nPreview applied.");
    EXPECT_TRUE (p.statusMarksCurrent);
    EXPECT_EQ (p.viewModel.state.detailsText, p.detailsText);
    EXPECT_EQ (p.detailsEditor.getText(), p.detailsText);
    p.detailsText.clear();
    p.setStatus ("Fresh start.", false, false);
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
    ASSERT_TRUE (registry()[0].key.endsWith (themes[0].name));
    ASSERT_TRUE (registry()[8].key.endsWith (themes[1].name));

    juce::Image sheet (juce::Image::ARGB, 4 * 480 + 5 * 10, 2 * 270 + 3 * 10, true);
    juce::Graphics g (sheet);
    for (int t = 0; t < 2; ++t)
    {
        CustomLookAndFeel look;
        look.loadTheme (registry()[(size_t) themes[t].row]);
        for (int state = 0; state < 4; ++state)
        {
            SCOPED_TRACE (juce::String (themes[t].name) + " state " + juce::String (state));
            clearPanelSettings();
            if (state >= 1)
                settings().setValue ("velmiraParticipationEnabled", true);
            if (state >= 2)
                settings().setValue ("velmiraWelcomeSeen", true);
            const int h = state >= 2 ? 270 : 266;
            auto panel = makePanel (480, h);
            panel->setLookAndFeel (&look);
            if (state == 3)
                typePrompt (*panel, {});

            const auto image = orlune::test::ui::paintToImage (*panel);
            // Every shown button has its text drawn; a disabled one dimmed.
            for (auto* child : panel->getChildren())
                if (auto* button = dynamic_cast<IntentPanel::RailButton*> (child); button != nullptr && button->isVisible())
                {
                    const auto area = button->getBounds().reduced (4, 3);
                    const auto face = image.getPixelAt (button->getX() + 3, button->getY() + button->getHeight() / 2);
                    EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (image, area, face, button->isEnabled() ? 40 : 8), 8)
                        << button->getButtonText();
                }
            if (state == 2)
            {
                EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (image, panel->promptEditor.getBounds(),
                                                                       juce::Colour (0xff0c1217), 40),
                           20)
                    << "the starter prompt is drawn on its card";
            }
            if (state == 3)
            {
                // The placeholder in its muted colour, nowhere near the typed text's.
                const juce::Colour card (0xff0c1217);
                const auto field = panel->promptEditor.getBounds();
                EXPECT_LT (orlune::test::ui::nearestDistance (image, field, card.overlaidWith (juce::Colour (0x7a7a919e))), 16);
                EXPECT_GT (orlune::test::ui::nearestDistance (image, field, card.overlaidWith (juce::Colour (0xe0dbebf5))), 60);
            }

            g.drawImageAt (image, 10 + state * 490, 10 + t * 280);
            panel->setLookAndFeel (nullptr);
        }
    }
    orlune::test::ui::writeToGallery (sheet, "prompt-panel-states.png");
}
} // namespace
