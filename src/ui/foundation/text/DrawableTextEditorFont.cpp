#include "ui/foundation/text/DrawableTextEditorFont.h"

#include "ui/foundation/text/OrluneFonts.h"

namespace orlune::ui
{
namespace
{
// Watches the editor's text value, which the editor updates for typed and set text alike
// while another holder refers to it, and deletes itself with the editor.
class TextFontKeeper final : private juce::Value::Listener, private juce::ComponentListener
{
public:
    TextFontKeeper (juce::TextEditor& editorToKeep, const juce::Font& fontToUse)
        : editor (editorToKeep)
        , font (fontToUse)
    {
        text.referTo (editor.getTextValue());
        text.addListener (this);
        editor.addComponentListener (this);
        apply();
    }

private:
    void valueChanged (juce::Value&) override { apply(); }

    void componentBeingDeleted (juce::Component&) override
    {
        editor.removeComponentListener (this);
        delete this;
    }

    void apply()
    {
        const auto drawable = OrluneFonts::forText (font, editor.getText());
        if (drawable.getTypefacePtr() == applied)
            return;
        applied = drawable.getTypefacePtr();
        editor.applyFontToAllText (drawable);
    }

    juce::TextEditor& editor;
    const juce::Font font;
    juce::Value text;
    juce::Typeface::Ptr applied;
};
} // namespace

void keepTextDrawable (juce::TextEditor& editor, const juce::Font& font)
{
    new TextFontKeeper (editor, font);
}
} // namespace orlune::ui
