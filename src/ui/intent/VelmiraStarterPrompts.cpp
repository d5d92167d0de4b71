/*
 * Holds a constant table of example prompts and hands out a reference to it. The table is built at
 * compile time from string literals, so a call does no work, allocates nothing and needs no lock.
 * The rows carry their own category and tags as plain text, and nothing here parses or checks
 * them. Row order is part of the contract, because callers step through the bank as stored.
 */
#include "ui/intent/VelmiraStarterPrompts.h"

namespace orlune::intent
{
// The returned reference and the text pointers in it stay valid for the whole run of the program,
// so a caller may keep them without copying. Valid indices run from 0 to kNumStarterPrompts - 1,
// that is 0 to 36; stepping past the end must wrap in the caller, as std::array's operator[] does
// not check its index.
const std::array<StarterPrompt, kNumStarterPrompts>& velmiraStarterPromptBank()
{
    // Each row fills StarterPrompt by position: id, category, prompt, label, tags. All five are
    // const char*, so two swapped texts still compile. The row count must equal
    // kNumStarterPrompts: one row too many does not compile, while one too few compiles and leaves
    // a last entry of null pointers. Categories do not form single runs, since four Lead rows
    // follow the Keys and Pluck ones, and an id such as "bright_clean_mono" does not name its
    // category, so read the category field. Tags are split at "|" without spaces, and "high-tech"
    // is one tag.
    static constexpr std::array<StarterPrompt, kNumStarterPrompts> bank{{
        {"lead_hitech_fm_motion", "Lead", "High-tech FM lead with sharp motion and clean bite", "FM Lead", "high-tech|bright|motion|clean"},
        {"lead_glass_metal_edge", "Lead", "Glass FM lead with metallic edge and stereo movement", "FM Lead", "metallic|bright|wide|movement"},
        {"lead_dark_psy_cutting", "Lead", "Dark psy lead with cutting filter bite and controlled drive", "Lead", "dark|psytrance|filter|drive"},
        {"lead_alien_resonant", "Lead", "Alien resonant lead with animated tone and tight release", "Lead", "alien|resonant|animated|tight"},
        {"lead_neon_acid", "Lead", "Neon acid lead with bright resonance and focused saturation", "Acid Lead", "acid|bright|resonance|saturation"},
        {"lead_prismatic", "Lead", "Prismatic lead with lively movement and polished space", "Lead", "movement|space|polished|bright"},
        {"lead_hypnotic_forest", "Lead", "Hypnotic forest lead with organic motion and dark tone", "Lead", "hypnotic|forest|organic|dark"},
        {"lead_crystal_pluck", "Lead", "Crystal pluck lead with clean attack and subtle ambience", "Pluck Lead", "pluck|clean|attack|ambience"},
        {"bass_dark_psy_punch", "Bass", "Dark psy bass with tight punch and clean body", "Bass", "dark|psytrance|tight|body"},
        {"bass_minimal_clean", "Bass", "Minimal clean bass with focused low end and no reverb", "Bass", "minimal|clean|focused|dry"},
        {"bass_gritty_reese", "Bass", "Dark gritty reese bass with wide body and controlled drive", "Reese Bass", "gritty|wide|drive|dark"},
        {"bass_rolling_hitech", "Bass", "Rolling high-tech bass with sharp transient and stable weight", "Bass", "rolling|high-tech|sharp|stable"},
        {"bass_acid_body", "Bass", "Clean acid bass with resonant bite and tight envelope", "Acid Bass", "acid|resonant|tight|envelope"},
        {"bass_mono_power", "Bass", "Powerful mono bass with warm body and dry focus", "Bass", "powerful|mono|warm|dry"},
        {"pad_cinematic_dark", "Pad", "Wide cinematic pad with slow movement and dark space", "Pad", "wide|cinematic|slow|dark|space"},
        {"pad_warm_evolving", "Pad", "Warm evolving pad with soft motion and gentle shimmer", "Pad", "warm|evolving|soft|shimmer"},
        {"pad_majestic_psychedelic", "Pad", "Majestic psychedelic pad with wide reverb and smooth motion", "Pad", "majestic|psychedelic|wide|reverb|smooth"},
        {"pad_organic_cloud", "Pad", "Organic cloud pad with airy width and calm movement", "Pad", "organic|airy|wide|calm"},
        {"pad_digital_glow", "Pad", "Digital glow pad with glassy tone and slow spectral motion", "Pad", "digital|glassy|slow|motion"},
        {"pad_dark_ambient", "Pad", "Dark ambient pad with deep space and restrained brightness", "Pad", "dark|ambient|deep|restrained"},
        {"texture_alien_organism", "Texture", "Alien organic texture with evolving movement and strange formants", "Texture", "alien|organic|evolving|formant"},
        {"texture_ferrofluid_motion", "Texture", "Ferrofluid texture with liquid motion and metallic shimmer", "Texture", "liquid|metallic|shimmer|motion"},
        {"texture_psychedelic_swarm", "Texture", "Psychedelic swarm texture with animated width and noisy detail", "Texture", "psychedelic|animated|wide|noisy"},
        {"texture_minimal_noise", "Texture", "Minimal noise texture with clean movement and dry focus", "Texture", "minimal|noise|clean|dry"},
        {"texture_deep_space", "Texture", "Deep space texture with slow modulation and distant ambience", "Texture", "space|slow|modulation|ambience"},
        {"arp_hypnotic_bright", "Arp", "Hypnotic bright arp with tight gate and subtle room", "Arp", "hypnotic|bright|gate|room"},
        {"arp_dark_psy_pulse", "Arp", "Dark psy arp with sharp pulse and controlled delay", "Arp", "dark|psy|pulse|delay"},
        {"arp_crystal_motion", "Arp", "Crystal arp with clean motion and polished stereo space", "Arp", "crystal|clean|motion|space"},
        {"arp_alien_sequence", "Arp", "Alien arp with evolving tone and focused rhythm", "Arp", "alien|evolving|focused|rhythm"},
        {"fx_acid_nights", "FX", "Acid nights FX with delay throws and sharp bite", "FX", "acid|delay|sharp|bite"},
        {"fx_alien_swell", "FX", "Alien swell FX with metallic motion and wide reverb", "FX", "alien|swell|metallic|reverb"},
        {"clean_modern_keys", "Keys", "Clean modern keys with soft attack and subtle chorus", "Keys", "clean|soft|chorus|modern"},
        {"organic_pluck", "Pluck", "Organic pluck with woody body and gentle room", "Pluck", "organic|pluck|woody|room"},
        {"bright_clean_mono", "Lead", "Bright clean mono lead with focused tone and no space", "Lead", "bright|clean|mono|focused|dry"},
        {"warm_analog_motion", "Lead", "Warm analog lead with gentle movement and rounded edge", "Lead", "warm|analog|movement|rounded"},
        {"digital_character_edge", "Lead", "Digital character lead with edgy tone and lively motion", "Lead", "digital|edgy|lively|motion"},
        {"smooth_space_lead", "Lead", "Smooth space lead with wide ambience and long release", "Lead", "smooth|space|wide|release"},
    }};
    // Inserting a row shifts the index of those after it, so anything that has to outlast a change
    // to the bank should hold the id instead. The label may be narrower than the category: the
    // first row is a "Lead" labelled "FM Lead".
    return bank;
}
} // namespace orlune::intent
