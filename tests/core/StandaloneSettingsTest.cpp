#include "core/StandaloneSettings.h"

#include "core/SetAsideFileNotices.h"

#include "support/FileBytes.h"

#include <gtest/gtest.h>

namespace
{
using orlune::openStandaloneSettings;
using orlune::standaloneSettingsFile;

using orlune::test::fileBytes;
using orlune::test::utf8Bytes;

double now()
{
    return juce::Time::getMillisecondCounterHiRes();
}

class StandaloneSettings : public ::testing::Test
{
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }

    static void clear()
    {
        const auto folder = standaloneSettingsFile().getParentDirectory();
        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "ORLUNE.settings*"))
            file.deleteFile();
    }

    static void write (const juce::MemoryBlock& bytes)
    {
        ASSERT_TRUE (standaloneSettingsFile().getParentDirectory().createDirectory());
        ASSERT_TRUE (bytes.isEmpty() ? standaloneSettingsFile().create().wasOk()
                                     : standaloneSettingsFile().replaceWithData (bytes.getData(), bytes.getSize()));
    }
};

TEST_F (StandaloneSettings, TheFileIsTheStockAppsOwn)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    EXPECT_EQ (standaloneSettingsFile(), home.getChildFile (".config/ORLUNE.settings"));
}

// The window's own keys as JUCE's standalone window writes them: the device setup as an XML
// child, the sound as base64 text. They read back as they were, and the file stays where it is.
TEST_F (StandaloneSettings, AnIntactFileRestoresTheAudioSetupAndTheSound)
{
    juce::MemoryBlock sound;
    sound.append ("state", 5);
    write (utf8Bytes ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                 "  <VALUE name=\"audioSetup\">\n"
                 "    <DEVICESETUP deviceType=\"ALSA\" audioOutputDeviceName=\"Out\" audioDeviceRate=\"48000.0\"/>\n"
                 "  </VALUE>\n"
                 "  <VALUE name=\"filterState\" val=\""
                 + sound.toBase64Encoding() + "\"/>\n  <VALUE name=\"windowX\" val=\"40\"/>\n</PROPERTIES>\n"));

    const auto settings = openStandaloneSettings();
    ASSERT_NE (settings, nullptr);
    EXPECT_EQ (settings->getFile(), standaloneSettingsFile());
    const auto setup = settings->getXmlValue ("audioSetup");
    ASSERT_NE (setup, nullptr);
    EXPECT_EQ (setup->getStringAttribute ("audioOutputDeviceName"), "Out");
    EXPECT_DOUBLE_EQ (setup->getDoubleAttribute ("audioDeviceRate"), 48000.0);
    juce::MemoryBlock restored;
    EXPECT_TRUE (restored.fromBase64Encoding (settings->getValue ("filterState")));
    EXPECT_EQ (restored, sound);
    EXPECT_EQ (settings->getIntValue ("windowX"), 40);
    EXPECT_FALSE (standaloneSettingsFile().getSiblingFile ("ORLUNE.settings.damaged").exists());
}

