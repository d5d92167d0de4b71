/*
 * Holds the phrase tables that separate a request for a library preset, a new sound or a change of
 * the current one. Two forms are mixed: cue lists carry a space at both ends for a plain substring
 * search, while the other lists hold bare words to compare with whole words. The neighbour lists
 * at the end give meaning to the bits in kSoundWordsAsChanges: for "rise", filter and pitch words
 * count before it (1 | 2 = 3) but just pitch words after it (2). A zero mask means that no
 * neighbour on that side makes the word a change.
 */
#include "intent/lexicon/SeedModeCues.h"

#include "intent/lexicon/LexiconRoleWords.h"

namespace orlune::intent::lexicon
{
// The framing spaces stop a cue from matching inside a longer word, but they also mean that the
// searched text needs a space at each end. Without that padding, a prompt that starts with
// "similar to" or ends with "reminds me" would not match.
const std::array<std::string_view, 10> kLibrarySeedCues{
    " similar to ",       " sounds like ",  " kinda like ",     " based on ",   " in the style of ",
    " from the library ", " from library ", " something like ", " reminds me ", " a la "};

// Articles are spelt out because of the closing space: " make a " does not match "make an arp", so
// " make an " needs its own entry. In the same way " new " leaves "renew" alone.
const std::array<std::string_view, 17> kCreateCues{
    " create ",   " make a ",    " make an ",    " make some ",    " new ",      " generate ",
    " build a ",  " build an ",  " design a ",   " design an ",    " i want a ", " i want an ",
    " i need a ", " give me a ", " give me an ", " from scratch ", " fresh "};

// clang-format off
const std::array<std::string_view, 84> kTransformCues{
    " make it ", " make this ", " make them ", " turn it ", " turn up ", " turn down ", " give it ",
    " current ", " this sound ", " keep ", " the attack ", " the release ", " the tail ", " the decay ",
    " remove delay ", " turn off delay ", " disable delay ", " delete delay ", " take out delay ",
    " remove reverb ", " turn off reverb ", " disable reverb ", " delete reverb ", " take out reverb ",
    " remove chorus ", " turn off chorus ", " disable chorus ", " delete chorus ", " take out chorus ",
    " remove ensemble ", " turn off ensemble ", " disable ensemble ",
    " remove phaser ", " turn off phaser ", " disable phaser ",
    " remove arp ", " turn off arp ", " disable arp ", " no arp ", " without arp ",
    " remove effects ", " remove fx ", " dry ", " no space ",
    " change it ", " change the ", " change this ", " turn it into ", " turn this into ", " turn it to ",
    " turn this to ", " morph ", " convert ", " into a ", " into an ",
    " brighter ", " darker ", " warmer ", " colder ", " wider ", " narrower ", " softer ", " harder ",
    " harsher ", " smoother ", " cleaner ", " dirtier ", " deeper ", " thinner ", " thicker ", " drier ",
    " wetter ", " longer ", " shorter ", " louder ", " quieter ", " faster ", " slower ", " punchier ",
    " widen ", " spread it ", " spread the ", " spread out ", " spread this "};
// clang-format on

// The two brand words are those of a classic tine and a classic reed electric piano.
// clang-format off
const std::array<std::string_view, 35> kInstrumentWords{
    "piano", "epiano", roles::kTineElectricPianoBrand, roles::kReedElectricPianoBrand, "organ",
    "brass", "trumpet", "trombone", "horn", "sax", "saxophone", "clarinet", "flute", "oboe",
    "strings", "violin", "cello", "viola", "guitar", "harp", "marimba", "vibraphone", "xylophone",
    "glockenspiel", "bell", "choir", "vocal", "vox", "clav", "clavinet", "harpsichord", "accordion",
    "kalimba", "sitar", "koto"};
// clang-format on

const std::array<std::string_view, 34> kEditCues{
    " add ",   " more ",     " less ",      " increase ",   " decrease ", " reduce ",  " boost ",
    " lower ", " raise ",    " cut ",       " remove ",     " tweak ",    " adjust ",  " too ",
    " a bit ", " a little ", " slightly ",  " without ",    " no ",       " reverb ",  " delay ",
    " echo ",  " chorus ",   " resonance ", " cutoff ",     " sustain ",  " release ", " attack ",
    " decay ", " detune ",   " glide ",     " distortion ", " phaser ",   " arp "};

// These words can name a new sound or a quantity, and the word directly before decides: "a bass"
// names a sound, while "more bass" or "less low end" is an amount. "short" is also in
// kSoundWordsAsChanges, which covers "short release", where the deciding word comes after it.
const std::array<std::string_view, 8> kAmountSoundWords{"bass",  "sub",       "low end", "lowend",
                                                        "short", "sustained", "plucky",  "pluck"};
// Ten of these, such as "more", "too" and "cut", also appear in kEditCues with framing spaces. The
// lists are separate, so a word added here does not become an edit cue by itself.
const std::array<std::string_view, 14> kAmountWords{"more",  "less",  "too",      "much",     "boost", "cut",   "reduce",
                                                    "lower", "raise", "increase", "decrease", "extra", "enough", "fewer"};

// "Sweep" and "rise" move the filter or the pitch, "hit" is how the note comes in, "short" is
// a stage's or the reverb's, and a cathedral is a space to put the sound in.
const std::array<SoundWordAsChange, 6> kSoundWordsAsChanges{{
    {"sweep", filterWord, filterWord},
    {"rise", filterWord | pitchWord, pitchWord},
    {"rising", filterWord | pitchWord, filterWord | pitchWord},
    {"hit", 0, onsetWord},
    {"short", 0, spaceWord | stageWord},
    {"cathedral", placeWord, spaceWord},
}};

// clang-format off
const std::array<std::string_view, 40> kChangeVerbs{
    "spread", "widen", "brighten", "darken", "soften", "fatten", "thicken", "thin", "warm", "sweep",
    "make", "turn", "give", "put", "throw", "stick", "push", "pan", "open", "close",
    "add", "move", "detune", "tighten", "shorten", "lengthen", "lift", "raise", "lower", "boost",
    "cut", "reduce", "drown", "drench", "soak", "send", "place", "bring", "pull", "change"};
// clang-format on
const std::array<std::string_view, 6> kCurrentSoundDeterminers{"the", "this", "these", "its", "my", "that"};

// Stands behind the filterWord bit. "sweep" accepts these on both sides, but "rise" just before
// it: "filter rise" is a change, while a filter word after "rise" does not make it one.
const std::array<std::string_view, 6> kFilterWords{"filter", "filters", "cutoff", "resonance", "lfo", "wah"};
// Used by the "hit" row alone, and just on the side after the word. Some entries are two words
// long, so matching has to compare phrases here and not single words.
const std::array<std::string_view, 10> kOnsetWords{"right away", "straight away", "straightaway", "instantly",
                                                   "immediately", "at once",      "right off",    "sooner",
                                                   "quicker",     "quickly"};
// Used by the "short" row alone, after the word: "short tail" and "short notes" change the sound
// at hand.
const std::array<std::string_view, 8> kEnvelopeStageWords{"attack", "attacks", "release", "releases",
                                                          "decay",  "tail",    "tails",   "notes"};
// Unlike the other neighbours, these are looked for up to three words back and need not be
// adjacent. In "in a huge cathedral", "in" is exactly the third word before "cathedral", so it
// still counts; one more adjective would put it out of reach.
const std::array<std::string_view, 4> kPlaceWords{"in", "into", "inside", "like"};
// Words to step over when looking back from the sound word. In "give the filter a slow sweep" the
// search passes "slow" and "a" and lands on "filter"; a word in neither list ends it without a
// change. "quicker" is an onset word as well, which causes no clash because no row uses onsetWord
// in its before mask.
const std::array<std::string_view, 29> kWordsAfterANeighbour{
    "the",    "a",     "an",      "some",  "slow",  "slower", "fast",  "faster", "quick",   "quicker",
    "gentle", "soft",  "subtle",  "big",   "huge",  "long",   "short", "wide",   "deep",    "nice",
    "smooth", "steady", "little", "bit",   "of",    "really", "very",  "lazy",   "to"};
// The counterpart for looking forward: "hit a bit sooner" passes "a" and "bit" to reach "sooner",
// and "rise in pitch" passes "in". It differs from the list above because possessives and
// prepositions follow a sound word, where rate words tend to precede it.
const std::array<std::string_view, 16> kWordsBeforeANeighbour{"the",  "a",    "an",   "my",     "its",   "this",
                                                              "that", "of",   "on",   "in",     "to",    "bit",
                                                              "little", "lot", "much", "really"};
} // namespace orlune::intent::lexicon
