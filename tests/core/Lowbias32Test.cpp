#include <gtest/gtest.h>

#include "core/Lowbias32.h"
#include "dsp/voice/NoteRandom.h"

// Values of the hash worked out by hand from its five steps.
TEST (Lowbias32, MatchesItsDefinitionAndFeedsTheNoteStreams)
{
    static_assert (ORLUNE::lowbias32 (0u) == 0u);
    EXPECT_EQ (ORLUNE::lowbias32 (1u), 0x688990c0u);
    EXPECT_EQ (ORLUNE::lowbias32 (2u), 0xd1132181u);
    EXPECT_EQ (ORLUNE::lowbias32 (0xdeadbeefu), 0xe628c683u);
    EXPECT_EQ (ORLUNE::lowbias32 (0xffffffffu), 0x6768824au);

    EXPECT_EQ (NoteRandom::seedState (0u), 1u);
    EXPECT_EQ (NoteRandom::seedState (0xdeadbeefu), 0xe628c683u);
}
