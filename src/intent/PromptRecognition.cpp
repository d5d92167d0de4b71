#include "intent/PromptRecognition.h"

#include "intent/GenerationClassification.h"
#include "intent/IntentLexicon.h"
#include "intent/PromptText.h"
#include "intent/compiler/PromptPredicates.h"
#include "intent/compiler/SoundClassWords.h"
#include "intent/lexicon/RecognitionWords.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace orlune::intent
{
namespace
{
// The prompt's words as the lexicon matches them, one space before, between and after.
juce::String matchedWordsOf (const juce::String& prompt)
{
    return IntentLexicon::normalizeForMatching (boundForMatching (cleanPrompt (prompt)));
}

juce::String textOf (std::string_view words)
{
    return juce::String (words.data(), words.size());
}

juce::String framed (std::string_view words)
{
    return " " + textOf (words) + " ";
}

template <typename Words> bool holdsAnyOf (const juce::String& text, const Words& words)
{
    return std::any_of (words.begin(), words.end(), [&text] (std::string_view word) { return text.contains (framed (word)); });
}

// Takes every whole-word occurrence of the words out of the text, in list order.
template <typename Words> void takeOut (juce::String& text, const Words& words)
{
    for (const auto word : words)
        for (const auto phrase = framed (word); text.contains (phrase);)
            text = text.replace (phrase, " ");
}

bool asksOnlyForDrums (juce::String words)
{
    takeOut (words, lexicon::kDrumGenrePhrases);
    if (holdsAnyOf (words, lexicon::kPitchedDrumPhrases))
        return false; // a tonal sound, whatever drum goes with it
    if (!holdsAnyOf (words, lexicon::kDrumWords))
        return false;
    takeOut (words, lexicon::kDrumWords);
    takeOut (words, lexicon::kDrumCompanionWords);
    return !IntentLexicon().recognisesSoundWord (words);
}

// Words for a synthesizer's sound in general: beside a genre they ask for a sound of it ("a
// techno synth"), as a named kind of sound does.
constexpr std::array<std::string_view, 8> kSynthWords{"synth",       "synths",       "synthesizer", "synthesizers",
                                                      "synthesiser", "synthesisers", "synthy",      "synthetic"};

// The first genre of the table the words name, or null.
const lexicon::GenreSounds* namedGenreOf (const juce::String& words)
{
    for (const auto& genre : lexicon::kGenresNeedingASound)
        if (words.contains (framed (genre.words)))
            return &genre;
    return nullptr;
}
} // namespace

UnmadeRequest unmadeRequestFor (const juce::String& prompt, const OrluneIntentSpec& spec)
{
    const auto words = matchedWordsOf (prompt);
    if (asksOnlyForDrums (words))
        return UnmadeRequest::drumsOnly;
    // The words the patch compiler shapes a sound by itself count too: a wobble, distortion, a
    // cut in time ("gated", "chopped", "pumping"), a room, the time of an envelope stage ("a
    // faster release", "a longer tail"), or an instrument it voices by a word of its own
    // ("ocarina", "wurly for soul"): a genre's name that also names an instrument's style
    // ("chiptune") is the genre. A synth of a genre is a sound too.
    const auto timed = [&spec] (const char* subject) { return promptMovesTime (spec, subject) != TimeDirection::unsaid; };
    const auto genre = namedGenreOf (words);
    // A genre's own name ("synth-pop") does not name its sound.
    const auto wordsBesideTheGenre = genre == nullptr ? words : words.replace (framed (genre->words), " ");
    const auto voicedInstrument = [&]
    {
        if (genre == nullptr)
            return soundClassNamedBy (spec) != SoundClass::none;
        OrluneIntentSpec besideTheGenre;
        besideTheGenre.redactedPrompt = wordsBesideTheGenre;
        return soundClassNamedBy (besideTheGenre) != SoundClass::none;
    };
    if (IntentLexicon().recognisesSoundWord (prompt) || hasDescriptiveContent (spec) || !spec.fallbackNotes.isEmpty() ||
        holdsAnyOf (words, lexicon::kTextureWords) || holdsAnyOf (words, lexicon::kPitchedDrumPhrases) ||
        holdsAnyOf (wordsBesideTheGenre, kSynthWords) || rhythmicCutAskedFor (spec) != RhythmicCut::none ||
        promptAsksForWobble (spec) || promptNamesDistortion (spec) || voicedInstrument() ||
        promptContainsAnyOf (spec, {"roomy", "roomier"}) || timed ("attack") || timed ("release") || timed ("tail"))
        return UnmadeRequest::none;
    // "techno bass" makes a bass: a genre alone is told to add a sound.
    return genre != nullptr ? UnmadeRequest::genreOnly : UnmadeRequest::nothingRecognised;
}

juce::String unmadeRequestMessage (UnmadeRequest request, const juce::String& prompt)
{
    switch (request)
    {
        case UnmadeRequest::drumsOnly: return "Velmira doesn't make drums. Try: punchy bass, short pluck, brass stab.";
        case UnmadeRequest::nothingRecognised: return "Velmira found no words it knows. Try: warm pad, plucky bass, soft keys.";
        case UnmadeRequest::genreOnly:
        {
            const auto* genre = namedGenreOf (matchedWordsOf (prompt));
            if (genre == nullptr)
                return "Velmira makes sounds, not genres. Try: warm pad, plucky bass, soft keys.";
            const auto& sounds = genre->sounds;
            return "Velmira makes sounds, not genres. Try: " + textOf (genre->written) + " " + textOf (sounds[0]) +
                   ", " + textOf (sounds[1]) + " or " + textOf (sounds[2]) + ".";
        }
        case UnmadeRequest::none: break;
    }
    return {};
}
} // namespace orlune::intent
