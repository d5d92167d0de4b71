#include "intent/compiler/PromptPredicates.h"

#include "intent/DrierByDegree.h"
#include "intent/IntentLexicon.h"
#include "intent/ReverbWords.h"
#include "intent/lexicon/LexiconWordLists.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

namespace orlune::intent
{
namespace
{
juce::String normalisedTerm (const juce::String& term)
{
    return IntentLexicon::normalizeForMatching (term).trim();
}

bool hasAnyIntent (const OrluneIntentSpec& spec, std::initializer_list<const char*> tokens)
{
    return anyTermHolds (spec, tokens, hasCanonicalIntent);
}

// A microphone close to the source reads as dry, unless "close" qualifies an effect or the
// filter.
bool isCloseMiked (const juce::String& text)
{
    return text.contains (" close ") &&
           std::none_of (lexicon::kCloseNotDry.begin(), lexicon::kCloseNotDry.end(),
                         [&text] (std::string_view qualified)
                         { return text.contains (juce::String (qualified.data(), qualified.size())); });
}

// The words of a normalised, padded text.
juce::StringArray wordsOf (const juce::String& paddedText)
{
    return juce::StringArray::fromTokens (paddedText.trim(), " ", "");
}

// Words that may stand between a word and the one it qualifies: "a bit", "way", "even".
bool isSoftener (const juce::String& word)
{
    for (const auto* softener : {"a", "bit", "little", "lot", "slightly", "much", "way", "even", "somewhat", "tad",
                                 "touch", "kinda", "far", "more"})
        if (word == softener)
            return true;
    return false;
}

// "too" and its forms after a term ("the reverb is too loud", "the tails are way too long"):
// the index of the word that says how, or -1.
int excessAfter (const juce::StringArray& words, int term)
{
    int at = term + 1;
    if (at < words.size() && (words[at] == "is" || words[at] == "are" || words[at] == "s"))
        ++at;
    if (at < words.size() && (words[at] == "way" || words[at] == "far" || words[at] == "much" || words[at] == "a"))
        ++at;
    if (at < words.size() && words[at] == "bit")
        ++at;
    return at + 1 < words.size() && words[at] == "too" ? at + 1 : -1;
}

// After "too", the words that say the sound lacks something ("too short", "too quiet").
bool saysLack (const juce::String& word)
{
    for (const auto* lack : {"short", "quiet", "soft", "small", "little", "weak", "thin", "subtle", "low", "fast",
                             "quick", "narrow", "dull", "dark", "faint", "dry", "tame", "tiny", "sharp", "snappy"})
        if (word == lack)
            return true;
    return false;
}

// The starts of the term's whole-word occurrences in `words`, also as a plural ("tails").
std::vector<std::pair<int, int>> occurrences (const juce::StringArray& words, const juce::String& term)
{
    const auto termWords = juce::StringArray::fromTokens (term, " ", "");
    std::vector<std::pair<int, int>> found; // first word, last word
    for (int i = 0; i + termWords.size() <= words.size(); ++i)
    {
        bool match = true;
        for (int j = 0; j < termWords.size() && match; ++j)
        {
            const auto& word = words[i + j];
            const auto& wanted = termWords[j];
            match = word == wanted || (j == termWords.size() - 1 && word == wanted + "s");
        }
        if (match)
            found.emplace_back (i, i + termWords.size() - 1);
    }
    return found;
}

// The term followed by "too" and a word that does not say it lacks: "the reverb is too
// loud", "release too long".
bool saysTooMuchOf (const juce::String& prompt, const juce::String& term)
{
    const auto words = wordsOf (prompt);
    for (const auto& [first, last] : occurrences (words, term))
    {
        juce::ignoreUnused (first);
        if (const int how = excessAfter (words, last); how >= 0 && !saysLack (words[how]))
            return true;
    }
    return false;
}

// The term with "down" after it, maybe past a softener: "brightness down", "turn the reverb
// down a bit", "bring the treble way down".
bool saysTurnedDown (const juce::String& prompt, const juce::String& term)
{
    const auto words = wordsOf (prompt);
    for (const auto& [first, last] : occurrences (words, term))
    {
        juce::ignoreUnused (first);
        int after = last + 1;
        while (after < words.size() && isSoftener (words[after]))
            ++after;
        if (after < words.size() && words[after] == "down")
            return true;
    }
    return false;
}

bool isFillerWord (const juce::String& word)
{
    for (const auto* filler : {"the", "a", "an", "some", "any", "all", "my", "that", "this", "of", "its", "those", "these",
                               "it", "them"})
        if (word == filler)
            return true;
    return false;
}

int skipFillers (const juce::StringArray& words, int at)
{
    while (at < words.size() && isFillerWord (words[at]))
        ++at;
    return at;
}

// Whether the term's words stand at `at`, its last word also as a plural.
bool termStartsAtWord (const juce::StringArray& words, int at, const juce::StringArray& termWords)
{
    if (at < 0 || at + termWords.size() > words.size() || termWords.isEmpty())
        return false;
    for (int j = 0; j < termWords.size(); ++j)
    {
        const auto& word = words[at + j];
        if (!(word == termWords[j] || (j == termWords.size() - 1 && word == termWords[j] + "s")))
            return false;
    }
    return true;
}

// The starts of the phrase's whole-word occurrences.
std::vector<int> phraseStarts (const juce::StringArray& words, const char* phrase)
{
    const auto phraseWords = juce::StringArray::fromTokens (phrase, " ", "");
    std::vector<int> starts;
    for (int i = 0; i + phraseWords.size() <= words.size(); ++i)
    {
        bool match = true;
        for (int j = 0; j < phraseWords.size() && match; ++j)
            match = words[i + j] == phraseWords[j];
        if (match)
            starts.push_back (i);
    }
    return starts;
}

// A verb that names the term as what it acts on, across articles and pronouns: "get rid of
// the wobble", "calm the movement".
bool verbActsOn (const juce::StringArray& words, std::initializer_list<const char*> verbs,
                 const juce::StringArray& termWords)
{
    for (const auto* verb : verbs)
    {
        const int verbLength = juce::StringArray::fromTokens (verb, " ", "").size();
        for (const int start : phraseStarts (words, verb))
            if (termStartsAtWord (words, skipFillers (words, start + verbLength), termWords))
                return true;
    }
    return false;
}

// A verb, the term and a particle that ends the phrase: "take the edge off", "calm the
// movement down", "turn the reverb off".
bool verbAndParticleEnclose (const juce::StringArray& words, std::initializer_list<const char*> verbs,
                             std::initializer_list<const char*> particles, const juce::StringArray& termWords)
{
    for (const auto* verb : verbs)
        for (const int start : phraseStarts (words, verb))
        {
            const int at = skipFillers (words, start + 1);
            if (!termStartsAtWord (words, at, termWords))
                continue;
            const int after = at + termWords.size();
            for (const auto* particle : particles)
                if (after < words.size() && words[after] == particle)
                    return true;
        }
    return false;
}

// The term stops doing what it does: "stop the filter moving", "stop it from wobbling", "stop
// the wobble". One word may name what moves.
bool saysStop (const juce::StringArray& words, const juce::StringArray& termWords)
{
    for (const int start : phraseStarts (words, "stop"))
    {
        int at = skipFillers (words, start + 1);
        for (int named = 0; named <= 1 && at < words.size(); ++named)
        {
            if (words[at] == "from")
                at = skipFillers (words, at + 1);
            if (termStartsAtWord (words, at, termWords))
                return true;
            at = skipFillers (words, at + 1);
        }
    }
    return false;
}

// "take the edge off the highs": what comes after "off" is taken away too.
bool takenOff (const juce::StringArray& words, const juce::StringArray& termWords)
{
    for (const auto* verb : {"take", "knock"})
        for (const int start : phraseStarts (words, verb))
            for (int off = start + 1; off < words.size() && off <= start + 5; ++off)
                if (words[off] == "off" && termStartsAtWord (words, skipFillers (words, off + 1), termWords))
                    return true;
    return false;
}

bool namesAnEffect (const juce::StringArray& termWords)
{
    for (const auto* effect : {"reverb", "verb", "delay", "echo", "chorus", "ensemble", "phaser", "arp", "distortion",
                               "drive", "saturation", "effect", "effects", "fx"})
        if (termWords.size() == 1 && (termWords[0] == effect || termWords[0] == juce::String (effect) + "s"))
            return true;
    return false;
}

// Ways of asking to remove the term beyond the removal words that stand right before it:
// "get rid of the reverb", "lose the delay", "take the reverb off", "turn the chorus off",
// "stop the filter moving".
bool saysRemove (const juce::StringArray& words, const juce::StringArray& termWords)
{
    return saysStop (words, termWords) ||
           verbActsOn (words, {"get rid of", "lose", "eliminate", "mute", "take off", "take away", "switch off",
                               "turn off", "shut off", "kill", "remove", "disable", "delete", "strip", "take out"},
                       termWords) ||
           verbAndParticleEnclose (words, {"turn", "switch", "shut", "cut", "strip"}, {"off", "out", "away"},
                                   termWords) ||
           // "Take the reverb off" removes it; "take the edge off" only softens.
           (namesAnEffect (termWords) && verbAndParticleEnclose (words, {"take"}, {"off", "out", "away"}, termWords));
}

// Ways of asking for less of the term that a reduction word right before it does not cover:
// the removals, "calm the movement (down)", "soften the highs", "roll off the highs", "take
// the edge off the highs", "pull the reverb back".
bool saysReduce (const juce::StringArray& words, const juce::StringArray& termWords)
{
    return saysRemove (words, termWords) || takenOff (words, termWords) ||
           verbActsOn (words, {"calm", "calm down", "soften", "roll off", "pull back", "cut back", "cut back on",
                               "cut down", "cut down on", "ease off", "ease off on", "ease up on", "back off on",
                               "quieten", "quieten down", "quiet down", "settle", "settle down", "lessen", "shrink"},
                       termWords) ||
           verbAndParticleEnclose (words, {"calm", "take", "pull", "dial", "tone", "ease", "knock", "bring", "settle",
                                           "quiet", "quieten", "back"},
                                   {"down", "off", "away", "back", "out"}, termWords);
}

enum class TimeWord
{
    none,
    shorter,
    longer
};

TimeWord timeWordOf (const juce::String& word)
{
    for (const auto* shorter : {"shorter", "short", "faster", "fast", "quicker", "quick", "snappier", "snappy",
                                "tighter", "tight", "sharper", "sharp", "briefer", "brief", "instant", "immediate",
                                "abrupt", "quickly", "rapidly", "instantly", "sooner"})
        if (word == shorter)
            return TimeWord::shorter;
    for (const auto* longer : {"longer", "long", "slower", "slow", "lengthier", "lengthy", "extended", "softer", "gentler",
                               "smoother", "slowly", "gradually", "gently", "softly"})
        if (word == longer)
            return TimeWord::longer;
    return TimeWord::none;
}

bool isDryLeaning (const OrluneIntentSpec& spec, const juce::String& text)
{
    return hasDescriptor (spec, "no-space") || text.contains (" no space ") || text.contains (" without space ") ||
           text.contains ("minimal") || text.contains ("upfront") || hasDescriptor (spec, "minimal") ||
           hasDescriptor (spec, "upfront") || hasDescriptor (spec, "close") || isCloseMiked (text);
}
} // namespace

bool promptSaysCloseMiked (const OrluneIntentSpec& spec)
{
    return isCloseMiked (normalizedPromptWithPadding (spec));
}

juce::String normalizedPromptWithPadding (const OrluneIntentSpec& spec)
{
    return " " + IntentLexicon::normalizeForMatching (spec.redactedPrompt) + " ";
}

bool promptContainsWhole (const OrluneIntentSpec& spec, const juce::String& term)
{
    const auto needle = normalisedTerm (term);
    return needle.isNotEmpty() && normalizedPromptWithPadding (spec).contains (" " + needle + " ");
}

bool promptContainsPhrase (const OrluneIntentSpec& spec, const juce::String& phrase)
{
    return promptContainsWhole (spec, phrase);
}

bool promptContainsAnyOf (const OrluneIntentSpec& spec, std::initializer_list<const char*> terms)
{
    return anyTermHolds (spec, terms, promptContainsWhole);
}

bool promptAsksForAnyOf (const OrluneIntentSpec& spec, std::initializer_list<const char*> words)
{
    return anyTermHolds (spec, words,
                         [] (const OrluneIntentSpec& s, const juce::String& word)
                         { return promptContainsWhole (s, word) && !promptReduces (s, word); });
}

RhythmicCut rhythmicCutAskedFor (const OrluneIntentSpec& spec)
{
    if (promptAsksForAnyOf (spec, {"pump", "pumps", "pumping", "pumped", "pumpy", "sidechain", "sidechained",
                                   "sidechaining", "side chain", "side chained", "ducking", "ducked", "ducks"}))
        return RhythmicCut::pump;
    if (promptAsksForAnyOf (spec, {"stutter", "stutters", "stuttering", "stuttered", "stuttery"}))
        return RhythmicCut::stutter;
    // A gated reverb is a room cut short and a noise gate a floor for hiss: neither chops the note.
    const bool gateWord = promptAsksForAnyOf (spec, {"gate", "gated", "gates", "gating", "trancegate"}) &&
                          !promptContainsAnyOf (spec, {"gated reverb", "gate reverb", "noise gate", "gated verb"});
    if (gateWord || promptAsksForAnyOf (spec, {"chop", "chops", "chopped", "chopping", "choppy", "pulsing", "pulsating",
                                               "pulsate", "pulsates"}))
        return RhythmicCut::gate;
    return RhythmicCut::none;
}

bool promptAsksForCleanTone (const OrluneIntentSpec& spec)
{
    return promptAsksForAnyOf (spec, {"clean", "cleaner", "pure", "purer", "sine", "sines", "sinewave"});
}

namespace
{
const juce::StringArray kWobbleWords{"wobble", "wobbles", "wobbly", "wobbling", "wub",
                                     "wubs",   "wubby",   "wah",    "wahwah"};
} // namespace

bool wordIsSaidOfThePitch (const juce::StringArray& words, int at)
{
    constexpr int kReach = 3;
    for (int i = std::max (0, at - kReach); i <= std::min (words.size() - 1, at + kReach); ++i)
        if (words[i] == "pitch" || words[i] == "tuning")
            return true;
    return false;
}

bool promptWobblesOnlyThePitch (const OrluneIntentSpec& spec)
{
    const auto words = wordsOf (normalizedPromptWithPadding (spec));
    bool pitch = false;
    for (int i = 0; i < words.size(); ++i)
        if (kWobbleWords.contains (words[i]))
        {
            if (!wordIsSaidOfThePitch (words, i))
                return false;
            pitch = true;
        }
    return pitch;
}

bool promptAsksForWobble (const OrluneIntentSpec& spec)
{
    if (promptReduces (spec, "wobble"))
        return false;
    // "A wobbly pitch" is a vibrato (VibratoWords.h), not a filter that wobbles.
    if (!promptWobblesOnlyThePitch (spec) &&
        std::any_of (kWobbleWords.begin(), kWobbleWords.end(),
                     [&spec] (const juce::String& word) { return promptContainsWhole (spec, word); }))
        return true;
    // The genre wobbles its basses, but a clean, pure or sine sound for it is still.
    return promptContainsAnyOf (spec, {"dubstep"}) && !promptAsksForCleanTone (spec);
}

bool promptNamesDistortion (const OrluneIntentSpec& spec)
{
    return promptContainsAnyOf (spec, {"distortion", "drive", "overdrive", "overdriven", "saturation",
                                       "saturate", "saturated", "grit", "gritty", "grittier", "crunch", "crunchy",
                                       "crunchier", "fuzz", "fuzzy", "fuzzier", "dirt", "dirty", "dirtier"});
}

bool promptAsksForBrightness (const OrluneIntentSpec& spec)
{
    static const std::array<juce::String, 8> words{"bright", "brilliant", "crisp", "sparkling",
                                                   "piercing", "shiny", "airy", "glassy"};
    if (spec.brightness >= 0.82f)
        return true;
    // "less bright" asks for the opposite.
    for (const auto& word : words)
        if (hasDescriptor (spec, word) || (promptContainsWhole (spec, word) && !promptReduces (spec, word)))
            return true;
    for (const char* phrase : {"open filter", "wide open", "high cutoff"})
        if (promptContainsPhrase (spec, phrase))
            return true;
    return false;
}

bool promptNarrowsStereo (const OrluneIntentSpec& spec)
{
    const auto words = wordsOf (normalizedPromptWithPadding (spec));
    // Longest first: "pull the stereo image in" encloses "stereo image", not "stereo".
    for (const auto* term : {"stereo image", "stereo field", "stereo width", "stereo spread", "stereo", "width",
                             "image", "spread", "field"})
    {
        const auto termWords = juce::StringArray::fromTokens (term, " ", "");
        if (verbAndParticleEnclose (words, {"pull", "bring", "draw", "tuck", "rein", "reel", "squeeze", "pinch",
                                            "close", "tighten", "narrow"},
                                    {"in", "up", "down"}, termWords) ||
            verbActsOn (words, {"tighten", "tighten up", "narrow", "narrow down", "squeeze", "pinch", "shrink",
                                "pull in", "bring in", "draw in", "rein in", "close up"},
                        termWords))
            return true;
    }
    return false;
}

namespace
{
// A word for a short note ("short", "bouncy", "snappy", "tight", "clipped") said of the note
// itself: not of the stage or the effect the next word names ("a short release", "a tight low
// end"), and not turned down.
bool saysTheNoteIsShort (const OrluneIntentSpec& spec, const juce::StringArray& words)
{
    static const juce::StringArray shortWords{"short",    "shorter", "bouncy",  "bouncier", "snappy",
                                              "snappier", "tight",   "tighter", "clipped"};
    static const juce::StringArray ofSomethingElse{"release", "releases", "tail", "tails", "decay", "attack",
                                                   "attacks", "delay",    "delays", "echo", "echoes", "low",
                                                   "lows",    "bottom",   "sub",    "subs", "end",    "gate"};
    // A short room or reverb is the space's ("a short room", "a tight plate").
    const auto ofTheReverb = [] (const juce::String& word)
    {
        const auto& reverbWords = reverbWordTerms();
        return std::any_of (reverbWords.begin(), reverbWords.end(), [&word] (const char* w) { return word == w; });
    };
    for (int i = 0; i < words.size(); ++i)
        if (shortWords.contains (words[i]) && !ofSomethingElse.contains (words[i + 1]) && !ofTheReverb (words[i + 1]) &&
            !promptReduces (spec, words[i]))
            return true;
    return false;
}
} // namespace

bool promptAsksForPluck (const OrluneIntentSpec& spec)
{
    if (promptAsksForAnyOf (spec, {"pluck", "plucky", "pluckier", "plucked", "plucking", "pizzicato", "pizz",
                                   "percussive", "staccato", "stabby", "blip", "blippy"}))
        return true;
    // Short words beside a bass, a synth, a stab, keys or chords ask for the same envelope.
    const auto words = wordsOf (normalizedPromptWithPadding (spec));
    static const juce::StringArray notes{"bass", "basses", "bassline", "basslines", "synth", "synths",
                                         "stab", "stabs",  "keys",     "chord",     "chords"};
    const bool namesANote =
        std::any_of (words.begin(), words.end(), [] (const juce::String& w) { return notes.contains (w); });
    return namesANote && saysTheNoteIsShort (spec, words);
}

const char* promptAsksForSwell (const OrluneIntentSpec& spec)
{
    for (const auto* words : {"slow attack", "soft attack", "gentle attack", "long attack", "slow swell", "swell",
                              "swells", "swelling", "fade in", "fades in", "fading in"})
        if (promptContainsPhrase (spec, words) && !promptReduces (spec, words))
            return words;
    return nullptr;
}

const char* promptAsksToSpeakAtOnce (const OrluneIntentSpec& spec)
{
    if (promptAsksForSwell (spec) != nullptr)
        return nullptr;
    for (const auto* words : {"right away", "straight away", "straightaway", "instantly", "instant", "immediately",
                              "immediate", "at once", "right off", "no fade", "without fade"})
        if (promptContainsPhrase (spec, words))
            return words;
    // "no fade in", "without a swell", "not a slow attack".
    for (const auto* words : {"fade in", "fade-in", "fades in", "swell", "swells", "swelling", "slow attack"})
        if (promptNegates (spec, words))
            return words;
    return nullptr;
}

bool promptTimesAttack (const OrluneIntentSpec& spec)
{
    return promptAsksForSwell (spec) != nullptr || promptAsksToSpeakAtOnce (spec) != nullptr ||
           promptMovesTime (spec, "attack") != TimeDirection::unsaid;
}

bool promptTimesRelease (const OrluneIntentSpec& spec)
{
    return promptContainsAnyOf (spec, {"long tail", "long release"}) ||
           promptMovesTime (spec, "release") != TimeDirection::unsaid ||
           promptMovesTime (spec, "tail") != TimeDirection::unsaid;
}

bool anyTermHolds (const OrluneIntentSpec& spec, std::initializer_list<const char*> terms,
                   bool (*test) (const OrluneIntentSpec&, const juce::String&))
{
    for (const auto* term : terms)
        if (test (spec, term))
            return true;
    return false;
}

bool promptNegates (const OrluneIntentSpec& spec, const juce::String& term)
{
    const auto needle = normalisedTerm (term);
    if (needle.isEmpty())
        return false;
    const auto prompt = normalizedPromptWithPadding (spec);
    for (const auto* before : {"no", "without", "remove", "not", "not too"})
        if (IntentLexicon::wordGovernsTerm (prompt, before, needle))
            return true;
    return saysRemove (wordsOf (prompt), juce::StringArray::fromTokens (needle, " ", ""));
}

bool promptReduces (const OrluneIntentSpec& spec, const juce::String& term)
{
    const auto needle = normalisedTerm (term);
    if (needle.isEmpty())
        return false;
    const auto prompt = normalizedPromptWithPadding (spec);
    // "too bright" and "too much reverb" say the sound has more of it than wanted; "turn down",
    // "tone down", "tame", "quieter" and "subtler" ask for less of it.
    for (const auto* before : {"less", "no", "without", "reduce", "decrease", "remove", "drop", "cut", "lower", "fewer",
                               "minus", "shorter", "not", "not too", "not so", "not so much", "not as much", "not too much",
                               "too", "too much", "too many", "way too", "far too", "much too", "turn down", "tone down",
                               "dial back", "dial down", "back off", "tame", "quieter", "subtler", "smaller"})
        if (IntentLexicon::wordGovernsTerm (prompt, before, needle))
            return true;
    static constexpr std::pair<const char*, const char*> kFrames[]{
        {" shorter ", "s "}, {" ", " shorter "}, {" make the ", " shorter "}, {" make ", " shorter "}};
    for (const auto& [before, after] : kFrames)
        if (prompt.contains (before + needle + after))
            return true;
    return saysTooMuchOf (prompt, needle) || saysTurnedDown (prompt, needle) ||
           saysReduce (wordsOf (prompt), juce::StringArray::fromTokens (needle, " ", ""));
}

TimeDirection promptMovesTime (const OrluneIntentSpec& spec, const juce::String& subject)
{
    const auto words = wordsOf (normalizedPromptWithPadding (spec));
    const auto direction = [] (TimeWord word, bool inverted)
    {
        if (word == TimeWord::none)
            return TimeDirection::unsaid;
        return (word == TimeWord::shorter) != inverted ? TimeDirection::shorter : TimeDirection::longer;
    };
    for (const auto& [first, last] : occurrences (words, normalisedTerm (subject)))
    {
        // "the release is too long" asks for a shorter one, "the attack is too fast" for a
        // longer one.
        if (const int how = excessAfter (words, last); how >= 0)
            if (const auto moved = direction (timeWordOf (words[how]), true); moved != TimeDirection::unsaid)
                return moved;
        // "faster release", "a bit faster release"; "release faster", "release a little faster".
        if (first > 0)
            if (const auto moved = direction (timeWordOf (words[first - 1]), false); moved != TimeDirection::unsaid)
                return moved;
        int after = last + 1;
        while (after < words.size() && isSoftener (words[after]))
            ++after;
        if (after < words.size())
            if (const auto moved = direction (timeWordOf (words[after]), false); moved != TimeDirection::unsaid)
                return moved;
        // "shorten the release", "speed up the attack", "slow down the tail".
        int verb = first - 1;
        while (verb >= 0 && (words[verb] == "the" || words[verb] == "my" || words[verb] == "this" || words[verb] == "that"
                             || words[verb] == "its" || words[verb] == "a"))
            --verb;
        if (verb >= 0)
        {
            const auto& v = words[verb];
            const auto& before = verb > 0 ? words[verb - 1] : juce::String();
            if (v == "shorten" || v == "tighten" || (v == "up" && (before == "speed" || before == "tighten")))
                return TimeDirection::shorter;
            if (v == "lengthen" || v == "extend" || v == "stretch" || (v == "down" && before == "slow"))
                return TimeDirection::longer;
            // "slow the attack down", "speed the attack up", "quicken the attack".
            if (v == "slow")
                return TimeDirection::longer;
            if (v == "speed" || v == "quicken")
                return TimeDirection::shorter;
        }
    }
    return TimeDirection::unsaid;
}

bool asksToRemove (const juce::String& spacedText, const juce::String& effect, std::span<const char* const> removalWords)
{
    return std::any_of (removalWords.begin(), removalWords.end(),
                        [&] (const char* word) { return IntentLexicon::wordGovernsTerm (spacedText, word, effect); }) ||
           saysRemove (wordsOf (IntentLexicon::normalizeForMatching (spacedText)),
                       juce::StringArray::fromTokens (normalisedTerm (effect), " ", ""));
}

bool hasCanonicalIntent (const OrluneIntentSpec& spec, const juce::String& name)
{
    return spec.canonicalIntents.contains (name, false);
}

bool hasDescriptor (const OrluneIntentSpec& spec, const juce::String& term)
{
    for (const auto* list : {&spec.descriptors, &spec.performanceDescriptors, &spec.fxDescriptors, &spec.genreContext})
        if (list->contains (term, true))
            return true;
    return false;
}

VelmiraSuppressorFlags detectVelmiraSuppressors (const OrluneIntentSpec& spec)
{
    // Plain substring tests on the prompt as typed: punctuation stays, so "no chorus," is not
    // " no chorus " (the lexicon's "no-chorus" descriptor still catches it).
    const auto text = (" " + spec.redactedPrompt + " ").toLowerCase();
    // Drier by a degree ("a bit drier", "less wet") turns the space down, it takes nothing out.
    const bool byDegree = promptDriesByDegree (spec.redactedPrompt);
    const bool dry = hasDescriptor (spec, "dry") && !byDegree;
    const bool dryLeaning = isDryLeaning (spec, text);
    const bool dryIntents = hasCanonicalIntent (spec, "suppress.fx") || (!byDegree && hasCanonicalIntent (spec, "suppress.wet"));

    VelmiraSuppressorFlags flags;
    // "no delay" and "no reverb" reach these two through the lexicon's descriptors and intents.
    const auto verbs = std::span (kRemovalWords).subspan (2);
    // Chorus, ensemble and phaser are removed in the first five ways only.
    const auto firstFive = std::span (kRemovalWords).first (5);
    flags.suppressDelay = hasDescriptor (spec, "no-delay") || dry || dryLeaning || dryIntents ||
                          (!byDegree && hasCanonicalIntent (spec, "suppress.delay")) || asksToRemove (text, "delay", verbs);
    flags.suppressReverb = hasDescriptor (spec, "no-reverb") || dry || dryLeaning || dryIntents ||
                           (!byDegree && hasCanonicalIntent (spec, "suppress.reverb")) ||
                           asksToRemove (text, "reverb", verbs);
    flags.suppressChorus = hasDescriptor (spec, "no-chorus") || dry || dryLeaning ||
                           hasAnyIntent (spec, {"suppress.chorus", "suppress.ensemble", "suppress.fx"}) ||
                           asksToRemove (text, "chorus", firstFive) || asksToRemove (text, "ensemble", firstFive);
    flags.suppressPhaser = flags.suppressChorus || hasDescriptor (spec, "no-phaser") ||
                           hasCanonicalIntent (spec, "suppress.phaser") || asksToRemove (text, "phaser", firstFive);
    flags.removeArp = hasCanonicalIntent (spec, "remove.arp") || spec.performanceDescriptors.contains ("remove-arp", false) ||
                      asksToRemove (text, "arp", kRemovalWords);
    return flags;
}
} // namespace orlune::intent
