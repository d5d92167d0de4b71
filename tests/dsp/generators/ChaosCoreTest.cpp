/*
 * Renders single frames from a chaotic-map generator and checks their level, their bit reduction
 * and how its parameters behave. Most tests build a ChaosCore through chaosWith, which sets values
 * by id, and compare whole frames from renderFrame. Equal settings must therefore give
 * bit-identical frames, whichever object renders them. The remaining tests cover storage and
 * mutation, where values are kept as written until mutate clamps them.
 */
#include <gtest/gtest.h>

#include "RenderFrame.h"
#include "dsp/generators/ChaosCore.h"

#include <cmath>
#include <set>

using namespace ORLUNE::Generators;
using orlune::test::renderFrame;

namespace
{
struct FrameStats
{
    double mean;
    float peak;
};

// Sums in double so that rounding over a frame stays far below the 1e-6 tolerance on the mean. The
// frame must not be empty, as the mean divides by its size.
FrameStats statsOf (const std::vector<float>& frame)
{
    double sum = 0.0;
    float peak = 0.0f;
    for (const float v : frame)
    {
        sum += v;
        peak = std::max (peak, std::abs (v));
    }
    return {sum / (double)frame.size(), peak};
}

// Ids that are not listed keep their construction values, so an empty list gives the plain
// reference recipe.
ChaosCore chaosWith (std::initializer_list<std::pair<int, float>> values)
{
    ChaosCore chaos;
    for (const auto& [id, value] : values)
        chaos.setParameter (id, value);
    return chaos;
}
} // namespace

TEST (ChaosCore, FramesOfEveryModelHaveNoDcAndPeakAt094)
{
    auto constructed = createChaosCore();
    EXPECT_EQ (constructed->getRecipeName(), "Chaos Core: Lorenz");
    for (const float model : {0.0f, 1.0f, 2.0f})
    {
        auto chaos = chaosWith ({{0, model}});
        for (const float morph : {0.0f, 1.0f})
        {
            // Model 0 is rendered by the factory's object, which has had no writes, so this also
            // pins the model a new recipe starts with.
            const auto frame = model == 0.0f ? renderFrame (*constructed, morph) : renderFrame (chaos, morph);
            const auto stats = statsOf (frame);
            EXPECT_NEAR (stats.mean, 0.0, 1e-6) << "model " << model << " morph " << morph;
            EXPECT_NEAR (stats.peak, 0.94f, 1e-6f) << "model " << model << " morph " << morph;
        }
    }

    // The morph turns the projection and adds chaos: the two ends differ.
    EXPECT_NE (renderFrame (*constructed, 0.0f), renderFrame (*constructed, 1.0f));
}

TEST (ChaosCore, AFrozenSimulationGivesSilence)
{
    // Id 2 is the simulation rate. At 0 the state never moves, the signal is constant and DC
    // removal leaves nothing. Scaling to the 0.94 peak must then avoid dividing by a zero peak, or
    // the frame would fill with NaN.
    auto chaos = chaosWith ({{2, 0.0f}});
    const auto frame = renderFrame (chaos, 0.5f);
    EXPECT_EQ (frame, std::vector<float> (frame.size(), 0.0f));
}

TEST (ChaosCore, BitReductionStartsAtOneHundredth)
{
    auto plain = chaosWith ({});
    auto barely = chaosWith ({{5, 0.005f}});
    auto reduced = chaosWith ({{5, 0.01f}});
    // Below the threshold the frame must match bit for bit, so the reduction is skipped altogether
    // and not merely too weak to notice.
    EXPECT_EQ (renderFrame (barely, 0.3f), renderFrame (plain, 0.3f));
    EXPECT_NE (renderFrame (reduced, 0.3f), renderFrame (plain, 0.3f));

    // At full reduction two bits remain: steps of 1/4 between -1 and 1 before DC removal and
    // scaling, so at most nine distinct values in the frame.
    auto coarse = chaosWith ({{5, 1.0f}});
    const auto frame = renderFrame (coarse, 0.3f);
    EXPECT_LE (std::set<float> (frame.begin(), frame.end()).size(), 9u);
}

