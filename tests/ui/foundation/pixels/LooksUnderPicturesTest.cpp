// The controls that reach into a picture's box keep their looks as images: what a repaint of
// the box draws is what painting them again draws (to one level in 255 where a control's own
// layers overlap: they are laid over each other in the image first, then over the page), and a
// look changed in place is drawn again once asked.
#include "ui/foundation/pixels/LooksUnderPictures.h"

#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using orlune::test::ui::blankImage;
using orlune::test::ui::largestChannelDifference;
using orlune::test::ui::sameImages;

struct Backdrop : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xFF23262B));
        g.setColour (juce::Colour (0x90E0A040));
        g.fillEllipse (getLocalBounds().toFloat().reduced (20.0f));
    }
};

// A panel with a knob and a label reaching into the picture's box, a button outside it, and a
// plain component (not a control) inside it.
struct Panel
{
    Panel()
    {
        window.setBounds (0, 0, 240, 160);
        window.addAndMakeVisible (panel);
        panel.setBounds (0, 0, 240, 160);
        knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        knob.setValue (0.62);
        knob.setBounds (40, 30, 48, 48);
        label.setText ("Detune", juce::dontSendNotification);
        label.setBounds (70, 90, 70, 16);
        button.setBounds (180, 120, 50, 24);
        plain.setBounds (100, 40, 30, 30);
        for (auto* c : std::initializer_list<juce::Component*> {&knob, &label, &button, &plain})
            panel.addAndMakeVisible (c);
    }

    // The window painted where `area` lies (the box's repaint, with a second rectangle so the
    // clip is a list).
    juce::Image paintArea (juce::Rectangle<int> area)
    {
        auto image = blankImage (window.getWidth(), window.getHeight());
        juce::Graphics g (image);
        juce::RectangleList<int> clip (area);
        clip.add ({200, 10, 30, 20});
        g.reduceClipRegion (clip);
        window.paintEntireComponent (g, true);
        return image;
    }

    juce::Component window;
    Backdrop panel;
    juce::Slider knob;
    juce::Label label;
    juce::TextButton button{"Go"};
    Backdrop plain;
    juce::Array<juce::Component::SafePointer<juce::Component>> keeping;
};

const juce::Rectangle<int> pictureBox (60, 20, 100, 80);
} // namespace

TEST (LooksUnderPicturesTest, TheControlsReachingIntoThePictureKeepTheirLooksAndDrawTheSamePixels)
{
    Panel p;
    const auto painted = p.paintArea (pictureBox);
    OrluneUI::keepLooksUnderPicture (p.panel, pictureBox, p.keeping);

    EXPECT_NE (p.knob.getCachedComponentImage(), nullptr);
    EXPECT_NE (p.label.getCachedComponentImage(), nullptr);
    EXPECT_EQ (p.button.getCachedComponentImage(), nullptr) << "outside the box";
    EXPECT_EQ (p.plain.getCachedComponentImage(), nullptr) << "not a control";
    EXPECT_EQ (p.keeping.size(), 2);

    // The first paint makes the looks, the next ones lay them.
    for (int frame = 0; frame < 3; ++frame)
    {
        SCOPED_TRACE (frame);
        EXPECT_LE (largestChannelDifference (p.paintArea (pictureBox), painted), 1);
    }

    // The box moves off them: they paint as before, and a look kept another way stays.
    p.label.setBufferedToImage (false);
    p.button.setBufferedToImage (true);
    OrluneUI::keepLooksUnderPicture (p.panel, {}, p.keeping);
    EXPECT_EQ (p.knob.getCachedComponentImage(), nullptr);
    EXPECT_NE (p.button.getCachedComponentImage(), nullptr) << "not one of those it keeps";
    EXPECT_TRUE (p.keeping.isEmpty());
}

TEST (LooksUnderPicturesTest, ALookChangedInPlaceIsDrawnAgainWhenAsked)
{
    Panel p;
    juce::LookAndFeel_V4 look;
    p.window.setLookAndFeel (&look);
    OrluneUI::keepLooksUnderPicture (p.panel, pictureBox, p.keeping);
    const auto before = p.paintArea (pictureBox);

    // A theme changes its colours without telling the controls; the window repaints.
    look.setColour (juce::Label::textColourId, juce::Colour (0xFF40E0FF));
    look.setColour (juce::Slider::thumbColourId, juce::Colour (0xFFFF3060));
    p.window.repaint();
    EXPECT_TRUE (sameImages (p.paintArea (pictureBox), before)) << "the kept looks are still the old ones";

    OrluneUI::repaintKeptLooks (p.keeping);
    const auto kept = p.paintArea (pictureBox);
    for (auto& c : p.keeping)
        c->setCachedComponentImage (nullptr);
    const auto fresh = p.paintArea (pictureBox);
    EXPECT_GT (largestChannelDifference (fresh, before), 64);
    EXPECT_LE (largestChannelDifference (kept, fresh), 1);
    p.window.setLookAndFeel (nullptr);
}
