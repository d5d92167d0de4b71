#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orlune::ui
{
// Keeps the text of an editor for words the user writes (a preset's name or description, a
// macro label, a table's name) in a font that draws it: now, and after each change, typed or
// set (setText without a change message too), the whole text takes
// OrluneFonts::forText (font, text). What keeps it belongs to the editor and goes with it; call
// once per editor, after its own set-up. Message thread.
void keepTextDrawable (juce::TextEditor& editor, const juce::Font& font);
} // namespace orlune::ui
