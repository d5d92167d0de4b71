#include "ui/master/MasterMacroOverlay.h"

#include "processor/ParamIDs.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/FeatureHelpHotspot.h"
#include "ui/editor/PlaceholderPanelPainting.h"

#include <cmath>

namespace
{
juce::RangedAudioParameter* macroParameter (MirewhelpAudioProcessor& processor, int index)
{
    return processor.getValueTreeState().getParameter ("MACRO" + juce::String (index + 1));
}

// The macro index 0..7 of a name property, or -1 for any other property.
int macroIndexOfLabel (const juce::Identifier& property)
{
    for (int i = 0; i < 8; ++i)
        if (property.toString() == ParamIDs::getMacroLabelID (i))
            return i;
    return -1;
}
} // namespace

void MasterMacroOverlay::setPerformanceRuntimeSuspended (bool suspended)
{
    if (suspended == performanceRuntimeSuspended)
        return;
    performanceRuntimeSuspended = suspended;
    for (auto& orb : orbs)
    {
        if (orb == nullptr)
            continue;
        if (suspended)
            orb->stopTimer();
        else
            orb->startTimer (16);
    }
}

MasterMacroOverlay::MacroOrb::MacroOrb (Macro& record, int macroIndex, MirewhelpAudioProcessor& owningProcessor,
                                        MasterMacroOverlay& strip)
    : macro (record)
    , index (macroIndex)
    , processor (owningProcessor)
    , owner (strip)
{
    nameLabel.setText (macro.label, juce::dontSendNotification);
    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (nameLabel);
    startTimer (16);
}

MasterMacroOverlay::MacroOrb::~MacroOrb()
{
    stopTimer();
}

void MasterMacroOverlay::MacroOrb::resized()
{
    const int strip = juce::jmin (getHeight(), 16);
    nameLabel.setBounds (6, getHeight() - strip, juce::jmax (getWidth() - 12, 0), strip);
}

void MasterMacroOverlay::MacroOrb::timerCallback()
{
    if (auto* parameter = macroParameter (processor, index))
    {
        const float current = parameter->getValue();
        if (std::abs (current - macro.value) > 0.0001f)
            macro.value = current;
    }
}

MasterMacroOverlay::MasterMacroOverlay (MirewhelpAudioProcessor& owningProcessor)
    : processor (owningProcessor)
{
    setOpaque (false);
    // Listeners belong to the tree object they were added to: the sound state's own.
    auto& state = stateRoot();
    state.addListener (this);

    for (int i = 0; i < (int)macros.size(); ++i)
    {
        auto& macro = macros[(size_t)i];
        const juce::Identifier labelId (ParamIDs::getMacroLabelID (i));
        if (state.hasProperty (labelId))
        {
            macro.label = state[labelId].toString();
        }
        else
        {
            macro.label = defaultMacroName (i);
            state.setProperty (labelId, macro.label, nullptr);
        }
        if (auto* parameter = macroParameter (processor, i))
            macro.value = parameter->getValue();

        orbs[(size_t)i] = std::make_unique<MacroOrb> (macro, i, processor, *this);
        addAndMakeVisible (*orbs[(size_t)i]);
    }

    helpHotspot = std::make_unique<FeatureHelpHotspot> ("help.macro_bay", juce::String());
    addChildComponent (*helpHotspot);
}

MasterMacroOverlay::~MasterMacroOverlay()
{
    // The sound state outlives the strip: stop hearing from it before anything else goes.
    stateRoot().removeListener (this);
    helpHotspot.reset();
    for (int i = (int)orbs.size() - 1; i >= 0; --i)
        orbs[(size_t)i].reset();
}

juce::String MasterMacroOverlay::defaultMacroName (int index)
{
    return "MACRO " + juce::String (index + 1);
}

juce::ValueTree& MasterMacroOverlay::stateRoot() const
{
    return processor.getValueTreeState().state;
}

void MasterMacroOverlay::paint (juce::Graphics& g)
{
    paintPlaceholderPanel (g, *this, {});
}

void MasterMacroOverlay::resized()
{
    helpHotspot->setBounds (getWidth() - 24, 26, 24, 24);
    if (helpModeActive)
        helpHotspot->toFront (false);

    const double rowHeight = getHeight() / (double)orbs.size();
    for (int i = 0; i < (int)orbs.size(); ++i)
    {
        const int top = juce::roundToInt (i * rowHeight);
        const int bottom = juce::roundToInt ((i + 1) * rowHeight);
        orbs[(size_t)i]->setBounds (0, top, getWidth(), bottom - top);
    }
}

void MasterMacroOverlay::showLabel (int index, const juce::String& text)
{
    auto& orb = orbs[(size_t)index];
    if (orb == nullptr)
        return;
    macros[(size_t)index].label = text;
    orb->nameLabel.setText (text, juce::dontSendNotification);
    orb->repaint();
}

void MasterMacroOverlay::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree != stateRoot())
        return;
    const int index = macroIndexOfLabel (property);
    if (index < 0)
        return;

    juce::Component::SafePointer<MasterMacroOverlay> safeThis (this);
    const auto text = tree[property].toString();
    juce::MessageManager::callAsync (
        [safeThis, index, text]
        {
            if (safeThis != nullptr)
                safeThis->showLabel (index, text);
        });
}

void MasterMacroOverlay::valueTreeRedirected (juce::ValueTree& tree)
{
    if (tree != stateRoot())
        return;

    juce::Component::SafePointer<MasterMacroOverlay> safeThis (this);
    juce::MessageManager::callAsync (
        [safeThis]
        {
            if (safeThis == nullptr)
                return;
            const auto& state = safeThis->stateRoot();
            for (int i = 0; i < (int)safeThis->orbs.size(); ++i)
            {
                const juce::Identifier labelId (ParamIDs::getMacroLabelID (i));
                safeThis->showLabel (i, state.hasProperty (labelId) ? state[labelId].toString() : defaultMacroName (i));
            }
        });
}
