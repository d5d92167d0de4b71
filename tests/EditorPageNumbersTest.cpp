#include "support/SourceFiles.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace
{
// The editor's pages are named by EditorPage (src/ui/editor/EditorPage.h). A bare number handed
// to setPage or compared with currentPage is a page the reader has to look up, and one that
// silently means another page when the table changes.
const std::regex kBarePage (R"(\bsetPage\s*\((\s*\(\s*(\w+\s*\))?)*\s*-?\d)"
                            R"(|\bcurrentPage\s*(==|!=|<=|>=|<|>)\s*-?\d)"
                            R"(|\b\d+\s*(==|!=|<=|>=|<|>)\s*currentPage\b)");

// Every bare page number under `uiRoot`, as "file:line", in path order.
std::vector<std::string> findBarePageNumbers (const std::filesystem::path& uiRoot)
{
    std::vector<std::string> faults;
    for (const auto& file : orlune::test::sourceFilesUnder (uiRoot))
    {
        const auto code =
            orlune::test::withoutComments (juce::File ((uiRoot / file).string()).loadFileAsString().toStdString());
        for (auto it = std::sregex_iterator (code.begin(), code.end(), kBarePage); it != std::sregex_iterator(); ++it)
        {
            const auto line = 1 + std::count (code.begin(), code.begin() + it->position(), '\n');
            faults.push_back (file.generic_string() + ":" + std::to_string (line));
        }
    }
    return faults;
}

// A small tree: each way of writing a bare page is found by file and line; names, other
// classes' pages with a number in their name, comments and an assignment are passed over.
TEST (EditorPageNumbers, FindsTheBareNumbersOfATreeAndNamesTheirLines)
{
    const orlune::test::TempFolder tree;
    const auto write = [&] (const char* path, const char* text)
    {
        const auto file = tree / path;
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText (text));
    };
    write ("editor/Editor.cpp", "void E::f()\n{\n    setPage (EditorPage::fx);\n    setPage (1000);\n"
                                "    // setPage (3);\n    if (currentPage == EditorPage::synth)\n"
                                "        e->setPage(7);\n    currentPage = 0;\n}\n");
    write ("editor/Layout.cpp", "bool g (int currentPage)\n{\n    return currentPage >= 0 && 5 != currentPage;\n}\n");
    write ("panels/Panel.cpp", "void p()\n{\n    setPage ((int) 2);\n    setPage2 (3);\n    setPage (false);\n"
                               "    setPage (page1);\n    if (currentPageCount > 1) {}\n}\n");

    const std::vector<std::string> expected = {"editor/Editor.cpp:4", "editor/Editor.cpp:7", "editor/Layout.cpp:3",
                                               "editor/Layout.cpp:3", "panels/Panel.cpp:3"};
    EXPECT_EQ (findBarePageNumbers (tree.get().getFullPathName().toStdString()), expected);
}

// The interface names every page it shows or tests.
TEST (EditorPageNumbers, TheInterfaceNamesEveryPage)
{
    const auto ui = std::filesystem::path (ORLUNE_SOURCE_DIR) / "ui";
    ASSERT_TRUE (std::filesystem::is_regular_file (ui / "editor" / "EditorPage.h"));

    for (const auto& fault : findBarePageNumbers (ui))
        ADD_FAILURE() << "src/ui/" << fault << ": a bare page number; name it by EditorPage";
}
} // namespace
