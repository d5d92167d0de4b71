#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// Where everything of the arpeggiator's step matrix lies for a component size and a step
// count: footer, matrix area, the stacked lanes, the focus plot and the focus boxes. Every
// event and every paint computes it anew, so the layout follows any size.
struct StepMatrixGeometry
{
    enum class Lane
    {
        none,
        header,
        step,
        velocity,
        gate,
        pulse,
        plot
    };

    StepMatrixGeometry (int width, int height, int numSteps) noexcept;

    float width, height;
    int numSteps;

    float footerTop;               // F
    juce::Rectangle<float> footer; // the footer plate's rectangle
    juce::Rectangle<float> matrix; // from (16, 14), mw × mh
    float columnWidth;             // cw

    // Tops and heights of the lanes, from the top.
    float headerTop, headerHeight, stepTop, stepHeight, velocityTop, velocityHeight, gateTop, gateHeight, pulseTop,
        pulseHeight, plotAreaTop, plotAreaHeight;
    float plotTop, plotHeight;

    float focusBoxWidth;
    std::array<juce::Rectangle<float>, 5> focusBoxes;

    float columnLeft (int step) const noexcept { return matrix.getX() + (float)step * columnWidth; }
    // The column under x, limited to the steps.
    int stepAt (float x) const noexcept;
    Lane laneAt (float y) const noexcept;
    // 0 at the plot's bottom, 1 at its top, clamped.
    float plotFraction (float y) const noexcept;
    // A step's column widened by 2 px on each side, from y = 12 to 2 px below the matrix.
    juce::Rectangle<int> stepRepaintArea (int step) const noexcept;
};
