#include "intent/PromptRecognition.h"

#include "intent/GenerationClassification.h"
#include "intent/IntentLexicon.h"
#include "intent/PromptText.h"
#include "intent/compiler/PromptPredicates.h"
#include "intent/compiler/SoundClassWords.h"
#include "intent/lexicon/RecognitionWords.h"

#include <algorithm>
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

juce::String framed (std::string_view words)
{
    return " " + juce::String (words.data(), words.size()) + " ";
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
    takeOut (words, lexicon::kDrumMachineWords);
    return !IntentLexicon().recognisesSoundWord (words);
}
} // namespace

UnmadeRequest unmadeRequestFor (const juce::String& prompt, const OrluneIntentSpec& spec)
{
    const auto words = matchedWordsOf (prompt);
    if (asksOnlyForDrums (words))
        return UnmadeRequest::drumsOnly;
    // The words the patch compiler shapes a sound by itself count too: a wobble, distortion, a
    // room, the time of an envelope stage ("a faster release", "a longer tail"), or an
    // instrument it voices ("ocarina", "chiptune").
    const auto timed = [&spec] (const char* subject) { return promptMovesTime (spec, subject) != TimeDirection::unsaid; };
    if (IntentLexicon().recognisesSoundWord (prompt) || hasDescriptiveContent (spec) || !spec.fallbackNotes.isEmpty() ||
        holdsAnyOf (words, lexicon::kTextureWords) || holdsAnyOf (words, lexicon::kPitchedDrumPhrases) ||
        promptAsksForWobble (spec) || promptNamesDistortion (spec) || soundClassNamedBy (spec) != SoundClass::none ||
        promptContainsAnyOf (spec, {"roomy", "roomier"}) || timed ("attack") || timed ("release") || timed ("tail"))
        return UnmadeRequest::none;
    return UnmadeRequest::nothingRecognised;
}

juce::String unmadeRequestMessage (UnmadeRequest request)
{
    switch (request)
    {
        case UnmadeRequest::drumsOnly: return "Velmira doesn't make drums. Try: punchy bass, short pluck, brass stab.";
        case UnmadeRequest::nothingRecognised: return "Velmira found no words it knows. Try: warm pad, plucky bass, soft keys.";
        case UnmadeRequest::none: break;
    }
    return {};
}
} // namespace orlune::intent
