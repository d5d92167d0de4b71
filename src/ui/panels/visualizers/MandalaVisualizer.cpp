#include "ui/panels/visualizers/MandalaVisualizer.h"

MandalaVisualizer::MandalaVisualizer()
{
    displayBuffer.clear();
    repaint();
    startTimer (16);
}

MandalaVisualizer::~MandalaVisualizer()
{
    stopTimer();
}

void MandalaVisualizer::setWaveformToDisplay (const juce::AudioBuffer<float>& buffer)
{
    const int n = buffer.getNumSamples();
    if (n == 0 || buffer.getNumChannels() == 0)
        return;

    const float* in = buffer.getReadPointer (0);
    float* out = displayBuffer.getWritePointer (0);
    for (int i = 0; i < displayPoints; ++i)
    {
        const float position = (float)i * (float)(n - 1) / (float)(displayPoints - 1);
        const int lower = (int)position;
        const int upper = juce::jmin (lower + 1, n - 1);
        out[i] = in[lower] + (in[upper] - in[lower]) * (position - (float)lower);
    }
    hasData = true;
    repaint();
}

void MandalaVisualizer::setThemeDefaultAppearance (const ThemeDefaultAppearance& appearance)
{
    auto clamped = appearance;
    clamped.lineAlpha = juce::jlimit (0.0f, 2.0f, appearance.lineAlpha);
    clamped.lineWidth = juce::jlimit (0.25f, 3.0f, appearance.lineWidth);
    clamped.glowAlpha = juce::jlimit (0.0f, 2.0f, appearance.glowAlpha);
    clamped.fillAlpha = juce::jlimit (0.0f, 2.0f, appearance.fillAlpha);
    clamped.intensity = juce::jlimit (0.0f, 1.5f, appearance.intensity);
    if (hasThemeDefault && clamped == themeDefault)
        return;

    themeDefault = clamped;
    hasThemeDefault = true;
    repaint();
}

void MandalaVisualizer::setScreenStyle (int style)
{
    if (style == screenStyle)
        return;
    screenStyle = style;
    repaint();
}

void MandalaVisualizer::setFrameMode (int mode)
{
    if (mode == frameMode)
        return;
    frameMode = mode;
    repaint();
}

void MandalaVisualizer::timerCallback()
{
    if (hasData.load() && isShowing())
        repaint();
}
