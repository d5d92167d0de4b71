#include "core/GlobalUiProps.h"
#include "core/OrluneDataPaths.h"

#include "support/FileBytes.h"
#include "support/MessagePump.h"
#include "support/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>
#include <juce_data_structures/juce_data_structures.h>

namespace
{
using orlune::OrluneDataPaths;
using orlune::ui::getGlobalUiProps;
using orlune::ui::releaseGlobalUiProps;
using orlune::test::fileBytes;
using orlune::test::utf8Bytes;

juce::File settingsFile()
{
    return OrluneDataPaths::getGlobalUiSettingsFile();
}

juce::File damagedFile()
{
    return settingsFile().getSiblingFile ("ORLUNE.ui.damaged");
}

// The value the file on disk holds for a key, parsed on its own (not through the shared
// object), or "<absent>".
juce::String valueOnDisk (const juce::String& key)
{
    if (const auto xml = juce::parseXMLIfTagMatches (settingsFile(), "PROPERTIES"))
        for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
            if (value->getStringAttribute ("name") == key)
                return value->getStringAttribute ("val");
    return "<absent>";
}

double now()
{
    return juce::Time::getMillisecondCounterHiRes();
}

// Every test starts without a settings object and without a settings folder.
class GlobalUiProps : public ::testing::Test
{
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }

    static void clear()
    {
        releaseGlobalUiProps();
        settingsFile().getParentDirectory().deleteRecursively();
    }
};

TEST_F (GlobalUiProps, TwoCallsShareOneObjectAndAWriteReadsBackAtOnce)
{
    auto& first = getGlobalUiProps();
    auto& second = getGlobalUiProps();
    EXPECT_EQ (&first, &second);

    first.setValue ("uiThemeKey", "orlune.plum_shadow");
    EXPECT_EQ (second.getValue ("uiThemeKey"), "orlune.plum_shadow");
    EXPECT_EQ (getGlobalUiProps().getFile(), settingsFile());
}

TEST_F (GlobalUiProps, AWriteReachesTheDiskAQuarterSecondLater)
{
    // The save runs on JUCE's timer, whose thread counts a new timer down from its own last
    // wake: by up to 100 ms before the timer started, and by up to 300 ms more after the
    // message thread was busy while another timer was due (as a test before this one or a
    // loaded machine leaves it), so no wall clock tells when the save may come. A timer of the
    // test's own, started just before the write and 10 ms shorter, is counted down as early or
    // earlier: the value is not on disk when it comes.
    struct Probe final : juce::Timer
    {
        void timerCallback() override
        {
            stopTimer();
            seen = valueOnDisk ("uiHeaderPage");
        }
        juce::String seen = "<not yet>";
    };
    struct Idle final : juce::Timer
    {
        void timerCallback() override {}
    };
    for (const int busyMs : {0, 230})
    {
        SCOPED_TRACE ("the message thread busy for " + std::to_string (busyMs) + " ms before");
        clear();
        Idle other;
        other.startTimer (10);
        orlune::test::pumpMessagesFor (50);
        juce::Thread::sleep (busyMs);

        Probe probe;
        probe.startTimer (240);
        getGlobalUiProps().setValue ("uiHeaderPage", 3);
        EXPECT_EQ (valueOnDisk ("uiHeaderPage"), "<absent>") << "saved at once";
        EXPECT_TRUE (orlune::test::pumpMessagesUntil ([] { return valueOnDisk ("uiHeaderPage") == "3"; }));
        EXPECT_EQ (probe.seen, "<absent>") << "saved before the delay";
    }
}

TEST_F (GlobalUiProps, AWriteJustBeforeExitIsSavedByTheExitAndReadBackNextTime)
{
    getGlobalUiProps().setValue ("uiScale", 1.25);
    releaseGlobalUiProps();

    EXPECT_EQ (valueOnDisk ("uiScale"), "1.25");
    EXPECT_DOUBLE_EQ (getGlobalUiProps().getDoubleValue ("uiScale", 1.0), 1.25);
    EXPECT_FALSE (damagedFile().exists()) << "a good file is never set aside";
}

TEST_F (GlobalUiProps, KeyNamesKeepTheirCase)
{
    getGlobalUiProps().setValue ("uiScale", 1.5);
    getGlobalUiProps().setValue ("UISCALE", 2.0);
    EXPECT_DOUBLE_EQ (getGlobalUiProps().getDoubleValue ("uiScale"), 1.5);
    EXPECT_DOUBLE_EQ (getGlobalUiProps().getDoubleValue ("UISCALE"), 2.0);
    EXPECT_FALSE (getGlobalUiProps().containsKey ("uiscale"));

    releaseGlobalUiProps();
    EXPECT_EQ (valueOnDisk ("uiScale"), "1.5");
    EXPECT_EQ (valueOnDisk ("UISCALE"), "2.0");
    EXPECT_DOUBLE_EQ (getGlobalUiProps().getDoubleValue ("uiScale"), 1.5);
}