TEST (ChaosCore, TheModelRoundsHalvesAwayFromZeroAndUnknownModelsAreLogistic)
{
    struct Case
    {
        float model;
        const char* name;
    };
    // 0.5 rounds to 1, Thomas, where rounding halves to even would give 0, Lorenz. -0.5 rounds to
    // -1, which is no known model and so becomes Logistic, while -0.4 rounds to 0. 1.0e30 lies
    // beyond the int range and must still end as Logistic.
    const Case cases[] = {{0.0f, "Chaos Core: Lorenz"},    {0.49f, "Chaos Core: Lorenz"},
                          {-0.4f, "Chaos Core: Lorenz"},   {1.4f, "Chaos Core: Thomas"},
                          {0.5f, "Chaos Core: Thomas"},    {1.5f, "Chaos Core: Logistic"},
                          {2.0f, "Chaos Core: Logistic"},  {7.0f, "Chaos Core: Logistic"},
                          {-0.5f, "Chaos Core: Logistic"}, {1.0e30f, "Chaos Core: Logistic"}};

    auto logisticModel = chaosWith ({{0, 2.0f}});
    const auto logistic = renderFrame (logisticModel, 0.4f);
    for (const auto& c : cases)
    {
        auto chaos = chaosWith ({{0, c.model}});
        EXPECT_EQ (chaos.getRecipeName(), c.name) << c.model;
        EXPECT_EQ (chaos.getParameterValue (0), c.model) << "the stored value is kept";
        // The name and the simulation must make the same choice: each value named Logistic has to
        // render the same frame as a plain 2.
        if (juce::String (c.name).endsWith ("Logistic"))
        {
            EXPECT_EQ (renderFrame (chaos, 0.4f), logistic) << c.model;
        }
    }
}

TEST (ChaosCore, ValuesAreStoredUnclampedByIdOnly)
{
    ChaosCore chaos;
    const auto before = chaos.getParameterSnapshots();
    // Ids outside 0 .. 6 and the empty key reach no parameter. Comparing the snapshots shows that
    // no other value was hit by mistake.
    chaos.setParameter (7, 0.9f);
    chaos.setParameter (-1, 0.9f);
    chaos.setParameter ("", 0.9f);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ (chaos.getParameterSnapshots()[i].value, before[i].value);

    // The rate is kept at 5 although mutation limits it to 1, so code that reads stored values
    // cannot rely on the unit range.
    chaos.setParameter (2, 5.0f);
    EXPECT_EQ (chaos.getParameterValue (2), 5.0f);
    EXPECT_EQ (chaos.getParameterValue (9), 0.0f);

    // Writes that are not numbers are ignored; a preset cannot poison the recipe.
    for (const float bad : {std::nanf (""), INFINITY, -INFINITY})
    {
        chaos.setParameter (2, bad);
        EXPECT_EQ (chaos.getParameterValue (2), 5.0f);
    }

    const auto infos = chaos.getParameterInfo();
    ASSERT_EQ (infos.size(), 7u);
    EXPECT_EQ (infos[2].name, "Sim Rate (Pitch)");
    EXPECT_EQ (infos[2].defaultValue, 0.5f) << "the listed default, not the construction value 0.4";
    // Snapshots carry an empty key, so a restore has the id alone to go by.
    for (const auto& snapshot : chaos.getParameterSnapshots())
    {
        EXPECT_TRUE (snapshot.key.isEmpty());
        EXPECT_EQ (snapshot.schemaVersion, 2);
    }
}

TEST (ChaosCore, MutationWalksFourValuesAndKeepsThemInTheUnitRange)
{
    // Amount 0 adds no random step but still clamps, which brings the rate from 1.5 to 1. Ids 1, 3
    // and 6 simply show their construction values.
    auto chaos = chaosWith ({{2, 1.5f}, {4, 0.8f}, {5, 0.3f}, {0, 1.0f}});
    chaos.mutate (0.0f);
    EXPECT_EQ (chaos.getParameterValue (2), 1.0f) << "the sim rate is clamped to 0 .. 1";
    EXPECT_EQ (chaos.getParameterValue (1), 0.2f);
    EXPECT_EQ (chaos.getParameterValue (3), 0.25f);
    EXPECT_EQ (chaos.getParameterValue (6), 0.3f);
    EXPECT_EQ (chaos.getParameterValue (0), 1.0f) << "amount 0 never draws a model";

    // At full strength ids 4 and 5 must stay exactly as set. Id 0 is not checked here, since a
    // non-zero amount can draw another model.
    for (int i = 0; i < 20; ++i)
    {
        chaos.mutate (1.0f);
        EXPECT_EQ (chaos.getParameterValue (4), 0.8f);
        EXPECT_EQ (chaos.getParameterValue (5), 0.3f);
        for (const int id : {1, 2, 3, 6})
        {
            EXPECT_GE (chaos.getParameterValue (id), 0.0f);
            EXPECT_LE (chaos.getParameterValue (id), 1.0f);
        }
    }
}
