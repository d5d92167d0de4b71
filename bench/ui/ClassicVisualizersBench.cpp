#include "ui/panels/visualizers/AlienCompassViz.h"
#include "ui/panels/visualizers/HyperUnisonViz.h"
#include "ui/panels/visualizers/MandalaVisualizer.h"
#include "ui/panels/visualizers/OrreryVAModeVisualizer.h"
#include "ui/panels/visualizers/PrismOrreryHybridImpl.h"
#include "ui/panels/visualizers/Rozevorozu_V2.h"

#include "ui/panels/visualizers/ClassicVisualizerFixture.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>

namespace
{
// One paint of an oscillator picture into a 170 x 170 ARGB image, after 60 frames of the
// tests' saw cycle and busy record (7 voices, FM, a transient), as the oscillator panel
// shows them. `moving`: every paint is of the next frame (one more feed and tick first), for
// pictures that keep what they drew while it still stands.
template <typename Feed>
void paintLoop (benchmark::State& state, juce::Component& picture, Feed&& feedOneFrame, bool moving = false)
{
    const orlune::test::classicviz::ShownPicture shown (picture);
    for (int i = 0; i < 60; ++i)
        feedOneFrame();

    juce::Image image (juce::Image::ARGB, 170, 170, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        if (moving)
            feedOneFrame();
        image.clear (image.getBounds());
        juce::Graphics g (image);
        picture.paintEntireComponent (g, true);
        benchmark::ClobberMemory();
    }
}

// The oscillator panel's plain background under a picture.
struct PlainPanel : juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff202226u)); }
};

// Paints what the window's components asked to repaint since the last call, from the window
// down, into `image`, as the screen's repaint does.
void paintRepaintedArea (orlune::test::ui::HeadlessWindow& window, juce::Image& image)
{
    const auto area = window.getRepaintedArea();
    window.clearRepaintedArea();
    if (area.isEmpty())
        return;
    juce::Graphics g (image);
    g.reduceClipRegion (area);
    window.paintEntireComponent (g, true);
    benchmark::ClobberMemory();
}

// 300 frames (4.8 s) to settle, then the measured ones. Only the measured frames are called
// through a std::function, which callgrind then counts apart (its _M_invoke for `frame`).
template <typename Frame>
void settleThenMeasure (benchmark::State& state, const Frame& frame)
{
    for (int i = 0; i < 300; ++i)
        frame();
    const std::function<void()> measuredFrame = frame;
    for (auto _ : state)
        measuredFrame();
}

void BM_MandalaPaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const orlune::test::classicviz::SteppedClock clock;
    MandalaVisualizer mandala (clock.clock());
    mandala.setQuality (state.range (0) == 1 ? MandalaVisualizer::High : MandalaVisualizer::Standard);
    mandala.setFrameMode (1);
    const auto saw = orlune::test::classicviz::sawCycle();
    paintLoop (state, mandala, [&] { mandala.setWaveformToDisplay (saw); });
}
BENCHMARK (BM_MandalaPaint)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

// One 16 ms frame of a mandala turning from its turn images, as the Dedav page shows them: its
// tick, then a paint of what the tick asked to repaint, from the window down (a plain panel
// under it). 0: a parent corner's preview (110 px); 1: the X/Y pad's puck (245 px, its
// turn-image allowance); 2: the puck in the light theme's look (its glow, wider lines).
void BM_MandalaTurnImageFrame (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const orlune::test::classicviz::SteppedClock clock;
    const bool puck = state.range (0) >= 1;
    const int side = puck ? 245 : 110;
    PlainPanel panel;
    MandalaVisualizer mandala (clock.clock());
    mandala.setQuality (MandalaVisualizer::Standard);
    mandala.setTurnImagesEnabled (true, puck ? 8 * 1024 * 1024 : MandalaVisualizer::defaultTurnImagePixels);
    mandala.setThemeColours (juce::Colour (0xff3fa7ffu), juce::Colour (0xffff7a3du));
    if (state.range (0) == 2)
    {
        MandalaVisualizer::ThemeDefaultAppearance look;
        look.primaryLine = juce::Colour (0xfa2a5f8cu);
        look.secondaryLine = juce::Colour (0xd68c4a2au);
        look.glow = juce::Colour (0x4c305070u);
        look.lineAlpha = 1.32f;
        look.lineWidth = 1.56f;
        look.glowAlpha = 0.44f;
        look.fillAlpha = 0.58f;
        mandala.setThemeDefaultAppearance (look);
        mandala.setDisplayPalette ({}, MandalaVisualizer::accentsOf ({}), true);
    }
    panel.addAndMakeVisible (mandala);
    mandala.setBounds (10, 10, side, side);
    orlune::test::classicviz::ShownPicture shown (panel, side + 20, side + 20);
    mandala.setWaveformToDisplay (orlune::test::classicviz::sawCycle());
    auto& window = shown.window;
    juce::Image image (juce::Image::ARGB, side + 20, side + 20, true, juce::SoftwareImageType());
    const auto frame = [&]
    {
        clock.advance (16.0);
        mandala.timerCallback();
        paintRepaintedArea (window, image);
    };
    // The images are made as the petals first turn through them (a third of a turn: 4 s).
    settleThenMeasure (state, frame);
}
BENCHMARK (BM_MandalaTurnImageFrame)->Arg (0)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);

