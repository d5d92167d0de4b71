/*
 * Finds a component's theme materials by climbing its parents, with a fallback built on first
 * need.
 */
#include "ui/foundation/lookandfeel/NearestThemeMaterials.h"

#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"

namespace OrluneUI
{
const ThemeMaterials& nearestThemeMaterials (const juce::Component& component)
{
    // A component's own look may be of another class while a parent's is themed, so the climb goes
    // on past it.
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (auto* themed = dynamic_cast<CustomLookAndFeel*> (&c->getLookAndFeel()))
            return themed->materials;

    static const auto fallbackMaterials = buildMaterialsForDescriptor (registry().front());
    return fallbackMaterials;
}
} // namespace OrluneUI
