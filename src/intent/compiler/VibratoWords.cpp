#include "intent/compiler/VibratoWords.h"

#include "intent/compiler/ModRouteSlots.h"
#include "intent/compiler/OrlunePatchCompiler.h"
#include "intent/compiler/PromptPredicates.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orlune::intent
{
namespace
{
const juce::StringArray kVibratoWords{"vibrato", "vibratos", "warble", "warbles", "warbly", "warbling", "warbled"};
// Said of the pitch ("a wobbly pitch", "make the pitch waver", "a bit of wobble in the
// tuning"), these are a vibrato too.
const juce::StringArray kWaveringWords{"wobble",   "wobbles", "wobbly", "wobbling", "wobblier", "waver",   "wavers",
                                       "wavering", "wavy",    "shaky",  "wiggle",   "wiggly",   "wiggling"};

// Per slot: rate in hertz for a vibrato said slow, plain and fast, and the depth in cents either
// way. The gentlest still swings the pitch by 22 cents from crest to trough (a dense stack of
// detuned voices blurs a fifth of that away), and the deepest stays within a quarter tone.
constexpr std::array<float, 4> kSlowHz{4.0f, 3.6f, 4.4f, 3.8f};
constexpr std::array<float, 4> kPlainHz{5.2f, 4.8f, 5.6f, 5.0f};
constexpr std::array<float, 4> kFastHz{6.6f, 7.0f, 6.2f, 7.4f};
constexpr std::array<float, 4> kDepthCents{18.0f, 15.0f, 22.0f, 20.0f};
constexpr float kGentler = 0.75f;
constexpr float kDeeper = 2.0f;
constexpr float kQuarterTone = 50.0f;
// A vibrato the sound plays goes this much deeper when asked for again.
constexpr float kDeeperStep = 1.4f;
// The rates a player's vibrato or an LFO's takes.
constexpr float kSlowestVibratoHz = 2.0f, kFastestVibratoHz = 9.0f;

// How many words before the vibrato's word a word still says how it goes ("a slow, gentle
// vibrato", "a little bit of vibrato"), back to the word that joins it to what comes before
// ("a deep pad with vibrato" is a deep pad).
constexpr int kReach = 3;
const juce::StringArray kJoiningWords{"with", "and", "plus", "but", "also", "add", "adding", "has", "have"};

const juce::StringArray kSlowWords{"slow", "slower", "slowly", "lazy", "languid", "relaxed", "leisurely"};
const juce::StringArray kFastWords{"fast",    "faster",   "quick",      "quicker",   "rapid",
                                   "nervous", "fluttery", "fluttering", "trembling", "intense"};
const juce::StringArray kGentleWords{"gentle", "gentler", "subtle", "slight", "slightly", "light", "lightly", "soft",
                                     "little", "touch",   "hint",   "mild",   "delicate", "faint", "bit",     "tiny"};
const juce::StringArray kDeepWords{"deep",     "deeper", "wide",     "wider",       "heavy", "heavier", "strong",
                                   "stronger", "big",    "bigger",   "intense",     "lots",  "lot",     "wild",
                                   "extreme",  "huge",   "dramatic", "exaggerated", "crazy", "massive"};

juce::StringArray promptWords (const OrluneIntentSpec& spec)
{
    auto words = juce::StringArray::fromTokens (normalizedPromptWithPadding (spec), " ", "");
    words.removeEmptyStrings();
    return words;
}

// The index of the word that asks for the vibrato (turned down or away or not), or -1.
int vibratoWordAt (const juce::StringArray& words)
{
    for (int i = 0; i < words.size(); ++i)
        if (kVibratoWords.contains (words[i]) ||
            (kWaveringWords.contains (words[i]) && wordIsSaidOfThePitch (words, i)))
            return i;
    return -1;
}

bool saidBefore (const juce::StringArray& words, int at, const juce::StringArray& which)
{
    for (int i = at - 1; i >= std::max (0, at - kReach) && !kJoiningWords.contains (words[i]); --i)
        if (which.contains (words[i]))
            return true;
    return false;
}
} // namespace

bool promptAsksForVibrato (const OrluneIntentSpec& spec)
{
    const auto words = promptWords (spec);
    const auto at = vibratoWordAt (words);
    return at >= 0 && !promptNegates (spec, words[at]) && !promptReduces (spec, words[at]);
}

Vibrato vibratoFor (const OrluneIntentSpec& spec, int slot)
{
    const auto i = (size_t)(((slot % 4) + 4) % 4);
    const auto words = promptWords (spec);
    const auto at = vibratoWordAt (words);
    Vibrato vibrato{kPlainHz[i], kDepthCents[i]};
    if (at < 0)
        return vibrato;
    vibrato.rateNamed = true;
    if (saidBefore (words, at, kFastWords))
        vibrato.rateHz = kFastHz[i];
    else if (saidBefore (words, at, kSlowWords))
        vibrato.rateHz = kSlowHz[i];
    else
        vibrato.rateNamed = false;
    if (saidBefore (words, at, kDeepWords))
        vibrato.depthCents = std::min (kQuarterTone, kDepthCents[i] * kDeeper);
    else if (saidBefore (words, at, kGentleWords))
    {
        vibrato.depthCents = kDepthCents[i] * kGentler;
        vibrato.gentler = true;
    }
    return vibrato;
}

std::optional<PlayedVibrato> vibratoPlayed (const std::function<std::optional<float> (const juce::String&)>& read)
{
    for (const int slot : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 30, 31, 32})
    {
        const auto source = (int)std::lround (read (routeParamId (slot, "SRC")).value_or (0.0f));
        const auto destination = (int)std::lround (read (routeParamId (slot, "DST")).value_or (0.0f));
        const auto depth = read (routeParamId (slot, "DEPTH")).value_or (0.0f);
        const int lfo = source >= 1 && source <= 4 ? source : (source >= 9 && source <= 12 ? source - 4 : 0);
        if (lfo == 0 || destination < 1 || destination > 6 || std::abs (depth) < 0.005f)
            continue;
        const auto prefix = "LFO" + juce::String (lfo) + "_";
        const auto rate = read (prefix + "RATE").value_or (0.0f);
        if (read (prefix + "SYNC").value_or (0.0f) >= 0.5f || rate < kSlowestVibratoHz || rate > kFastestVibratoHz)
            continue;
        // The fine tunes move by cents; a pitch destination travels over ±48 semitones, half of
        // it either way from an oscillator at its own pitch.
        static constexpr int kFineOf[]{0, kVibratoDestination, 5, 6, kVibratoDestination, 5, 6};
        return PlayedVibrato{slot, lfo, depth, destination <= 3 ? 4800.0f : 100.0f, kFineOf[destination]};
    }
    return std::nullopt;
}

