#pragma once

#include <string_view>

// Words for instruments of other makers, which users type by their familiar names. They are
// gathered here, each named by its role, so every table row and every test refers to one
// constant; the phrases are the role word with the word before or after it.
namespace orlune::intent::lexicon::roles
{
// Terms of the term tables.
inline constexpr std::string_view kDrumMachineTerm = "808";             // classic drum machine: long sub basses
inline constexpr std::string_view kChorusPolysynthPadTerm = "juno pad"; // polysynth known for its chorus, + "pad"
inline constexpr std::string_view kTineKeysTerm = "rhodes keys";        // tine electric piano brand, + "keys"
inline constexpr std::string_view kFmPrefixTerm = "dx";                 // two-letter prefix of a classic FM synth
inline constexpr std::string_view kFmModelTerm = "dx7";                 // that FM synth's model name

// Sources of synonym rules. The two electric piano brands are also instrument words of the
// seed-mode suggestion.
inline constexpr std::string_view kTineElectricPianoBrand = "rhodes";
inline constexpr std::string_view kReedElectricPianoBrand = "wurlitzer";
inline constexpr std::string_view kReedElectricPianoShortBrand = "wurli";
inline constexpr std::string_view kReedElectricPianoNickname = "wurly"; // as players call it
inline constexpr std::string_view kTineElectricPianoModelPiano = "mk1 piano";
inline constexpr std::string_view kTonewheelOrganBrand = "hammond";
inline constexpr std::string_view kTonewheelModelOrgan = "b3 organ";
inline constexpr std::string_view kTonewheelModelSpacedOrgan = "b 3 organ";
inline constexpr std::string_view kComboOrganBrand = "farfisa";
inline constexpr std::string_view kSecondComboOrganBrandOrgan = "vox organ";
inline constexpr std::string_view kTrapDrumMachine = "trap 808";
inline constexpr std::string_view kLongDrumMachine = "long 808";
inline constexpr std::string_view kTunedDrumMachine = "tuned 808";
inline constexpr std::string_view kAcidMachineBass = "303 bass";            // acid bass machine's model number
inline constexpr std::string_view kAcidMachinePrefixedBass = "tb 303 bass"; // with the machine's two-letter prefix
inline constexpr std::string_view kAcidMachineLead = "303 lead";
inline constexpr std::string_view kAcidMachineArp = "303 arp";
inline constexpr std::string_view kFmPrefixPiano = "dx piano";
inline constexpr std::string_view kFmModelPiano = "dx7 piano";
inline constexpr std::string_view kFmPrefixKeys = "dx keys";
inline constexpr std::string_view kTonewheelBrandKeys = "hammond keys";

// Drum machines by their model numbers, which with a drum named name no sound of their own.
inline constexpr std::string_view kSecondDrumMachineTerm = "909"; // the successor of kDrumMachineTerm

// Cue words of the patch compiler's analogue classics, each tested as a whole word.
inline constexpr std::string_view kChorusPolysynthBrand = "juno";      // polysynth known for its chorus
inline constexpr std::string_view kAcidMachineModel = "303";           // acid bass machine's model number
inline constexpr std::string_view kAcidMachinePrefixedModel = "tb303"; // with the machine's two-letter prefix
} // namespace orlune::intent::lexicon::roles
