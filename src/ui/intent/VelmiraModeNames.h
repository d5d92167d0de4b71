#pragma once

namespace orlune::intent
{
// The prompt-to-patch modes by index (0 Create, 1 Transform, 2 Library Seed): the short name
// of the buttons and reasons, and the long name of the technical details. Any other index
// reads as Create.
inline const char* velmiraModeShortName (int mode) noexcept
{
    return mode == 1 ? "Transform" : mode == 2 ? "Library Seed" : "Create";
}

inline const char* velmiraModeLongName (int mode) noexcept
{
    return mode == 1 ? "Variation of Current" : mode == 2 ? "Use Preset Library Seed" : "Create New Preset";
}
} // namespace orlune::intent
