#include "intent/PromptToIntentLocal.h"

#include "core/Sha256Text.h"
#include "intent/IntentLexicon.h"
#include "intent/PromptText.h"

namespace orlune::intent
{
namespace
{
constexpr int kRedactedPromptCodePoints = 512;
constexpr int kRedactionDigitCount = 4;

bool isTokenSeparator (juce::juce_wchar c) noexcept
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Links, e-mail-like words and numbers of 4 or more digits (phone numbers, years, ids) are
// never kept in the copy of the prompt that is logged and stored.
bool mustRedact (const juce::String& token)
{
    const auto lower = token.toLowerCase();
    if (lower.startsWith ("http://") || lower.startsWith ("https://") || lower.startsWith ("www."))
        return true;
    if (token.containsChar ('@'))
        return true;
    int digits = 0;
    for (auto p = token.getCharPointer(); !p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (c >= '0' && c <= '9' && ++digits >= kRedactionDigitCount)
            return true;
    }
    return false;
}

juce::String redactedPromptOf (const juce::String& prompt)
{
    const auto capped = cleanPrompt (prompt).substring (0, kRedactedPromptCodePoints);

    // Every separator ends a token, so a run of separators leaves empty tokens that join
    // back as a run of spaces.
    juce::String redacted;
    auto tokenStart = capped.getCharPointer();
    for (auto p = tokenStart;;)
    {
        const auto atEnd = p.isEmpty();
        if (atEnd || isTokenSeparator (*p))
        {
            const juce::String token (tokenStart, p);
            redacted << (mustRedact (token) ? juce::String ("[redacted]") : token);
            if (atEnd)
                break;
            redacted << ' ';
            tokenStart = ++p;
        }
        else
            ++p;
    }
    return redacted;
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
    spec.macroLabels = macroLabelsFor (spec);
    return spec;
}
juce::StringArray PromptToIntentLocal::macroLabelsFor (const OrluneIntentSpec& spec)
{
    juce::StringArray labels{"Tone"};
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
