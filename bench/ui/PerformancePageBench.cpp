#include "core/WavetableAtlasPreview.h"
#include "processor/PluginProcessor.h"
#include "processor/atlas/WavetableVizTelemetry.h"
#include "ui/performance/PerformanceAtlasVisualBridge.h"
#include "ui/performance/PerformancePagePanel.h"
#include "ui/support/PerformancePagePanelTestAccess.h"

#include <benchmark/benchmark.h>

namespace
{
MirewhelpAudioProcessor& benchProcessor()
{
    static MirewhelpAudioProcessor processor;
    return processor;
}

// One paint of the performance page's chrome at 1280 x 800 into an image, with the page
// started (the camera stage widget shows) and the orbs at mixed values. The project's budget
// is 8 ms.
void BM_PerformanceOverlayPaint (benchmark::State& state)
{
    auto& processor = benchProcessor();
    PerformancePagePanel page (processor, processor.getPresetManager());
    page.setSize (1280, 800);
    page.startPerformanceMode();
    for (size_t i = 0; i < 8; ++i)
        PerformancePagePanelTestAccess::macroDisplayValues (page)[i] = 0.12f * (float)(i + 1);
    PerformancePagePanelTestAccess::hoveredMacro (page) = 2;
    juce::Image image (juce::Image::ARGB, 1280, 800, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        page.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (640, 400));
    }
    page.stopPerformanceMode();
}
BENCHMARK (BM_PerformanceOverlayPaint)->Unit (benchmark::kMillisecond);

// The same with the genome layers at their fullest: the chip, the expanded map, the region
// picker open and a snipe's panel. The budget is the overlay's 8 ms.
void BM_PerformanceOverlayPaintWithGenome (benchmark::State& state)
{
    auto& processor = benchProcessor();
    PerformancePagePanel page (processor, processor.getPresetManager());
    page.setSize (1280, 800);
    page.startPerformanceMode();
    PerformancePagePanelTestAccess::rebuildGenomeMapLayoutIfNeeded (page);
    PerformancePagePanelTestAccess::genomePickerOpen (page) = true;
    PerformancePagePanelTestAccess::snipeHandle (page) = PerformancePagePanelTestAccess::genomeModel (page).snapshot.visibleHandles.empty() ? juce::Identifier()
                                                                        : PerformancePagePanelTestAccess::genomeModel (page).snapshot.visibleHandles.front();
    PerformancePagePanelTestAccess::snipeIndex (page) = PerformancePagePanelTestAccess::genomeModel (page).strandIndexOf (PerformancePagePanelTestAccess::snipeHandle (page));
    PerformancePagePanelTestAccess::snipeActive (page) = PerformancePagePanelTestAccess::snipeIndex (page) >= 0;
    juce::Image image (juce::Image::ARGB, 1280, 800, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        page.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (640, 700));
    }
    PerformancePagePanelTestAccess::snipeActive (page) = false;
    page.stopPerformanceMode();
}
BENCHMARK (BM_PerformanceOverlayPaintWithGenome)->Unit (benchmark::kMillisecond);

// The settings panel and the function inspector of a 1280 x 800 page painted together, a
// button hovered and the macros' bars at mixed values: texts and rectangles only. The
// budget is 1 ms.
void BM_PerformanceSettingsAndInspectorPaint (benchmark::State& state)
{
    auto& processor = benchProcessor();
    auto& tree = processor.getValueTreeState();
    for (int i = 0; i < 8; ++i)
        tree.getParameter ("MACRO" + juce::String (i + 1))->setValueNotifyingHost (0.11f * (float)(i + 1));
    PerformancePagePanel page (processor, processor.getPresetManager());
    page.setSize (1280, 800);
    PerformancePagePanelTestAccess::settingsPanelOpen (page) = PerformancePagePanelTestAccess::functionInspectorVisible (page) = true;
    PerformancePagePanelTestAccess::hoveredButton (page) = PerformancePagePanel::ButtonRole::QualityHigh;
    juce::Image image (juce::Image::ARGB, 1280, 800, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        PerformancePagePanelTestAccess::drawFunctionInspector (page, g);
        PerformancePagePanelTestAccess::drawSettingsPanel (page, g);
        benchmark::DoNotOptimize (image.getPixelAt (900, 300));
    }
    for (int i = 0; i < 8; ++i)
        tree.getParameter ("MACRO" + juce::String (i + 1))->setValueNotifyingHost (0.0f);
}
BENCHMARK (BM_PerformanceSettingsAndInspectorPaint)->Unit (benchmark::kMillisecond);

