#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orlune
{
// The play/stop control of a Community item's audio preview in the browser's detail pane: a
// rounded plate in the browser accent (orange for an error) with a play triangle, a loading
// ring, pause bars or an error mark, and a thin progress bar while the preview plays. The
// pane sets both fields from the preview engine's snapshot. Message thread.
class OnlinePreviewButton : public juce::Button
{
public:
    enum PreviewState : int
    {
        play = 0,
        loading = 1,
        playing = 2,
        error = 3,
    };

    OnlinePreviewButton();

    int previewState = play;
    double progress = 0.0; // 0..1 through the preview; the bar shows only strictly inside

    void paintButton (juce::Graphics& g, bool mouseOver, bool pressed) override;

    // The progress bar's track in a button of this size: 2 pixels high (less in a flatter
    // button) along the bottom of its frame, 5 pixels in from the left, 4 from the right and
    // never narrower than 0.
    static juce::Rectangle<float> progressTrackFor (int width, int height);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OnlinePreviewButton)
};
} // namespace orlune
