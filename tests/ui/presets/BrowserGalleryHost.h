#pragma once

#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace orlune::test::ui
{
// The editor's stand-in for the browser galleries: a white 1340 x 832 page with the editor's
// themed look, the browser over it.
struct BrowserGalleryHost : juce::Component
{
    explicit BrowserGalleryHost (const ThemeDescriptor& row)
    {
        look.loadTheme (row);
        setLookAndFeel (&look);
        setSize (1340, 832);
    }
    ~BrowserGalleryHost() override
    {
        removeAllChildren();
        setLookAndFeel (nullptr);
    }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::white); }

    CustomLookAndFeel look;
};
} // namespace orlune::test::ui