// One tick of the page without OpenGL: telemetry, atlas, chrome and the genome steps. The
// project's budget is 3 ms.
void BM_PerformancePageTick (benchmark::State& state)
{
    auto& processor = benchProcessor();
    PerformancePagePanel page (processor, processor.getPresetManager());
    page.setSize (1280, 800);
    for (auto _ : state)
        PerformancePagePanelTestAccess::timerCallback (page);
}
BENCHMARK (BM_PerformancePageTick)->Unit (benchmark::kMicrosecond);

// An atlas of 256 frames of 2048 samples, its table revision moved on every capture when
// `miss` (a whole frame each time) or left as it is (the cached frame, scalars only).
struct StackSource final : PerformanceAtlasSource
{
    ORLUNE::Visualization::Atlas::WavetableAtlasPreview stack;
    ORLUNE::Visualization::Atlas::WavetableAtlasPreviewLightSnapshot snapshot;

    StackSource()
    {
        auto& p = stack;
        p.previewRevision = 1;
        p.frameCount = 256;
        p.samplesPerFrame = 2048;
        p.activeFrameIndex = 128;
        p.hasActiveFrame = true;
        p.samples.assign (256u * 2048u, 0.3f);
        p.frameRms.assign (256, 0.5f);
        p.frameSlope.assign (256, 0.1f);
        p.frameCentroid.assign (256, 0.5f);
        p.truth = ORLUNE::Visualization::Atlas::WavetableAtlasPreviewTruth::RealPreview;
        p.truthConfidence = 0.9f;
        p.oscIndex = 1;
        p.realFrameStack = p.multiFrameSource = p.fresh = p.sourceValid = true;
        refresh();
    }
    void refresh() { snapshot.fromPreviewHeader (stack); }

    bool lightSnapshot (int osc, ORLUNE::Visualization::Atlas::WavetableAtlasPreviewLightSnapshot& out) override
    {
        out = osc == 1 ? snapshot : ORLUNE::Visualization::Atlas::WavetableAtlasPreviewLightSnapshot();
        return osc == 1;
    }
    bool telemetry (int, ORLUNE::Visualization::Atlas::WavetableVizTelemetry& out) override
    {
        out = {};
        return false;
    }
    bool preview (int osc, ORLUNE::Visualization::Atlas::WavetableAtlasPreview& out) override
    {
        if (osc == 1)
            out = stack;
        return osc == 1;
    }
};

// Budgets: a hit 0.2 ms, a miss 5 ms.
void BM_PerformanceAtlasCapture (benchmark::State& state)
{
    const bool miss = state.range (0) == 1;
    auto owned = std::make_unique<StackSource>();
    auto& source = *owned;
    PerformanceAtlasVisualBridge bridge (std::move (owned));
    PerformanceAtlasVisualFrame out;
    bridge.capture (out);
    for (auto _ : state)
    {
        if (miss)
        {
            ++source.stack.tableRevision;
            source.refresh();
        }
        else
        {
            source.snapshot.activeFramePosition = source.snapshot.activeFramePosition > 0.5f ? 0.25f : 0.75f;
        }
        benchmark::DoNotOptimize (bridge.capture (out));
    }
}
BENCHMARK (BM_PerformanceAtlasCapture)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
} // namespace
