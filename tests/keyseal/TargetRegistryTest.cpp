/*
 * Pins the contents of the target table and the arithmetic built on it. The first tests walk every
 * row for order, unique ids, counts per category and rules between fields, then compare a few
 * chosen rows in full. The later ones cover lookups, the mapping between indices and 0..1
 * positions, and resolveBase with its inverse relativeTravelFor. Many expected numbers are
 * literal, so a row that is added, moved or recategorised has to be followed by changes here.
 */
#include <gtest/gtest.h>

#include "keyseal/TargetRegistry.h"

#include <map>
#include <set>
#include <string>

using namespace ORLUNE::KeySeal;

namespace
{
// An unknown id is reported as a failure and the first row stands in for it, so the remaining
// cases of a table still run instead of dereferencing null.
const TargetDefinition& row (const char* persistentId)
{
    const auto* definition = TargetRegistry::findByPersistentId (persistentId);
    EXPECT_NE (definition, nullptr) << persistentId;
    return definition != nullptr ? *definition : kDefinitions[0];
}

// Takes a pointer to member, so one function tallies any enum field of the rows. A code that no
// row uses gets no entry; comparing whole maps therefore also proves that no further code occurs.
template <typename Member>
std::map<int, int> countBy (Member member)
{
    std::map<int, int> counts;
    for (const auto& definition : kDefinitions)
        ++counts[static_cast<int> (definition.*member)];
    return counts;
}
} // namespace

TEST (TargetRegistry, TableIsCompleteAndOrdered)
{
    ASSERT_EQ (kTargetCount, 296);

    std::set<std::string> ids;
    for (std::size_t i = 0; i < kDefinitions.size(); ++i)
    {
        const auto& definition = kDefinitions[i];
        // Each id is its row's position, so inserting a row in the middle shifts every id behind
        // it.
        EXPECT_EQ (definition.id, i);
        // insert reports false in second when the id is already in the set, which exposes a
        // duplicate.
        EXPECT_TRUE (ids.insert (definition.persistentId).second) << "duplicate " << definition.persistentId;
        EXPECT_GT (std::string (definition.displayName).size(), 0u);
    }

    // Fixed points that catch a shifted block. Sources start at 200 and destinations at 232, which
    // leaves exactly 32 ids for the sources of the 32 routes, and 295 is the last id of 296.
    EXPECT_EQ (TargetRegistry::findByPersistentId ("FILTER1_CUTOFF")->id, 22);
    EXPECT_EQ (TargetRegistry::findByPersistentId ("MOD32_GRAIN_DST")->id, 295);
    EXPECT_EQ (TargetRegistry::findByPersistentId ("MOD1_DEPTH")->id, 124);
    EXPECT_EQ (TargetRegistry::findByPersistentId ("MACRO8")->id, 163);
    EXPECT_EQ (TargetRegistry::findByPersistentId ("MOD1_SRC")->id, 200);
    EXPECT_EQ (TargetRegistry::findByPersistentId ("MOD1_DST")->id, 232);
}

TEST (TargetRegistry, KindGroupTimingAndContextCounts)
{
    // The counts in each of these three maps add up to 296; for the timings that is 143 + 29 +
    // 124. A new row must raise one count in every map.
    EXPECT_EQ (countBy (&TargetDefinition::kind),
               (std::map<int, int> { { 0, 63 }, { 1, 9 }, { 2, 54 }, { 3, 2 }, { 4, 6 }, { 5, 24 }, { 6, 6 }, { 7, 132 } }));
    EXPECT_EQ (countBy (&TargetDefinition::group),
               (std::map<int, int> { { 0, 40 }, { 1, 40 }, { 2, 6 }, { 3, 14 }, { 4, 11 }, { 5, 11 }, { 6, 12 }, { 7, 12 },
                                     { 8, 12 }, { 9, 1 }, { 10, 129 }, { 11, 8 } }));
    EXPECT_EQ (countBy (&TargetDefinition::applyTiming), (std::map<int, int> { { 0, 143 }, { 1, 29 }, { 2, 124 } }));

    // Only the larger context groups are counted exactly. The five listed here hold 232 rows, so
    // 64 remain for the other codes.
    const auto contexts = countBy (&TargetDefinition::context);
    EXPECT_EQ (contexts.at (0), 166);
    EXPECT_EQ (contexts.at (18), 32);
    EXPECT_EQ (contexts.at (16), 13);
    EXPECT_EQ (contexts.at (17), 13);
    EXPECT_EQ (contexts.at (14), 8);
    EXPECT_EQ (contexts.count (23) + contexts.count (24), 0u);
    // count on a map answers 0 or 1, so this asks whether a code is used at all, not by how many
    // rows. Every code below 32 except 23 and 24 needs at least one row.
    for (int code = 0; code < 32; ++code)
        EXPECT_EQ (contexts.count (code), code == 23 || code == 24 ? 0u : 1u) << "context " << code;
}