// Texts that kept JUCE's reader looping or crashed it before any window opened: each starts at
// once with defaults, the file is kept aside byte for byte, the first save writes a new one, and
// one notice for the window names the copy and says why the file could not be read.
TEST_F (StandaloneSettings, ADamagedFileIsKeptAsideAndTheSettingsStartWithDefaults)
{
    const auto nested = juce::String::repeatedString ("<a>", 100000) + juce::String::repeatedString ("</a>", 100000);
    const char invalidUtf8[] = "<?xml version=\"1.0\"?>\n<PROPERTIES><VALUE name=\"x\" val=\"\xc3\x28\xff\"/></PROPERTIES>";
    const char* const notXml = "it is not XML the app can read";
    const struct
    {
        const char* name;
        juce::MemoryBlock bytes;
        const char* reason;
    } cases[] = {
        { "an instruction then text",
          utf8Bytes ("<?xml version=\"1.0\"?>\n<PROPERTIES><?note x?>text<VALUE name=\"x\" val=\"2\"/></PROPERTIES>"),
          notXml },
        { "100,000 nested elements", utf8Bytes ("<PROPERTIES>" + nested + "</PROPERTIES>"), notXml },
        // The window reads the device setup back as XML, and every save does the same to each
        // value: a value nested deeper than the check allows is refused like the file itself.
        { "a value of 1,000 nested elements",
          utf8Bytes ("<PROPERTIES><VALUE name=\"audioSetup\" val=\"" + juce::String::repeatedString ("&lt;a&gt;", 1000)
                + juce::String::repeatedString ("&lt;/a&gt;", 1000) + "\"/></PROPERTIES>"),
          "one of its values is XML the app cannot read" },
        { "invalid UTF-8", juce::MemoryBlock (invalidUtf8, sizeof (invalidUtf8) - 1), "it is not text" },
        { "empty", {}, "it is empty" },
        // Well-formed, but no settings file: JUCE's reader refuses it.
        { "another root element", utf8Bytes ("<SETTINGS><VALUE name=\"windowX\" val=\"2\"/></SETTINGS>"),
          "it holds no settings the app knows" },
    };
    orlune::takeSetAsideFileNotices();
    for (const auto& [name, bytes, reason] : cases)
    {
        SCOPED_TRACE (name);
        clear();
        write (bytes);

        const auto start = now();
        auto settings = openStandaloneSettings();
        EXPECT_LT (now() - start, 1000.0);
        ASSERT_NE (settings, nullptr);
        EXPECT_TRUE (settings->getAllProperties().size() == 0);
        EXPECT_EQ (settings->getXmlValue ("audioSetup"), nullptr);
        EXPECT_FALSE (standaloneSettingsFile().exists());
        const auto keptAs = standaloneSettingsFile().getSiblingFile ("ORLUNE.settings.damaged");
        EXPECT_EQ (fileBytes (keptAs), bytes);

        const auto notices = orlune::takeSetAsideFileNotices();
        ASSERT_EQ (notices.size(), 1u);
        EXPECT_EQ (notices[0].file, standaloneSettingsFile());
        EXPECT_EQ (notices[0].keptAs, std::optional (keptAs));
        EXPECT_EQ (notices[0].reason, reason);
        EXPECT_EQ (notices[0].text, "Your audio, window and last-sound settings could not be read (" + juce::String (reason)
                                        + "): the app started with their defaults and kept the file as "
                                        + keptAs.getFullPathName() + ".");
        EXPECT_TRUE (orlune::takeSetAsideFileNotices().empty()) << "each is told once";

        settings->setValue ("windowX", 12);
        settings = nullptr;
        const auto fresh = openStandaloneSettings();
        EXPECT_EQ (fresh->getIntValue ("windowX"), 12);
        EXPECT_FALSE (standaloneSettingsFile().getSiblingFile ("ORLUNE.settings.damaged.2").exists());
        EXPECT_TRUE (orlune::takeSetAsideFileNotices().empty()) << "a sound file says nothing";
    }
}
} // namespace

namespace
{
// A settings file as the window writes one, its sound ("filterState") replaced by `sound`.
juce::MemoryBlock settingsWithSound (const juce::String& sound)
{
    return orlune::test::utf8Bytes ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                                    "  <VALUE name=\"windowX\" val=\"40\"/>\n  <VALUE name=\"filterState\" val=\""
                                    + sound + "\"/>\n</PROPERTIES>\n");
}
} // namespace

// A value of 100,000 escaped elements (a 1.9 MB file) passed the check and held every start
// for 26 s in JUCE's reader; the same XML as a value's own text was refused, but only after
// 3.4 s. Both are kept aside at once, and the settings start with their defaults.
TEST_F (StandaloneSettings, AValueWhoseEntitiesWouldStallTheReaderIsKeptAside)
{
    const auto escaped = juce::String::repeatedString ("&lt;a&gt;&lt;/a&gt;", 100000);
    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        { "a value of 100,000 escaped elements", settingsWithSound (escaped) },
        { "XML whose value holds them, escaped again",
          settingsWithSound ("&lt;a v=&quot;" + juce::String::repeatedString ("&amp;lt;a&amp;gt;&amp;lt;/a&amp;gt;", 100000)
                             + "&quot;/&gt;") },
    };
    for (const auto& [name, bytes] : cases)
    {
        SCOPED_TRACE (name);
        clear();
        write (bytes);
        EXPECT_GT (bytes.getSize(), 1800000u);

        const auto start = now();
        const auto settings = openStandaloneSettings();
        EXPECT_LT (now() - start, 1000.0);
        ASSERT_NE (settings, nullptr);
        EXPECT_EQ (settings->getAllProperties().size(), 0);
        EXPECT_FALSE (standaloneSettingsFile().exists());
        EXPECT_EQ (fileBytes (standaloneSettingsFile().getSiblingFile ("ORLUNE.settings.damaged")), bytes);
    }

    // The sound as the window writes it, base64 text, is read.
    clear();
    write (settingsWithSound (juce::MemoryBlock (std::string (1400000, 'x').data(), 1400000).toBase64Encoding()));
    const auto settings = openStandaloneSettings();
    EXPECT_EQ (settings->getIntValue ("windowX"), 40);
    EXPECT_FALSE (standaloneSettingsFile().getSiblingFile ("ORLUNE.settings.damaged").exists());
}
