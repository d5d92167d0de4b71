#include "intent/compiler/RefinementIntents.h"

#include "intent/DrierByDegree.h"
#include "intent/ReverbWords.h"
#include "intent/VelmiraCandidatePlan.h"
#include "intent/compiler/VibratoWords.h"

#include <algorithm>
#include <initializer_list>

namespace orlune::intent
{
RefinementIntents detectRefinementIntents (const OrluneIntentSpec& spec, const VelmiraSuppressorFlags& suppressed,
                                           const VelmiraFxPlan& fxPlan)
{
    RefinementIntents intents;
    const auto set = [&] (RefinementIntent intent, bool holds)
    {
        if (holds)
            intents.bits |= intent;
    };

    // "less harsh" constrains like "not harsh".
    set (notHarshOrBright, promptReduces (spec, "harsh") || promptReduces (spec, "bright") ||
                               promptContainsAnyOf (spec, {"not metallic", "not distorted"}));
    // "A bit drier", "less wet": the reverb and the delay come down; the dry clean-up (no
    // chorus, no spread) is for a dry sound.
    const bool drier = promptDriesByDegree (spec.redactedPrompt) && !suppressed.suppressReverb && !suppressed.suppressDelay;
    set (drierIntent, drier);
    set (dryIntent, !drier &&
                        (anyTermHolds (spec, {"dry", "less-wet", "no-delay", "no-reverb", "no-space"}, hasDescriptor) ||
                         promptContainsAnyOf (spec, {"minimal", "upfront", "drier", "dryer"}) ||
                         // "Closer to mono" is narrower, not drier.
                         (promptContainsWhole (spec, "closer") && !promptContainsPhrase (spec, "closer to mono")) ||
                         promptSaysCloseMiked (spec)));
    set (narrowerIntent, promptNarrowsStereo (spec));
    // "Right away", "instantly", "immediately" said of how the note comes in; "darker right
    // away" is no onset.
    set (atOnceIntent, promptContainsAnyOf (spec, {"instant", "instantly", "immediate", "immediately", "straightaway",
                                                   "right away", "straight away", "at once"}) &&
                           promptContainsAnyOf (spec, {"hit", "hits", "attack", "attacks", "come in", "comes in",
                                                       "kick in", "kicks in", "start", "starts", "speak", "speaks",
                                                       "onset", "transient"}));
    // "More bite", "rougher", "harder", "edgier": drive as musicians ask for it of a sound.
    set (distortionIntent,
         promptNamesDistortion (spec) ||
             promptContainsAnyOf (spec, {"edge", "edgier", "bite", "biting", "rough", "rougher", "roughen",
                                         "roughness", "distort", "distorting"}) ||
             // "Harder" of the attack or the hit is punch (the attack rule's).
             (promptContainsWhole (spec, "harder") &&
              !promptContainsAnyOf (spec, {"attack", "hit", "hits", "punch", "punchier", "transient"})) ||
             promptContainsAnyOf (spec, {"more distorted", "add more distortion", "add distortion"}));
    // A vibrato is heard as one: a few hertz, a few cents to a quarter tone (VibratoWords.h),
    // not the slow drift of a few cents the other pitch words get.
    set (vibratoIntent, promptAsksForVibrato (spec));
    set (pitchLfoIntent, !intents.has (vibratoIntent) &&
                             promptContainsAnyOf (spec, {"lfo to oscillator pitch", "lfo to osc pitch", "lfo to pitch",
                                                         "pitch movement", "pitch motion", "vibrato", "pitch drift"}) &&
                             !anyTermHolds (spec, {"vibrato", "pitch movement", "pitch motion", "pitch drift"},
                                            promptReduces));
    set (wavetableMotionIntent, promptContainsAnyOf (spec, {"waveform movement", "wavetable movement", "wave movement",
                                                            "spectral motion", "more waveform", "more wavetable"}));
    set (noChorusIntent, promptContainsAnyOf (spec, {"no chorus", "without chorus", "remove chorus", "no ensemble",
                                                     "without ensemble", "remove ensemble"}) ||
                             anyTermHolds (spec, {"suppress.chorus", "suppress.ensemble"}, hasCanonicalIntent));
    set (noPhaserIntent, promptContainsAnyOf (spec, {"no phaser", "without phaser", "remove phaser"}) ||
                             hasCanonicalIntent (spec, "suppress.phaser"));
    set (removeArpIntent,
         hasCanonicalIntent (spec, "remove.arp") || hasDescriptor (spec, "remove-arp") ||
             promptContainsAnyOf (spec, {"remove arp", "turn off arp", "disable arp", "no arp", "without arp"}));
    set (sharpIntent,
         promptContainsAnyOf (spec, {"sharp", "sharper", "crisp", "crisper", "piercing", "edgy"}) ||
             promptContainsAnyOf (spec, {"more sharp", "more crisp"}));
    set (alienIntent, promptContainsAnyOf (spec, {"alien", "sci-fi", "scifi", "biomechanical"}) ||
                          promptContainsPhrase (spec, "more alien"));
    set (bigSpaceCue, anyTermHolds (spec, {"majestic", "epic", "cinematic", "ambient", "atmospheric", "psychedelic"},
                                    hasDescriptor) ||
                          promptContainsAnyOf (spec, {"huge reverb", "room ambience", "room reverb"}));

    // A prompt that turns an effect down never wants more of it ("less reverb"). Otherwise a
    // plan that already wants the effect, or a prompt that forbids it, decides alone.
    const bool delayDown = anyTermHolds (spec, {"delay", "echo", "wet"}, promptReduces);
    const bool reverbDown =
        promptReduces (spec, "wet") ||
        std::any_of (reverbWordTerms().begin(), reverbWordTerms().end(),
                     [&spec] (const char* word) { return promptReduces (spec, word); });
    if (delayDown)
        set (wantDelay, false);
    else if (fxPlan.delayStyle != "none" || suppressed.suppressDelay)
        set (wantDelay, !suppressed.suppressDelay);
    else
        set (wantDelay, promptContainsAnyOf (spec, {"delay", "echo"}) ||
                            promptContainsAnyOf (spec, {"more delay", "increase delay", "add delay", "room delay",
                                                        "more fx and delay", "ping pong delay", "dub delay",
                                                        "psychedelic delay"}));
    if (reverbDown)
        set (wantReverb, false);
    else if (fxPlan.reverbStyle != "none" || suppressed.suppressReverb)
        set (wantReverb, !suppressed.suppressReverb);
    else
        set (wantReverb, promptNamesTheReverb (spec) || intents.has (bigSpaceCue));
    if (intents.has (wantDelay | wantReverb))
        set (wantFx, true);
    else if (!suppressed.suppressDelay && !suppressed.suppressReverb)
        set (wantFx, promptContainsAnyOf (spec, {"room effects", "room ambience", "more room", "more fx"}));

    set (psychedelicCue, anyTermHolds (spec, {"psychedelic", "hypnotic"}, hasDescriptor) ||
                             promptContainsAnyOf (spec, {"trippy", "dmt"}));
    set (powerfulCue, anyTermHolds (spec, {"powerful", "intense", "massive"}, hasDescriptor) ||
                          promptContainsAnyOf (spec, {"strong", "bigger", "larger", "huge", "heavier", "heavy"}));
    return intents;
}
} // namespace orlune::intent
