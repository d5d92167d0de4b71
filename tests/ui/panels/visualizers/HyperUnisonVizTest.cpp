/*
 * Checks the swarm picture through its particles, its recorded fills and the input it derives from
 * telemetry. Most tests push an input, step the animation timer by hand and then look at where the
 * particles are heading or count the fills of one exact colour. The colours and alphas are worked
 * out here from the same numbers the input carries, so a change to the drawing's formulas has to
 * be followed here.
 */
#include "ui/panels/visualizers/HyperUnisonViz.h"

#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/panels/visualizers/ClassicVisualizerFixture.h"

#include <gtest/gtest.h>

namespace
{
struct ShownSwarm
{
    HyperUnisonViz swarm;
    orlune::test::classicviz::ShownPicture shown{swarm};

    // The input is pushed once and the ticks follow. Particles ease from tick to tick, so the
    // number of ticks is part of what a test expects.
    void run (const HyperUnisonViz::Input& input, int ticks)
    {
        swarm.pushInput (input);
        for (int i = 0; i < ticks; ++i)
            swarm.getAnimationTimer().timerCallback();
    }

    int fillsInColour (juce::Colour colour)
    {
        return orlune::test::classicviz::fillsInColour (orlune::test::classicviz::recordPaint (swarm), colour);
    }
};

TEST (HyperUnisonViz, OneVoiceOrNoSpreadIdlesTwelveParticlesAndFadesFour)
{
    struct Case
    {
        int voices;
        float spread;
    };
    // Either condition is enough by itself: a single voice with a wide spread, or eight voices
    // with a spread of almost nothing.
    for (const auto c : {Case{1, 0.8f}, Case{8, 0.0005f}})
    {
        ShownSwarm s;
        HyperUnisonViz::Input spreadOut;
        spreadOut.voices = 16;
        spreadOut.spread = 1.0f;
        s.run (spreadOut, 5);
        // A copy, because the next run changes the particles it is compared with.
        const auto before = s.swarm.getParticles();
        for (const auto& p : before)
            ASSERT_FLOAT_EQ (p.size, 0.4f); // every particle stands for a voice at level 0

        HyperUnisonViz::Input idle;
        idle.voices = c.voices;
        idle.spread = c.spread;
        s.run (idle, 1);
        const auto& after = s.swarm.getParticles();
        for (size_t i = 0; i < 16; ++i)
        {
            if (i < 12)
            {
                EXPECT_TRUE (after[i].orbiting) << i;
                // An idling particle's size lies between 0.2 and 0.5, with a little room for
                // rounding.
                EXPECT_NEAR (after[i].size, 0.35f, 0.15001f) << i;
            }
            else
            {
                // One tick of fading takes a spare particle from 0.4 to 0.34 and sends it towards
                // the centre.
                EXPECT_FLOAT_EQ (after[i].size, 0.85f * before[i].size) << i;
                EXPECT_EQ (after[i].targetX, 0.0f);
                EXPECT_EQ (after[i].targetY, 0.0f);
            }
        }
    }
}

TEST (HyperUnisonViz, SixteenVoicesLineUpFromLeftToRight)
{
    ShownSwarm s;
    HyperUnisonViz::Input in;
    in.voices = 16;
    in.spread = 1.0f;
    in.swarmSpread = 0.5f;
    // One tick is enough because the targets are checked, not the positions that ease towards
    // them.
    s.run (in, 1);
    const auto& p = s.swarm.getParticles();
    EXPECT_FLOAT_EQ (p[0].targetX, -1.0f);
    EXPECT_FLOAT_EQ (p[15].targetX, 1.0f);
    EXPECT_FLOAT_EQ (p[0].targetY, 0.75f);   // |u| x swarm spread x 1.5
    EXPECT_FLOAT_EQ (p[15].targetY, -0.75f); // odd ones below
}

TEST (HyperUnisonViz, SwarmDriveSetsTheRingsAndSpokes)
{
    struct Case
    {
        float drive;
        int rings, spokes;
    };
    // A ring is drawn as six fills, so the expected counts run from 12 to 24 for the rings and
    // from 6 to 12 for the spokes.
    for (const auto c : {Case{0.0f, 2, 6}, Case{1.0f, 4, 12}})
    {
        ShownSwarm s;
        HyperUnisonViz::Input in;
        in.level = 1.0f;
        in.swarmDrive = c.drive;
        in.motion = 0.9f; // no links
        s.run (in, 3);
        const float g = 1.0f;
        // At level 1 this is 0.21. The ring alpha is then 0.1785, and the spoke alpha goes from
        // 0.0735 without drive to 0.189 at full drive.
        const float glow = 0.16f * g + 0.05f;
        EXPECT_EQ (s.fillsInColour (OrluneUI::withAlphaAmount (juce::Colour (0xFF1CA3F7u), 0.85f * glow)), 6 * c.rings);
        EXPECT_EQ (
            s.fillsInColour (OrluneUI::withAlphaAmount (juce::Colour (0xFFFF8C00u), (0.55f * c.drive + 0.35f) * glow)),
            c.spokes);
    }
}

TEST (HyperUnisonViz, NoLinksAboveMotionPoint85)
{
    // The limit itself still draws links; only a motion above it drops them.
    for (const float motion : {0.85f, 0.86f})
    {
        ShownSwarm s;
        HyperUnisonViz::Input in; // sixteen voices close together on a short line
        in.voices = 16;
        in.spread = 0.1f;
        in.motion = motion;
        // 40 ticks give the particles time to gather near their targets, where they are close
        // enough to be linked.
        s.run (in, 40);
        // Links take a blend of the two colours set by the motion. Their alpha is left out of the
        // match.
        const auto linkColour = juce::Colour (0xFF1CA3F7u).interpolatedWith (juce::Colour (0xFFFF8C00u), motion);
        int links = 0;
        for (const auto& fill : orlune::test::classicviz::recordPaint (s.swarm))
            links += orlune::test::classicviz::hasRgbOf (fill, linkColour) ? 1 : 0;
        if (motion <= 0.85f)
            EXPECT_GT (links, 0);
        else
            EXPECT_EQ (links, 0);
    }
}

// The input can be read straight after the push, without a window or a tick. The sizes of the
// three amounts add up to 0.8, so the expected 0.6 shows that they do not all count in full.
TEST (HyperUnisonViz, TelemetryGivesMotionFromWarpMutateAndFm)
{
    HyperUnisonViz swarm;
    auto t = ORLUNE::Visualization::VisualizerTelemetry{};
    t.warpAmount = -0.4f;
    t.mutateAmount = 0.3f;
    t.fmAmount = 0.1f;
    t.unisonVoices = 5;
    t.unisonSpread = 0.7f;
    // A level that is not a number must arrive as 0.
    t.level = std::numeric_limits<float>::quiet_NaN();
    swarm.pushTelemetry (t);
    const auto in = swarm.getInput();
    EXPECT_FLOAT_EQ (in.motion, 0.6f);
    EXPECT_EQ (in.voices, 5);
    EXPECT_FLOAT_EQ (in.spread, 0.7f);
    EXPECT_EQ (in.level, 0.0f);
    // An amount beyond its range must not push the motion over 1.
    t.fmAmount = 2.0f;
    swarm.pushTelemetry (t);
    EXPECT_FLOAT_EQ (swarm.getInput().motion, 1.0f);
}
} // namespace
