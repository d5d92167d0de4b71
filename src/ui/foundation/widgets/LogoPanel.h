#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The product logo, rendered once into a 400 x 100 ARGB image (transparent background): the
// hexagon mark with its triangle, "ORLUNE" in `ink` and "by Corvanta" in `ink` at alpha 0x99.
// The default ink suits dark backgrounds; a light theme passes a dark one. Each call draws a
// fresh image, so the caller may keep or change it. Message thread.
juce::Image makeStandardLogoImage (juce::Colour ink = juce::Colours::whitesmoke);

// The logo's hexagon mark alone, centred in a transparent `size` x `size` ARGB image with a
// margin of 1/32 of the side above and below: the app's icon.
juce::Image makeLogoMarkImage (int size);

// Shows a pre-rendered logo image scaled into the panel's bounds. Nothing is drawn live: the
// image is stretched to the whole local bounds at paint time (its aspect ratio is not kept),
// so resizing needs no work. The panel holds its own reference-counted handle to the image.
// Message thread.
class LogoPanel : public juce::Component
{
public:
    // Holds the standard logo.
    LogoPanel();
    // Holds the given image; an empty image paints nothing.
    explicit LogoPanel (juce::Image logoImage);

    void setLogoImage (juce::Image newLogoImage);
    const juce::Image& getLogoImage() const noexcept { return logo; }

    void paint (juce::Graphics& g) override;

private:
    juce::Image logo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LogoPanel)
};
