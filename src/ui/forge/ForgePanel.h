#pragma once

#include "ui/foundation/ThemeMaterials.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MirewhelpAudioProcessor;
class FeatureHelpHotspot;

// The Dedav page (page 5). For now the editor's placeholder of the page: it keeps the
// material set the editor themes it with and its help hotspot at the top right. Message
// thread.
class ForgePanel : public juce::Component
{
public:
    explicit ForgePanel (MirewhelpAudioProcessor&);
    ~ForgePanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Re-themes the page from a material set.
    void applyThemeMaterials (const OrluneUI::ThemeMaterials& newMaterials);

    OrluneUI::ThemeMaterials materials;
    std::unique_ptr<FeatureHelpHotspot> helpHotspot; // "help.forge"
    bool helpModeActive = false;                     // the editor's help mode
};
