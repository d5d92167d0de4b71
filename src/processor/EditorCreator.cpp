/*
 * Keeps the installed creator in one unlocked variable, null until set, shared by all callers.
 */
#include "processor/EditorCreator.h"

namespace orlune::processor
{
namespace
{
EditorCreator installedCreator = nullptr;
} // namespace

void setEditorCreator (EditorCreator creator) noexcept
{
    installedCreator = creator;
}

EditorCreator getEditorCreator() noexcept
{
    return installedCreator;
}
} // namespace orlune::processor
