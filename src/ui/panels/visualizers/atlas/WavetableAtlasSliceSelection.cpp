/*
 * Decides slice by slice whether a frame is drawn. The density underlay is tested first, then the
 * showcase, then the estimated table, and the first two return without reaching later rules.
 */
#include "ui/panels/visualizers/atlas/WavetableAtlasSliceSelection.h"

#include <cstdlib>

namespace orlune::ui
{
namespace
{
int remainder (int v, int m) noexcept
{
    // C++ gives -1 % 4 = -1; adding m brings the result into 0..m-1.
    return ((v % m) + m) % m;
}
} // namespace

float WavetableAtlasSliceSelection::limitFor (int i, int a) const noexcept
{
    using Class = ORLUNE::Visualization::Atlas::WavetableAtlasStructureClass;
    constexpr float skipped = -1.0f;
    const float d = (float)std::abs (i - a);
    if (densityUnderlay)
    {
        if (structureClass == Class::Turbulent && d > 1.0f)
            return skipped;
        // Far slices survive one in four, counted from the active frame: with a = 10, slice 14
        // stays and 13 goes.
        if (structureClass == Class::Dense && d >= 3.0f && remainder (i, 4) != remainder (a, 4))
            return skipped;
        return 2.35f;
    }
    if (showcase)
    {
        if (trueIsometric ? d > (fullHero ? 7.0f : 5.5f) : d > (fullHero ? 4.2f : 3.0f))
            return skipped;
        if (!trueIsometric && restrained && d >= 3.0f && remainder (i, 3) == remainder (a + 1, 3))
            return skipped;
        return 3.25f;
    }
    if (estimated && d > (sculptedFallback ? (trueIsometric ? 7.0f : 5.5f) : 2.5f))
        return skipped;
    return 3.25f;
}
} // namespace orlune::ui
