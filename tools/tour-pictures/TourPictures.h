#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The guided tours' pictures, drawn from the real pages: an editor built headless over a fresh
// processor (the initial sound) in the first-run theme, each page or overlay shown and painted,
// and cut to what its tour step describes. The files go to resources/onboarding under the
// names the tours look up. Message thread, JUCE's GUI initialised, ORLUNE's editor factory
// installed.
namespace orlune::tour
{
struct Picture
{
    juce::String fileName; // "synth_overview.png"
    juce::Image image;
    std::vector<juce::Rectangle<int>> areas; // the pieces it shows, where they lie in the editor
    // Per piece, the components painted out of it: each cut across by an edge of the piece and
    // shown more in another piece.
    std::vector<std::vector<juce::Component*>> leftOut;
    std::vector<juce::Rectangle<int>> placed; // where each piece lies in the image
};

// Paints a component, with its children, into a new image (opaque black where nothing is
// drawn) at a scale: the software renderer unless a caller (a test that reads the texts drawn)
// gives another way.
using Painter = std::function<juce::Image (juce::Component&, float scale)>;
juce::Image paintWithSoftwareRenderer (juce::Component&, float scale);

// Looks at the editor the pictures were drawn from, with its last page showing, before it goes.
using Inspector = std::function<void (juce::Component& editor, const std::vector<Picture>&)>;

// Every picture of both tours, in the order the tours show them.
std::vector<Picture> renderTourPictures (const Painter& painter = paintWithSoftwareRenderer,
                                         const Inspector& inspect = {});
} // namespace orlune::tour
