/*
 * Pins the lexicon's constant tables: their row counts, chosen rows, weight and delta ranges, and
 * the role words they share. Small helpers look up a descriptor by number or by term and compare
 * its delta columns within a tolerance. The tests first settle sizes and positions, then loop over
 * whole tables for rules the rows must keep, such as normalised terms. Many checks address a row
 * by position, so a row inserted in the middle of a table shifts the expected numbers after it.
 * Sound rows are indexed from 0, while descriptors and synonyms are numbered from 1.
 */
#include <gtest/gtest.h>

#include "intent/IntentLexicon.h"
#include "intent/lexicon/LexiconRoleWords.h"
#include "intent/lexicon/LexiconTables.h"

#include <cmath>
#include <string>

using namespace orlune::intent;
using namespace orlune::intent::lexicon;

namespace
{
using Deltas = std::array<float, delta::kNumColumns>;

// Rows are numbered from 1 as in every listing of the tables.
const DescriptorEntry& descriptor (std::size_t number)
{
    // Number 1 reads element 0. The range is checked by at(), so 432 throws, and so does 0, whose
    // subtraction wraps to the largest size_t.
    return kDescriptorEntries.at (number - 1);
}

// Scans from the top and returns the first row with this exact term, so a later duplicate is never
// reached. An unknown term throws, because there is no row to return a reference to.
const DescriptorEntry& descriptorNamed (std::string_view term)
{
    for (const auto& row : kDescriptorEntries)
        if (row.term == term)
            return row;
    throw std::runtime_error ("no descriptor " + std::string (term));
}

// Both arrays share one type, so one index is valid in both. A braced list shorter than the column
// count is padded with zeros, which means a forgotten trailing value is compared as 0. Columns in
// the failure message count from 0.
void expectDeltas (const Deltas& actual, const Deltas& expected, std::string_view label)
{
    for (std::size_t c = 0; c < actual.size(); ++c)
        EXPECT_NEAR (actual[c], expected[c], 1e-6f) << label << " column " << c;
}

// Takes the label from the row itself, so a failure names the term that is off.
void expectDeltas (const DescriptorEntry& row, const Deltas& expected)
{
    expectDeltas (row.deltas, expected, row.term);
}

// The normaliser puts a space on either side of its result, hence the trim before comparing. An
// empty term would equal its own trimmed form, so emptiness is tested separately. The length is
// passed because a string_view need not end in a zero byte.
bool isNormalisedTerm (std::string_view term)
{
    const juce::String text (term.data(), term.size());
    return IntentLexicon::normalizeForMatching (text).trim() == text && text.isNotEmpty();
}
} // namespace

