/*
 * Checks PerformanceScene as plain arithmetic, with no page and no OpenGL. Telemetry frames go in
 * through applyTelemetryFrame(), advance() moves the time, and the tests read the energy field,
 * the pulses and the counters directly. Between them they cover the limits of a cell, the cap on
 * pulses, the longest time step and what a tier change or a reseed keeps.
 */
#include "ui/performance/PerformanceScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

TEST (PerformanceScene, DepositsLandInsideTheFieldAndStopAtTheCeiling)
{
    PerformanceScene scene;
    // The field is stored row by row, so the column is the offset within a row of gridWidth cells.
    const auto cell = [&scene] (int i, int j) { return scene.energyField[(size_t)(j * scene.gridWidth + i)]; };

    scene.depositEnergy (1.3f, 0.5f, 1.0f, 0.0f);
    const int row = 22; // (45 - 1) x 0.5
    EXPECT_FLOAT_EQ (cell (79, row), 1.0f) << "x beyond 1 is the last column; a radius of 0 still deposits";
    EXPECT_EQ (cell (78, row), 0.0f);

    scene.energyField[(size_t)(row * scene.gridWidth + 40)] = 2.1f;
    // 80 columns span 79 steps, so x = 40 / 79 lands on column 40. The cell holds 2.1, and adding
    // 1.2 would give 3.3, but it stops at 2.2.
    scene.depositEnergy (40.0f / 79.0f, 0.5f, 1.2f, 0.0f);
    EXPECT_FLOAT_EQ (cell (40, row), 2.2f);
}

TEST (PerformanceScene, RandomTelemetryKeepsEveryCellInRange)
{
    PerformanceScene scene;
    // A fixed seed makes a failing step come back on each run.
    std::mt19937 random (7);
    // Reaches well outside 0..1 on both sides, so the scene has to limit its input itself.
    std::uniform_real_distribution<float> wide (-2.0f, 3.0f);
    PerformanceVisualTelemetryFrame frame;
    for (int step = 0; step < 300; ++step) // 10 s at 30 frames per second
    {
        for (auto* group : {&frame.osc1, &frame.osc2})
            for (auto& value : *group)
                value = wide (random);
        for (auto& value : frame.macros)
            value = wide (random);
        frame.rmsLevel = wide (random);
        frame.peakLevel = wide (random);
        frame.modWheel = wide (random);
        frame.pitchBend = wide (random);
        frame.hasParallax = step % 3 == 0;
        frame.parallaxUnipolar = {wide (random), wide (random), wide (random), wide (random)};
        frame.hasRerarera = step % 2 == 0;
        frame.rerarera.modeFlags[0] = 1;
        frame.rerarera.level = wide (random);
        frame.rerarera.progress = wide (random);
        frame.rerarera.xy = {wide (random), wide (random)};
        // Goes up every fourth step, while the frame carries this block on even steps, so each
        // event is seen twice.
        frame.rerarera.eventCounter = (std::uint32_t)step / 4;
        scene.applyTelemetryFrame (frame);
        scene.advance (1.0 / 30.0);
        const auto [low, high] = std::minmax_element (scene.energyField.begin(), scene.energyField.end());
        ASSERT_GE (*low, 0.0f) << step;
        ASSERT_LE (*high, PerformanceScene::maxCellEnergy) << step;
        ASSERT_LE ((int)scene.pulses.size(), PerformanceScene::maxPulses);
    }
}

TEST (PerformanceScene, RerareraEventsEmitOnePulseEachAndTheOldestGivesWay)
{
    PerformanceScene scene;
    PerformanceVisualTelemetryFrame frame;
    frame.hasRerarera = true;
    frame.rerarera.eventCounter = 5;
    scene.applyTelemetryFrame (frame);
    scene.applyTelemetryFrame (frame);
    EXPECT_EQ (scene.pulses.size(), 1u) << "one event, seen twice";

    // Events 6 to 29 are 24 more, 25 with the first. The cap is 24, so event 5 leaves and the
    // pulses run from x 0.06 to 0.29.
    for (int event = 6; event < 6 + 24; ++event)
    {
        frame.rerarera.eventCounter = (std::uint32_t)event;
        frame.rerarera.progress = (float)event / 100.0f;
        scene.applyTelemetryFrame (frame);
    }
    ASSERT_EQ (scene.pulses.size(), 24u);
    EXPECT_FLOAT_EQ (scene.pulses.front().x, 0.06f) << "the 25th pulse pushed out the first";
    EXPECT_FLOAT_EQ (scene.pulses.back().x, 0.29f);
}

TEST (PerformanceScene, TimeStepsTiersAndReseedsKeepOrResetWhatTheyShould)
{
    PerformanceScene scene;
    scene.advance (0.2);
    // The limit is a float, and 0.05f widened to double is not the same number as the double 0.05.
    EXPECT_DOUBLE_EQ (scene.time, (double)0.05f) << "a long stall counts as one 50 ms step";

    scene.depositEnergy (0.5f, 0.5f, 1.0f, 0.1f);
    const auto field = scene.energyField;
    scene.setQualityTier (0);
    EXPECT_EQ (scene.energyField, field) << "tiers 0 and 1 share the 80 x 45 field";
    EXPECT_EQ (scene.particleCount, 44);
    EXPECT_EQ (scene.nodeCount, 14);
    scene.setQualityTier (2);
    EXPECT_EQ (scene.gridWidth, 128);
    EXPECT_EQ (scene.gridHeight, 72);
    EXPECT_EQ (scene.energyField, std::vector<float> (128 * 72, 0.0f));
    // A tier that is too high becomes the highest one, 3, where the engine's pending slot ignores
    // such a number.
    scene.setQualityTier (9);
    EXPECT_EQ (scene.qualityTier, 3);
    EXPECT_EQ (scene.particleCount, 142);

    scene.macros[0] = 0.9f;
    scene.reseedAndClear();
    EXPECT_EQ (scene.seed, 2914839612u);
    // The generator starts again at the seed itself, so the random sequence after a reseed
    // repeats.
    EXPECT_EQ (scene.rng, 2914839612u);
    EXPECT_EQ (scene.time, 0.0);
    EXPECT_EQ (scene.macros, PerformanceScene::initialMacros);
    EXPECT_EQ (scene.audio.cutoff, 0.5f);
}
