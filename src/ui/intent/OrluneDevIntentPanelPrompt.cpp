// What shapes the prompt before a generation: the mode, chosen from the prompt until the
// user picks one, the starter prompts, and the chips of what the last generation heard.

#include "ui/intent/OrluneDevIntentPanel.h"

#include "core/GlobalUiProps.h"
#include "intent/IntentLexicon.h"
#include "ui/intent/VelmiraModeNames.h"
#include "ui/intent/VelmiraStarterPrompts.h"

#include <juce_data_structures/juce_data_structures.h>

namespace orlune::intent
{
namespace
{
// The stored value is the index of the starter prompt to hand out next, not of the one shown last.
constexpr const char* kStarterCursorKey = "velmiraStarterPromptCursor";
} // namespace

// Manual and automatic choices both end here. The mode is clamped first and the buttons are
// compared with the clamped value, so exactly one is selected: a mode of 5 selects button 2.
// Automatic changes pass false for showInDetails and so leave the details text alone.
void OrluneDevIntentPanel::applyModeIndex (int mode, const juce::String& reason, bool showInDetails)
{
    modeIndex = juce::jlimit (0, 2, mode);
    modeReasonText = reason;
    for (int i = 0; i < 3; ++i)
    {
        modeButtons[(size_t) i].selected = i == modeIndex;
        modeButtons[(size_t) i].repaint();
    }
    if (showInDetails)
        buildDetailsText (reason.isNotEmpty() ? reason : "Mode changed to " + juce::String (velmiraModeLongName (modeIndex)) + ".");
    publishViewModel();
    repaint();
}

// The flag stops updateAutoModeFromPrompt() from changing the mode while it stays set. The trimmed
// prompt is kept as it was at the moment of the choice.
void OrluneDevIntentPanel::setModeIndexFromUser (int mode)
{
    modeManuallySelected = true;
    promptAtManualSelection = promptEditor.getText().trim();
    applyModeIndex (mode, "Manual: " + juce::String (velmiraModeShortName (mode)), true);
}

// One sign is enough. The indices use -1 for none, which is why 0 already counts as a candidate.
bool OrluneDevIntentPanel::hasVelmiraContext() const noexcept
{
    return velmiraSoundInSession || activePreviewCandidateId.isNotEmpty() || activePreviewCandidateIndex >= 0 ||
           acceptedCandidateIndex >= 0 || accepted;
}

// A manual choice wins, then an empty prompt keeps the current mode, and only after that is the
// text examined. The first two cases change nothing but the reason text.
void OrluneDevIntentPanel::updateAutoModeFromPrompt (bool)
{
    const auto prompt = promptEditor.getText().trim();
    if (modeManuallySelected)
    {
        modeReasonText = "Manual: " + juce::String (velmiraModeShortName (modeIndex));
        repaint();
        return;
    }
    if (prompt.isEmpty())
    {
        modeReasonText = "Auto mode ready";
        repaint();
        return;
    }

    // Create is the starting point. With no suggestion, mode 2 stays 2 if there is context and
    // falls to 0 if there is none.
    int mode = 0;
    juce::String prefix = "Auto: ";
    if (const auto suggested = IntentLexicon::suggestSeedMode (prompt))
    {
        mode = *suggested;
    }
    else
    {
        // Without a suggestion a Transform or a Library Seed in progress keeps its mode.
        prefix = "Context: ";
        if (hasVelmiraContext() && (modeIndex == 1 || modeIndex == 2))
            mode = modeIndex;
    }
    // An out-of-range suggestion becomes Create here; left to the clamp in applyModeIndex(), a 3
    // would turn into mode 2.
    if (mode < 0 || mode > 2)
        mode = 0;
    applyModeIndex (mode, prefix + velmiraModeShortName (mode), false);
}

// Each call moves the stored cursor on, so call it once per prompt to be shown. In a bank of 10,
// cursor 9 returns 9 and stores 0. With nothing stored, the millisecond counter picks the starting
// point.
int OrluneDevIntentPanel::nextVelmiraStarterPromptIndex()
{
    auto& settings = orlune::ui::getGlobalUiProps();
    const int fallback = (int) (juce::Time::getMillisecondCounter() % (juce::uint32) kNumStarterPrompts);
    const int cursor = settings.containsKey (kStarterCursorKey) ? settings.getIntValue (kStarterCursorKey) : fallback;
    // The remainder keeps the sign of the cursor: a stored -3 in a bank of 10 gives -3, which the
    // addition turns into 7.
    int index = cursor % kNumStarterPrompts;
    if (index < 0)
        index += kNumStarterPrompts;
    settings.setValue (kStarterCursorKey, (index + 1) % kNumStarterPrompts);
    settings.saveIfNeeded();
    return index;
}

// An automatic call gives way to text the user has edited; a call the user asked for replaces it.
void OrluneDevIntentPanel::applyStarterPrompt (int index, bool requestedByUser)
{
    const auto& bank = velmiraStarterPromptBank();
    if (!requestedByUser && promptEditedByUser)
    {
        // The user's own text stays unless it is still the starter prompt shown last.
        if (starterPromptIndex < 0 || starterPromptIndex >= kNumStarterPrompts)
            return;
        if (promptEditor.getText().trim() != juce::String (bank[(size_t) starterPromptIndex].prompt).trim())
            return;
    }

    // An index outside the bank takes the nearest end rather than failing, so the array access
    // below stays in range.
    const int row = juce::jlimit (0, kNumStarterPrompts - 1, index);
    starterPromptIndex = row;
    // The flag is up only while the text is being replaced. The false given to setText asks the
    // editor not to announce the change, which is why button, mode and chips are refreshed by hand
    // below.
    applyingStarterPrompt = true;
    promptEditor.setText (bank[(size_t) row].prompt, false);
    promptEditor.setCaretPosition (0);
    applyingStarterPrompt = false;
    // The text now counts as a starter again, so a later automatic call may replace it.
    promptEditedByUser = false;

    updateGenerateButtonState();
    updateAutoModeFromPrompt();
    rebuildHeardChips();
    if (requestedByUser)
        setStatus ("Starter idea loaded. Generate when ready.", false, accepted);
}

// Derives the chips from lastResult alone, so call it after changing that. Outcome chips come
// first, then the heard terms if the result passed and its preview was not restored, and a
// fallback if the list is still empty.
void OrluneDevIntentPanel::rebuildHeardChips()
{
    heardTerms.clear();
    const auto& result = lastResult;

    bool heardTermsApply = result.passed;
    if (result.resolved)
    {
        using Outcome = VelmiraUserOutcomeKind;
        const auto outcome = result.userOutcomeKind;
        heardTermsApply = outcome != Outcome::PreviewRestored && result.passed;
        if (outcome == Outcome::PreviewRestored)
            heardTerms.add ("Preview restored");
        else if (!result.passed && outcome == Outcome::HardSafetyFailure)
            heardTerms.add ("Unchanged");
        else if (!result.passed && outcome == Outcome::SuggestCreate)
            heardTerms.addArray ({"Unchanged", "Use Create"});
        else if (!result.passed && outcome == Outcome::SafeNoMutation)
        {
            // These fixed texts go straight into the list, past the formatting and the limit in
            // addHeardChip(). A reason of "drum_request" gives "Unchanged" and "No drums".
            const auto& reason = result.finalFailureReason;
            heardTerms.addArray ({"Unchanged", reason == "drum_request"          ? "No drums"
                                               : reason == "genre_without_sound" ? "Needs a sound"
                                                                                 : "Needs direction"});
        }
    }

    if (heardTermsApply)
    {
        // The order sets the priority, because addHeardChip() stops at six: a sound type and five
        // distinct descriptors leave no room for performance or effect terms.
        const auto& spec = result.spec;
        if (resultNamesItsSoundType (result))
            addHeardChip (soundTypeName (spec.soundType));
        for (const auto* list : {&spec.descriptors, &spec.performanceDescriptors, &spec.fxDescriptors})
            for (const auto& term : *list)
                addHeardChip (term);
    }

    if (heardTerms.isEmpty())
        heardTerms.add (result.resolved ? "Ready" : "Describe a sound");
    publishViewModel();
}

bool OrluneDevIntentPanel::resultNamesItsSoundType (const OrluneIntentResult& result)
{
    return result.transformTaskType == OrluneTransformTaskType::None;
}

// Duplicates are compared after formatting and without regard to case, so two terms that format to
// "Warm" and "warm" make one chip. Empty results and anything beyond six are dropped silently.
void OrluneDevIntentPanel::addHeardChip (const juce::String& term)
{
    const auto chip = prettyToken (term);
    if (chip.isNotEmpty() && !heardTerms.contains (chip, true) && heardTerms.size() < 6)
        heardTerms.add (chip);
}
} // namespace orlune::intent