// The sizes come first because the row checks below and in the other tests rely on fixed
// positions. Adding a row means updating the count and the numbers behind it.
TEST (LexiconTables, HoldEveryRowInTableOrder)
{
    EXPECT_EQ (kSoundEntries.size(), 163u);
    EXPECT_EQ (kSecondarySoundEntries.size(), 26u);
    EXPECT_EQ (kDescriptorEntries.size(), 431u);
    EXPECT_EQ (kSynonyms.size(), 389u);

    struct SoundCase
    {
        const SoundEntry& row;
        SoundType type;
        std::string_view term;
        float weight;
    };
    // These subscripts count from 0: element 51, "brass", is the 52nd row.
    for (const auto& c : {SoundCase{kSoundEntries[0], SoundType::bass, "bass", 1.0f},
                          SoundCase{kSoundEntries[51], SoundType::stab, "brass", 1.2f},
                          SoundCase{kSoundEntries[93], SoundType::bass, roles::kDrumMachineTerm, 1.15f},
                          SoundCase{kSoundEntries[156], SoundType::stab, "dub stab", 1.15f},
                          SoundCase{kSecondarySoundEntries[7], SoundType::keys, "chord", 0.65f},
                          SoundCase{kSecondarySoundEntries[24], SoundType::pad, "luxury", 0.4f},
                          SoundCase{kSecondarySoundEntries[25], SoundType::keys, "bell", 0.9f}})
    {
        EXPECT_EQ (c.row.term, c.term);
        EXPECT_EQ (c.row.type, c.type) << c.term;
        EXPECT_FLOAT_EQ (c.row.weight, c.weight) << c.term;
    }

    EXPECT_EQ (descriptor (1).term, "sub");
    EXPECT_EQ (descriptor (1).canonicalIntent, "clean_sub");
    // Fourteen columns in table order: this row lowers column 0 by 0.11 and raises columns 2, 3
    // and 9.
    expectDeltas (descriptor (1), {-0.11f, 0, 0.25f, 0.15f, 0, 0, 0, 0, 0, 0.08f, 0, 0, 0, 0});
    EXPECT_EQ (descriptor (150).term, "spread");
    EXPECT_EQ (descriptor (150).tags.fx, "spread");
    expectDeltas (descriptor (150), {0, 0, 0, 0, 0, 0, 0.22f, 0.02f, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ (descriptor (431).term, "darkpsy");
    EXPECT_EQ (descriptor (431).tags.genre, "darkpsy");
    EXPECT_TRUE (descriptor (431).tags.fx.empty() && descriptor (431).tags.performance.empty());

    struct SynCase
    {
        // Counts from 1, so 47 reads element 46 below. The subscript there is unchecked, unlike
        // descriptor().
        std::size_t number;
        std::string_view from, to;
    };
    for (const auto& c :
         {SynCase{1, "turn off delay", "remove delay"}, SynCase{46, "disable fx", "remove fx"},
          SynCase{47, "frequency modulation", "fm"}, SynCase{119, "brighter", "bright"},
          SynCase{148, "grand piano", "acoustic piano"}, SynCase{209, "pure sub", "sub"},
          SynCase{342, "chord stab", "dub stab"}, SynCase{343, "sharp", "piercing"}, SynCase{384, "dust", "dusty"},
          SynCase{385, "mellower", "warm"}})
    {
        EXPECT_EQ (kSynonyms[c.number - 1].from, c.from) << c.number;
        EXPECT_EQ (kSynonyms[c.number - 1].to, c.to) << c.number;
    }
}

// A term with a capital or a hyphen could never match: the text "lo-fi" is normalised to "lo fi",
// so a row spelled "lo-fi" would stay silent.
TEST (LexiconTables, TermsAreWholeNormalisedWords)
{
    // The text primitives match table terms without normalising them again.
    for (const auto& row : kSoundEntries)
        EXPECT_TRUE (isNormalisedTerm (row.term)) << row.term;
    for (const auto& row : kSecondarySoundEntries)
        EXPECT_TRUE (isNormalisedTerm (row.term)) << row.term;
    for (const auto& row : kDescriptorEntries)
    {
        EXPECT_TRUE (isNormalisedTerm (row.term)) << row.term;
        EXPECT_FALSE (row.canonicalIntent.empty()) << row.term;
    }
    // The replacement needs normal form as much as the source, since it goes back into the text
    // that later rules and table terms are matched against.
    for (const auto& syn : kSynonyms)
    {
        EXPECT_TRUE (isNormalisedTerm (syn.from)) << syn.from;
        EXPECT_TRUE (isNormalisedTerm (syn.to)) << syn.to;
    }
}

TEST (LexiconTables, SoundWeightsFavourThePluckedStringPhrases)
{
    // Starts above the 2.6 ceiling, so the first row within bounds replaces it.
    float smallest = 10.0f;
    for (const auto& row : kSoundEntries)
    {
        EXPECT_GE (row.weight, 0.35f) << row.term;
        EXPECT_LE (row.weight, 2.6f) << row.term;
        smallest = std::min (smallest, row.weight);
        // Weights above 2.0 are reserved for four phrases. A new heavy row has to be added to this
        // list or stay at 2.0 or less.
        if (row.weight > 2.0f)
        {
            EXPECT_TRUE (row.term == "pizzicato strings" || row.term == "pizz strings" ||
                         row.term == "plucked strings" || row.term == "short strings")
                << row.term;
        }
    }
    for (const auto& row : kSecondarySoundEntries)
        EXPECT_TRUE (row.weight >= 0.4f && row.weight <= 1.15f) << row.term;
    // The loop proves only that no weight is below 0.35; this shows that the floor is reached, and
    // the next lines find it at "short".
    EXPECT_FLOAT_EQ (smallest, 0.35f);
    EXPECT_EQ (kSoundEntries[17].term, "short");
    EXPECT_FLOAT_EQ (kSoundEntries[17].weight, 0.35f);
    // One plucked-string phrase outvotes the pad that "strings" alone asks for.
    EXPECT_EQ (kSoundEntries[59].term, "strings");
    // "plucked strings" also contains the whole word "strings", so both rows score for such a
    // prompt. The phrase decides the type only while its weight is the larger one.
    EXPECT_GT (kSoundEntries[71].weight, kSoundEntries[59].weight);
}

TEST (LexiconTables, ArchetypeRowsDifferOnlyInBrightnessSustainAndRaisedColumns)
{
    // Each raised column moves by one amount shared by the whole block.
    Deltas raise{};
    // First pass: the largest value of each column over rows 1 to 70, leaving out br and su, which
    // vary freely from row to row.
    for (std::size_t n = 1; n <= 70; ++n)
        for (int c = 0; c < delta::kNumColumns; ++c)
            if (c != delta::br && c != delta::su)
                raise[static_cast<std::size_t> (c)] =
                    std::max (raise[static_cast<std::size_t> (c)], descriptor (n).deltas[static_cast<std::size_t> (c)]);
    // Columns 0 and 9 stay zero here because they are the two left out above.
    expectDeltas (raise, {0, 0.18f, 0.25f, 0.15f, 0.2f, 0.1f, 0.22f, 0.2f, 0.2f, 0, 0.1f, 0.12f, 0.14f, 0.2f},
                  "raised amount");

    for (std::size_t n = 1; n <= 70; ++n)
    {
        const auto& row = descriptor (n);
        EXPECT_TRUE (row.tags.genre.empty() && row.tags.fx.empty() && row.tags.performance.empty()) << row.term;
        for (int c = 0; c < delta::kNumColumns; ++c)
        {
            const auto v = row.deltas[static_cast<std::size_t> (c)];
            if (c != delta::br && c != delta::su)
            {
                // Second pass: a value is either untouched or exactly the block's amount. In row 9
                // column 1 holds the full 0.18 and column 3 holds 0 rather than 0.15. A negative
                // or in-between value fails. Exact comparison works because raise was copied from
                // these same floats.
                EXPECT_TRUE (v == 0.0f || v == raise[static_cast<std::size_t> (c)]) << row.term << " column " << c;
            }
        }
    }
    EXPECT_EQ (descriptor (9).canonicalIntent, "growl_bass");
    expectDeltas (descriptor (9), {-0.02f, 0.18f, 0.25f, 0, 0.2f, 0, 0, 0, 0, 0.02f, 0, 0.12f, 0.14f, 0.2f});
    EXPECT_EQ (descriptor (68).term, "brass stabs");
    EXPECT_EQ (descriptor (68).canonicalIntent, "brass_stab");
}

TEST (LexiconTables, DescriptorDeltasStayWithinTheirBounds)
{
    for (const auto& row : kDescriptorEntries)
    {
        // A row with zeros throughout would match a prompt yet move no column, so at least one
        // value must differ from 0.
        bool anyNonZero = false;
        for (const auto v : row.deltas)
        {
            EXPECT_TRUE (v >= -0.35f && v <= 0.48f) << row.term << " " << v;
            anyNonZero = anyNonZero || v != 0.0f;
        }
        EXPECT_TRUE (anyNonZero) << row.term;
    }

    // Rows 151..431: whole hundredths in -0.28..+0.42, about 11.7 columns set per row, and
    // nearly all of them small.
    int set = 0, small = 0;
    for (std::size_t n = 151; n <= 431; ++n)
        for (const auto v : descriptor (n).deltas)
        {
            // Scaling a float such as 0.07 by 100 may miss the whole number slightly, hence the
            // 1e-3 margin. A value of 0.285 gives 28.5 and fails by half a unit.
            const auto hundredths = v * 100.0f;
            EXPECT_NEAR (hundredths, std::round (hundredths), 1e-3f) << descriptor (n).term;
            EXPECT_TRUE (v >= -0.28f - 1e-6f && v <= 0.42f + 1e-6f) << descriptor (n).term << " " << v;
            if (v != 0.0f)
            {
                ++set;
                small += std::abs (v) <= 0.2f + 1e-6f ? 1 : 0;
            }
        }
    // Rows 151 to 431 are 281 rows. The margin allows averages from 11.5 to 11.9, which is 3232 to
    // 3343 non-zero values in total, so a few edited rows pass while a changed pattern does not.
    EXPECT_NEAR (set / 281.0, 11.7, 0.2);
    EXPECT_NEAR (static_cast<double> (small) / set, 0.97, 0.005);
}

// Rows are found by term here, so these checks survive a reordering of the table.
TEST (LexiconTables, ExplicitRowsCarryTheirDeltasAndTags)
{
    expectDeltas (descriptorNamed ("dark"), {-0.3f, 0, 0.06f, 0, 0.03f, -0.02f, 0, 0, 0, 0, 0, 0, 0, 0});
    expectDeltas (descriptorNamed ("metallic"), {0.1f, 0.1f, 0, 0.06f, 0.12f, -0.08f, 0, 0, 0, 0, 0, 0.18f, 0.42f, 0});
    EXPECT_EQ (descriptorNamed ("powerful").tags.performance, "strong");
    EXPECT_EQ (descriptorNamed ("echo").tags.fx, "delay");
    EXPECT_EQ (descriptorNamed ("clangorous").canonicalIntent, "clang");

    expectDeltas (descriptorNamed ("euphoric"),
                  {0.18f, 0.08f, 0, 0, 0.04f, 0.06f, 0.08f, 0.06f, 0.06f, 0.02f, 0, 0.04f, 0, 0});
    expectDeltas (descriptorNamed ("dark ambient"),
                  {-0.22f, 0.14f, 0.04f, 0.08f, 0.04f, 0, 0.14f, 0.24f, -0.08f, 0.22f, 0.04f, 0.08f, 0.04f, 0.08f});
    EXPECT_EQ (descriptorNamed ("dark ambient").canonicalIntent, "dark_ambient");
    EXPECT_EQ (descriptorNamed ("fm piano").canonicalIntent, "fm_electric_piano");
    EXPECT_EQ (descriptorNamed ("guitar").canonicalIntent, "acoustic_guitar");

    const auto& cavernous = descriptorNamed ("cavernous");
    EXPECT_EQ (cavernous.tags.genre, "cinematic");
    EXPECT_EQ (cavernous.tags.fx, "reverb");
    EXPECT_EQ (cavernous.tags.performance, "large");
}

TEST (LexiconTables, RoleWordsSitInTheirRowsAndPhrases)
{
    // Copies both views into strings, since two string_views cannot simply be added. The space
    // matches the single space between words in normalised terms.
    const auto join = [] (std::string_view a, std::string_view b) { return std::string (a) + " " + std::string (b); };

    EXPECT_EQ (descriptor (2).term, roles::kDrumMachineTerm);
    EXPECT_EQ (descriptor (2).canonicalIntent, "trap_sub_bass");
    EXPECT_EQ (kSoundEntries[113].term, roles::kChorusPolysynthPadTerm);
    EXPECT_EQ (descriptor (24).term, roles::kChorusPolysynthPadTerm);
    EXPECT_EQ (kSoundEntries[128].term, roles::kTineKeysTerm);
    EXPECT_EQ (descriptor (39).canonicalIntent, "tine_keys");
    EXPECT_EQ (descriptor (78).term, roles::kFmPrefixTerm);
    EXPECT_EQ (descriptor (79).term, roles::kFmModelTerm);
    EXPECT_EQ (descriptor (79).canonicalIntent, "fm");

    // These lengths matter to typo correction: its vocabulary takes words of three characters or
    // more, so the three-letter terms can enter it and the two-letter prefix cannot.
    EXPECT_EQ (roles::kDrumMachineTerm.size(), 3u);
    EXPECT_EQ (roles::kFmModelTerm.size(), 3u);
    EXPECT_EQ (roles::kFmPrefixTerm.size(), 2u);
    EXPECT_EQ (roles::kFmModelTerm.substr (0, 2), roles::kFmPrefixTerm);
    // Compares the last four characters. With a shorter term the subtraction would wrap and substr
    // would throw.
    EXPECT_EQ (roles::kChorusPolysynthPadTerm.substr (roles::kChorusPolysynthPadTerm.size() - 4), " pad");
    // The combined constants are spelled out on their own, so changing a single word means
    // changing each phrase built from it.
    EXPECT_EQ (join (roles::kTineElectricPianoBrand, "keys"), roles::kTineKeysTerm);
    EXPECT_EQ (join ("trap", roles::kDrumMachineTerm), roles::kTrapDrumMachine);
    EXPECT_EQ (join ("tuned", roles::kDrumMachineTerm), roles::kTunedDrumMachine);
    EXPECT_EQ (join (roles::kFmPrefixTerm, "piano"), roles::kFmPrefixPiano);
    EXPECT_EQ (join (roles::kFmModelTerm, "piano"), roles::kFmModelPiano);
    EXPECT_EQ (join (roles::kFmPrefixTerm, "keys"), roles::kFmPrefixKeys);
    EXPECT_EQ (join (roles::kTonewheelOrganBrand, "keys"), roles::kTonewheelBrandKeys);

    struct SynCase
    {
        std::size_t number;
        std::string_view from, to;
    };
    // Rules 299 and 312 run from a generic phrase to a role term, the one held by sound elements
    // 113 and 128. Without them "chorus pad" would not reach the row of that term.
    for (const auto& c :
         {SynCase{152, roles::kTineElectricPianoBrand, "electric piano"},
          SynCase{154, roles::kReedElectricPianoShortBrand, "electric piano"},
          SynCase{157, roles::kTineElectricPianoModelPiano, "electric piano"},
          SynCase{159, roles::kTonewheelOrganBrand, "tonewheel organ"},
          SynCase{162, roles::kTonewheelModelSpacedOrgan, "tonewheel organ"},
          SynCase{164, roles::kSecondComboOrganBrandOrgan, "combo organ"},
          SynCase{212, roles::kTrapDrumMachine, roles::kDrumMachineTerm},
          SynCase{219, roles::kAcidMachinePrefixedBass, "acid bass"},
          SynCase{238, roles::kAcidMachineLead, "acid lead"}, SynCase{269, roles::kFmModelPiano, "fm piano"},
          SynCase{299, "chorus pad", roles::kChorusPolysynthPadTerm},
          SynCase{312, "electric piano keys", roles::kTineKeysTerm},
          SynCase{314, roles::kTonewheelBrandKeys, "organ keys"}, SynCase{320, roles::kAcidMachineArp, "acid arp"}})
    {
        EXPECT_EQ (kSynonyms[c.number - 1].from, c.from) << c.number;
        EXPECT_EQ (kSynonyms[c.number - 1].to, c.to) << c.number;
    }
}