// Rules between the fields of one row, which the value mappings lean on. Comparing two booleans
// for equality tests both directions: a discrete kind without the flag fails, and so does the flag
// without the kind.
TEST (TargetRegistry, RowInvariants)
{
    for (const auto& d : kDefinitions)
    {
        SCOPED_TRACE (d.persistentId);
        EXPECT_EQ (d.kind == TargetKind::Discrete, d.isDiscrete);
        // Discrete rows are locked by index, so they are exactly the rows that refuse relative
        // locks.
        EXPECT_EQ (d.isDiscrete, ! d.allowsRelative);
        EXPECT_TRUE (d.allowsAbsolute);
        EXPECT_FALSE (d.range.symmetricSkew);
        EXPECT_EQ (d.minNativeIndex, 0);
        // Strictly less, because turning a value into a position divides by the width of the
        // range.
        EXPECT_LT (d.range.start, d.range.end);

        // A discrete row carries a plain 0..1 range and keeps its real extent in maxNativeIndex.
        // Anything that reads only the range of such a row sees positions, not indices.
        if (d.isDiscrete)
        {
            EXPECT_EQ (d.range.start, 0.0f);
            EXPECT_EQ (d.range.end, 1.0f);
            EXPECT_EQ (d.range.interval, 0.0f);
            EXPECT_EQ (d.range.skew, 1.0f);
            // At least two choices, so that an index divided by the highest index is defined.
            EXPECT_GT (d.maxNativeIndex, 0);
        }
        else
        {
            EXPECT_EQ (d.maxNativeIndex, 0);
            // Only stepped targets carry the interval 1; the interval of other kinds is never applied.
            EXPECT_EQ (d.kind == TargetKind::Stepped, d.range.interval == 1.0f);
        }
    }
}

TEST (TargetRegistry, TellingRows)
{
    struct Expected
    {
        TargetId id;
        const char* persistentId;
        const char* displayName;
        TargetKind kind;
        int group;
        // Group and context are held as plain integers, so renumbering their enums fails here even
        // when the names still match.
        ApplyTiming timing;
        int context;
        float start, end, interval, skew;
        int maxIndex;
    };

    const Expected rows[] = {
        { 0, "OSC1_FINE", "Osc 1 Fine", TargetKind::Linear, 0, ApplyTiming::Live, 0, -100.0f, 100.0f, 0.0f, 1.0f, 0 },
        { 22, "FILTER1_CUTOFF", "Filter 1 Cutoff", TargetKind::Frequency, 3, ApplyTiming::Live, 0, 20.0f, 20000.0f, 0.01f, 0.45f, 0 },
        { 54, "OSC1_SEMITONE", "Osc 1 Semitone", TargetKind::Stepped, 0, ApplyTiming::Live, 0, -48.0f, 48.0f, 1.0f, 1.0f, 0 },
        { 79, "ATTACK", "Amp Attack", TargetKind::Time, 5, ApplyTiming::Live, 3, 0.0005f, 4.0f, 0.0f, 0.24983086f, 0 },
        { 115, "OSC1_UNISON_VOICES", "Osc 1 Unison Voices", TargetKind::Stepped, 0, ApplyTiming::NextNote, 0, 1.0f, 16.0f, 1.0f, 1.0f, 0 },
        { 124, "MOD1_DEPTH", "Mod 1 Depth", TargetKind::Linear, 10, ApplyTiming::Live, 18, -1.0f, 1.0f, 0.0f, 1.0f, 0 },
        { 164, "OSC1_WAVE", "Osc 1 Wave", TargetKind::Discrete, 0, ApplyTiming::Structural, 19, 0.0f, 1.0f, 0.0f, 1.0f, 3 },
        { 187, "AMP_MODE_SWITCH", "Amp Envelope Mode", TargetKind::Discrete, 5, ApplyTiming::NextNote, 0, 0.0f, 1.0f, 0.0f, 1.0f, 1 },
        { 232, "MOD1_DST", "Mod 1 Destination", TargetKind::Discrete, 10, ApplyTiming::Structural, 0, 0.0f, 1.0f, 0.0f, 1.0f, 246 },
        { 295, "MOD32_GRAIN_DST", "Mod 32 Grain Destination", TargetKind::Discrete, 10, ApplyTiming::Structural, 0, 0.0f, 1.0f, 0.0f, 1.0f, 18 },
    };

    // Bounds, interval and skew are compared for exact equality, so the literals must round to the
    // same float as the table's. The two names are compared by their characters, not by their
    // addresses.
    for (const auto& e : rows)
    {
        const auto& d = TargetRegistry::definitionFor (e.id);
        SCOPED_TRACE (e.persistentId);
        EXPECT_STREQ (d.persistentId, e.persistentId);
        EXPECT_STREQ (d.displayName, e.displayName);
        EXPECT_EQ (d.kind, e.kind);
        EXPECT_EQ (static_cast<int> (d.group), e.group);
        EXPECT_EQ (d.applyTiming, e.timing);
        EXPECT_EQ (static_cast<int> (d.context), e.context);
        EXPECT_EQ (d.range.start, e.start);
        EXPECT_EQ (d.range.end, e.end);
        EXPECT_EQ (d.range.interval, e.interval);
        EXPECT_EQ (d.range.skew, e.skew);
        EXPECT_EQ (d.maxNativeIndex, e.maxIndex);
    }
}

