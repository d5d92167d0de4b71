/*
 * Hands out a reference into the component's themed look when the cast succeeds, valid only as
 * long as that look lives.
 */
#include "ui/fx/shared/ActiveMaterials.h"

#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"

namespace Zuzorudiv
{
const OrluneUI::ThemeMaterials& activeMaterialsFor (const juce::Component& component)
{
    if (const auto* look = dynamic_cast<const CustomLookAndFeel*> (&component.getLookAndFeel()))
        return look->materials;
    static const OrluneUI::ThemeMaterials fallback;
    return fallback;
}
} // namespace Zuzorudiv
