/*
 * Paints a small button whose look depends on two plain fields, previewState and progress, plus
 * the mouse state. Assigning either field repaints nothing, so whoever changes them also calls
 * repaint. Clicks go through the usual juce::Button callbacks and leave both fields as they are.
 */
#include "ui/presets/OnlinePreviewButton.h"

#include "ui/presets/BrowserPalette.h"

namespace orlune
{
OnlinePreviewButton::OnlinePreviewButton()
    : juce::Button ("Preset preview")
{
    setTitle ("Preset preview");
    setDescription ("Play or stop the selected preset's audio preview");
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setWantsKeyboardFocus (false);
}

juce::Rectangle<float> OnlinePreviewButton::progressTrackFor (int width, int height)
{
    const auto frameWidth = juce::jmax ((float) width - 2.0f, 0.0f);
    const auto frameHeight = juce::jmax ((float) height - 2.0f, 0.0f);
    const auto bar = juce::jmin (frameHeight, 2.0f);
    // A 36 x 36 button has a 34 x 34 frame, which gives a track at x 5, y 33, 26 wide and 2 high,
    // its lower edge on the frame's at 35.
    return { 5.0f, frameHeight + 1.0f - bar, juce::jmax (frameWidth - 8.0f, 0.0f), bar };
}

void OnlinePreviewButton::paintButton (juce::Graphics& g, bool mouseOver, bool pressed)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const juce::Rectangle<float> frame (1.0f, 1.0f, juce::jmax (w - 2.0f, 0.0f), juce::jmax (h - 2.0f, 0.0f));

    const auto accent = previewState == error ? juce::Colours::orange : activeBrowserPalette().accent;
    g.setColour (accent.withAlpha ((juce::uint8) (pressed ? 0x47 : mouseOver ? 0x33 : 0x1f)));
    g.fillRoundedRectangle (frame, 8.0f);

    const auto ink = accent.withAlpha ((juce::uint8) (mouseOver ? 0xf2 : 0xc7));
    g.setColour (ink);
    g.drawRoundedRectangle (frame, 8.0f, 1.0f);

    // Top left corner of an 18 x 18 box centred in the frame; the symbols below are laid out in
    // its coordinates. A 36 pixel wide button puts it at x 9.
    const float ox = (frame.getWidth() - 18.0f) / 2.0f + 1.0f;
    const float oy = (frame.getHeight() - 18.0f) / 2.0f + 1.0f;
    switch (previewState)
    {
        case loading:
        {
            juce::Path ring;
            // Angles run clockwise from twelve o'clock in radians, so this is a 270 degree arc
            // with its gap at the lower left. It is the same on each paint and doesn't spin.
            ring.addCentredArc (ox + 9.0f, oy + 9.0f, 7.0f, 7.0f, 0.0f, -2.042035f, 2.670354f, true);
            g.strokePath (ring, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
            break;
        }
        case playing:
            g.fillRoundedRectangle ({ ox + 3.0f, oy + 2.0f, 4.0f, 14.0f }, 1.2f);
            g.fillRoundedRectangle ({ ox + 11.0f, oy + 2.0f, 4.0f, 14.0f }, 1.2f);
            break;
        case error:
            g.drawLine (ox + 9.0f, oy + 3.0f, ox + 9.0f, oy + 13.0f, 2.0f);
            g.fillEllipse (ox + 7.8f, oy + 14.8f, 2.4f, 2.4f);
            break;
        // Covers play and, since previewState is a plain int, any value outside the enum.
        default:
        {
            juce::Path triangle;
            triangle.addTriangle (ox + 5.0f, oy + 2.5f, ox + 16.0f, oy + 9.0f, ox + 5.0f, oy + 15.5f);
            g.fillPath (triangle);
            break;
        }
    }

    // Looks at progress alone, not at previewState, so progress has to go back to 0 when playback
    // ends or the bar stays. At 0.5 a 26 pixel track is filled for 13.
    if (progress > 0.0 && progress < 1.0)
    {
        const auto track = progressTrackFor (getWidth(), getHeight());
        g.setColour (accent.withAlpha ((juce::uint8) 0x40));
        g.fillRoundedRectangle (track, 1.0f);
        g.setColour (accent.withAlpha ((juce::uint8) 0xeb));
        g.fillRoundedRectangle (track.withWidth (juce::jmax (0.0f, track.getWidth() * (float) progress)), 1.0f);
    }
}
} // namespace orlune