TEST (TargetRegistry, LookUps)
{
    // 296 is the first id past the table. It and the far larger 65535 get row 0 instead of reading
    // beyond the end, so a caller cannot tell a bad id from a real id 0 by the result.
    EXPECT_STREQ (TargetRegistry::definitionFor (296).persistentId, "OSC1_FINE");
    EXPECT_STREQ (TargetRegistry::definitionFor (65535).persistentId, "OSC1_FINE");

    // Names must match exactly: neither case nor surrounding blanks are forgiven. The engine type
    // has no row of its own, so its name misses too.
    for (const char* miss : { "filter1_cutoff", " FILTER1_CUTOFF", "FILTER1_CUTOFF ", "", "OSC1_ENGINE_TYPE" })
        EXPECT_EQ (TargetRegistry::findByPersistentId (miss), nullptr) << "'" << miss << "'";

    EXPECT_EQ (TargetRegistry::groupCaption (TargetGroup::Osc1), "OSC 1");
    EXPECT_EQ (TargetRegistry::groupCaption (TargetGroup::ModRouting), "MOD / ROUTING");
    EXPECT_EQ (TargetRegistry::groupCaption (TargetGroup::Macros), "MACROS");
    // Groups run from 0 to 11; a value past them gets a general caption.
    EXPECT_EQ (TargetRegistry::groupCaption (static_cast<TargetGroup> (12)), "TARGET");
}

