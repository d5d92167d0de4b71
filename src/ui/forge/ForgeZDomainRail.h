#pragma once

#include "ui/forge/ForgePanel.h"

// So far the rail keeps the Dedav material it paints with and takes its place under the
// pad; it draws nothing yet. Message thread.
class ForgePanel::ForgeZDomainRail : public juce::Component
{
public:
    explicit ForgeZDomainRail (const OrluneUI::ForgeMaterial& initialMaterial)
        : material (initialMaterial)
    {
    }

    OrluneUI::ForgeMaterial material; // every colour the rail paints
};
