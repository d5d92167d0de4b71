/*
 * Stores a role name and an optional outline colour in a button's property set, where drawing code
 * can read them back through the shared keys. styleRoleButton also sets the text button colours.
 */
#include "ui/presets/BrowserButtonRole.h"

namespace orlune
{
namespace buttonrole
{
const juce::Identifier& key()
{
    static const juce::Identifier id ("orluneBrowserRole");
    return id;
}

const juce::Identifier& outlineKey()
{
    static const juce::Identifier id ("orluneBrowserOutline");
    return id;
}

juce::String of (const juce::Button& button)
{
    return button.getProperties()[key()].toString();
}
} // namespace buttonrole

void setBrowserButtonRole (juce::Button& button, const juce::String& role, juce::Colour outline)
{
    auto& properties = button.getProperties();
    properties.set (buttonrole::key(), role);
    // A fully transparent outline means none, so the property is removed and one from an earlier
    // call cannot linger.
    if (outline.getAlpha() != 0)
        properties.set (buttonrole::outlineKey(), (juce::int64) outline.getARGB());
    else
        properties.remove (buttonrole::outlineKey());
}

void styleRoleButton (juce::Button& button, juce::Colour fill, juce::Colour text, const juce::String& role,
                      juce::Colour outline)
{
    button.setColour (juce::TextButton::buttonColourId, fill);
    // A transparent fill has nothing to brighten, so the on state uses the text colour at alpha 26
    // of 255.
    button.setColour (juce::TextButton::buttonOnColourId,
                      fill.isTransparent() ? text.withAlpha ((juce::uint8) 0x1a)
                                           : fill.brighter (0.1f).withAlpha (fill.getAlpha()));
    button.setColour (juce::TextButton::textColourOffId, text);
    button.setColour (juce::TextButton::textColourOnId, text);
    setBrowserButtonRole (button, role, outline);
}
} // namespace orlune
