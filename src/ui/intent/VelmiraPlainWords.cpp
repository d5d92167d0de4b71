/*
 * Turns the engine's tokens, candidate names and notes into short readable text; the functions
 * take their input by argument and keep no state between calls. Most of them end in plainTerm,
 * which swaps underscores for spaces, so a text that matches no special case still comes out
 * readable. Candidate names also pass through describedWords, which lower-cases and removes
 * repeats. A Transform's name joins the base name to the words changeWordsOf distils from the
 * prompt, under fixed length limits. Matching of labels, sources and notes is by exact text, so
 * the literals here must equal the engine's.
 */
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
    // The duplicate check looks ahead rather than back, and that is what keeps the last occurrence
    // of a repeated word and drops the earlier ones.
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

// The words of a text, each run of white space one space.
juce::String singleSpaced (const juce::String& text)
{
    // The empty quote set makes quotation marks ordinary characters, so quoted words are split
    // like the others.
    auto words = juce::StringArray::fromTokens (text, " \t\r\n", {});
    words.removeEmptyStrings();
    return words.joinIntoString (" ");
}

// A name a preset file can take: no folder separators.
juce::String withoutSeparators (const juce::String& name)
{
    return name.replaceCharacters ("/\\", "--");
}

// The prompt of a Transform as the change it names: "Please make it brighter!" reads
// "brighter", "Shorter release." "shorter release".
juce::String changeWordsOf (const juce::String& prompt)
{
    // A longer filler must stand before its own beginning: with "make" ahead of "make it", the
    // prompt "make it brighter" would leave "it brighter".
    static const char* const kFiller[] = {"please", "can you", "could you", "can we", "make it", "make the",
                                          "make",   "give it", "just",      "now"};
    const auto cleaned = singleSpaced (prompt).trimCharactersAtEnd (".!?,;: ");
    auto change = cleaned;
    for (bool trimmed = true; trimmed;)
    {
        // Passes repeat until one strips nothing, so stacked fillers go in whatever order they
        // were typed. The space added to the filler limits the match to whole words: "nowhere"
        // does not lose its "now".
        trimmed = false;
        for (const auto* filler : kFiller)
            if (const juce::String word (filler); change.startsWithIgnoreCase (word + " "))
            {
                change = change.substring (word.length() + 1).trimStart();
                trimmed = true;
            }
    }
    // The 7 characters are " please" with its space: "shorter release, please" becomes "shorter
    // release," and then loses the comma.
    if (change.endsWithIgnoreCase (" please"))
        change = change.dropLastCharacters (7).trimEnd().trimCharactersAtEnd (",");
    // Stripping can use up everything: "now , please" loses "now ", then " please", then the
    // comma, and so returns to the cleaned prompt. A prompt of punctuation alone is empty either
    // way.
    if (change.isEmpty())
        change = cleaned;

    // Lower case to follow the name, but an acronym ("FM", "TB") keeps its capitals.
    const auto first = change.upToFirstOccurrenceOf (" ", false, false);
    // Only the first letter is lowered, so "More FM" reads "more FM". A single capital such as "A"
    // does not count as an acronym.
    if (!(first.length() > 1 && first == first.toUpperCase()))
        change = change.substring (0, 1).toLowerCase() + change.substring (1);

    constexpr int kLongestChange = 40;
    if (change.length() > kLongestChange)
    {
        // The search covers 41 characters so that a word ending exactly at the 40th is kept whole.
        // With no space in that stretch the text is cut hard at 40.
        const auto cut = change.substring (0, kLongestChange + 1).lastIndexOfChar (' ');
        change = change.substring (0, cut > 0 ? cut : kLongestChange).trimEnd().trimCharactersAtEnd (",;:");
    }
    return change;
}
} // namespace

// Trims first, since trailing white space would hide the suffix. "Living Motion / neuro_bass Bass
// Intent Candidate" loses the suffix, then the label and slash, and " neuro_bass Bass" becomes
// "neuro bass", giving "Living Motion: neuro bass". If only "generic" follows the label, the label
// stands alone.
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
    // A suffixed name without a known label is described whole, so it is lower-cased and loses its
    // repeats too.
    return describedWords (name);
}

juce::String soundNameOf (const juce::String& plainName)
{
    return withoutSeparators (plainName.replace (": ", " ").trim());
}

juce::String transformedSoundName (const juce::String& baseName, const juce::String& prompt)
{
    constexpr int kLongestName = 64;
    auto base = singleSpaced (baseName);
    if (base.isEmpty())
        base = "Init";
    // At most 40 characters come back, so the shortening below leaves the base at least 64 - 2 -
    // 40 = 22.
    const auto change = changeWordsOf (prompt);
    if (change.isEmpty())
        return withoutSeparators (base);
    auto name = base + ", " + change;
    if (name.length() > kLongestName)
    {
        // The earliest changes go first; the sound's own name and the latest change stay.
        const auto root = base.upToFirstOccurrenceOf (", ", false, false);
        // "Safe Core hall reverb pad, shorter release" (42) with "brighter with more movement"
        // (27) would make 71. The root before the first ", " has 25 characters, within the 35
        // allowed, so the result is "Safe Core hall reverb pad, brighter with more movement".
        name = root.substring (0, juce::jmax (1, kLongestName - 2 - change.length())).trimEnd() + ", " + change;
    }
    return withoutSeparators (name);
}

juce::String plainSeedSource (const juce::String& source)
{
    if (source == "processor_parameter_defaults_from_createLayout" || source == "factory_init_preset_dahdsr")
        return "Init sound";
    if (source == "current_loaded_patch")
        return "Current sound";
    // Only the first "library:" is removed, so a preset name with a colon of its own stays whole.
    if (source.startsWith ("library:"))
        return "Library preset '" + source.fromFirstOccurrenceOf ("library:", false, false) + "'";
    return plainTerm (source);
}

juce::String plainTerm (const juce::String& term)
{
    // Trimming comes after the replacement, so underscores at either end vanish as well. Inner
    // runs stay as several spaces.
    return term.replaceCharacter ('_', ' ').trim();
}

juce::StringArray plainTerms (const juce::StringArray& terms)
{
    // Order and count are kept, empty terms included, so an index into the result matches the
    // input.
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
    // The whole note has to match, case and punctuation included. A note the engine words
    // differently falls through to plainTerm and shows nearly as written.
    for (const auto& row : kNotes)
        if (note == row[0])
            return row[1];
    return plainTerm (note);
}

const char* plainOutcomeName (VelmiraUserOutcomeKind kind) noexcept
{
    // Without a default label, compilers can warn when a new outcome has no name here.
    // HardSafetyFailure and values outside the enum share the final return.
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
