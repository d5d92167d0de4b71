/*
 * Runs the oscillator pictures side by side, as one set fed with the same data. The first test
 * paints a set in the default theme and one in the light theme, checks that each picture has ink
 * and changes with the theme, and writes them all to one gallery sheet. The second feeds one set
 * non-finite numbers and another zeros, and expects the same drawing from both. Each set owns its
 * clock, and feeding moves that clock and ticks every picture by hand, so two sets fed for the
 * same number of ticks stay in step.
 */
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/panels/visualizers/AlienCompassViz.h"
#include "ui/panels/visualizers/ClassicVisualizerFixture.h"
#include "ui/panels/visualizers/HyperUnisonViz.h"
#include "ui/panels/visualizers/MandalaVisualizer.h"
#include "ui/panels/visualizers/OrreryVAModeVisualizer.h"
#include "ui/panels/visualizers/Rozevorozu_V2.h"

#include <gtest/gtest.h>

#include <tuple>

namespace
{
// The five pictures of one oscillator (and the master section's swarm) in one theme, fed the
// same waveform and record on one stepped clock.
struct ClassicPictureSet
{
    // Styles and colours are set first, then the pictures are added and the window is shown. They
    // overlap at the window's origin, which does no harm because the tests paint each one by
    // itself.
    explicit ClassicPictureSet (const OrluneUI::ThemeMaterials& m)
    {
        // Only a tone of 1 counts as themed. In the default look the orrery and the hex mandala
        // keep the colours they were constructed with.
        const bool themed = m.shell.tone == 1;
        const auto& v = m.oscillatorVisuals;
        mandala.setQuality (MandalaVisualizer::High);
        mandala.setFrameMode (1);
        mandala.setScreenStyle (1);
        mandala.setDisplayPalette (
            m.display,
            {v.accent, v.displayAccent, v.mutedText, v.faintText, v.outline, v.shadow, v.accentDim, v.accentFaint},
            themed);
        if (themed)
        {
            orrery.setThemeColours (v.analogTrace, v.analogTraceAlt);
            hexMandala.colourA = v.analogTrace;
            hexMandala.colourB = v.analogTraceAlt;
        }
        swarm.applyThemeMaterials (m);
        reactor.applyThemeMaterials (m);
        // The reactor is the same class as the swarm in another layout, which is why it gets a
        // wide 240 x 120 area.
        reactor.setLayoutMode (1);
        compass.applyThemeMaterials (m);

        for (auto* c : std::initializer_list<juce::Component*>{&mandala, &hexMandala, &orrery, &swarm, &compass})
        {
            window.addAndMakeVisible (*c);
            c->setBounds (0, 0, 170, 170);
        }
        window.addAndMakeVisible (reactor);
        reactor.setBounds (0, 0, 240, 120);
        window.setBounds (0, 0, 240, 170);
        window.addToDesktop (0);
        window.setVisible (true);
    }

    // For each tick the clock moves first, then every picture gets its input, and only then do the
    // timer callbacks run, so all of them work from the same moment and data. 60 ticks cover 960
    // ms.
    void feed (const ORLUNE::Visualization::VisualizerTelemetry& t, const juce::AudioBuffer<float>& wave, int ticks)
    {
        // The reactor takes its input directly and not through telemetry. Its swarm settings and
        // motion are fixed numbers, and the same input is pushed at every tick.
        HyperUnisonViz::Input reactorInput;
        reactorInput.voices = t.unisonVoices;
        reactorInput.spread = t.unisonSpread;
        reactorInput.swarmSpread = 0.6f;
        reactorInput.swarmDrive = 0.5f;
        reactorInput.level = t.level;
        reactorInput.warp = t.warpAmount;
        reactorInput.motion = 0.4f;
        for (int i = 0; i < ticks; ++i)
        {
            auto record = t;
            // A transient is a single event: it is passed on with the first tick only, so the
            // later ticks show it dying away.
            record.transient = i == 0 ? t.transient : 0.0f;
            clock.advance (16.0);
            mandala.setWaveformToDisplay (wave);
            hexMandala.updateWith (record, wave);
            orrery.pushTelemetry (record, wave);
            swarm.pushTelemetry (record);
            reactor.pushInput (reactorInput);
            compass.pushTelemetry (record, wave);
            mandala.timerCallback();
            hexMandala.getAnimationTimer().timerCallback();
            orrery.timerCallback();
            swarm.getAnimationTimer().timerCallback();
            reactor.getAnimationTimer().timerCallback();
            compass.getAnimationTimer().timerCallback();
        }
    }

