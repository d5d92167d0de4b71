#pragma once

#include "online/CatalogRecords.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace orlune
{
// The browser's list of Community catalog items. For now the frame the browser lays out,
// with the choices it reports. Message thread.
class OnlineCatalogListPane : public juce::Component
{
public:
    OnlineCatalogListPane();
    ~OnlineCatalogListPane() override;

    void paint (juce::Graphics&) override;

    std::function<void (const online::PresetItem&)> onItemChosen;
    std::function<void()> onLoadMore;

private:
    JUCE_DECLARE_NON_COPYABLE (OnlineCatalogListPane)
};
} // namespace orlune
