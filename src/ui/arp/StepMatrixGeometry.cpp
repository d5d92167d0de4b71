/*
 * Divides the component from the outside in: the footer is fixed to the bottom, the matrix fills
 * the space above it, and the lanes are stacked inside the matrix until its height runs out. The
 * constructor computes every edge once, and the hit tests and repaint area only read those edges,
 * so painting and mouse handling agree on the layout.
 */
#include "ui/arp/StepMatrixGeometry.h"

#include <cmath>

StepMatrixGeometry::StepMatrixGeometry (int w, int h, int steps) noexcept
    : width ((float)w)
    , height ((float)h)
    , numSteps (steps)
{
    footerTop = juce::jmax (0.0f, height - 82.0f);
    footer = {12.0f, footerTop, juce::jmax (0.0f, width - 24.0f), 66.0f};
    // The height of `footerTop - 22` with a top at 14 leaves 8 px between matrix and footer.
    matrix = {16.0f, 14.0f, juce::jmax (0.0f, width - 32.0f), juce::jmax (0.0f, footerTop - 22.0f)};
    // A width of 0 marks a matrix without steps or room, which `stepAt` checks before dividing.
    columnWidth = numSteps > 0 ? matrix.getWidth() / (float)numSteps : 0.0f;

    // Each lane takes at most its nominal height of what is left; the plot area the rest.
    auto y = matrix.getY();
    auto left = matrix.getHeight();
    // The order of the calls below is the order from top to bottom. In a 200 px matrix, header,
    // step and velocity take 178, gate gets the remaining 22, and pulse and plot area get 0.
    const auto take = [&] (float nominal, float& top, float& size)
    {
        top = y;
        size = juce::jmin (nominal, left);
        y += size;
        left -= size;
    };
    take (22.0f, headerTop, headerHeight);
    take (62.0f, stepTop, stepHeight);
    take (94.0f, velocityTop, velocityHeight);
    take (40.0f, gateTop, gateHeight);
    take (26.0f, pulseTop, pulseHeight);
    plotAreaTop = y;
    plotAreaHeight = left;

    const auto room = juce::jmax (0.0f, plotAreaHeight - 8.0f);
    plotTop = plotAreaTop + 9.0f;
    // At least 1 px, because `plotFraction` divides by it. A plot area of 100 gives 92 - 25 - 10 =
    // 57.
    plotHeight = juce::jmax (1.0f, juce::jmax (0.0f, room - juce::jmin (room, 25.0f) - 10.0f));

    const auto a = juce::jmax (0.0f, footer.getWidth() - 20.0f);
    const auto b = a - juce::jmin (a, 205.0f);
    const auto c = juce::jmin (b, 96.0f);
    // Five boxes share what is left after a 205 px reserve, a left part of up to 96 px and four 5
    // px gaps. A 1000 px component gives (751 - 96 - 20) / 5 = 127.
    focusBoxWidth = (b - c - 20.0f) / 5.0f;
    for (size_t k = 0; k < focusBoxes.size(); ++k)
        focusBoxes[k] = {22.0f + c + (float)k * (focusBoxWidth + 5.0f), footerTop + 10.0f, focusBoxWidth, 46.0f};
}

int StepMatrixGeometry::stepAt (float x) const noexcept
{
    if (columnWidth <= 0.0f)
        return 0;
    // With 40 px columns, x = 100 gives floor (84 / 40) = 2; positions beside the matrix go to the
    // nearest end column.
    return juce::jlimit (0, juce::jmax (0, numSteps - 1), (int)std::floor ((x - matrix.getX()) / columnWidth));
}

StepMatrixGeometry::Lane StepMatrixGeometry::laneAt (float y) const noexcept
{
    // Each lane includes its top edge and excludes its bottom. A lane squeezed to no height shares
    // its top with the next one and is passed over.
    if (y < matrix.getY() || y >= matrix.getBottom())
        return Lane::none;
    if (y < stepTop)
        return Lane::header;
    if (y < velocityTop)
        return Lane::step;
    if (y < gateTop)
        return Lane::velocity;
    if (y < pulseTop)
        return Lane::gate;
    if (y < plotAreaTop)
        return Lane::pulse;
    return Lane::plot;
}

float StepMatrixGeometry::plotFraction (float y) const noexcept
{
    // y grows downwards, hence the subtraction: 10 px below the top of a 50 px plot is 0.8.
    return juce::jlimit (0.0f, 1.0f, 1.0f - (y - plotTop) / plotHeight);
}

juce::Rectangle<int> StepMatrixGeometry::stepRepaintArea (int step) const noexcept
{
    const auto left = columnLeft (step) - 2.0f;
    const auto area = juce::Rectangle<float>::leftTopRightBottom (left, 12.0f, left + columnWidth + 4.0f,
                                                                  matrix.getBottom() + 2.0f);
    // Fractional column edges are rounded outwards to whole pixels, then cut to the component.
    return area.getSmallestIntegerContainer().getIntersection ({0, 0, (int)width, (int)height});
}
