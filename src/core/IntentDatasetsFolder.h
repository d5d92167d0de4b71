#pragma once

namespace orlune
{
// Makes OrluneDataPaths::getIntentDatasetsDir() owner-only: a missing folder is made with
// mode 0700 (missing parents as usual), an existing one is narrowed to 0700. True when the
// folder exists afterwards. The data log and the uploader call it before they write there,
// and only with data sharing on: nothing is created before the user opts in. Any thread.
bool ensureIntentDatasetsDir();
} // namespace orlune
