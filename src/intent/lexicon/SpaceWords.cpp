/*
 * Maps reverb and space phrases to a SpaceKind, and room size words to a reverb size. Phrases
 * overlap across kinds: "lots of reverb" is drenched and also contains "reverb", and "close space"
 * is a room and also contains "space". Rows are grouped by kind and not by length, so "reverb"
 * comes before "lots of reverb", and a search that stopped at its first hit would miss the
 * drenching. Bare "church" is absent from the main table and gets its cathedral from phrases such
 * as "in a church" or from kSizedSpaceNouns.
 */
#include "intent/lexicon/SpaceWords.h"

namespace orlune::intent::lexicon
{
// clang-format off
const std::array<SpaceWord, 76> kSpaceWords{{
    {"room", SpaceKind::room}, {"rooms", SpaceKind::room}, {"roomy", SpaceKind::room}, {"roomier", SpaceKind::room},
    {"ambience", SpaceKind::room}, {"ambiance", SpaceKind::room}, {"close space", SpaceKind::room},
    {"plate", SpaceKind::plate}, {"plates", SpaceKind::plate}, {"bright verb", SpaceKind::plate},
    {"cathedral", SpaceKind::cathedral}, {"cathedrals", SpaceKind::cathedral}, {"cavernous", SpaceKind::cathedral},
    {"sacred", SpaceKind::cathedral}, {"huge church", SpaceKind::cathedral}, {"big church", SpaceKind::cathedral},
    {"in a church", SpaceKind::cathedral}, {"small church", SpaceKind::cathedral},
    {"little church", SpaceKind::cathedral}, {"large church", SpaceKind::cathedral},
    {"ambient reverb", SpaceKind::ambient}, {"washed", SpaceKind::ambient}, {"washy", SpaceKind::ambient},
    {"endless reverb", SpaceKind::ambient}, {"drone space", SpaceKind::ambient},
    {"cinematic pad", SpaceKind::ambient},
    {"hall", SpaceKind::hall}, {"halls", SpaceKind::hall}, {"concert space", SpaceKind::hall},
    {"chamber", SpaceKind::hall}, {"arena", SpaceKind::hall}, {"arenas", SpaceKind::hall},
    {"auditorium", SpaceKind::hall}, {"stadium", SpaceKind::hall},
    {"reverb", SpaceKind::reverb}, {"reverbs", SpaceKind::reverb}, {"verb", SpaceKind::reverb},
    {"reverberant", SpaceKind::reverb}, {"reverberation", SpaceKind::reverb},
    {"shimmer", SpaceKind::shimmer}, {"shimmery", SpaceKind::shimmer}, {"shimmering", SpaceKind::shimmer},
    {"space", SpaceKind::space}, {"spacious", SpaceKind::space}, {"spacier", SpaceKind::space},
    {"distant", SpaceKind::space}, {"far away", SpaceKind::space}, {"faraway", SpaceKind::space},
    {"drench", SpaceKind::drenched}, {"drenched", SpaceKind::drenched}, {"drenching", SpaceKind::drenched},
    {"soak", SpaceKind::drenched}, {"soaked", SpaceKind::drenched}, {"soaking", SpaceKind::drenched},
    {"drown", SpaceKind::drenched}, {"drowned", SpaceKind::drenched}, {"drowning", SpaceKind::drenched},
    {"swim in", SpaceKind::drenched}, {"swimming in", SpaceKind::drenched}, {"bathe in", SpaceKind::drenched},
    {"bathed in", SpaceKind::drenched},
    {"dripping with reverb", SpaceKind::drenched}, {"lots of reverb", SpaceKind::drenched},
    {"loads of reverb", SpaceKind::drenched}, {"tons of reverb", SpaceKind::drenched},
    {"heaps of reverb", SpaceKind::drenched}, {"heavy reverb", SpaceKind::drenched},
    {"very wet", SpaceKind::drenched}, {"super wet", SpaceKind::drenched}, {"really wet", SpaceKind::drenched},
    {"event horizon", SpaceKind::engineSpace}, {"singularity", SpaceKind::engineSpace},
    {"black hole", SpaceKind::engineSpace}, {"blackhole", SpaceKind::engineSpace},
    {"cosmic wash", SpaceKind::engineSpace}, {"ambient cloud", SpaceKind::engineSpace},
}};

const std::array<RoomSizeWord, 22> kRoomSizeWords{{
    {"tiny", 0.12f}, {"teeny", 0.12f}, {"very small", 0.12f}, {"closet", 0.12f},
    {"small", 0.3f}, {"little", 0.3f}, {"bit of", 0.3f}, {"touch of", 0.3f}, {"hint of", 0.3f},
    {"medium", 0.45f}, {"mid sized", 0.45f}, {"medium sized", 0.45f}, {"moderate", 0.45f},
    {"big", 0.6f}, {"bigger", 0.6f}, {"large", 0.6f}, {"larger", 0.6f},
    {"huge", 0.75f}, {"massive", 0.75f}, {"giant", 0.75f}, {"enormous", 0.75f}, {"vast", 0.75f},
}};

// Words found both here and in kSpaceWords carry the same kind in each, and need to stay in step,
// or adding a size word would change the space. "church", "churches" and "chambers" have no bare
// entry there. Just the room, hall and cathedral kinds occur, so a size word before "plate" finds
// no noun here.
const std::array<SpaceWord, 16> kSizedSpaceNouns{{
    {"room", SpaceKind::room}, {"rooms", SpaceKind::room}, {"ambience", SpaceKind::room}, {"ambiance", SpaceKind::room},
    {"hall", SpaceKind::hall}, {"halls", SpaceKind::hall}, {"chamber", SpaceKind::hall}, {"chambers", SpaceKind::hall},
    {"arena", SpaceKind::hall}, {"arenas", SpaceKind::hall}, {"auditorium", SpaceKind::hall},
    {"stadium", SpaceKind::hall},
    {"cathedral", SpaceKind::cathedral}, {"cathedrals", SpaceKind::cathedral}, {"church", SpaceKind::cathedral},
    {"churches", SpaceKind::cathedral},
}};
// clang-format on
} // namespace orlune::intent::lexicon