float vibratoCentsOver (const PlayedVibrato& played, const Vibrato& asked)
{
    const auto cents = std::abs (played.depth) * played.centsPerDepth;
    if (asked.gentler)
        return std::min (cents, asked.depthCents);
    return std::max (cents, std::min (kQuarterTone, std::max (asked.depthCents, cents * kDeeperStep)));
}

int lfoFreeForVibrato (const std::function<std::optional<float> (const juce::String&)>& read)
{
    std::array<bool, 5> taken{};
    for (int route = 1; route <= 32; ++route)
    {
        const auto source = (int)std::lround (read (routeParamId (route, "SRC")).value_or (0.0f));
        const auto destination = (int)std::lround (read (routeParamId (route, "DST")).value_or (0.0f));
        if (source >= 1 && source <= 4 && destination != 0)
            taken[(size_t)source] = true;
    }
    for (const int lfo : {3, 4, 2, 1})
        if (!taken[(size_t)lfo])
            return lfo;
    return 0;
}

std::array<LfoSetting, 5> vibratoLfoSettings (int lfo, const Vibrato& vibrato)
{
    const auto id = [lfo] (const char* field) { return "LFO" + juce::String (lfo) + "_" + field; };
    return {{{id ("SHAPE"), 0.0f},
             {id ("SYNC"), 0.0f},
             {id ("RATE"), vibrato.rateHz},
             {id ("BIPOLAR"), 1.0f},
             {id ("ENVELOPE"), 0.0f}}};
}

// A new sound's vibrato, on every candidate: after the plan's routes and macros, in the first
// free route slot that can reach the fine tune (MOD1-8, then MOD30-32), on an LFO no route reads.
void OrlunePatchCompiler::applyVibratoWords (juce::ValueTree& state, const OrlunePatchRecipe& recipe,
                                             const OrluneIntentSpec& spec, const IntentParameterCatalog& catalog,
                                             OrluneCompileReport& report) const
{
    if (!promptAsksForVibrato (spec))
        return;
    const auto lfo = lfoFreeForVibrato ([&] (const juce::String& id) { return readParam (state, id); });
    const int route = freeRouteSlotForWords (*this, state);
    if (lfo == 0 || route == 0)
    {
        report.skippedActions.add ("Vibrato words: no free LFO or route slot for the vibrato.");
        return;
    }

    const auto vibrato = vibratoFor (spec, recipe.candidateIndex);
    const auto write = [&] (const juce::String& id, float value)
    {
        const auto row = catalog.find (id);
        return row && setApprovedParamNative (state, *row, value, report);
    };
    for (const auto& [id, value] : vibratoLfoSettings (lfo, vibrato))
        write (id, value);
    // The route's three parameters are one route action.
    const bool source = write (routeParamId (route, "SRC"), (float)lfo);
    const bool destination = write (routeParamId (route, "DST"), (float)kVibratoDestination);
    const bool depth = write (routeParamId (route, "DEPTH"), vibrato.depthCents / 100.0f);
    if (source && destination && depth)
        report.appliedActions.add ("Applied complete Velmira mod route vibrato_lfo_to_fine_tune in MOD" +
                                   juce::String (route) + " (vibrato words): LFO" + juce::String (lfo) + " at " +
                                   juce::String (vibrato.rateHz, 1) + " Hz, " + juce::String (vibrato.depthCents, 0) +
                                   " cents either way.");
}
} // namespace orlune::intent
