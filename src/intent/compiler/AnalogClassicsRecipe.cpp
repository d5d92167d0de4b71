/*
 * Picks a family from the prompt's words and sound type and writes its values into the patch
 * state. chooseFamily names the family; in create mode voicingFor resolves one variation into an
 * AnalogVoicing, which writeVoicing sends out, while a Transform writes its shorter list directly.
 * Both modes share one GuardedParamWriter, and AnalogBlockWriter works on the same one. Order
 * matters in create mode, because DIST_ALGO and REVERB_MIX can be written twice and the later
 * value is the one meant to stand.
 */
#include "intent/ReverbWords.h"
#include "intent/compiler/AnalogBlockWriter.h"
#include "intent/compiler/OrlunePatchCompiler.h"
#include "intent/compiler/PromptPredicates.h"
#include "intent/compiler/ReverbStyleTable.h"
#include "intent/lexicon/LexiconRoleWords.h"

#include <algorithm>
#include <array>
#include <optional>

// The analogue classics: a prompt that asks for a classic virtual-analogue sound gets both
// oscillators on the virtual-analogue engine and one of four hand-voiced variations of its
// family; a Transform only moves a few character parameters and never lowers the drive,
// resonance, envelope amount or glide the patch already has.
namespace orlune::intent
{
namespace
{
// A new family needs a case in familyName, voicingFor and the Transform switch. The first two fall
// back to the classic saw lead for a value they do not know, while the Transform switch would
// write no family values at all.
enum class AnalogFamily
{
    acidBass,
    acidLead,
    chorusPolyPad,
    pwmPad,
    pwmLead,
    monoAnalogBass,
    detunedDualSaw,
    classicSawLead,
    warmAnalogKeys
};

// The id is kept apart from the family because two routes can lead to one family: chorusPolyPad is
// reported as "chorus_poly_pad_va" or "chorus_poly_style_analog_pad_va", and classicSawLead as
// "classic_saw_lead_va" or "analogize_current_va". The id points at a string literal, so nothing
// has to free it.
struct FamilyChoice
{
    AnalogFamily family;
    const char* recipeId;
};

const char* familyName (AnalogFamily family)
{
    switch (family)
    {
    case AnalogFamily::acidBass:
        return "acid_bass";
    case AnalogFamily::acidLead:
        return "acid_lead";
    case AnalogFamily::chorusPolyPad:
        return "chorus_poly_pad";
    case AnalogFamily::pwmPad:
        return "pwm_pad";
    case AnalogFamily::pwmLead:
        return "pwm_lead";
    case AnalogFamily::monoAnalogBass:
        return "mono_analog_bass";
    case AnalogFamily::detunedDualSaw:
        return "detuned_dual_saw";
    case AnalogFamily::classicSawLead:
        return "classic_saw_lead";
    case AnalogFamily::warmAnalogKeys:
        return "warm_analog_keys";
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return "classic_saw_lead";
}

// A string_view need not end in a null character, so its length is passed along.
juce::String roleWord (std::string_view word)
{
    return juce::String (word.data(), word.size());
}

// One matching word is enough, and an empty list gives false.
bool anyWhole (const OrluneIntentSpec& spec, std::initializer_list<juce::String> words)
{
    return std::any_of (words.begin(), words.end(),
                        [&] (const juce::String& word) { return promptContainsWhole (spec, word); });
}

// The family the prompt asks for, or none.
std::optional<FamilyChoice> chooseFamily (const OrluneIntentSpec& spec, bool transformMode)
{
    const bool analogCue = anyWhole (spec, {"analog", "classic"}) ||
                           promptContainsAnyOf (spec, {"virtual analog", "warm analog", "detuned analog"});
    const bool acidCue = anyWhole (spec, {"acid", roleWord (lexicon::roles::kAcidMachineModel),
                                          roleWord (lexicon::roles::kAcidMachinePrefixedModel)});
    const bool pwmCue = anyWhole (spec, {"pwm"}) || promptContainsAnyOf (spec, {"pulse width", "square lead"});
    const bool brandCue = anyWhole (spec, {roleWord (lexicon::roles::kChorusPolysynthBrand)});
    const bool sawLeadCue = promptContainsPhrase (spec, "saw lead");
    // The sound type alone does not bring a prompt in here: a plain bass or pad request without
    // one of the five cues ends at this line.
    if (!(analogCue || acidCue || pwmCue || brandCue || sawLeadCue))
        return std::nullopt;

    const auto effectiveType = spec.soundType == SoundType::riser ? SoundType::fx : spec.soundType;
    // This comes before the cue tests, so a new arp gets no family even when the prompt says
    // "acid". A Transform of an arp goes on.
    if (effectiveType == SoundType::arp && !transformMode)
        return std::nullopt;

    // The cues are tried in a fixed order, acid first, then the chorus polysynth word, then PWM,
    // and only then the sound type. A pad prompt with both "acid" and "pwm" therefore becomes
    // acidBass, as it is neither typed as a lead nor says "acid lead".
    if (acidCue)
        return effectiveType == SoundType::lead || promptContainsPhrase (spec, "acid lead")
                   ? FamilyChoice{AnalogFamily::acidLead, "acid_lead_va"}
                   : FamilyChoice{AnalogFamily::acidBass, "acid_bass_va"};
    if (brandCue)
        return FamilyChoice{AnalogFamily::chorusPolyPad, "chorus_poly_pad_va"};
    // The word "pad" counts as much as the pad type. Any other type takes the lead form, so a PWM
    // bass prompt ends as pwmLead.
    if (pwmCue)
        return effectiveType == SoundType::pad || promptContainsWhole (spec, "pad")
                   ? FamilyChoice{AnalogFamily::pwmPad, "pwm_pad_va"}
                   : FamilyChoice{AnalogFamily::pwmLead, "pwm_lead_va"};

    // The phrase "detuned analog" is also one of the analogue cues, so it passes the first test by
    // itself. It selects the detuned family only on the lead route; a bass prompt with the same
    // phrase gets monoAnalogBass below.
    const auto sawLead = [&]
    {
        return promptContainsPhrase (spec, "detuned analog")
                   ? FamilyChoice{AnalogFamily::detunedDualSaw, "detuned_dual_saw_va"}
                   : FamilyChoice{AnalogFamily::classicSawLead, "classic_saw_lead_va"};
    };
    // Only an analogue or saw lead cue is left at this point, and the type outranks the phrase: a
    // prompt typed as bass that says "saw lead" still gets the bass.
    if (spec.soundType == SoundType::bass)
        return FamilyChoice{AnalogFamily::monoAnalogBass, "mono_analog_bass_va"};
    if (spec.soundType == SoundType::pad)
        return FamilyChoice{AnalogFamily::chorusPolyPad, "chorus_poly_style_analog_pad_va"};
    if (spec.soundType == SoundType::keys)
        return FamilyChoice{AnalogFamily::warmAnalogKeys, "warm_analog_keys_va"};
    if (spec.soundType == SoundType::lead || sawLeadCue)
        return sawLead();
    // A Transform with a type not matched above still gets a family, under its own id so that the
    // report shows it was a fallback.
    if (transformMode)
        return FamilyChoice{AnalogFamily::classicSawLead, "analogize_current_va"};
    // In create mode these words keep the sound out of the recipe: "analog drone" gets no family,
    // while another unmatched type without such a word becomes a classic saw lead.
    if (anyWhole (spec, {"arp", "texture", "drone", "riser", "fx"}))
        return std::nullopt;
    return FamilyChoice{AnalogFamily::classicSawLead, "classic_saw_lead_va"};
}

using Four = std::array<float, 4>;

// One create-mode voicing, resolved for its variation, in the order it is written.
struct AnalogVoicing
{
    // voicingFor fills this struct by position, and most members are floats, so moving or
    // inserting a member shifts later values into the wrong parameters without a compile error.
    // Change the struct, the initialisers and writeVoicing together.
    float voices, glide, osc1Wave, osc2Wave, osc1Pw, osc2Pw, osc1Level, osc2Level;
    // An empty optional means the parameter is not written and the patch keeps its value, which
    // differs from a 0 that is written as 0.
    std::optional<float> osc2Semitone;
    float osc2Fine, subLevel;
    std::optional<float> noiseLevel;
    float attack, decay, sustain, release, cutoff, resonance, envAmount;
    // The slots of both arrays follow the argument order of writeAnalogUnisonBlock and
    // writeAnalogFxBlock, because writeVoicing passes them on by index.
    std::array<float, 7> unison; // voices1, voices2, detune, spread, drift, blend, phase
    std::array<float, 8> fx;     // chorus, rate, depth, reverb, delay, distDrive, distMix, filterDrive
};

struct VoicingFlags
{
    // Not every family listens to these. The mono flag matters to the saw families and pwmLead,
    // reverbWanted to those and acidLead, and noDelay to the families that have a delay;
    // monoAnalogBass and acidBass use none of them.
    bool mono, noDelay, reverbWanted;
};

// The variation v must lie in 0 to 3, because it indexes the four-value arrays without a check;
// applyAnalogClassicsRecipe makes sure of that.
AnalogVoicing voicingFor (AnalogFamily family, int v, VoicingFlags flags)
{
    // Each list holds one value per variation, so a cutoff list of 980, 720, 1450, 1120 gives 1450
    // for v = 2.
    const auto at = [v] (const Four& values) { return values[(size_t)v]; };
    const auto delay = [&] (const Four& values) { return flags.noDelay ? 0.0f : at (values); };
    switch (family)
    {
    // The first two variations leave oscillator 2 at level 0; the last two bring it in an octave
    // down, at 0.16 and 0.22. Chorus, reverb and delay are 0, so the chorus rate and depth are not
    // written either.
    case AnalogFamily::monoAnalogBass:
    {
        const float drift = at ({0.025f, 0.04f, 0.055f, 0.07f});
        return {1.0f,
                at ({0.0f, 12.0f, 24.0f, 38.0f}),
                at ({0, 1, 0, 1}),
                at ({3, 2, 3, 1}),
                at ({0.5f, 0.44f, 0.5f, 0.62f}),
                at ({0.5f, 0.5f, 0.48f, 0.58f}),
                at ({0.9f, 0.92f, 0.86f, 0.84f}),
                at ({0.0f, 0.0f, 0.16f, 0.22f}),
                at ({0, 0, -12, -12}),
                at ({0, 0, -3, 4}),
                at ({0.18f, 0.24f, 0.12f, 0.2f}),
                std::nullopt,
                at ({0.002f, 0.001f, 0.004f, 0.003f}),
                at ({0.22f, 0.17f, 0.3f, 0.25f}),
                at ({0.68f, 0.58f, 0.74f, 0.62f}),
                at ({0.06f, 0.045f, 0.095f, 0.075f}),
                at ({980, 720, 1450, 1120}),
                at ({0.18f, 0.26f, 0.14f, 0.31f}),
                at ({1450, 1900, 1050, 2250}),
                {1.0f, 1.0f, 0.01f, 0.04f, drift, 0.0f, 0.02f},
                {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, at ({2.0f, 3.5f, 1.5f, 4.5f}), at ({0.04f, 0.07f, 0.03f, 0.1f}),
                 at ({0.08f, 0.12f, 0.06f, 0.16f})}};
    }
    case AnalogFamily::acidBass:
    case AnalogFamily::acidLead:
    {
        // Bass and lead share waves, resonance, envelope amount and drive. The lead drops the sub,
        // holds and releases longer, opens the cutoff (1250 against 520 for v = 1) and may have
        // delay and a little reverb.
        const bool lead = family == AnalogFamily::acidLead;
        const float drift = at ({0.018f, 0.03f, 0.04f, 0.052f});
        return {1.0f,
                at ({34, 52, 72, 90}),
                at ({0, 1, 0, 1}),
                at ({0, 1, 1, 0}),
                at ({0.5f, 0.38f, 0.5f, 0.64f}),
                at ({0.5f, 0.42f, 0.58f, 0.5f}),
                0.94f,
                at ({0.0f, 0.0f, 0.08f, 0.12f}),
                std::nullopt,
                at ({0, 0, -5, 6}),
                lead ? 0.0f : at ({0.08f, 0.12f, 0.05f, 0.1f}),
                std::nullopt,
                at ({0.001f, 0.001f, 0.002f, 0.001f}),
                at ({0.18f, 0.13f, 0.23f, 0.155f}),
                lead ? at ({0.42f, 0.34f, 0.52f, 0.38f}) : at ({0.2f, 0.12f, 0.28f, 0.16f}),
                lead ? at ({0.11f, 0.075f, 0.16f, 0.095f}) : at ({0.06f, 0.045f, 0.09f, 0.055f}),
                lead ? at ({1850, 1250, 2750, 1550}) : at ({820, 520, 1350, 680}),
                at ({0.62f, 0.74f, 0.55f, 0.81f}),
                at ({4200, 5200, 3350, 6100}),
                {1.0f, 1.0f, 0.01f, 0.03f, drift, 0.0f, 0.015f},
                {0.0f, 0.0f, 0.0f, lead && flags.reverbWanted ? 0.035f : 0.0f,
                 lead ? delay ({0.06f, 0.04f, 0.1f, 0.075f}) : 0.0f, at ({5, 7, 4, 9}),
                 at ({0.14f, 0.19f, 0.11f, 0.23f}), at ({0.18f, 0.24f, 0.14f, 0.3f})}};
    }
    case AnalogFamily::classicSawLead:
    case AnalogFamily::detunedDualSaw:
    {
        // The detuned form differs from the classic one in three places: oscillator 2 keeps wave 0
        // in the last variation, its fine tuning is wider (-7 against -4 for v = 0), and the
        // unison detune is larger (0.1 against 0.05).
        const bool detuned = family == AnalogFamily::detunedDualSaw;
        const float reverb = flags.reverbWanted ? at ({0.05f, 0.03f, 0.08f, 0.04f}) : 0.0f;
        // A mono request means one voice with glide, and otherwise the glide is 0. The unison
        // count further down ignores the flag, so a mono patch with v = 2 still stacks 3 unison
        // voices on oscillator 1.
        return {flags.mono ? 1.0f : at ({4, 3, 6, 4}),
                flags.mono ? at ({18, 8, 28, 42}) : 0.0f,
                0.0f,
                !detuned && v == 3 ? 1.0f : 0.0f,
                0.5f,
                at ({0.5f, 0.47f, 0.55f, 0.42f}),
                at ({0.82f, 0.88f, 0.76f, 0.8f}),
                at ({0.42f, 0.32f, 0.58f, 0.48f}),
                0.0f,
                detuned ? at ({-7, 7, 12, -11}) : at ({-4, 4, 8, -7}),
                at ({0.0f, 0.05f, 0.0f, 0.03f}),
                std::nullopt,
                at ({0.008f, 0.004f, 0.014f, 0.006f}),
                at ({0.28f, 0.21f, 0.36f, 0.25f}),
                at ({0.68f, 0.6f, 0.76f, 0.64f}),
                at ({0.24f, 0.15f, 0.38f, 0.21f}),
                at ({4300, 3200, 6100, 3750}),
                at ({0.16f, 0.24f, 0.12f, 0.28f}),
                at ({1200, 1650, 850, 1900}),
                {at ({2, 1, 3, 2}), 1.0f,
                 detuned ? at ({0.1f, 0.14f, 0.18f, 0.16f}) : at ({0.05f, 0.035f, 0.09f, 0.07f}),
                 at ({0.28f, 0.18f, 0.54f, 0.36f}), at ({0.045f, 0.03f, 0.075f, 0.06f}),
                 at ({0.18f, 0.1f, 0.28f, 0.22f}), at ({0.07f, 0.04f, 0.13f, 0.1f})},
                {at ({0.05f, 0.0f, 0.12f, 0.08f}), 0.34f, 0.3f, reverb, delay ({0.07f, 0.04f, 0.11f, 0.08f}),
                 at ({2.5f, 3.5f, 2.0f, 4.5f}), at ({0.06f, 0.08f, 0.05f, 0.1f}), at ({0.07f, 0.1f, 0.05f, 0.13f})}};
    }
    case AnalogFamily::pwmLead:
    case AnalogFamily::pwmPad:
    {
        // The pad ignores the mono flag and has no glide; only the lead reacts to it.
        const bool pad = family == AnalogFamily::pwmPad;
        const float voices = pad ? at ({7, 6, 9, 8}) : (flags.mono ? 1.0f : at ({4, 3, 6, 5}));
        const float glide = !pad && flags.mono ? at ({18, 8, 30, 42}) : 0.0f;
        // The pad has its own reverb whether or not one was asked for, whereas the lead gets 0.04
        // on request and otherwise none.
        const float reverb = pad ? at ({0.1f, 0.06f, 0.16f, 0.12f}) : (flags.reverbWanted ? 0.04f : 0.0f);
        // In each variation the two PW values lie on opposite sides of 0.5, such as 0.34 and 0.62
        // for v = 0. Oscillator 2 moves to wave 0 in the third variation, so there its PW is
        // written next to a different wave.
        return {voices,
                glide,
                1.0f,
                v == 2 ? 0.0f : 1.0f,
                at ({0.34f, 0.44f, 0.58f, 0.68f}),
                at ({0.62f, 0.54f, 0.42f, 0.3f}),
                at ({0.82f, 0.88f, 0.76f, 0.8f}),
                at ({0.34f, 0.25f, 0.48f, 0.4f}),
                std::nullopt,
                at ({-5, 4, 8, -7}),
                0.0f,
                std::nullopt,
                pad ? at ({0.24f, 0.12f, 0.42f, 0.3f}) : at ({0.01f, 0.005f, 0.018f, 0.008f}),
                pad ? at ({0.72f, 0.54f, 0.95f, 0.78f}) : at ({0.3f, 0.22f, 0.39f, 0.26f}),
                pad ? at ({0.76f, 0.68f, 0.84f, 0.72f}) : at ({0.62f, 0.54f, 0.72f, 0.58f}),
                pad ? at ({1.2f, 0.82f, 1.75f, 1.35f}) : at ({0.26f, 0.17f, 0.42f, 0.23f}),
                pad ? at ({2800, 2100, 3900, 2450}) : at ({3900, 2900, 5400, 3400}),
                at ({0.14f, 0.22f, 0.11f, 0.26f}),
                at ({900, 1350, 650, 1550}),
                {pad ? at ({3, 2, 5, 4}) : at ({2, 1, 3, 2}), 1.0f, at ({0.06f, 0.04f, 0.1f, 0.08f}),
                 at ({0.34f, 0.24f, 0.58f, 0.42f}), at ({0.055f, 0.04f, 0.085f, 0.07f}),
                 at ({0.2f, 0.14f, 0.32f, 0.26f}), at ({0.1f, 0.07f, 0.16f, 0.13f})},
                {pad ? at ({0.28f, 0.2f, 0.4f, 0.34f}) : at ({0.1f, 0.05f, 0.16f, 0.12f}),
                 at ({0.32f, 0.24f, 0.45f, 0.38f}), at ({0.48f, 0.38f, 0.62f, 0.54f}), reverb,
                 delay ({0.06f, 0.04f, 0.1f, 0.075f}), at ({1.5f, 2.5f, 1.0f, 3.0f}),
                 at ({0.035f, 0.055f, 0.025f, 0.07f}), at ({0.05f, 0.08f, 0.04f, 0.1f})}};
    }
    // The one family that sets a noise level and gives oscillator 2 two unison voices instead of
    // one. Its chorus and reverb are part of the voicing and do not wait for a request; only the
    // delay can be switched off by the flags.
    case AnalogFamily::chorusPolyPad:
        return {at ({8, 6, 10, 9}),
                0.0f,
                0.0f,
                1.0f,
                0.5f,
                at ({0.44f, 0.36f, 0.58f, 0.66f}),
                at ({0.78f, 0.84f, 0.72f, 0.76f}),
                at ({0.44f, 0.34f, 0.58f, 0.5f}),
                std::nullopt,
                at ({-4, 4, 7, -6}),
                at ({0.05f, 0.08f, 0.03f, 0.06f}),
                at ({0.018f, 0.01f, 0.028f, 0.022f}),
                at ({0.38f, 0.22f, 0.62f, 0.46f}),
                at ({0.88f, 0.66f, 1.15f, 0.94f}),
                at ({0.8f, 0.72f, 0.88f, 0.77f}),
                at ({1.45f, 1.0f, 2.1f, 1.65f}),
                at ({2650, 1950, 3650, 2300}),
                at ({0.12f, 0.18f, 0.09f, 0.21f}),
                at ({720, 1050, 480, 1250}),
                {at ({3, 2, 5, 4}), 2.0f, at ({0.055f, 0.04f, 0.09f, 0.07f}), at ({0.42f, 0.3f, 0.68f, 0.52f}),
                 at ({0.065f, 0.045f, 0.095f, 0.08f}), at ({0.24f, 0.16f, 0.36f, 0.3f}),
                 at ({0.12f, 0.08f, 0.18f, 0.15f})},
                {at ({0.34f, 0.26f, 0.46f, 0.4f}), at ({0.3f, 0.22f, 0.42f, 0.35f}), at ({0.52f, 0.42f, 0.68f, 0.58f}),
                 at ({0.12f, 0.08f, 0.18f, 0.14f}), delay ({0.05f, 0.03f, 0.08f, 0.06f}), at ({1.2f, 2.0f, 0.8f, 2.5f}),
                 at ({0.025f, 0.04f, 0.02f, 0.055f}), at ({0.05f, 0.07f, 0.04f, 0.09f})}};
    // The oscillators trade waves 3 and 0 between the first two variations, and the last pairs 0
    // with 1. As with the chorus pad, reverb is built in and the mono flag has no effect.
    case AnalogFamily::warmAnalogKeys:
        return {
            at ({7, 6, 9, 8}),
            0.0f,
            at ({3, 0, 3, 0}),
            at ({0, 3, 0, 1}),
            0.5f,
            at ({0.5f, 0.5f, 0.5f, 0.58f}),
            at ({0.82f, 0.88f, 0.76f, 0.8f}),
            at ({0.32f, 0.24f, 0.44f, 0.38f}),
            std::nullopt,
            at ({-3, 3, 6, -5}),
            at ({0.05f, 0.08f, 0.03f, 0.06f}),
            std::nullopt,
            at ({0.018f, 0.008f, 0.032f, 0.014f}),
            at ({0.46f, 0.34f, 0.62f, 0.42f}),
            at ({0.58f, 0.48f, 0.68f, 0.54f}),
            at ({0.42f, 0.3f, 0.62f, 0.48f}),
            at ({2850, 2150, 4100, 2500}),
            at ({0.1f, 0.16f, 0.08f, 0.19f}),
            at ({650, 920, 450, 1100}),
            {at ({2, 1, 3, 2}), 1.0f, at ({0.035f, 0.025f, 0.06f, 0.045f}), at ({0.28f, 0.18f, 0.46f, 0.34f}),
             at ({0.045f, 0.03f, 0.07f, 0.055f}), at ({0.16f, 0.1f, 0.24f, 0.2f}), at ({0.075f, 0.05f, 0.12f, 0.09f})},
            {at ({0.12f, 0.07f, 0.2f, 0.15f}), at ({0.34f, 0.26f, 0.45f, 0.38f}), at ({0.36f, 0.28f, 0.48f, 0.4f}),
             at ({0.055f, 0.035f, 0.09f, 0.065f}), delay ({0.04f, 0.025f, 0.07f, 0.05f}), at ({1.0f, 1.8f, 0.8f, 2.2f}),
             at ({0.02f, 0.035f, 0.015f, 0.045f}), at ({0.04f, 0.06f, 0.03f, 0.075f})}};
    }
    // Only a value outside the enum gets here, and the call ends after one step because
    // classicSawLead has a case of its own.
    return voicingFor (AnalogFamily::classicSawLead, v, flags);
}

// Sends a resolved voicing to the writer without further choices; the only scaling left is what
// the two block calls do for oscillator 2 and for a clean sound.
void writeVoicing (GuardedParamWriter& writer, AnalogBlockWriter& blocks, const AnalogVoicing& voicing)
{
    writer.writeAnalogParam ("VOICES", voicing.voices);
    writer.writeAnalogParam ("GLIDE_TIME", voicing.glide);
    writer.writeAnalogParam ("OSC1_WAVE", voicing.osc1Wave);
    writer.writeAnalogParam ("OSC2_WAVE", voicing.osc2Wave);
    writer.writeAnalogParam ("OSC1_PW", voicing.osc1Pw);
    writer.writeAnalogParam ("OSC2_PW", voicing.osc2Pw);
    writer.writeAnalogParam ("OSC1_LEVEL", voicing.osc1Level);
    writer.writeAnalogParam ("OSC2_LEVEL", voicing.osc2Level);
    // Acid, PWM, chorus pad and keys voicings leave this unset, so the semitone already in the
    // state remains.
    if (voicing.osc2Semitone)
        writer.writeAnalogParam ("OSC2_SEMITONE", *voicing.osc2Semitone);
    writer.writeAnalogParam ("OSC2_FINE", voicing.osc2Fine);
    writer.writeAnalogParam ("SUB_LEVEL", voicing.subLevel);
    // Set by chorusPolyPad alone; for the other families the patch's own noise level stays.
    if (voicing.noiseLevel)
        writer.writeAnalogParam ("NOISE_LEVEL", *voicing.noiseLevel);
    writer.writeAnalogParam ("ATTACK", voicing.attack);
    writer.writeAnalogParam ("DECAY", voicing.decay);
    writer.writeAnalogParam ("SUSTAIN", voicing.sustain);
    writer.writeAnalogParam ("RELEASE", voicing.release);
    writer.writeAnalogParam ("FILTER1_CUTOFF", voicing.cutoff);
    writer.writeAnalogParam ("FILTER1_RESONANCE", voicing.resonance);
    writer.writeAnalogParam ("FILTER1_ENV_AMOUNT", voicing.envAmount);
    const auto& u = voicing.unison;
    // The detune, spread, drift, blend and phase values are those of oscillator 1. The block works
    // out oscillator 2 from them, so a detune of 0.18 also writes 0.1476.
    blocks.writeAnalogUnisonBlock (u[0], u[1], u[2], u[3], u[4], u[5], u[6]);
    const auto& fx = voicing.fx;
    blocks.writeAnalogFxBlock (fx[0], fx[1], fx[2], fx[3], fx[4], fx[5], fx[6], fx[7]);
}
} // namespace

// Returns false before any write or report entry when no family fits, so the state is then
// unchanged. A true result says that a family was chosen, not that every single write was
// accepted, since the results of the writes are not collected here.
bool OrlunePatchCompiler::applyAnalogClassicsRecipe (juce::ValueTree& state, const OrlunePatchRecipe& recipe,
                                                     const OrluneIntentSpec& spec,
                                                     const IntentParameterCatalog& catalog,
                                                     OrluneCompileReport& report) const
{
    const auto choice = chooseFamily (spec, recipe.transformMode);
    if (!choice)
        return false;

    GuardedParamWriter writer (*this, catalog, state, report, detectVelmiraSuppressors (spec), nullptr, nullptr,
                               GuardedParamWriter::Rejection::analogClassics);
    // The descriptor or the word itself is enough. The flag acts only through AnalogBlockWriter,
    // which a Transform does not call, so it softens create-mode voicings only.
    const bool clean = hasDescriptor (spec, "clean") || promptContainsWhole (spec, "clean");
    AnalogBlockWriter blocks (writer, clean);
    // Candidates cycle through the four variations: index 4 gives 0 and index 5 gives 1. In C++
    // the remainder of a negative index is zero or negative, -3 % 4 being -3, so it is raised to 0
    // to keep the array index valid.
    const int v = std::max (0, recipe.candidateIndex % 4);
    const auto family = choice->family;

    // Runs in both modes ahead of the family values. The report at the end states engine type 0
    // and static warp off for either mode, and those statements rest on these writes.
    for (const auto* id :
         {"OSC1_ENGINE_TYPE", "OSC2_ENGINE_TYPE", "OSC1_WARP_MODE", "OSC2_WARP_MODE", "OSC1_WARP_AMOUNT",
          "OSC2_WARP_AMOUNT", "OSC1_MUTATE_AMOUNT", "OSC2_MUTATE_AMOUNT", "FM_DEPTH_A_B"})
        writer.writeAnalogParam (id, 0.0f);
    writer.writeAnalogParam ("VISUALIZATION_MODE", 3.0f);

    const auto at = [v] (const Four& values) { return values[(size_t)v]; };
    const auto write = [&] (const char* id, const Four& values) { writer.writeAnalogParam (id, at (values)); };
    // Never lowers what the patch already has.
    const auto raise = [&] (const char* id, const Four& values)
    {
        // A parameter that cannot be read counts as 0, so the target is used. With a resonance of
        // 0.7 in the patch, the acid target 0.58 leaves 0.7, while 0.76 in the last variation
        // lifts it.
        const float current = readParam (state, id).value_or (0.0f);
        writer.writeAnalogParam (id, std::max (at (values), current));
    };

    // Levels, the amplitude envelope, the filter cutoff, reverb and delay are not written in this
    // branch, which keeps the patch recognisable.
    if (recipe.transformMode)
    {
        switch (family)
        {
        case AnalogFamily::monoAnalogBass:
            write ("OSC1_WAVE", {0, 1, 0, 1});
            write ("OSC1_PW", {0.5f, 0.44f, 0.5f, 0.62f});
            raise ("FILTER1_DRIVE", {0.08f, 0.11f, 0.06f, 0.14f});
            write ("OSC1_UNISON_DRIFT", {0.025f, 0.04f, 0.055f, 0.07f});
            break;
        case AnalogFamily::acidBass:
        case AnalogFamily::acidLead:
            write ("OSC1_WAVE", {0, 1, 0, 1});
            write ("OSC1_PW", {0.5f, 0.38f, 0.5f, 0.64f});
            // The four raised targets are a little lower than the create-mode ones, as with 0.58
            // against 0.62 for the first resonance. They act as a floor, so a patch that is
            // already stronger keeps its own values.
            raise ("FILTER1_RESONANCE", {0.58f, 0.68f, 0.52f, 0.76f});
            raise ("FILTER1_ENV_AMOUNT", {3200, 4300, 2700, 5200});
            raise ("FILTER1_DRIVE", {0.14f, 0.2f, 0.12f, 0.25f});
            raise ("GLIDE_TIME", {24, 40, 58, 72});
            break;
        case AnalogFamily::classicSawLead:
        case AnalogFamily::detunedDualSaw:
            writer.writeAnalogParam ("OSC1_WAVE", 0.0f);
            // Keeps the same split as voicingFor: only the classic form gives oscillator 2 wave 1,
            // and only in the last variation. The fine tuning below also uses the same two lists,
            // so a change there belongs here too.
            writer.writeAnalogParam ("OSC2_WAVE", family == AnalogFamily::classicSawLead && v == 3 ? 1.0f : 0.0f);
            write ("OSC2_FINE", family == AnalogFamily::classicSawLead ? Four{-4, 4, 8, -7} : Four{-7, 7, 12, -11});
            write ("OSC1_UNISON_DRIFT", {0.04f, 0.028f, 0.065f, 0.052f});
            write ("OSC1_UNISON_BLEND", {0.16f, 0.1f, 0.24f, 0.2f});
            raise ("FILTER1_DRIVE", {0.055f, 0.075f, 0.045f, 0.095f});
            break;
        case AnalogFamily::pwmLead:
        case AnalogFamily::pwmPad:
            // Lead and pad are treated alike here, since what separates them in create mode, such
            // as the envelope and the voice count, is left to the patch.
            writer.writeAnalogParam ("OSC1_WAVE", 1.0f);
            writer.writeAnalogParam ("OSC2_WAVE", v == 2 ? 0.0f : 1.0f);
            write ("OSC1_PW", {0.34f, 0.44f, 0.58f, 0.68f});
            write ("OSC2_PW", {0.62f, 0.54f, 0.42f, 0.3f});
            write ("OSC2_FINE", {-4, 4, 7, -6});
            write ("OSC1_UNISON_DRIFT", {0.045f, 0.032f, 0.07f, 0.058f});
            // Set and not raised, so a patch with a chorus mix of 0.5 is asked down to 0.14 in the
            // first variation. The chorus rate and depth stay the patch's own.
            write ("CHORUS_MIX", {0.14f, 0.08f, 0.22f, 0.18f});
            break;
        case AnalogFamily::chorusPolyPad:
            writer.writeAnalogParam ("OSC1_WAVE", 0.0f);
            writer.writeAnalogParam ("OSC2_WAVE", 1.0f);
            write ("OSC2_PW", {0.44f, 0.36f, 0.58f, 0.66f});
            write ("OSC2_FINE", {-4, 4, 7, -6});
            write ("OSC1_UNISON_DRIFT", {0.06f, 0.045f, 0.085f, 0.072f});
            // Oscillator 2 gets its own drift list because a Transform does not go through the
            // unison block, which would otherwise derive the value from oscillator 1.
            write ("OSC2_UNISON_DRIFT", {0.05f, 0.038f, 0.074f, 0.062f});
            write ("CHORUS_MIX", {0.3f, 0.24f, 0.4f, 0.35f});
            raise ("FILTER1_DRIVE", {0.045f, 0.06f, 0.035f, 0.075f});
            break;
        case AnalogFamily::warmAnalogKeys:
            // The wave pairs are those of the create-mode keys voicing and should change together
            // with them.
            write ("OSC1_WAVE", {3, 0, 3, 0});
            write ("OSC2_WAVE", {0, 3, 0, 1});
            write ("OSC2_FINE", {-3, 3, 6, -5});
            write ("OSC1_UNISON_DRIFT", {0.04f, 0.03f, 0.06f, 0.05f});
            write ("CHORUS_MIX", {0.1f, 0.06f, 0.16f, 0.13f});
            raise ("FILTER1_DRIVE", {0.035f, 0.05f, 0.03f, 0.065f});
            break;
        }
    }
    else
    {
        const auto& fxPlan = recipe.candidatePlan.fxPlan;
        // The prompt's words can overrule a plan of "none": a delay is dropped only if the plan
        // has none and neither "delay" nor "echo" is said. For reverb, a planned style or the word
        // "reverb" is enough.
        const VoicingFlags flags{promptContainsWhole (spec, "mono"),
                                 fxPlan.delayStyle == "none" && !promptContainsWhole (spec, "delay") &&
                                     !promptContainsWhole (spec, "echo"),
                                 fxPlan.reverbStyle != "none" || promptContainsWhole (spec, "reverb")};
        // Has to run before the steps below. The effect block writes REVERB_MIX from the voicing
        // and DIST_ALGO as 1, so it would undo the planned reverb mix and the acid stage if it
        // came later.
        writeVoicing (writer, blocks, voicingFor (family, v, flags));
        // A planned reverb style is heard as that space, not only as more of the voicing's send.
        if (fxPlan.reverbStyle != "none")
        {
            // The second argument is true only when brightness is strictly above warmth; equal
            // values count as not bright.
            auto style = reverbStyleBase (fxPlan.reverbStyle, spec.brightness > spec.warmth,
                                          spaceSizeSaidForStyle (spec, fxPlan.reverbStyle));
            // Adjusts the style in place, so it must come before its fields are written and before
            // reverbStyleMix reads it.
            limitReverbStyleForEngine (style, 0, false, false);
            writer.writeAnalogParam ("REVERB_SIZE", style.size);
            writer.writeAnalogParam ("REVERB_PRE_DELAY", style.preDelay);
            writer.writeAnalogParam ("REVERB_LOW_DECAY", style.lowDecay);
            writer.writeAnalogParam ("REVERB_ALGORITHM", 0.0f);
            // Takes the place of the voicing's own reverb mix. Wetness is clamped first, so 1.3
            // counts as 1.
            writer.writeAnalogParam (
                "REVERB_MIX",
                legacyReverbMixHeardAt (reverbStyleMix (style, fxPlan.reverbStyle, std::clamp (spec.wetness, 0.0f, 1.0f), v)));
        }
        // The acid families end on the diode stage.
        if (family == AnalogFamily::acidBass || family == AnalogFamily::acidLead)
            writer.writeAnalogParam ("DIST_ALGO", 2.0f);
    }

    // Tells what was chosen, with the variation counted from 1: v = 0 is reported as "1/4". The
    // family and recipe id are separate entries because one family can have more than one id.
    report.appliedActions.add (
        juce::String ("R2-l Analog Classics adapter applied: analogEngineUsed=true; analogRecipeId=") +
        choice->recipeId + "; analogRecipeFamily=" + familyName (family) +
        (recipe.transformMode ? "; osc1EngineType=0; osc2EngineType=0; staticWarp=off; transform=targeted; variation="
                              : "; osc1EngineType=0; osc2EngineType=0; staticWarp=off; variation=") +
        juce::String (v + 1) + "/4.");
    // Added at most once, even if the list already has this entry.
    report.appliedCapabilities.addIfNotAlreadyThere ("oscillator_engine:virtual_analog");
    return true;
}
} // namespace orlune::intent