// One 16 ms frame of the oscillator host's mandala (161 x 139 in its 170 px host) under the
// host's slow sway, set anew every 500 ms as the host sets it: its tick, then a paint of what
// it asked to repaint, as the window's peer paints it (into an image of the area's bounds).
// 0: only that, in the default theme; 1: the host's whole box painted again too, as a repaint
// of a picture over it paints it; 2: the same over the screen's backdrop, as in the light theme.
void BM_MandalaSwayedFrame (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const orlune::test::classicviz::SteppedClock clock;
    PlainPanel panel;
    MandalaVisualizer mandala (clock.clock());
    mandala.setTurnImagesEnabled (true);
    mandala.setScreenStyle (1);
    mandala.setDisplayPalette ({}, MandalaVisualizer::accentsOf ({}), state.range (0) == 2);
    mandala.setThemeColours (juce::Colour (0xff3fa7ffu), juce::Colour (0xffff7a3du));
    panel.addAndMakeVisible (mandala);
    mandala.setBounds (4, 15, 161, 139);
    orlune::test::classicviz::ShownPicture shown (panel, 170, 170);
    mandala.setWaveformToDisplay (orlune::test::classicviz::sawCycle());
    auto& window = shown.window;
    juce::Image image (juce::Image::ARGB, 170, 170, true, juce::SoftwareImageType());
    const bool wholeBox = state.range (0) >= 1;
    int frames = 0;
    const auto frame = [&]
    {
        clock.advance (16.0);
        if (++frames % 31 == 0)
            mandala.setSway (0.015f * std::sin (0.0004f * (float)*clock.ms));
        mandala.timerCallback();
        if (wholeBox)
            window.repaint();
        // As the window's peer paints: into an image of the area's bounds, g's origin shifted.
        auto area = window.getRepaintedArea();
        window.clearRepaintedArea();
        if (area.isEmpty())
            return;
        const auto bounds = area.getBounds();
        area.offsetAll (-bounds.getX(), -bounds.getY());
        for (const auto& r : area)
            image.clear (r);
        juce::LowLevelGraphicsSoftwareRenderer context (image, -bounds.getPosition(), area);
        juce::Graphics g (context);
        window.paintEntireComponent (g, true);
        benchmark::ClobberMemory();
    };
    settleThenMeasure (state, frame);
}
BENCHMARK (BM_MandalaSwayedFrame)->Arg (0)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);

void BM_HexMandalaPaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    // Its smoothing steps by the clock: 16 ms a frame, as on screen.
    const orlune::test::classicviz::SteppedClock clock;
    Rozevorozu_V2 hexMandala (clock.clock());
    const auto saw = orlune::test::classicviz::sawCycle();
    auto record = orlune::test::classicviz::busyRecord();
    record.unisonVoices = (int)state.range (0); // one flower layer per voice, up to 8
    paintLoop (state, hexMandala,
               [&]
               {
                   clock.advance (16.0);
                   hexMandala.updateWith (record, saw);
                   hexMandala.getAnimationTimer().timerCallback();
               },
               true);
}
BENCHMARK (BM_HexMandalaPaint)->Arg (1)->Arg (7)->Unit (benchmark::kMillisecond);