TEST (TargetRegistry, IndexAndUnitPositionMappings)
{
    // The position is the index divided by the highest index: 123 / 246 = 0.5. An index past the
    // end, such as 9 for a row that stops at 3, is clamped to the last one.
    EXPECT_DOUBLE_EQ (TargetRegistry::unitPositionOfIndex (row ("MOD1_DST"), 123), 0.5);
    EXPECT_DOUBLE_EQ (TargetRegistry::unitPositionOfIndex (row ("OSC1_WAVE"), 3), 1.0);
    EXPECT_DOUBLE_EQ (TargetRegistry::unitPositionOfIndex (row ("OSC1_WAVE"), 9), 1.0);
    EXPECT_DOUBLE_EQ (TargetRegistry::unitPositionOfIndex (row ("SUB_WAVE"), 1), 0.5);

    struct Case
    {
        const char* target;
        float unit;
        int expected;
    };
    // The way back multiplies by the highest index and sends halves to the even neighbour: 0.625
    // on a row of 0..4 is 2.5 and gives 2. Positions outside 0..1 are clamped, infinity included,
    // and NaN gives index 0.
    const Case cases[] = {
        { "SUB_WAVE", 0.25f, 0 },       // 0.5 goes to the even neighbour
        { "SUB_WAVE", 0.75f, 2 },       // 1.5 goes to the even neighbour
        { "FILTER_ROUTING", 0.5f, 0 },
        { "SYNC_MODE", 0.625f, 2 },     // 2.5 -> 2
        { "MOD1_DST", 1.7f, 246 },
        { "MOD1_DST", -0.3f, 0 },
        { "MOD1_DST", std::numeric_limits<float>::quiet_NaN(), 0 },
        { "MOD1_DST", std::numeric_limits<float>::infinity(), 246 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (TargetRegistry::nativeIndexOfUnit (row (c.target), c.unit), c.expected) << c.target << " " << c.unit;

    // A discrete row whose bounds are equal maps everything to position 0 and index min.
    auto degenerate = row ("OSC1_WAVE");
    // Minimum and maximum are now both 0, so a division by their difference would be a division by
    // zero. The change is made on a copy of the row.
    degenerate.maxNativeIndex = 0;
    EXPECT_DOUBLE_EQ (TargetRegistry::unitPositionOfIndex (degenerate, 0), 0.0);
    EXPECT_EQ (TargetRegistry::nativeIndexOfUnit (degenerate, 0.8f), 0);
}

// Resolving turns the global value plus a lock into the value that plays. A relative lock moves
// from the global value towards an end of the range; an absolute lock ignores the global value, as
// the two cutoff cases that both reach 4301.9 show.
TEST (TargetRegistry, ResolveBase)
{
    struct Case
    {
        const char* target;
        float global;
        LockMode mode;
        // A travel of -1..1 for a relative lock, a position of 0..1 for an absolute one; values
        // beyond are clamped.
        float stored;
        float expected;
        // Zero demands the exact float, used where the result is a clamped end, a whole step or
        // the unchanged global value.
        float tolerance;
    };

    constexpr auto rel = LockMode::Relative;
    constexpr auto abs = LockMode::Absolute;
    // Upwards the travel covers the distance to the top, 0.6 + 0.5 * 0.4 = 0.8; downwards the
    // distance to the bottom, 0.6 - 0.5 * 0.6 = 0.3. On a skewed range it moves the position, not
    // the value: 0.005 on ATTACK lies near position 0.183, half of the rest leads to about 0.592,
    // and that converts to 0.490. Absolute 0.5 on the cutoff is 20 + 19980 * 0.5^(1 / 0.45), about
    // 4301.9.
    const Case cases[] = {
        // Unit: a fraction of the remaining distance, clamped travel.
        { "OSC1_LEVEL", 0.6f, rel, 0.5f, 0.8f, 1.0e-6f },
        { "OSC1_LEVEL", 0.6f, rel, -0.5f, 0.3f, 1.0e-6f },
        { "OSC1_LEVEL", 0.6f, rel, 0.0f, 0.6f, 1.0e-6f },
        { "OSC1_LEVEL", 0.6f, rel, 2.0f, 1.0f, 1.0e-6f },
        { "OSC1_LEVEL", 0.6f, abs, -0.5f, 0.0f, 0.0f },
        { "OSC1_LEVEL", 0.6f, abs, 1.5f, 1.0f, 0.0f },
        // Linear, with the global value clamped into the range first.
        { "OSC1_FINE", 50.0f, rel, 0.5f, 75.0f, 1.0e-4f },
        { "OSC1_FINE", 150.0f, rel, 0.0f, 100.0f, 0.0f },
        { "OSC1_FINE", 150.0f, rel, -0.5f, 0.0f, 1.0e-4f },
        // Frequency: relative travel on the fixed perceptual curve, absolute through the range.
        { "FILTER1_CUTOFF", 1000.0f, rel, 0.5f, 7144.8f, 0.5f },
        { "FILTER1_CUTOFF", 1000.0f, rel, -0.5f, 230.0f, 0.1f },
        { "FILTER1_CUTOFF", 1000.0f, rel, 0.0f, 1000.0f, 0.01f },
        { "FILTER1_CUTOFF", 1000.0f, abs, 0.5f, 4301.9f, 0.1f },
        { "FILTER1_CUTOFF", 20.0f, abs, 0.5f, 4301.9f, 0.1f },
        // Time on a skewed range.
        { "ATTACK", 0.005f, rel, 0.5f, 0.490f, 0.001f },
        { "ATTACK", 0.005f, abs, 0.5f, 0.25f, 1.0e-4f },
        // Stepped targets snap, halves up.
        { "OSC1_SEMITONE", 5.0f, abs, 0.5f, 0.0f, 0.0f },
        { "OSC1_SEMITONE", 0.0f, rel, 0.25f, 12.0f, 0.0f },
        { "OSC1_SEMITONE", 0.0f, rel, 0.26f, 12.0f, 0.0f }, // 12.48 before snapping
        { "OSC1_SEMITONE", 0.0f, abs, 44.5f / 96.0f, -3.0f, 0.0f }, // -3.5 before snapping: halves go up
        { "OSC1_SEMITONE", 0.0f, abs, 51.5f / 96.0f, 4.0f, 0.0f },  // 3.5 before snapping
        { "OSC1_UNISON_VOICES", 4.0f, abs, 0.5f, 9.0f, 0.0f },      // 8.5 before snapping
        // Ratio.
        { "DELTA_RATIO", 1.0f, rel, 1.0f, 32.0f, 1.0e-4f },
        // Discrete rows give back the clamped global value whatever the lock says.
        { "OSC1_WAVE", 0.3f, abs, 1.0f, 0.3f, 0.0f },
        { "OSC1_WAVE", 3.0f, rel, -1.0f, 1.0f, 0.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (TargetRegistry::resolveBase (row (c.target), c.global, c.mode, c.stored), c.expected, c.tolerance)
            << c.target << " global " << c.global << (c.mode == rel ? " rel " : " abs ") << c.stored;
}

// Writers of relative locks store the travel that resolves back to the value they edited.
TEST (TargetRegistry, RelativeTravelForInvertsResolveBase)
{
    struct Case
    {
        const char* target;
        float global;
        float wanted;
        float expectedTravel;
    };
    // The travel is the wanted move divided by the distance available in that direction: (0.8 -
    // 0.6) / 0.4 = 0.5 upwards and (0.25 - 1) / 1 = -0.75 downwards. The two directions have
    // different divisors, so equal moves up and down rarely give equal travels.
    const Case cases[] = {
        {"OSC1_LEVEL", 0.6f, 0.8f, 0.5f},
        {"OSC1_LEVEL", 0.6f, 0.3f, -0.5f},
        {"OSC1_LEVEL", 0.6f, 0.6f, 0.0f},
        {"OSC1_LEVEL", 1.0f, 1.0f, 0.0f},  // no distance left above: 0, not a division by 0
        {"OSC1_LEVEL", 0.0f, 0.0f, 0.0f},
        {"OSC1_LEVEL", 1.0f, 0.25f, -0.75f},
        {"OSC1_FINE", 50.0f, 75.0f, 0.5f},
        {"OSC1_FINE", 150.0f, 0.0f, -0.5f}, // the global value is clamped first
        {"FILTER1_CUTOFF", 1000.0f, 7144.8f, 0.5f},
        {"FILTER1_CUTOFF", 1000.0f, 230.0f, -0.5f},
        {"ATTACK", 0.005f, 0.490f, 0.5f},
        {"OSC1_SEMITONE", 0.0f, 12.0f, 0.25f},
        {"OSC1_WAVE", 0.0f, 3.0f, 0.0f}, // discrete rows are locked by index, never relatively
    };
    for (const auto& c : cases)
    {
        const auto& definition = row (c.target);
        const float travel = TargetRegistry::relativeTravelFor (definition, c.global, c.wanted);
        EXPECT_NEAR (travel, c.expectedTravel, 1.0e-3f) << c.target << " " << c.global << " -> " << c.wanted;
        // Discrete rows have no round trip: their travel is 0, and resolveBase hands back the
        // global value rather than the wanted one.
        if (!definition.isDiscrete)
        {
            // The wanted value is clamped first, since resolving cannot leave the range. The
            // tolerance is a thousandth of the range's width, about 20 Hz for the cutoff.
            EXPECT_NEAR (TargetRegistry::resolveBase (definition, c.global, LockMode::Relative, travel),
                         juce::jlimit (definition.range.start, definition.range.end, c.wanted),
                         1.0e-3f * (definition.range.end - definition.range.start))
                << c.target << " round trip";
        }
    }
}

// These constants are used as a first id plus an offset, which holds only while the rows of a
// block stay adjacent and in order.
TEST (TargetRegistry, KnownTargetsNameTheirRows)
{
    using namespace TargetRegistry;
    namespace K = KnownTargets;
    EXPECT_STREQ (definitionFor (K::firstRouteDepth).persistentId, "MOD1_DEPTH");
    EXPECT_STREQ (definitionFor (K::osc1GrainfieldEnable).persistentId, "OSC1_GRAINFIELD_ENABLE");
    EXPECT_STREQ (definitionFor (K::osc2GrainfieldEnable).persistentId, "OSC2_GRAINFIELD_ENABLE");
    EXPECT_STREQ (definitionFor (K::firstEnvelopeMode).persistentId, "AMP_MODE_SWITCH");
    // The offsets follow the envelope order amp, filter and so on, with MOD2 at 3.
    EXPECT_STREQ (definitionFor (K::firstEnvelopeMode + 1).persistentId, "FILTER_MODE_SWITCH");
    EXPECT_STREQ (definitionFor (K::firstEnvelopeMode + 3).persistentId, "MOD2_MODE_SWITCH");
    EXPECT_STREQ (definitionFor (K::firstRouteSource).persistentId, "MOD1_SRC");
    // Tests the end of the block instead of its start: 232 + 32 - 1 = 263 must still be a
    // destination row.
    EXPECT_STREQ (definitionFor (K::firstRouteDestination + K::routeCount - 1).persistentId, "MOD32_DST");
    EXPECT_STREQ (definitionFor (K::firstRouteGrainDestination).persistentId, "MOD1_GRAIN_DST");
}
