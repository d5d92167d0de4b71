/*
 * Applies the owner-only folder helper to the datasets path, returning its result.
 */
#include "core/IntentDatasetsFolder.h"

#include "core/OrluneDataPaths.h"
#include "core/OwnerOnlyFiles.h"

namespace orlune
{
bool ensureIntentDatasetsDir()
{
    return createOwnerOnlyFolder (OrluneDataPaths::getIntentDatasetsDir());
}
} // namespace orlune
