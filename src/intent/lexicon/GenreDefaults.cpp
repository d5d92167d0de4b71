/*
 * Maps a genre to the kind of sound it implies by searching a small table from the top. Table
 * order settles the result when several genres match, whatever order the descriptors come in:
 * "idm" given before "trap" still yields bass, because the trap row is reached first.
 */
#include "intent/lexicon/GenreDefaults.h"

namespace orlune::intent::lexicon
{
// clang-format off
const std::array<GenreDefault, kNumGenreDefaults> kGenreDefaults{{
    {"trap", SoundType::bass},              {"drill", SoundType::bass},
    {"phonk", SoundType::bass},             {"breakbeat", SoundType::bass},
    {"electro", SoundType::bass},           {"glitch_hop", SoundType::bass},
    {"jungle", SoundType::bass},            {"liquid_dnb", SoundType::bass},
    {"deep_dubstep", SoundType::bass},      {"tech_house", SoundType::bass},
    {"ebm", SoundType::bass},               {"wave", SoundType::bass},
    {"bass_house", SoundType::bass},        {"minimal_techno", SoundType::bass},
    {"raw_techno", SoundType::bass},        {"goa_trance", SoundType::bass},
    {"full_on", SoundType::bass},           {"darkpsy", SoundType::bass},
    {"progressive_house", SoundType::pad},  {"dark_ambient", SoundType::pad},
    {"trailer", SoundType::pad},            {"orchestral_hybrid", SoundType::pad},
    {"witch_house", SoundType::pad},
    {"hardstyle", SoundType::texture},      {"gabber", SoundType::texture},
    {"idm", SoundType::texture},            {"uk_garage", SoundType::texture},
    {"melodic_techno", SoundType::texture}, {"industrial", SoundType::texture},
    {"hyperpop", SoundType::texture},       {"future_garage", SoundType::texture},
}};
// clang-format on

bool genreDefaultSoundType (const juce::StringArray& descriptors, SoundType& type)
{
    for (const auto& row : kGenreDefaults)
    {
        // A string view need not end in a null character, so the string is built from pointer and
        // length together.
        const auto genre = juce::String (row.genre.data(), row.genre.size());
        // The comparison is case-sensitive and covers the whole descriptor, so "Trap" does not
        // match.
        if (descriptors.contains (genre))
        {
            type = row.type;
            return true;
        }
    }
    // With no match `type` has not been written, so it still holds whatever the caller put there.
    return false;
}
} // namespace orlune::intent::lexicon
