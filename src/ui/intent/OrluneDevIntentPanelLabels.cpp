// Candidate names and the panel's short texts: the human long label and one-word tag of each
// slot, its tooltip, and the base and status lines shortened for the status strip.

#include "ui/intent/OrluneDevIntentPanel.h"

#include "ui/intent/VelmiraPlainWords.h"

namespace orlune::intent
{
namespace
{
// Builds the short texts the panel shows for candidates, the base and status messages. A
// candidate's name is sought in its report, then in its preset name, then in its axis, and is
// reduced to an entry of one fixed table where the text mentions one. The tag is derived from the
// finished long name, so name and tag agree whenever that name is in the table. These methods read
// the panel's state without changing it, and an index outside the candidate list gets a fallback
// instead of an error. Axis values index the table directly, so its order must follow the enum.
struct VariationName
{
    const char* longName;
    const char* tag;
};

// In axis order.
const VariationName kVariationNames[] = {
    {"Safe Core", "Core"},          {"Richer Body", "Body"},    {"Living Motion", "Motion"},
    {"Polished Space", "Space"}, {"Playable Shape", "Play"}, {"Character Edge", "Edge"},
};

// The first long name the text mentions, ignoring case, or null.
const VariationName* mentionedVariation (const juce::String& text)
{
    // Table order decides when a text mentions several names: "Living Motion with Safe Core" gives
    // Safe Core. The returned pointer refers to the static table and stays valid.
    for (const auto& name : kVariationNames)
        if (text.containsIgnoreCase (name.longName))
            return &name;
    return nullptr;
}

juce::String slotNumber (int index)
{
    return juce::String (index + 1);
}
} // namespace

// Blank text, malformed JSON, a top-level value that is not an object and a missing property all
// give an empty string, so callers have a single failure case to test.
juce::String OrluneDevIntentPanel::reportStringProperty (const juce::String& reportJson, const char* property)
{
    if (reportJson.trim().isEmpty())
        return {};
    const auto parsed = juce::JSON::parse (reportJson);
    if (!parsed.isObject())
        return {};
    return parsed.getProperty (property, {}).toString().trim();
}

// A slot's name and axis come from its candidate's own report: the result's recipes are one
// per attempt, rejected ones included, so their positions are not slot numbers.
VelmiraVariationAxis OrluneDevIntentPanel::candidateAxis (int index) const
{
    if (index < 0 || index >= candidateCount())
        return VelmiraVariationAxis::SafeCore;
    const auto axis = reportStringProperty (lastResult.candidates.getReference (index).reportJson, "variationAxis");
    // The first axis needs no test, because a missing or unknown name ends at SafeCore below
    // anyway.
    for (int value = 1; value <= (int) VelmiraVariationAxis::ExperimentalEdge; ++value)
        if (axis.equalsIgnoreCase (variationAxisName ((VelmiraVariationAxis) value)))
            return (VelmiraVariationAxis) value;
    return VelmiraVariationAxis::SafeCore;
}

juce::String OrluneDevIntentPanel::axisShortLabel (VelmiraVariationAxis axis)
{
    const auto value = (int) axis;
    // The range check comes before the table lookup, so an axis added to the enum without a table
    // row shows as "Variant" instead of reading past the end.
    return value >= 0 && value < (int) std::size (kVariationNames) ? kVariationNames[value].tag : "Variant";
}

// Reduces free text to a name of at most two words unless the table supplies one. "Velmira
// Candidate Warm Hall Pad / take 2" loses the part from the slash, then the two filler words, and
// the remaining "Warm Hall Pad" becomes "Warm Hall".
juce::String OrluneDevIntentPanel::cleanCandidateLabel (juce::String label, VelmiraVariationAxis)
{
    label = label.trim();
    if (label.isEmpty())
        return {};
    if (label.containsChar ('/'))
        label = label.upToFirstOccurrenceOf ("/", false, false).trim();
    // The longer phrase must go first: removing "Candidate" before it would leave a stray "Intent"
    // in the label.
    for (const char* word : {"Intent Candidate", "Velmira", "Candidate"})
        label = label.replace (word, "", true);
    label = label.trim();

    // Returns the table's own spelling and drops the rest, so "richer body 2" becomes "Richer
    // Body".
    if (const auto* named = mentionedVariation (label))
        return named->longName;

    juce::StringArray tokens;
    tokens.addTokens (label, " -_/|", "\"'()[]{}");
    // Adjacent separators produce empty tokens, which would otherwise count as one of the two
    // words taken below.
    tokens.removeEmptyStrings (true);
    if (tokens.isEmpty())
        return {};
    if (tokens.size() == 1)
        return tokens[0].trim();
    return (tokens[0] + " " + tokens[1]).trim();
}

juce::String OrluneDevIntentPanel::candidateLongLabel (int index) const
{
    if (index < 0 || index >= candidateCount())
        return "Candidate " + slotNumber (index);
    const auto axis = candidateAxis (index);
    const auto& candidate = lastResult.candidates.getReference (index);
    // A name made only of filler, such as "Velmira Candidate", cleans to nothing and falls through
    // to the preset name, then to the axis tag.
    if (auto cleaned = cleanCandidateLabel (reportStringProperty (candidate.reportJson, "variationName"), axis);
        cleaned.isNotEmpty())
        return cleaned;
    if (auto cleaned = cleanCandidateLabel (candidate.presetInfo.name, axis); cleaned.isNotEmpty())
        return cleaned;
    return axisShortLabel (axis);
}

juce::String OrluneDevIntentPanel::candidateShortLabel (int index) const
{
    // Uses the long label before the axis, so a name from the table keeps its matching tag even if
    // the report gives another axis.
    if (const auto* named = mentionedVariation (candidateLongLabel (index)))
        return named->tag;
    return axisShortLabel (candidateAxis (index));
}

juce::String OrluneDevIntentPanel::candidateTooltip (int index) const
{
    if (index < 0 || index >= candidateCount())
        return {};
    const auto longLabel = candidateLongLabel (index);
    auto tooltip = "Candidate " + slotNumber (index) + " - " + longLabel;
    if (const auto tag = candidateShortLabel (index); tag.isNotEmpty())
        tooltip << " (" << tag << ")";
    // The name's description ("Hall reverb pad"), or the whole name when it is not the label's
    // (a Transform's, which names its base, never is).
    const auto plainName = candidatePlainName (index);
    // With the label "Living Motion", a plain name "Living Motion: hall reverb pad" adds the line
    // "Hall reverb pad". The search is case-sensitive and gives an empty string when the label and
    // colon are not found, which leads to the whole-name branch.
    if (const auto description = plainName.fromFirstOccurrenceOf (longLabel + ": ", false, false);
        description.isNotEmpty())
        tooltip << "\n" << description.substring (0, 1).toUpperCase() << description.substring (1);
    else if (plainName.isNotEmpty() && (namesTransformedSound() || !plainName.containsIgnoreCase (longLabel)))
        tooltip << "\n" << plainName;
    return tooltip;
}

bool OrluneDevIntentPanel::namesTransformedSound() const noexcept
{
    return lastResult.seedMode == OrluneSeedMode::VariationOfCurrent && transformedName.isNotEmpty();
}

juce::String OrluneDevIntentPanel::candidatePlainName (int index) const
{
    if (index < 0 || index >= candidateCount())
        return {};
    // A Transform's candidates change one sound: each is that sound with the change, whatever
    // kind of sound the words of the change alone would plan.
    if (namesTransformedSound())
        return transformedName;
    return plainCandidateName (lastResult.candidates.getReference (index).presetInfo.name);
}

juce::String OrluneDevIntentPanel::candidateSoundName (int index) const
{
    return soundNameOf (candidatePlainName (index));
}

// The first matching state wins, so the order matters. A preview is reported ahead of an accepted
// base, and manual edits ahead of the candidate number, because an edited sound is no longer just
// that candidate.
juce::String OrluneDevIntentPanel::compactVelmiraBaseLabel() const
{
    // The interlock can show without a preview index, and numbering -1 would print "Candidate 0",
    // so that case gets its own wording.
    if (transformBaseInterlockVisible)
        return activePreviewCandidateIndex < 0
                   ? juce::String ("Previewing - not Current")
                   : "Previewing Candidate " + slotNumber (activePreviewCandidateIndex) + " - not Current";
    if (hasLivePreview())
        return "Previewing Candidate " + slotNumber (activePreviewCandidateIndex) + " - not Current";
    if (accepted)
    {
        if (manualEditsSinceAccept)
            return "Base: Current sound + edits";
        if (acceptedCurrentCandidateIndex >= 0)
            return "Base: Candidate " + slotNumber (acceptedCurrentCandidateIndex) + " is Current";
        return "Base: Current sound";
    }
    if (acceptedAndSaved)
        return manualEditsSinceAccept ? "Base: Current sound + edits" : "Base: Saved preset";
    if (restoredPreviousIsCurrent)
        return "Base: Restored previous";
    if (lastResult.passed && candidateCount() > 0)
        return "Base: Preview a candidate";
    // Claims that there is no sound only when all four signs of one are absent; otherwise the
    // general label below is used.
    if (activePreviewCandidateId.isEmpty() && !velmiraSoundInSession && activePreviewCandidateIndex < 0 &&
        acceptedCandidateIndex < 0)
        return "Base: No Velmira sound";
    return "Base: Current sound";
}

// Recognises messages by their wording, so changing a status text elsewhere can stop it from being
// shortened here. "Candidate 2 is now Current" becomes "Candidate 2 is Current. Transform or
// Save."
juce::String OrluneDevIntentPanel::compactStatusMessage (juce::String status)
{
    status = status.trim();
    if (status.isEmpty())
        return {};
    for (int i = 1; i <= 4; ++i)
    {
        const juce::String n (i);
        if (status.startsWithIgnoreCase ("Previewing " + n) && status.containsIgnoreCase ("not Current"))
            return "Preview Candidate " + n + " - not Current";
        if (status.startsWithIgnoreCase ("Candidate " + n) && status.containsIgnoreCase ("is now Current"))
            return "Candidate " + n + " is Current. Transform or Save.";
        if (status.containsIgnoreCase ("Candidate " + n + " is only previewed"))
            return "Accept Candidate " + n + " as Current before Transforming.";
    }
    if (status.containsIgnoreCase ("This candidate is only previewed"))
        return "Accept this preview as Current before Transforming.";
    if (status.startsWithIgnoreCase ("Preview a candidate"))
        return "Accept as Current to enable Save Preset.";
    if (status.startsWithIgnoreCase ("Opening Save Preset"))
        return "Opening Save Preset dialog.";
    if (status.startsWithIgnoreCase ("Transform stopped"))
        return "Transform stopped. Your patch is unchanged.";
    // Removed before the length test, so a message that fits without this sentence is shown whole.
    if (status.containsIgnoreCase ("Base preserved: Current sound"))
        status = status.replace (" Base preserved: Current sound.", "");
    // Keeps the result within 72 characters: 72 pass unchanged, while 73 or more are cut to at
    // most 69 plus three dots.
    if (status.length() >= 73)
        return status.substring (0, 69).trim() + "...";
    return status;
}
} // namespace orlune::intent