    // The clock comes before the pictures because their initialisers call clock.clock(). The
    // window also comes before them, so the pictures are destroyed while it still exists.
    orlune::test::classicviz::SteppedClock clock;
    orlune::test::ui::HeadlessWindow window;
    MandalaVisualizer mandala{clock.clock()};
    Rozevorozu_V2 hexMandala{clock.clock()};
    OrreryVAModeVisualizer orrery{clock.clock()};
    HyperUnisonViz swarm, reactor;
    AlienCompassViz compass;
};

TEST (ClassicVisualizersGallery, FivePicturesInTheDefaultAndTheLightTheme)
{
    const OrluneUI::ThemeMaterials dark;
    const auto light = buildMaterialsForDescriptor (*ThemeManager::findThemeByKey ("orlune.paper_lantern"));
    ASSERT_EQ (light.shell.tone, 1);

    // A 170 px picture drawn 5 px in leaves a 10 px gap to the next. The reactor comes last since
    // it is wider than a cell: it starts at 5 + 5 x 180 = 905 and ends at 1145, inside the sheet's
    // 1150.
    constexpr int cell = 180;
    juce::Image sheet (juce::Image::ARGB, 5 * cell + 250, 2 * cell, true, juce::SoftwareImageType());
    juce::Graphics sheetGraphics (sheet);
    // Stays transparent black if no dot is found, which then fails the comparisons at the end.
    std::array<juce::Colour, 2> heartDots;
    std::array<std::vector<juce::Image>, 2> pictures;
    int row = 0;
    for (const auto* materials : {&dark, &light})
    {
        // A new set for each theme, so both start from the same state and differ only in their
        // materials.
        ClassicPictureSet set (*materials);
        set.feed (orlune::test::classicviz::busyRecord(), orlune::test::classicviz::sawCycle(), 60);

        const juce::Rectangle<int> band (0, row * cell, sheet.getWidth(), cell);
        sheetGraphics.setColour (materials->shell.background);
        sheetGraphics.fillRect (band);
        int x = 5;
        for (auto* c : std::initializer_list<juce::Component*>{&set.mandala, &set.hexMandala, &set.orrery, &set.swarm,
                                                               &set.compass, &set.reactor})
        {
            const auto picture = orlune::test::ui::paintToImage (*c);
            EXPECT_GT (orlune::test::classicviz::inkPixels (picture), 5000) << row << " " << c->getWidth();
            pictures[(size_t)row].push_back (picture);
            sheetGraphics.drawImageAt (picture, x, row * cell + 5);
            x += cell;
        }

        // The heart's centre dot is the theme's highlight (white in the default look).
        for (const auto& fill : orlune::test::classicviz::recordPaint (set.swarm))
            if (fill.fill.isColour() && fill.fill.colour.getAlpha() == 0xeb)
                heartDots[(size_t)row] = fill.fill.colour.withAlpha ((juce::uint8)255);
        ++row;
    }
    // Both rows were filled in the same order, so equal indices are the same picture in the two
    // themes.
    for (size_t i = 0; i < pictures[0].size(); ++i)
        EXPECT_FALSE (orlune::test::ui::sameImages (pictures[0][i], pictures[1][i])) << "picture " << i;
    EXPECT_EQ (heartDots[0], juce::Colours::white);
    EXPECT_EQ (heartDots[1], light.fxDisplays.signalHighlight);
    orlune::test::ui::writeToGallery (sheet, "visualizers-classic.png");
}

// Twin pictures fed NaN and zeros draw the same.
TEST (ClassicVisualizersGallery, NonFiniteInputsPaintLikeZeros)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto poisoned = ORLUNE::Visualization::VisualizerTelemetry{};
    // The float fields are listed by hand, so a new one has to be added here to be covered. The
    // number of voices is not in the list and keeps its default.
    for (float* f : {&poisoned.level,         &poisoned.pitchOffset,        &poisoned.cutoffHz,
                     &poisoned.resonance,     &poisoned.fmAmount,           &poisoned.warpAmount,
                     &poisoned.mutateAmount,  &poisoned.unisonSpread,       &poisoned.swarmSpread,
                     &poisoned.swarmDrive,    &poisoned.lfoPhase1,          &poisoned.lfoPhase2,
                     &poisoned.lfoPhase3,     &poisoned.lfoPhase4,          &poisoned.fmMagnitude,
                     &poisoned.warpMagnitude, &poisoned.mutateMagnitude,    &poisoned.cutoffMotion,
                     &poisoned.transient,     &poisoned.transposeSemitones, &poisoned.aux2,
                     &poisoned.aux3})
        *f = nan;
    juce::AudioBuffer<float> nanWave (1, 64), zeroWave (1, 64);
    // The samples repeat as NaN, infinity, zero, so bad values also sit next to a good one.
    for (int i = 0; i < 64; ++i)
        nanWave.setSample (0, i, i % 3 == 0 ? nan : (i % 3 == 1 ? std::numeric_limits<float>::infinity() : 0.0f));
    zeroWave.clear();

