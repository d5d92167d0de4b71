#pragma once

#include "presets/PresetManager.h"
#include "support/TempFolder.h"
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/header/HeaderPanel.h"
#include "ui/support/BareXServer.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/SmallParameterTree.h"

namespace orlune::test::ui
{
// A header bar over a preset manager with an empty temporary library, laid out at a width
// and 40 px high, in no window (nothing can hover it). Message thread.
struct BareHeader
{
    explicit BareHeader (int width)
        : presets (tree.parameters, root.get())
        , header (presets)
    {
        header.setBounds (0, 0, width, 40);
    }

    SmallParameterTree tree;
    TempFolder root;
    PresetManager presets;
    HeaderPanel header;
};

// A header bar in a window of its own at the editor's width, over a preset manager with an
// empty temporary library, so the pointer can hover its buttons as a mouse does. Message
// thread.
class HeaderTestHost : public HeadlessWindow
{
public:
    explicit HeaderTestHost (int width = 1235, int height = 40)
        : presets (tree.parameters, root.get())
        , header (presets)
    {
        // The hero buttons show a pointing hand under the pointer: JUCE sets that cursor on
        // the window's native handle, which this window has not, and Xlib's default handler
        // would end the process over the refused request.
        ignoreXErrorsOnABareServer();
        addAndMakeVisible (header);
        setBounds (0, 0, width, height);
        addToDesktop (0);
        setVisible (true);
    }

    void resized() override { header.setBounds (getLocalBounds()); }

    // Re-themes the bar with the registry row of a key.
    void applyTheme (const char* key) { header.applyThemeDescriptor (*ThemeManager::findThemeByKey (key)); }

    // Puts the pointer over a button, or over the bar's empty left end.
    void hover (const juce::Component& button) { movePointerTo (button.getBounds().getCentre().toFloat()); }
    void hoverNothing() { movePointerTo ({5.0f, 20.0f}); }

    SmallParameterTree tree;
    TempFolder root;
    PresetManager presets;
    HeaderPanel header;
};
} // namespace orlune::test::ui