// The same with a waveform that changes every frame (a knob being turned), so the flower's
// shapes are rebuilt for every paint: one tick and one paint per iteration.
void BM_HexMandalaChangingPaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const orlune::test::classicviz::SteppedClock clock;
    Rozevorozu_V2 hexMandala (clock.clock());
    const auto saw = orlune::test::classicviz::sawCycle();
    auto shifted = saw;
    shifted.applyGain (0.9f);
    auto record = orlune::test::classicviz::busyRecord();
    record.unisonVoices = (int)state.range (0);
    const orlune::test::classicviz::ShownPicture shown (hexMandala);
    bool odd = false;
    const auto feedOneFrame = [&]
    {
        clock.advance (16.0);
        hexMandala.updateWith (record, (odd = !odd) ? shifted : saw);
        hexMandala.getAnimationTimer().timerCallback();
    };
    for (int i = 0; i < 60; ++i)
        feedOneFrame();

    juce::Image image (juce::Image::ARGB, 170, 170, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        feedOneFrame();
        image.clear (image.getBounds());
        juce::Graphics g (image);
        hexMandala.paintEntireComponent (g, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK (BM_HexMandalaChangingPaint)->Arg (7)->Unit (benchmark::kMillisecond);

// The hex mandala at rest as the oscillator host paints it over its mandala: the mandala
// under it changes on nearly every tick, so the hex mandala is painted whole on every 16 ms
// frame, while in it only its own slow motion moves (a still saw, nothing played, the
// default unison). Argument 1: its four LFOs run free (1 Hz); 0: they stand.
void BM_HexMandalaRestPaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const orlune::test::classicviz::SteppedClock clock;
    Rozevorozu_V2 hexMandala (clock.clock());
    const auto saw = orlune::test::classicviz::sawCycle();
    ORLUNE::Visualization::VisualizerTelemetry record;
    const bool lfosRun = state.range (0) == 1;
    float lfo = 0.0f;
    const orlune::test::classicviz::ShownPicture shown (hexMandala);
    juce::Image image (juce::Image::ARGB, 170, 170, true, juce::SoftwareImageType());
    const auto frame = [&]
    {
        clock.advance (16.0);
        if (lfosRun)
            lfo = std::fmod (lfo + 0.016f, 1.0f);
        record.lfoPhase1 = record.lfoPhase2 = record.lfoPhase3 = record.lfoPhase4 = lfo;
        hexMandala.updateWith (record, saw);
        hexMandala.getAnimationTimer().timerCallback();
        image.clear (image.getBounds());
        juce::Graphics g (image);
        hexMandala.paintEntireComponent (g, true);
        benchmark::ClobberMemory();
    };
    // Settled first (its smoothing, its images); called through a std::function, so callgrind
    // counts these frames apart from the measured ones.
    const std::function<void()> settlingFrame = frame;
    for (int i = 0; i < 300; ++i)
        settlingFrame();
    for (auto _ : state)
        frame();
}
BENCHMARK (BM_HexMandalaRestPaint)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

void BM_OrreryPaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const orlune::test::classicviz::SteppedClock clock;
    OrreryVAModeVisualizer orrery (clock.clock());
    const auto saw = orlune::test::classicviz::sawCycle();
    const auto record = orlune::test::classicviz::busyRecord();
    paintLoop (state, orrery,
               [&]
               {
                   clock.advance (16.0);
                   orrery.pushTelemetry (record, saw);
                   orrery.timerCallback();
               });
}
BENCHMARK (BM_OrreryPaint)->Unit (benchmark::kMillisecond);

void BM_UnisonSwarmPaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    HyperUnisonViz swarm;
    const auto record = orlune::test::classicviz::busyRecord();
    paintLoop (state, swarm,
               [&]
               {
                   swarm.pushTelemetry (record);
                   swarm.getAnimationTimer().timerCallback();
               });
}
BENCHMARK (BM_UnisonSwarmPaint)->Unit (benchmark::kMillisecond);

void BM_CompassPaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    AlienCompassViz compass;
    const auto saw = orlune::test::classicviz::sawCycle();
    const auto record = orlune::test::classicviz::busyRecord();
    paintLoop (state, compass,
               [&]
               {
                   compass.pushTelemetry (record, saw);
                   compass.getAnimationTimer().timerCallback();
               });
}
BENCHMARK (BM_CompassPaint)->Unit (benchmark::kMillisecond);

// A frame of the oscillator host at rest as the screen draws it: the host (its frame, stars,
// mandala and hex mandala, fed a still saw and four LFOs running free) in a panel at 200 x
// 200; one 16 ms step of its three timers, then a paint of what they asked to repaint, from
// the window down, as the window's repaint does.
void BM_OscillatorHostRestFrame (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const orlune::test::classicviz::SteppedClock clock;
    PlainPanel panel;
    PrismOrreryHybrid host (clock.clock());
    panel.addAndMakeVisible (host);
    host.setBounds (15, 15, 170, 170);
    orlune::test::classicviz::ShownPicture shown (panel, 200, 200);
    auto& impl = host.getImpl();
    const auto saw = orlune::test::classicviz::sawCycle();
    ORLUNE::Visualization::VisualizerTelemetry record;
    float lfo = 0.0f;
    const auto frame = [&]
    {
        clock.advance (16.0);
        lfo = std::fmod (lfo + 0.016f, 1.0f); // a 1 Hz LFO
        record.lfoPhase1 = record.lfoPhase2 = record.lfoPhase3 = record.lfoPhase4 = lfo;
        host.updateTelemetry (record, saw);
        impl.timerCallback();
        impl.hexMandala.getAnimationTimer().timerCallback();
        impl.mandala.timerCallback();
    };
    auto& window = shown.window;
    juce::Image image (juce::Image::ARGB, 200, 200, true, juce::SoftwareImageType());
    const auto paintRepaints = [&] { paintRepaintedArea (window, image); };
    // The frame's cached layers and the mandala's turn images are made as it first paints and
    // turns (5 s). (Each kind of frame is called through a std::function of its own, so
    // callgrind counts the measured frames, and their calls, apart from the settling ones:
    // the inclusive instructions of the second handler over its calls are a frame's.)
    const std::function<void()> settlingFrame = [&]
    {
        frame();
        paintRepaints();
    };
    for (int i = 0; i < 300; ++i)
        settlingFrame();
    const std::function<void()> measuredFrame = [&]
    {
        frame();
        paintRepaints();
    };
    for (auto _ : state)
        measuredFrame();
}
BENCHMARK (BM_OscillatorHostRestFrame)->Unit (benchmark::kMillisecond);
} // namespace
