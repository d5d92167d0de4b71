#include "ui/envelopes/GraphicalEnvelopeDisplay.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <vector>

namespace
{
using Shape = GraphicalEnvelopeDisplay::EnvelopeSegment::Shape;

class NoClipboard final : public PlainTextClipboard
{
public:
    void copyText (const juce::String&) override {}
    juce::String getText() override { return {}; }
};

// A 600 x 300 editor holding 64 points whose 63 segments cycle through every curve kind.
void loadBusyShape (GraphicalEnvelopeDisplay& display)
{
    display.setInteractivity (true);
    display.setSize (600, 300);
    std::vector<GraphicalEnvelopeDisplay::ModPoint> points;
    std::vector<Shape> shapes;
    for (int i = 0; i < 64; ++i)
        points.push_back ({i / 63.0, 0.5 + 0.45 * std::sin (i * 0.7), 0.1f});
    for (int i = 0; i < 63; ++i)
        shapes.push_back ((Shape)(i % 17));
    display.setMsegData (points, shapes);
    display.showStatusBadge = true;
    display.selectedSegments.addRange ({10, 12});
    display.hoverSegmentIndex = 20;
    display.selectedPoints.addRange ({30, 33});
}

// One rebuild of the cached curve, as after every drag step.
void BM_MsegPathRebuild64Points (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    NoClipboard clipboard;
    GraphicalEnvelopeDisplay display (clipboard);
    loadBusyShape (display);
    for (auto _ : state)
    {
        auto path = display.generateMsegPath();
        benchmark::DoNotOptimize (path);
    }
}
BENCHMARK (BM_MsegPathRebuild64Points)->Unit (benchmark::kMicrosecond);

// One whole paint of the 600 x 300 editor: grid, curve, highlights, points and badge. With
// argument 0 the shape stays (hover, playhead: the kept curve image is copied); with 1 a point
// moves every frame as in a drag, so the curve is drawn anew each time.
void BM_MsegPaint600x300 (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    NoClipboard clipboard;
    GraphicalEnvelopeDisplay display (clipboard);
    loadBusyShape (display);
    const bool dragging = state.range (0) != 0;
    juce::Image image (juce::Image::ARGB, 600, 300, true, juce::SoftwareImageType());
    int frame = 0;
    for (auto _ : state)
    {
        if (dragging)
        {
            display.points[31].level = 0.2 + 0.6 * (frame++ % 50) / 50.0;
            display.resized();
        }
        juce::Graphics g (image);
        display.paintEntireComponent (g, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK (BM_MsegPaint600x300)->ArgName ("dragging")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
} // namespace
