/*
 * Chooses the plot rectangle and level range for a view and maps frequencies, levels and sample
 * indices into it. Both frequency mappings span the same ratio of 1000 from 20 Hz, so a sample's x
 * and frequency agree.
 */
#include "ui/fx/orluneeq/OrluneEQDisplay.h"

#include <cmath>

namespace Zuzorudiv::OrluneEQDisplay
{
GraphScale GraphScale::forView (bool compact, int componentWidth)
{
    GraphScale scale;
    if (compact)
    {
        scale.plot = {15.0f, 6.0f, 188.0f, 126.0f};
        scale.eqTopDb = 16.0f;
        scale.eqBottomDb = -24.0f;
        scale.sampleCount = 150;
    }
    else
    {
        // A width of 1000 gives a plot of 957 px, with 32 px free on the left and 11 on the right.
        scale.plot = {32.0f, 12.0f, (float)(juce::jmax (componentWidth, 831) - 43), 203.0f};
        scale.eqTopDb = 15.5f;
        scale.eqBottomDb = -24.5f;
        scale.sampleCount = 340;
    }
    return scale;
}

float GraphScale::xOfFrequency (double frequencyHz) const
{
    // Infinity and NaN go to the left edge. 200 Hz lies a third of the way across.
    const double f = std::isfinite (frequencyHz) ? juce::jlimit (20.0, 20000.0, frequencyHz) : 20.0;
    return plot.getX() + plot.getWidth() * (float)(std::log (f / 20.0) / std::log (1000.0));
}

float GraphScale::yOfDb (double db) const
{
    if (eqTopDb == eqBottomDb)
        return 0.0f;
    // Not limited to the plot, so callers clamp where needed. In the compact view 0 dB lies at 6 +
    // 126 x 16/40 = 56.4.
    return plot.getY() + plot.getHeight() * (float)((eqTopDb - db) / (eqTopDb - eqBottomDb));
}

float GraphScale::sampleX (int i) const
{
    return plot.getX() + plot.getWidth() * (float)i / (float)juce::jmax (1, sampleCount - 1);
}

double GraphScale::sampleFrequency (int i) const
{
    return 20.0 * std::pow (1000.0, (double)i / (double)juce::jmax (1, sampleCount - 1));
}
} // namespace Zuzorudiv::OrluneEQDisplay
