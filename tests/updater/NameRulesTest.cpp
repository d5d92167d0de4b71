/*
 * Pins down which file names the updater accepts and which texts count as blank, by running small
 * tables of names and byte strings through the rule functions. The exact installer check depends
 * on the platform, while the two basename checks take only the name and differ in how they treat a
 * backslash.
 */
#include "updater/NameRules.h"

#include <gtest/gtest.h>

using plinkhaus::updater::Platform;

TEST (NameRulesTest, InstallerNamesArePortableAndAvoidWindowsDevices)
{
    struct Case
    {
        std::string name;
        bool macos;
        bool windows;
    };
    // Characters such as "(", "_" and space are legal inside a name but not as its first
    // character. A device name counts up to the first dot and in either case, so "AUX.tar.gz" and
    // "con.exe" fail on Windows, while COM0, COM10 and CONSOLE pass.
    const Case cases[] = {
        {"ORLUNE-2.4.0 (x86_64)+b_1.pkg", true, true},
        {std::string (200, 'a'), true, true},
        {std::string (201, 'a'), false, false},
        {"", false, false},
        {"-ORLUNE.pkg", false, false},
        {"ORLUNE.pkg.", false, false},
        {"_ORLUNE.pkg", false, false},
        {" ORLUNE.pkg", false, false},
        {"(ORLUNE).pkg", false, false},
        {"ORLUNE,2.pkg", false, false},
        {"ORLUNÉ.pkg", false, false},
        {"CON", true, false},
        {"con.exe", true, false},
        {"AUX.tar.gz", true, false},
        {"COM1.exe", true, false},
        {"LPT9", true, false},
        {"COM0.exe", true, true},
        {"COM10.exe", true, true},
        {"CONSOLE.exe", true, true},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (isExactInstallerFilenameLegal (c.name, Platform::macos), c.macos) << c.name;
        EXPECT_EQ (isExactInstallerFilenameLegal (c.name, Platform::windows), c.windows) << c.name;
        EXPECT_EQ (isExactInstallerFilenameLegal (c.name, Platform::linuxDesktop), c.macos) << c.name;
    }
}

TEST (NameRulesTest, SegmentNamesAndBlankTexts)
{
    using plinkhaus::updater::hasNonWhitespace;
    using plinkhaus::updater::isC7InstallerFilename;
    using plinkhaus::updater::isVerbatimBasenameLegalForTarget;

    for (const std::string name : {"a\\b.pkg", "a.pkg", "..a"})
    {
        EXPECT_EQ (isC7InstallerFilename (name), name.find ('\\') == std::string::npos) << name;
        EXPECT_TRUE (isVerbatimBasenameLegalForTarget (name)) << name;
    }
    // The explicit length 3 keeps the embedded NUL; without it the string would end at "a", a
    // legal name.
    for (const std::string& name :
         {std::string(), std::string ("."), std::string (".."), std::string ("a/b"), std::string ("a\0b", 3)})
    {
        EXPECT_FALSE (isC7InstallerFilename (name)) << name;
        EXPECT_FALSE (isVerbatimBasenameLegalForTarget (name)) << name;
    }

    EXPECT_FALSE (hasNonWhitespace (""));
    EXPECT_FALSE (hasNonWhitespace (" \t\r\n"));
    EXPECT_FALSE (hasNonWhitespace ("\xC2\xA0\xE3\x80\x80")); // U+00A0, U+3000
    // Split in two because a hex escape takes every hex digit that follows it, and a, b and c are
    // hex digits.
    EXPECT_FALSE (hasNonWhitespace ("\xFF"
                                    "abc"));
    EXPECT_FALSE (hasNonWhitespace ("\xE2\x80")); // cut short
    EXPECT_TRUE (hasNonWhitespace ("   x"));
    EXPECT_TRUE (hasNonWhitespace ("\xC3\xA9"));
}
