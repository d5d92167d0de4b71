// The prompt-to-patch panel's technical details: a report of the mode, the base and the last
// result, followed by every status message since it was built.

#include "ui/intent/OrluneDevIntentPanel.h"

#include "processor/PluginProcessor.h"
#include "ui/intent/VelmiraModeNames.h"
#include "ui/intent/VelmiraPlainWords.h"

namespace orlune::intent
{
namespace
{
// An empty list adds nothing, so the report never shows a heading without entries.
void appendListLine (juce::String& text, const char* heading, const juce::StringArray& list, const char* separator)
{
    if (!list.isEmpty())
        text << heading << list.joinIntoString (separator) << "\n";
}
} // namespace

// Turns an identifier into words with capitals: "super_saw-lead" becomes "Super Saw Lead". The
// rest of each word is lowered, so "FM_bass" becomes "Fm Bass". The token is taken by value, so
// the caller's string is untouched.
juce::String OrluneDevIntentPanel::prettyToken (juce::String token)
{
    token = token.replaceCharacter ('_', ' ').replaceCharacter ('-', ' ').trim();
    if (token.isEmpty())
        return token;

    // Split at every space, so two spaces in a row keep an empty word between them.
    juce::StringArray words;
    for (int start = 0;;)
    {
        const int space = token.indexOfChar (start, ' ');
        // When start already stands on a space, the substring is empty. "a__b" gives "a", "" and
        // "b", and joining them brings both spaces back.
        words.add (token.substring (start, space < 0 ? token.length() : space));
        if (space < 0)
            break;
        start = space + 1;
    }
    for (auto& word : words)
        if (word.isNotEmpty())
            word = word.substring (0, 1).toUpperCase() + word.substring (1).toLowerCase();
    return words.joinIntoString (" ");
}

// The panel's id and index and the processor's own flag must agree. If either side has dropped the
// preview, it no longer counts as live.
bool OrluneDevIntentPanel::hasLivePreview() const
{
    return activePreviewCandidateId.isNotEmpty() && activePreviewCandidateIndex >= 0 && processor.isIntentPreviewActive();
}

// Looser than hasLivePreview on purpose of the check: a trace of a preview on either side is
// enough to offer the way back.
bool OrluneDevIntentPanel::canRestorePrevious() const
{
    return isReady() && (activePreviewCandidateId.isNotEmpty() || processor.isIntentPreviewActive());
}

// The first test that holds decides, so the order is a ranking: a live preview hides an accepted
// sound, and an accepted sound hides a saved one. baseStateCode ranks the same states in the same
// order, so a change here usually needs one there.
juce::String OrluneDevIntentPanel::currentVelmiraBaseLabel() const
{
    // Indices count from 0 and the text from 1, so index 1 reads as "Candidate 2".
    if (transformBaseInterlockVisible || hasLivePreview())
        return "Base: Previewing Candidate " + juce::String (activePreviewCandidateIndex + 1) + " - not current";
    if (accepted)
    {
        if (manualEditsSinceAccept)
            return "Base: Current sound with manual edits";
        // A sound can be marked accepted without a known candidate index, and then no number can
        // be named.
        if (acceptedCurrentCandidateIndex < 0)
            return "Base: Current sound";
        return "Base: Candidate " + juce::String (acceptedCurrentCandidateIndex + 1) + " accepted as Current";
    }
    if (acceptedAndSaved)
        return manualEditsSinceAccept ? "Base: Current sound with manual edits" : "Base: Saved preset";
    if (restoredPreviousIsCurrent)
        return "Base: Restored previous sound";
    if (lastResult.passed && !lastResult.candidates.isEmpty())
        return "Base: Preview a candidate, then Accept as Current";
    if (!hasVelmiraContext())
        return "Base: No Velmira sound yet";
    return "Base: Current sound";
}

// Builds the report afresh from lastResult and replaces the old text, so lines added by
// appendDetailLine are lost. Callers must set lastResult first and append extra lines afterwards.
void OrluneDevIntentPanel::buildDetailsText (const juce::String& line)
{
    const auto& result = lastResult;
    juce::String text;
    text << "ORLUNE VELMIRA" << " TECHNICAL DETAILS\n";
    text << line << "\n\n";
    text << "Mode: " << velmiraModeLongName (modeIndex) << "\n";
    text << currentVelmiraBaseLabel() << "\n";
    if (modeReasonText.isNotEmpty())
        text << "Mode decision: " << modeReasonText << "\n";
    if (result.seedSource.isNotEmpty())
        text << "Seed: " << plainSeedSource (result.seedSource) << "\n";
    if (result.resolved)
    {
        text << "Outcome: " << plainOutcomeName (result.userOutcomeKind) << "\n";
        if (result.transformTaskType != OrluneTransformTaskType::None)
            text << "Transform task: " << plainTransformTaskName (result.transformTaskType) << "\n";
    }

    if (result.passed)
    {
        const auto& spec = result.spec;
        juce::StringArray notes;
        // Notes are compared after translation, so two different notes that read the same in plain
        // words appear once.
        for (const auto& note : spec.fallbackNotes)
            notes.addIfNotAlreadyThere (plainNote (note));
        juce::StringArray plainSeedNotes;
        for (const auto& note : seedNotes)
            plainSeedNotes.add (plainNote (note));

        if (resultNamesItsSoundType (result))
            text << "Detected: " << prettyToken (soundTypeName (spec.soundType)) << " / "
                 << prettyToken (polyphonyName (spec.polyphony)) << "\n";
        else
            text << "Detected: a change to the current sound\n";
        appendListLine (text, "Descriptors: ", plainTerms (spec.descriptors), ", ");
        appendListLine (text, "Performance: ", plainTerms (spec.performanceDescriptors), ", ");
        appendListLine (text, "FX: ", plainTerms (spec.fxDescriptors), ", ");
        appendListLine (text, "Fallbacks: ", notes, " | ");
        appendListLine (text, "Seed notes: ", plainSeedNotes, " | ");

        // The routing note is the generation's (every attempt plans the same type), told once
        // unless a fallback already says it; each line names its own candidate.
        juce::String routingNote;
        for (const auto& recipe : result.recipes)
            if (recipe.routingNote.isNotEmpty())
            {
                routingNote = plainNote (recipe.routingNote);
                break;
            }
        text << "\nCandidates: " << result.candidates.size() << "\n";
        // Both sides are in plain words by now, which is what makes the comparison with the
        // fallbacks meaningful.
        if (routingNote.isNotEmpty() && !notes.contains (routingNote))
            text << "Note: " << routingNote << "\n";
        for (int i = 0; i < result.candidates.size(); ++i)
            text << "  " << (i + 1) << ". " << candidatePlainName (i) << "\n";
    }
    else if (result.userMessage.isNotEmpty())
    {
        text << "Result: " << result.userMessage << "\n";
    }
    // The developer's reasons, validation findings and rule codes stay in the reports and the
    // data log; the user reads the result in words.

    detailsText = text;
    // The false flag sets the text without sending a change message to the editor's listeners.
    detailsEditor.setText (detailsText, false);
    publishViewModel();
}

void OrluneDevIntentPanel::appendDetailLine (const juce::String& line)
{
    // With no report yet, the line becomes part of a new one, placed under its title.
    if (detailsText.isEmpty())
    {
        buildDetailsText (line);
        return; // the rebuild already put the text in place and published it
    }
    detailsText << "\n" << line;
    detailsEditor.setText (detailsText, false);
    publishViewModel();
}

// Sets the three status fields before adding to the details, because appendDetailLine publishes
// the view model and would otherwise publish the old status.
void OrluneDevIntentPanel::setStatus (const juce::String& text, bool isError, bool marksCurrent)
{
    statusText = text;
    statusIsError = isError;
    statusMarksCurrent = marksCurrent;
    // An empty text clears the status without leaving a blank line in the details.
    if (text.isNotEmpty())
        appendDetailLine (text);
    // Needed for the empty text, where nothing above has published the change.
    publishViewModel();

    // Repaints just the strip and a 6 pixel margin around it, cut to the panel, instead of the
    // whole panel.
    const auto area = statusStripBounds.toNearestInt().expanded (6).getIntersection (getLocalBounds());
    if (!area.isEmpty())
        repaint (area);
}
} // namespace orlune::intent
