/*
 * Sorts a prompt into at most one instrument class by trying four word lists in a fixed order and
 * returning at the first hit. Each try runs through one helper, which accepts a whole word of the
 * prompt that isn't negated, or a descriptor the spec already carries. The voicing stage and the
 * steady-hold stage both act on the answer, so a word added to a list changes both.
 */
#include "intent/compiler/SoundClassWords.h"

#include "intent/compiler/PromptPredicates.h"
#include "intent/lexicon/LexiconRoleWords.h"

#include <string_view>

namespace orlune::intent
{
namespace
{
juce::String wordOf (std::string_view role)
{
    // The size goes along because a string_view need not end in a null.
    return juce::String (role.data(), role.size());
}

// One of the words or phrases stands in the prompt and is not negated, or one of the
// descriptors is the spec's.
bool named (const OrluneIntentSpec& spec, std::initializer_list<juce::String> words,
            std::initializer_list<const char*> descriptors)
{
    // Negation is tested per word: with "organ" negated, an un-negated "drawbar" further on still
    // matches.
    for (const auto& word : words)
        if (promptContainsWhole (spec, word) && !promptNegates (spec, word))
            return true;
    for (const auto* descriptor : descriptors)
        if (hasDescriptor (spec, descriptor))
            return true;
    return false;
}
} // namespace

SoundClass soundClassNamedBy (const OrluneIntentSpec& spec)
{
    namespace roles = lexicon::roles;
    if (named (spec,
               {"organ", "organs", "tonewheel", "drawbar", "drawbars", wordOf (roles::kTonewheelOrganBrand),
                wordOf (roles::kComboOrganBrand)},
               {"tonewheel_organ", "combo_organ", "organ_keys"}))
        return SoundClass::organ;
    if (named (spec,
               {"electric piano", "electric pianos", "electric keys", "e piano", "epiano", "ep", "eps", "stage piano",
                wordOf (roles::kTineElectricPianoBrand), wordOf (roles::kReedElectricPianoBrand),
                wordOf (roles::kReedElectricPianoShortBrand), wordOf (roles::kReedElectricPianoNickname)},
               {"electric_piano", "fm_electric_piano", "tine_keys"}))
        return SoundClass::electricPiano;
    if (named (spec,
               {"flute", "flutes", "panflute", "pan pipes", "panpipes", "panpipe", "recorder", "piccolo", "ocarina",
                "fife", "shakuhachi", "woodwind", "woodwinds", "wind instrument", "whistle"},
               {"flute"}))
        return SoundClass::softWind;
    // Reached when the three lists above found nothing, so "chip flute" is a soft wind.
    if (named (spec,
               {"chip", "chiptune", "chiptunes", "8bit", "8 bit", "nes", "gameboy", "game boy", "video game",
                "retro game", "arcade"},
               {"chiptune"}))
        return SoundClass::chipLead;
    return SoundClass::none;
}
} // namespace orlune::intent
