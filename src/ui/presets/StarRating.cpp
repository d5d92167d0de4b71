#include "ui/presets/StarRating.h"

#include "ui/presets/BrowserPalette.h"

#include <cmath>

namespace orlune
{
void StarRating::setRating (int newRating)
{
    rating = juce::jlimit (0, 5, newRating);
    repaint();
}

void StarRating::mouseDown (const juce::MouseEvent& e)
{
    pickAt (e.position.x);
}

void StarRating::mouseDrag (const juce::MouseEvent& e)
{
    pickAt (e.position.x);
}

void StarRating::pickAt (float x)
{
    const double zone = (double) getWidth() / 5.0;
    if (zone <= 0.0)
        return;
    const int v = (int) ((double) x / zone); // truncates toward zero
    const int picked = v < -1 ? 0 : juce::jmin (v, 4) + 1;
    if (picked == rating)
        return;
    rating = picked;
    repaint();
    if (onRatingChanged)
        onRatingChanged (picked);
}

void StarRating::paint (juce::Graphics& g)
{
    const float s = juce::jmax (0.0f, juce::jmin (((float) getWidth() - 8.0f) / 5.0f, (float) getHeight()));
    if (s <= 0.0f)
        return;

    const auto colour = activeBrowserPalette().accent;
    const float rowLeft = ((float) getWidth() - (5.0f * s + 8.0f)) * 0.5f;
    const float top = ((float) getHeight() - s) * 0.5f;
    const float outer = 0.45f * s;
    const float inner = 0.4f * outer;

    for (int i = 1; i <= 5; ++i)
    {
        const float cx = rowLeft + (float) (i - 1) * (s + 2.0f) + s * 0.5f;
        const float cy = top + s * 0.5f;
        juce::Path star;
        for (int point = 0; point < 10; ++point)
        {
            const float radius = (point % 2 == 0) ? outer : inner;
            const float angle = juce::MathConstants<float>::pi * 0.2f * (float) point; // clockwise from the top
            const juce::Point<float> at { cx + radius * std::sin (angle), cy - radius * std::cos (angle) };
            if (point == 0)
                star.startNewSubPath (at);
            else
                star.lineTo (at);
        }
        star.closeSubPath();

        g.setColour (colour);
        if (i <= rating)
            g.fillPath (star);
        else
            g.strokePath (star, juce::PathStrokeType (1.0f));
    }
}
} // namespace orlune
