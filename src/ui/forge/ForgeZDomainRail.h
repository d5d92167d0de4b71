#pragma once

#include "ui/forge/ForgePanel.h"

// The strip under the pad that holds the Z range baked across the table, the preview position
// inside it and the LINK WT switch, and reports the user's changes of them. It keeps its own
// copy of the values; the panel pushes its values back through the setters. So far it only
// keeps them and its material and takes its place under the pad; it draws nothing yet.
// Message thread.
class ForgePanel::ForgeZDomainRail : public juce::Component
{
public:
    // What a report of the rail comes from.
    enum ChangeGesture
    {
        PreviewBegin = 0, // a press that starts a scrub, with the preview before it
        PreviewMove = 1,  // the preview moved during the scrub
        PreviewEnd = 2,   // the scrub's release
        RangeDrag = 3,    // the range changed during a drag
        RangeCommit = 4,  // the release of a drag that changed the range; the double-click reset
    };

    explicit ForgeZDomainRail (const OrluneUI::ForgeMaterial& initialMaterial)
        : material (initialMaterial)
    {
    }

    // Both limited to 0..1, the smaller as the start; repaints when an end moved. No report.
    void setRange (float start, float end)
    {
        const auto a = limit (start);
        const auto b = limit (end);
        const auto lo = std::min (a, b);
        const auto hi = std::max (a, b);
        const auto moved = std::abs (lo - zStart) > 1.0e-6f || std::abs (hi - zEnd) > 1.0e-6f;
        zStart = lo;
        zEnd = hi;
        zPreview = limit (zPreview);
        if (moved)
            repaint();
    }

    // Limited to 0..1; repaints when it moved. No report.
    void setPreview (float value)
    {
        const auto limited = limit (value);
        const auto moved = std::abs (limited - zPreview) > 1.0e-6f;
        zPreview = limited;
        if (moved)
            repaint();
    }

    std::function<void (float start, float end, ChangeGesture)> onRangeChanged;
    std::function<void (float preview, ChangeGesture)> onPreviewChanged;
    std::function<void (bool enabled)> onLinkToggled;

    OrluneUI::ForgeMaterial material; // every colour the rail paints
    float zStart = 0.0f, zEnd = 1.0f; // 0 <= zStart <= zEnd <= 1
    float zPreview = 0.5f;            // 0 at zStart, 1 at zEnd
    bool linkEnabled = true;          // LINK WT: the preview also moves the wavetable position

private:
    static float limit (float value) { return std::isnan (value) ? 0.0f : juce::jlimit (0.0f, 1.0f, value); }
};
