#pragma once

#include "ui/foundation/ThemeMaterials.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MirewhelpAudioProcessor;

// The Dedav page (page 5). For now the editor's placeholder of the page: it keeps the
// material set the editor themes it with. Message thread.
class ForgePanel : public juce::Component
{
public:
    explicit ForgePanel (MirewhelpAudioProcessor&) {}

    void paint (juce::Graphics&) override;

    // Re-themes the page from a material set.
    void applyThemeMaterials (const OrluneUI::ThemeMaterials& newMaterials);

    OrluneUI::ThemeMaterials materials;
};
