#include "core/IntentDatasetsFolder.h"

#include "core/OrluneDataPaths.h"

#include <sys/stat.h>

namespace orlune
{
bool ensureIntentDatasetsDir()
{
    const auto folder = OrluneDataPaths::getIntentDatasetsDir();
    const auto pathText = folder.getFullPathName();
    const auto* path = pathText.toRawUTF8();

    // Made at 0700 directly, so the folder is never readable by others, not even briefly.
    if (!folder.isDirectory() && folder.getParentDirectory().createDirectory().wasOk())
        ::mkdir (path, S_IRWXU);

    if (!folder.isDirectory())
        return false;

    ::chmod (path, S_IRWXU);
    return true;
}
} // namespace orlune
