/*
 * Builds the intent spec from two separate readings of the same prompt. The stored text is
 * cleaned, shortened and redacted, while the hash and the lexicon both receive the prompt as
 * typed. The lexicon's results are copied over field by field, and the macro labels are derived
 * last from the copied values.
 */
#include "intent/PromptToIntentLocal.h"

#include "core/Sha256Text.h"
#include "intent/IntentLexicon.h"
#include "intent/PromptText.h"
#include "intent/TextRedaction.h"

namespace orlune::intent
{
namespace
{
constexpr int kRedactedPromptCodePoints = 512;

juce::String redactedPromptOf (const juce::String& prompt)
{
    // The cut comes before the redaction, so the redaction has a bounded text to read. The result
    // can still exceed 512 characters, since "[redacted]" is longer than a word such as "2024".
    return redactSensitiveWords (cleanPrompt (prompt).substring (0, kRedactedPromptCodePoints));
}

} // namespace

OrluneIntentSpec PromptToIntentLocal::parse (const juce::String& prompt,
                                             const OrluneIntentConstraints& constraints) const
{
    OrluneIntentSpec spec;
    spec.constraints = constraints;
    spec.redactedPrompt = redactedPromptOf (prompt);
    spec.promptHash = sha256String (prompt);

    const auto lexicon = IntentLexicon{}.analyse (prompt);
    spec.soundType = lexicon.soundType;
    // The cast relies on the lexicon's polyphony values matching those of IntentPolyphony; keep
    // the two in step.
    spec.polyphony = static_cast<IntentPolyphony> (lexicon.polyphony);
    spec.brightness = lexicon.brightness;
    spec.movement = lexicon.movement;
    spec.bassEnergy = lexicon.bassEnergy;
    spec.noisiness = lexicon.noisiness;
    spec.width = lexicon.width;
    spec.aggression = lexicon.aggression;
    spec.warmth = lexicon.warmth;
    spec.wetness = lexicon.wetness;
    spec.pluckiness = lexicon.pluckiness;
    spec.sustain = lexicon.sustain;
    spec.analog = lexicon.analog;
    spec.digital = lexicon.digital;
    spec.metallic = lexicon.metallic;
    spec.formant = lexicon.formant;
    spec.descriptors = lexicon.descriptors;
    spec.genreContext = lexicon.genreContext;
    spec.performanceDescriptors = lexicon.performanceDescriptors;
    spec.fxDescriptors = lexicon.fxDescriptors;
    spec.fallbackNotes = lexicon.fallbackNotes;
    spec.canonicalIntents = lexicon.canonicalIntents;

    if (spec.descriptors.isEmpty())
        spec.descriptors.add ("generated");
    // Needs movement, aggression, width and wetness to be filled in already.
    spec.macroLabels = macroLabelsFor (spec);
    return spec;
}
juce::StringArray PromptToIntentLocal::macroLabelsFor (const OrluneIntentSpec& spec)
{
    juce::StringArray labels{"Tone"};
    // The comparisons are strict: movement 0.5, aggression 0.2, width 0.6 and wetness 0.1 give
    // "Tone", "Motion", "Width", while a movement of exactly 0.45f gives "Shape".
    labels.add (spec.movement > 0.45f ? "Motion" : "Shape");
    if (spec.aggression > 0.35f)
        labels.add ("Drive");
    if (spec.width > 0.58f)
        labels.add ("Width");
    if (spec.wetness > 0.4f)
        labels.add ("Space");
    return labels;
}
} // namespace orlune::intent
