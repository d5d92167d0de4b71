#pragma once

#include "ui/sample/SamplePeakCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The thin navigator under a bay's waveform editor: the whole sample as one combined peak
// trace, the start and end as brackets, the loop points as lines, and a frame around the part
// the editor shows. Dragging slides that window along the sample; a double-click asks for the
// whole sample. Drawn on the sample's own axis, never mirrored. Message thread only.
class SampleOverviewStrip : public juce::Component,
                            public juce::ChangeListener
{
public:
    // Registers with the cache (may be null).
    explicit SampleOverviewStrip (SamplePeakCache* peakCache);
    ~SampleOverviewStrip() override;

    // Start, end, loop start, loop end, each clamped to 0..1.
    void setMarkers (float start, float end, float loopStart, float loopEnd);
    // The editor's view (clamped; the callback is not called).
    void setViewRange (float start, float end);
    void fitWindow();

    // The bay is the popup's selected one (the bay repaints the strip itself).
    bool active = false;

    std::function<void (float, float)> onViewRangeChanged;
    std::function<void()> onFitRequested;

    float getViewStart() const noexcept { return viewStart; }
    float getViewEnd() const noexcept { return viewEnd; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    float valueToX (float value) const;
    bool storeWindow (float start, float end);

    SamplePeakCache* const peakCache;
    std::vector<SamplePeakCache::PeakBin> peakScratch;
    float sampleStartMarker = 0.0f, sampleEndMarker = 1.0f, loopStartMarker = 0.0f, loopEndMarker = 1.0f;
    float viewStart = 0.0f, viewEnd = 1.0f;
    bool dragging = false;
    float dragStartX = 0.0f, dragStartViewStart = 0.0f, dragStartViewEnd = 1.0f;
};
