#include "ui/intent/VelmiraPlainWords.h"

namespace orlune::intent
{
namespace
{
// The variation labels a candidate's name starts with.
const char* const kVariationLabels[] = {"Safe Core",      "Richer Body",    "Living Motion",
                                        "Polished Space", "Playable Shape", "Character Edge"};

// Words of a name's description: lower case but "FX", without "generic", each word once, at
// its last place ("bass neuro bass" reads "neuro bass", "reverb reverb pad" "reverb pad").
juce::String describedWords (const juce::String& text)
{
    juce::StringArray words;
    words.addTokens (plainTerm (text), " ", {});
    words.removeEmptyStrings();
    juce::StringArray kept;
    for (int i = 0; i < words.size(); ++i)
    {
        const auto word = words[i].equalsIgnoreCase ("fx") ? juce::String ("FX") : words[i].toLowerCase();
        bool later = false;
        for (int j = i + 1; j < words.size() && !later; ++j)
            later = words[j].equalsIgnoreCase (word);
        if (!later && word != "generic")
            kept.add (word);
    }
    return kept.joinIntoString (" ");
}
} // namespace

juce::String plainCandidateName (const juce::String& presetName)
{
    auto name = presetName.trim();
    if (!name.endsWith (" Intent Candidate"))
        return plainTerm (name);
    name = name.dropLastCharacters (juce::String (" Intent Candidate").length()).trim();
    for (const auto* label : kVariationLabels)
        if (name.startsWith (label))
        {
            auto rest = name.substring (juce::String (label).length()).trim();
            if (rest.startsWith ("/"))
                rest = rest.substring (1);
            const auto words = describedWords (rest);
            return words.isEmpty() ? juce::String (label) : juce::String (label) + ": " + words;
        }
    return describedWords (name);
}

juce::String plainSeedSource (const juce::String& source)
{
    if (source == "processor_parameter_defaults_from_createLayout" || source == "factory_init_preset_dahdsr")
        return "Init sound";
    if (source == "current_loaded_patch")
        return "Current sound";
    if (source.startsWith ("library:"))
        return "Library preset '" + source.fromFirstOccurrenceOf ("library:", false, false) + "'";
    return plainTerm (source);
}

juce::String plainTerm (const juce::String& term)
{
    return term.replaceCharacter ('_', ' ').trim();
}

juce::StringArray plainTerms (const juce::StringArray& terms)
{
    juce::StringArray plain;
    for (const auto& term : terms)
        plain.add (plainTerm (term));
    return plain;
}

juce::String plainNote (const juce::String& note)
{
    static const char* const kNotes[][2] = {
        {"Genre-only prompt: SoundType defaulted from genre bias (D4).", "The genre chose the kind of sound."},
        {"Riser is routed through the safe FX recipe class in Phase 2C.", "A riser is made as an FX sound."},
        {"Riser routed to FX because Phase 2C only writes the approved APVTS parameter slice.",
         "A riser is made as an FX sound."},
        {"Chord request routed to Keys recipe class for this APVTS-only prototype.", "A chord is made as a keys sound."},
        {"Texture routed to Texture/Drone-safe APVTS mapping; no sample or Zuzorudiv generation is used.",
         "A texture is made from the synth's own oscillators, without samples."},
        {"Init state contains fewer parameters than expected; verify build registration and APVTS layout.",
         "The init sound holds fewer settings than expected."},
    };
    for (const auto& row : kNotes)
        if (note == row[0])
            return row[1];
    return plainTerm (note);
}

const char* plainOutcomeName (VelmiraUserOutcomeKind kind) noexcept
{
    switch (kind)
    {
        case VelmiraUserOutcomeKind::Success: return "Success";
        case VelmiraUserOutcomeKind::PartialSuccess: return "Partial success";
        case VelmiraUserOutcomeKind::CleanupSuccess: return "Clean-up done";
        case VelmiraUserOutcomeKind::SafeNoMutation: return "Nothing changed";
        case VelmiraUserOutcomeKind::SuggestCreate: return "Use Create";
        case VelmiraUserOutcomeKind::PreviewRestored: return "Preview restored";
        case VelmiraUserOutcomeKind::HardSafetyFailure: break;
    }
    return "Stopped safely";
}

const char* plainTransformTaskName (OrluneTransformTaskType type) noexcept
{
    switch (type)
    {
        case OrluneTransformTaskType::AtomicCleanup: return "Remove an effect";
        case OrluneTransformTaskType::ParameterDelta: return "Adjust the sound's settings";
        case OrluneTransformTaskType::FxDelta: return "Adjust the effects";
        case OrluneTransformTaskType::CreativeBroad: return "Reshape the sound";
        case OrluneTransformTaskType::UnknownNoMutation: return "Not understood";
        case OrluneTransformTaskType::NewSoundInTransform: return "A new sound";
        case OrluneTransformTaskType::None: break;
    }
    return "None";
}
} // namespace orlune::intent
