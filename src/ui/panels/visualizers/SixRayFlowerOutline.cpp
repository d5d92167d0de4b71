#include "ui/panels/visualizers/SixRayFlowerOutline.h"

#include <cmath>

namespace OrluneUI
{
bool buildSixRayFlowerOutline (juce::Path& outline, juce::Point<float> centre, float firstRayAngle, const float* radii,
                               int count)
{
    outline.clear();
    for (int i = 0; i < count; ++i)
        if (!(radii[i] > 0.0f))
            return false;

    // Along a step from radius a on one ray to radius b on the next, 1 / r is linear in the
    // wedge parameter s (0 on the first ray, 1 on the second): 1/a + s (1/b - 1/a). The
    // outermost boundary in the wedge is the lower envelope of those lines, each piece a
    // stretch of one step. The closing step back to the first point runs inside the loops.
    const auto start = [radii] (int i) { return 1.0f / radii[i]; };
    const auto slope = [radii] (int i) { return 1.0f / radii[i + 1] - 1.0f / radii[i]; };
    constexpr float sector = juce::MathConstants<float>::pi / 3.0f;
    bool started = false;
    for (int k = 0; k < 6; ++k)
    {
        const float a0 = firstRayAngle + (float)k * sector;
        const juce::Point<float> u0 (std::cos (a0), std::sin (a0));
        const juce::Point<float> u1 (std::cos (a0 + sector), std::sin (a0 + sector));
        const auto emit = [&] (float s, float inverseRadius)
        {
            const auto p = centre + (u0 * (1.0f - s) + u1 * s) / inverseRadius;
            if (started)
                outline.lineTo (p);
            else
                outline.startNewSubPath (p);
            started = true;
        };

        int current = -1;
        for (int i = k; i < count - 1; i += 6)
            if (current < 0 || start (i) < start (current) ||
                (start (i) == start (current) && slope (i) < slope (current)))
                current = i;
        float s = 0.0f;
        emit (0.0f, start (current));
        for (;;)
        {
            int next = -1;
            float nextS = 1.0f;
            for (int i = k; i < count - 1; i += 6)
            {
                if (slope (i) >= slope (current))
                    continue;
                const float crossing = (start (i) - start (current)) / (slope (current) - slope (i));
                if (crossing > s + 1.0e-6f &&
                    (crossing < nextS || (crossing == nextS && next >= 0 && slope (i) < slope (next))))
                {
                    nextS = crossing;
                    next = i;
                }
            }
            if (next < 0)
                break;
            s = nextS;
            current = next;
            emit (s, start (current) + s * slope (current));
        }
        emit (1.0f, start (current) + slope (current));
    }
    outline.closeSubPath();
    return true;
}
} // namespace OrluneUI
