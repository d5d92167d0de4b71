#pragma once

#include "intent/OrluneIntentTypes.h"

#include <array>
#include <initializer_list>
#include <span>

// The small questions the patch compiler's stages ask of a parsed prompt. Word tests read the
// spec's redacted prompt, normalised (lower-case words, punctuation as blanks) and padded, so a
// term matches only as whole words; the suppression detector also reads the redacted prompt
// as typed (lower-cased, punctuation kept). Pure functions; any thread.
namespace orlune::intent
{
// Which effects a prompt forbids. A candidate must not gain any of them from any stage.
struct VelmiraSuppressorFlags
{
    bool suppressDelay = false;  // dry, no delay or no space
    bool suppressReverb = false; // dry, no reverb or no space
    bool suppressChorus = false; // no chorus or ensemble (and so no phaser)
    bool suppressPhaser = false; // no phaser
    bool removeArp = false;      // remove the arpeggiator

    bool operator== (const VelmiraSuppressorFlags&) const = default;
};

// " " + the normalised redacted prompt + " ": every word stands between blanks.
juce::String normalizedPromptWithPadding (const OrluneIntentSpec& spec);

// "close" as in a microphone close to the source, not "close the filter" or "close reverb".
bool promptSaysCloseMiked (const OrluneIntentSpec& spec);

// The term, normalised, occurs as whole words; false for a term without any word.
bool promptContainsWhole (const OrluneIntentSpec& spec, const juce::String& term);
// The same test, for phrases of several words.
bool promptContainsPhrase (const OrluneIntentSpec& spec, const juce::String& phrase);
// One of the terms or phrases occurs in the prompt as whole words.
bool promptContainsAnyOf (const OrluneIntentSpec& spec, std::initializer_list<const char*> terms);
// One of the words occurs in the prompt as a whole word that is neither reduced nor negated
// ("pumping pad" asks for the pump, "less pumping" and "no pumping" do not).
bool promptAsksForAnyOf (const OrluneIntentSpec& spec, std::initializer_list<const char*> words);

// The prompt names distortion in one of its words ("distortion", "drive", "saturated",
// "grit", "crunch", "dirtier" ...).
bool promptNamesDistortion (const OrluneIntentSpec& spec);

// The cut in time a prompt asks for: a pump or sidechain that ducks on the beat, a stutter, a
// gate, chop or pulse; none for a gated reverb or a noise gate, or a cut the words turn down.
enum class RhythmicCut
{
    none,
    gate,
    stutter,
    pump
};
RhythmicCut rhythmicCutAskedFor (const OrluneIntentSpec& spec);

// The prompt asks for a clean tone: "clean", "pure" or "sine", not turned down.
bool promptAsksForCleanTone (const OrluneIntentSpec& spec);

// The prompt asks for a wobble ("wobble", "wobbly", "wub" ...) and does not turn it down; a
// genre that wobbles ("dubstep") asks for one unless the prompt asks for a clean tone.
bool promptAsksForWobble (const OrluneIntentSpec& spec);
// Every wobble word of the prompt is said of its pitch ("a wobbly pitch", "make the pitch
// wobble"): a vibrato (VibratoWords.h), not a wobbling filter.
bool promptWobblesOnlyThePitch (const OrluneIntentSpec& spec);
// Word `at` of the prompt's words stands within three words of "pitch" or "tuning".
bool wordIsSaidOfThePitch (const juce::StringArray& words, int at);

// The prompt has bright intent: a brightness target of 0.82 or more, one of "bright",
// "brilliant", "crisp", "sparkling", "piercing", "shiny", "airy", "glassy" as a descriptor or
// as a word it does not turn down, or "open filter", "wide open", "high cutoff".
bool promptAsksForBrightness (const OrluneIntentSpec& spec);

// The prompt asks for a plucked sound ("pluck", "plucky", "percussive", "staccato", "blip"
// ...) and does not turn it down, or names a bass, a synth, a stab, keys or chords as short,
// bouncy, snappy, tight or clipped ("short bouncy bass"; not "a short release" or "a tight low
// end").
bool promptAsksForPluck (const OrluneIntentSpec& spec);

// The prompt draws the stereo image in by a verb that acts on it: "pull the stereo image in",
// "tighten the stereo", "bring the width in", "narrow the spread".
bool promptNarrowsStereo (const OrluneIntentSpec& spec);

// The prompt asks for a sound that swells in: "slow attack" (or a soft, gentle or long one), "a
// slow swell", "swells", "fades in" ..., and does not turn it down. The first such phrase in
// that order, or null.
const char* promptAsksForSwell (const OrluneIntentSpec& spec);

// The prompt asks for a sound that comes in at once without naming its attack: "comes in right
// away", "starts instantly", "hits immediately", "speaks straight away", "no fade in", "without
// a swell". The first such phrase, or null; null where the words also ask for a swell.
const char* promptAsksToSpeakAtOnce (const OrluneIntentSpec& spec);

// The prompt says how long an envelope stage should be: a swell, an onset at once or time words
// around "attack" for the attack; "long tail", "long release" or time words around "release"
// or "tail" for the release.
bool promptTimesAttack (const OrluneIntentSpec& spec);
bool promptTimesRelease (const OrluneIntentSpec& spec);

// "no", "without", "remove", "not" or "not too" before the term: directly, or across articles
// and determiners after "without" and "remove" ("remove the reverb"; see
// IntentLexicon::wordGovernsTerm). "less" is no negation: it asks for a reduction
// (promptReduces).
bool promptNegates (const OrluneIntentSpec& spec, const juce::String& term);

// The prompt asks to reduce, remove or shorten the term ("less bright", "reduce the reverb",
// "shorter tails"), or says the sound has too much of it ("too bright", "too much reverb",
// "the delay is too loud", "tone down the brightness"), or turns it down ("brightness down");
// true wherever promptNegates is.
bool promptReduces (const OrluneIntentSpec& spec, const juce::String& term);

// How the words around an envelope subject ("release", "attack", "decay", "tail") move its
// time: a time word right before or after it ("faster release", "release a bit shorter",
// "shorter tails"), "too" and a time word after it, which asks for the opposite ("the release
// is too long"), or a verb before it ("shorten the release", "slow down the attack"). "more"
// and "less" say how much, not how long: they are no time words.
enum class TimeDirection
{
    unsaid,
    shorter,
    longer
};
TimeDirection promptMovesTime (const OrluneIntentSpec& spec, const juce::String& subject);

// The eleven ways of asking to remove an effect, in this order.
inline constexpr std::array<const char*, 11> kRemovalWords{
    "no", "without", "remove", "turn off", "disable", "delete", "take out", "kill", "cut", "strip", "switch off"};

// One of the removal words governs the effect word in the text (IntentLexicon::wordGovernsTerm):
// "remove the reverb", "turn off arp".
bool asksToRemove (const juce::String& spacedText, const juce::String& effect, std::span<const char* const> removalWords);

// An entry of the spec's canonical intents equals the name exactly (case-sensitive).
bool hasCanonicalIntent (const OrluneIntentSpec& spec, const juce::String& name);

// An entry of descriptors, performanceDescriptors, fxDescriptors or genreContext equals the
// term ignoring case; canonical intents are not searched.
bool hasDescriptor (const OrluneIntentSpec& spec, const juce::String& term);

// One of the terms passes the prompt test (promptContainsWhole, promptContainsPhrase,
// hasDescriptor, ...).
bool anyTermHolds (const OrluneIntentSpec& spec, std::initializer_list<const char*> terms,
                   bool (*test) (const OrluneIntentSpec&, const juce::String&));

// The effects the prompt forbids, from its descriptors, canonical intents and phrases; a
// prompt that dries by a degree (promptDriesByDegree) forbids none of them by the dry word.
VelmiraSuppressorFlags detectVelmiraSuppressors (const OrluneIntentSpec& spec);
} // namespace orlune::intent
