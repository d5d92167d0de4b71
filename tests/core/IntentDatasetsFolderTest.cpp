#include "core/IntentDatasetsFolder.h"
#include "core/OrluneDataPaths.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
using orlune::OrluneDataPaths;

// The permission bits of a folder, or -1 when it cannot be read.
int modeOf (const juce::File& folder)
{
    struct stat info {};
    if (::stat (folder.getFullPathName().toRawUTF8(), &info) != 0)
        return -1;
    return static_cast<int> (info.st_mode & 07777);
}

// The test run's own home holds the data root; each case starts without it.
class IntentDatasetsFolder : public ::testing::Test
{
protected:
    void SetUp() override { OrluneDataPaths::getDataRoot().deleteRecursively(); }
    void TearDown() override { OrluneDataPaths::getDataRoot().deleteRecursively(); }
};

TEST_F (IntentDatasetsFolder, IsMadeOwnerOnlyOrNarrowedToOwnerOnly)
{
    const auto folder = OrluneDataPaths::getIntentDatasetsDir();
    EXPECT_EQ (folder, OrluneDataPaths::getDataRoot().getChildFile ("IntentDatasets"));

    // Missing, parents included: made at 0700.
    ASSERT_FALSE (OrluneDataPaths::getDataRoot().exists());
    EXPECT_TRUE (orlune::ensureIntentDatasetsDir());
    EXPECT_EQ (modeOf (folder), 0700);

    // Found open to others: narrowed, its files kept.
    ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0755), 0);
    ASSERT_TRUE (folder.getChildFile ("intent_session.jsonl").replaceWithText ("{}\r\n"));
    EXPECT_TRUE (orlune::ensureIntentDatasetsDir());
    EXPECT_EQ (modeOf (folder), 0700);
    EXPECT_EQ (folder.getChildFile ("intent_session.jsonl").loadFileAsString(), "{}\r\n");
}

TEST_F (IntentDatasetsFolder, AFileInItsPlaceIsAFailure)
{
    const auto folder = OrluneDataPaths::getIntentDatasetsDir();
    ASSERT_TRUE (folder.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (folder.replaceWithText ("not a folder"));

    EXPECT_FALSE (orlune::ensureIntentDatasetsDir());
    EXPECT_EQ (folder.loadFileAsString(), "not a folder");
}
} // namespace