TEST_F (GlobalUiProps, WithoutAFileReadsGiveDefaultsAndTheFirstSaveCreatesFolderAndFile)
{
    auto& props = getGlobalUiProps();
    EXPECT_EQ (props.getValue ("uiThemeKey", "orlune.ember_night"), "orlune.ember_night");
    EXPECT_TRUE (props.getBoolValue ("onboarding.enabled.v1", true));
    EXPECT_EQ (props.getIntValue ("uiHeaderPage", 7), 7);
    EXPECT_TRUE (props.isValidFile());
    EXPECT_FALSE (settingsFile().getParentDirectory().exists()) << "reading creates nothing";

    props.setValue ("uiMacroOpen", true);
    EXPECT_TRUE (orlune::test::pumpMessagesUntil ([] { return settingsFile().existsAsFile(); }));
    EXPECT_EQ (valueOnDisk ("uiMacroOpen"), "1");
}

juce::MemoryBlock randomBytes (int count)
{
    juce::Random random (84);
    juce::MemoryBlock bytes ((size_t)count);
    random.fillBitsRandomly (bytes.getData(), bytes.getSize());
    return bytes;
}

// A file that exists but does not load must not be overwritten by this run's few keys, and
// a text that would hang or overflow JUCE's reader must never reach it: the file is renamed
// beside an older damaged copy (which stays as it was), the settings start at once with
// defaults, and the first save writes a fresh file.
TEST_F (GlobalUiProps, AnUnloadableFileIsKeptAsideAndTheFirstSaveWritesAFreshOne)
{
    const auto deep = "<PROPERTIES>" + juce::String::repeatedString ("<a>", 100000) +
                      juce::String::repeatedString ("</a>", 100000) + "</PROPERTIES>";
    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        {"garbage", utf8Bytes ("\x01\x02 not settings at all \x7f")},
        {"binary garbage", randomBytes (4096)},
        {"other root element",
         utf8Bytes ("<?xml version=\"1.0\"?>\n<SETTINGS><VALUE name=\"uiScale\" val=\"2\"/></SETTINGS>")},
        {"truncated",
         utf8Bytes ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"uiThemeKey\" val=\"orl")},
        {"processing instruction followed by text",
         utf8Bytes ("<?xml version=\"1.0\"?>\n<PROPERTIES><?note x?>text<VALUE name=\"uiScale\" val=\"2\"/></PROPERTIES>")},
        {"100,000 nested elements", utf8Bytes (deep)},
        {"empty", {}},
    };
    const auto olderCopy = settingsFile().getSiblingFile ("ORLUNE.ui.damaged");
    for (const auto& [name, bytes] : cases)
        for (const bool olderCopyKept : {false, true})
        {
            SCOPED_TRACE (juce::String (name) + (olderCopyKept ? ", beside an older damaged copy" : ""));
            const auto keptAs =
                settingsFile().getSiblingFile (olderCopyKept ? "ORLUNE.ui.damaged.2" : "ORLUNE.ui.damaged");
            clear();
            ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
            ASSERT_TRUE (bytes.isEmpty() ? settingsFile().create().wasOk()
                                         : settingsFile().replaceWithData (bytes.getData(), bytes.getSize()));
            ASSERT_TRUE (settingsFile().existsAsFile());
            if (olderCopyKept)
            {
                ASSERT_TRUE (olderCopy.replaceWithText ("an older damaged copy"));
            }

            const auto start = now();
            auto& props = getGlobalUiProps();
            EXPECT_LT (now() - start, 1000.0);
            EXPECT_EQ (props.getValue ("uiThemeKey", "default"), "default");
            EXPECT_DOUBLE_EQ (props.getDoubleValue ("uiScale", 1.0), 1.0);
            EXPECT_FALSE (settingsFile().exists());
            EXPECT_EQ (fileBytes (keptAs), bytes);
            if (olderCopyKept)
            {
                EXPECT_EQ (olderCopy.loadFileAsString(), "an older damaged copy");
            }

            props.setValue ("uiHeaderPage", 2);
            releaseGlobalUiProps();
            EXPECT_EQ (valueOnDisk ("uiHeaderPage"), "2");
            EXPECT_EQ (fileBytes (keptAs), bytes) << "the damaged copy is never written";
        }
}

TEST_F (GlobalUiProps, TheFileLiesUnderXdgConfigHomeElseUnderTheHomeConfigFolder)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto homeFile = home.getChildFile (".config/Orlune/ORLUNE.ui");
    const auto elsewhere = home.getChildFile ("elsewhere");

    {
        const orlune::test::ScopedEnvironmentVariable xdg ("XDG_CONFIG_HOME", elsewhere.getFullPathName().toRawUTF8());
        getGlobalUiProps().setValue ("uiThemeKey", "orlune.harbor_dusk");
        releaseGlobalUiProps();
        EXPECT_TRUE (elsewhere.getChildFile ("Orlune/ORLUNE.ui").existsAsFile());
        EXPECT_FALSE (homeFile.exists());
    }
    elsewhere.deleteRecursively();

    for (const char* value : {static_cast<const char*> (nullptr), "relative/config"})
    {
        const orlune::test::ScopedEnvironmentVariable xdg ("XDG_CONFIG_HOME", value);
        getGlobalUiProps().setValue ("uiThemeKey", "orlune.harbor_dusk");
        releaseGlobalUiProps();
        EXPECT_TRUE (homeFile.existsAsFile()) << (value ? value : "(unset)");
        homeFile.getParentDirectory().deleteRecursively();
    }
}
} // namespace
