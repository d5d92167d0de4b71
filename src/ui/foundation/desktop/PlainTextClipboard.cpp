/*
 * Passes text straight to and from JUCE's system clipboard, through one object without state that
 * is made on first use and shared by system()'s callers.
 */
#include "ui/foundation/desktop/PlainTextClipboard.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
class SystemPlainTextClipboard final : public PlainTextClipboard
{
public:
    void copyText (const juce::String& text) override { juce::SystemClipboard::copyTextToClipboard (text); }
    juce::String getText() override { return juce::SystemClipboard::getTextFromClipboard(); }
};
} // namespace

PlainTextClipboard& PlainTextClipboard::system()
{
    static SystemPlainTextClipboard clipboard;
    return clipboard;
}
