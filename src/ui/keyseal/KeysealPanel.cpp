#include "ui/keyseal/KeysealPanel.h"

#include "ui/editor/PlaceholderCallLog.h"
#include "ui/editor/PlaceholderPanelPainting.h"
#include "ui/keyseal/KeysealInteractionService.h"

void KeysealPanel::applyThemeDescriptor (const ThemeDescriptor& descriptor)
{
    themeKey = descriptor.key;
    orlune::ui::PlaceholderCallLog::record ("keysealPanel.applyThemeDescriptor " + descriptor.key);
    repaint();
}

KeysealPanel::KeysealPanel (MirewhelpAudioProcessor& owner, KeysealInteractionService& service)
    : processor (owner)
    , interactionService (service)
{
    valueEditor.setMultiLine (false);
    valueEditor.setJustification (juce::Justification::centred);
    setOpaque (true);
    // The page takes the keyboard focus when the header opens it.
    setWantsKeyboardFocus (true);

    valueEditor.onReturnKey = [this] { commitValueTextEditor(); };
    valueEditor.onEscapeKey = [this]
    {
        if (!valueEditor.isVisible())
            return;
        const juce::ScopedValueSetter<bool> hiding (hidingValueEditor, true);
        valueEditor.setVisible (false);
        repaint();
    };
    valueEditor.onFocusLost = [this]
    {
        if (!hidingValueEditor && valueEditor.isVisible())
            commitValueTextEditor();
    };
    addChildComponent (valueEditor);
    refreshFromController (false);
}

void KeysealPanel::paint (juce::Graphics& g)
{
    paintPlaceholderPanel (g, *this, "KeysealPanel (page 6)");
}

void KeysealPanel::setPageActive (bool active)
{
    pageActive = active;
    interactionService.setPanelActive (active);
}

void KeysealPanel::showValueEditor (const juce::String& text)
{
    valueEditor.setText (text, false);
    valueEditor.setBounds (getLocalBounds().withSizeKeepingCentre (120, 24));
    valueEditor.setVisible (true);
    valueEditor.grabKeyboardFocus();
}

void KeysealPanel::commitValueTextEditor()
{
    // The typed value reaches the selected lock once the page lists locks.
    ++valueCommits;
    const juce::ScopedValueSetter<bool> hiding (hidingValueEditor, true);
    valueEditor.setVisible (false);
    repaint();
}
