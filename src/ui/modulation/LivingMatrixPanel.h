#pragma once

#include "ui/foundation/PanelBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ModSourceProvider;

// The modulation matrix page (page 1). For now the editor's placeholder of the page: it holds
// the source-trace provider the editor hands it, keeps the "Show living cables" option and
// counts the cable drawings the editor asks of it.
// Message thread.
class LivingMatrixPanel : public juce::Component
{
public:
    LivingMatrixPanel (juce::AudioProcessorValueTreeState&, PanelBase::SliderAttachments&,
                       PanelBase::ComboBoxAttachments&, PanelBase::ButtonAttachments&, ModSourceProvider* provider)
        : modSourceProvider (provider)
    {
    }

    void paint (juce::Graphics&) override;

    // Draws the source-to-destination cables in the coordinates of `reference`, over every
    // child of the editor.
    void drawConnectionCurves (juce::Graphics&, juce::Component& reference);

    ModSourceProvider* const modSourceProvider; // the route rows' source traces; may be null
    bool showLivingCables = true; // the "Show living cables" option
    int connectionCurveDrawings = 0;
};
