/*
 * Checks which instrument class a request names, given its prompt text and its descriptors. Each
 * row builds a spec, passes it to the classifier and compares the class, with none for a request
 * that names no known instrument. The sound type is lead in every row, so the differences come
 * from the words and descriptors alone.
 */
#include "intent/IntentSpecFixtures.h"
#include "intent/compiler/SoundClassWords.h"
#include "intent/lexicon/LexiconRoleWords.h"

#include <gtest/gtest.h>

namespace
{
using namespace orlune::intent;
using orlune::test::specFor;

juce::String roleWord (std::string_view word)
{
    // A string_view need not end in a null character, so the length is passed along with the
    // pointer.
    return juce::String (word.data(), word.size());
}

TEST (SoundClassWords, TheInstrumentIsReadFromItsWordsAndDescriptors)
{
    namespace roles = lexicon::roles;
    struct Case
    {
        juce::String prompt;
        juce::StringArray descriptors;
        SoundClass named;
    };
    // Near misses sit beside the matches: "organic", "epic" and "chips" must not match on a part
    // of a word, and "no organ" or "not electric" must cancel one. The descriptor row has no organ
    // word in its prompt, so the descriptor alone decides it. A prompt with both an organ and a
    // flute gives organ.
    const Case cases[]{
        {"church organ", {}, SoundClass::organ},
        {"drawbar sound for a blues song", {}, SoundClass::organ},
        {roleWord (roles::kTonewheelOrganBrand) + " style", {}, SoundClass::organ},
        {"warm keys", {"tonewheel_organ"}, SoundClass::organ},
        {"no organ, just a pad", {}, SoundClass::none},
        {"organic pad", {}, SoundClass::none},
        {"e-piano", {}, SoundClass::electricPiano},
        {"vintage EP with tremolo", {}, SoundClass::electricPiano},
        {roleWord (roles::kReedElectricPianoNickname), {}, SoundClass::electricPiano},
        {roleWord (roles::kTineElectricPianoBrand) + "-like keys", {}, SoundClass::electricPiano},
        {"mellow electric keys", {}, SoundClass::electricPiano},
        {"warm keys, not electric", {}, SoundClass::none},
        {"an epic lead", {}, SoundClass::none},
        {"breathy pan flute", {}, SoundClass::softWind},
        {"ocarina", {}, SoundClass::softWind},
        {"a breathy wind instrument", {}, SoundClass::softWind},
        {"wind noise", {}, SoundClass::none},
        {"8-bit lead", {}, SoundClass::chipLead},
        {"retro video game melody", {}, SoundClass::chipLead},
        {"chiptune", {}, SoundClass::chipLead},
        {"potato chips", {}, SoundClass::none},
        {"an organ and a flute", {}, SoundClass::organ},
    };
    for (const auto& c : cases)
        EXPECT_EQ (soundClassNamedBy (specFor (SoundType::lead, c.prompt, c.descriptors)), c.named) << c.prompt;
}
} // namespace
