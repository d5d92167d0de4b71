#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace OrluneUI
{
// A child that paints the part of its owner's picture under it and tells the framework it is
// opaque there, for an owner that covers that part with opaque colour but is not opaque as a
// whole (rounded corners, a shadow). A repaint inside the pane then paints the pane and what
// lies above it, not the owner and the components under the owner. The owner places it, keeps
// it below its other children and hides it where the colour under it is not opaque; it lets
// clicks through. Message thread.
class OpaquePane : public juce::Component
{
public:
    // `paintOwner` paints the owner's picture into a context in the owner's coordinates.
    explicit OpaquePane (std::function<void (juce::Graphics&)> paintOwner);

    void paint (juce::Graphics& g) override;

private:
    const std::function<void (juce::Graphics&)> paintOwner;
};
} // namespace OrluneUI