    const OrluneUI::ThemeMaterials materials;
    // Two sets with clocks of their own, both starting at 1000 ms and moved on by the same ten
    // ticks.
    ClassicPictureSet fed (materials), zero (materials);
    fed.feed (poisoned, nanWave, 10);
    zero.feed ({}, zeroWave, 10);

    // The reactor is not compared here, and the hex mandala is compared below by its fills.
    for (auto pair :
         std::initializer_list<std::pair<juce::Component*, juce::Component*>>{{&fed.mandala, &zero.mandala},
                                                                              {&fed.orrery, &zero.orrery},
                                                                              {&fed.swarm, &zero.swarm},
                                                                              {&fed.compass, &zero.compass}})
        EXPECT_TRUE (orlune::test::ui::sameImages (orlune::test::ui::paintToImage (*pair.first),
                                                   orlune::test::ui::paintToImage (*pair.second)));

    // The hex mandala's star field is random; everything but its white layers matches.
    const auto colouredFills = [] (Rozevorozu_V2& picture)
    {
        // Keeps bounds, colour and number of shapes for each fill, in drawing order. A fill
        // without a plain colour, such as a gradient, is kept with 0 as its colour.
        std::vector<std::tuple<juce::Rectangle<float>, juce::uint32, int>> kept;
        for (const auto& fill : orlune::test::classicviz::recordPaint (picture))
            if (!fill.fill.isColour() || fill.fill.colour.withAlpha ((juce::uint8)255) != juce::Colours::white)
                kept.emplace_back (fill.bounds, fill.fill.isColour() ? fill.fill.colour.getARGB() : 0u, fill.shapes);
        return kept;
    };
    const auto fedFills = colouredFills (fed.hexMandala);
    // Two empty lists would also be equal, so the comparison only means something once enough
    // shapes are known to have been drawn.
    int fedShapes = 0;
    for (const auto& fill : fedFills)
        fedShapes += std::get<2> (fill);
    EXPECT_GT (fedShapes, 20);
    EXPECT_EQ (fedFills, colouredFills (zero.hexMandala));
}
} // namespace
