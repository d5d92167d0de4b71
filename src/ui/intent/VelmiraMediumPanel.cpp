#include "ui/intent/VelmiraMediumPanel.h"

#include "ui/editor/PlaceholderPanelPainting.h"

namespace orlune::intent
{
void VelmiraMediumPanel::paint (juce::Graphics& g)
{
    paintPlaceholderPanel (g, *this, "VelmiraMediumPanel");
}
} // namespace orlune::intent
