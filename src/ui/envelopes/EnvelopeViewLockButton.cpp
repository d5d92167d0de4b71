/*
 * Draws a padlock whose state is read back from the button's text at each paint, so the toggle
 * state plays no part and changing the text changes the drawing. Any text other than lockedText()
 * is drawn open.
 */
#include "ui/envelopes/EnvelopeViewLockButton.h"

juce::String EnvelopeViewLockButton::lockedText()
{
    return juce::String (juce::CharPointer_UTF8 ("\xf0\x9f\x94\x92"));
}

juce::String EnvelopeViewLockButton::unlockedText()
{
    return juce::String (juce::CharPointer_UTF8 ("\xf0\x9f\x94\x93"));
}

void EnvelopeViewLockButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto bounds = getLocalBounds().toFloat();
    const float size = juce::jmin (bounds.getWidth(), bounds.getHeight()) * 0.8f;
    if (size <= 2.0f)
        return;

    auto colour = findColour (juce::ToggleButton::textColourId);
    if (!isEnabled())
        colour = colour.withMultipliedAlpha (0.5f);
    else if (highlighted || down)
        colour = colour.brighter (0.3f);

    // The body in the lower half, the shackle above it: closed, or swung up and open on the
    // right.
    const auto box = juce::Rectangle<float> (size, size).withCentre (bounds.getCentre());
    const auto body = box.withTrimmedTop (size * 0.45f);
    const bool closed = getButtonText() == lockedText();
    const float shackleWidth = size * 0.56f;
    const float left = box.getCentreX() - shackleWidth * 0.5f;
    // When open, the arc rises while the left leg stays on the body and the right leg stops short
    // of it. At size 16 the arc rises 2.24 px and the right leg ends 3.52 px above the body.
    const float lift = closed ? 0.0f : size * 0.14f;
    const float top = box.getY() + size * 0.05f - lift;

    juce::Path shackle;
    shackle.startNewSubPath (left, body.getY());
    shackle.lineTo (left, top + shackleWidth * 0.5f);
    // Angles run clockwise from twelve o'clock, so this sweeps from the left leg over the top to
    // the right one, continuing the same subpath.
    shackle.addCentredArc (left + shackleWidth * 0.5f, top + shackleWidth * 0.5f, shackleWidth * 0.5f,
                           shackleWidth * 0.5f, 0.0f, -juce::MathConstants<float>::halfPi,
                           juce::MathConstants<float>::halfPi);
    shackle.lineTo (left + shackleWidth, closed ? body.getY() : body.getY() - size * 0.22f);

    g.setColour (colour);
    g.strokePath (shackle, juce::PathStrokeType (juce::jmax (1.0f, size * 0.11f)));
    g.fillRoundedRectangle (body, size * 0.08f);
}
