#include "support/SourceFiles.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// The interface has one edit path: a control changes the sound through orlune::ui::SoundEdit
// (src/ui/foundation/edit/SoundEdit.*), which makes each user action one undo step and holds the
// host gestures of a drag, and starts a Key Seal lock gesture through the one start function
// of src/ui/keyseal. A parameter written, a host gesture begun or an undo bracket opened
// anywhere else in src/ui is a step that the history may lose or split; a Key Seal gesture
// begun elsewhere is a copy of the start that can drift.
struct Rule
{
    const char* word;  // an identifier or a qualified name, matched whole
    bool call;         // only as a member call: after "." or "->" and before "("
    const char* home;  // the folder or file prefix under src/ui where it may appear
    const char* why;
};

const Rule kRules[] = {
    {"setValueNotifyingHost", false, "foundation/edit/SoundEdit.", "a parameter write goes through SoundEdit"},
    {"beginChangeGesture", false, "foundation/edit/SoundEdit.", "a host gesture is held by a SoundEdit"},
    {"endChangeGesture", false, "foundation/edit/SoundEdit.", "a host gesture is held by a SoundEdit"},
    {"orlune::state::setChoiceIndex", false, "foundation/edit/SoundEdit.", "a choice write goes through SoundEdit"},
    {"ScopedNonParameterUndoTransaction", false, "foundation/edit/SoundEdit.", "an undo step is a SoundEdit"},
    {"beginNonParameterUndoTransaction", false, "foundation/edit/SoundEdit.", "an undo step is a SoundEdit"},
    {"endNonParameterUndoTransaction", false, "foundation/edit/SoundEdit.", "an undo step is a SoundEdit"},
    {"cancelNonParameterUndoTransaction", false, "foundation/edit/SoundEdit.", "a refused edit is SoundEdit::cancel"},
    {"beginGesture", true, "keyseal/", "a Key Seal gesture starts through KeysealGestureStart::begin"},
};

bool isWordCharacter (char c)
{
    return std::isalnum ((unsigned char)c) != 0 || c == '_';
}

// Whether `word` stands at `at` of `code` as a whole name (and, for a call rule, as a member
// call).
bool matchesAt (const std::string& code, size_t at, const Rule& rule)
{
    const auto length = std::char_traits<char>::length (rule.word);
    if (at > 0 && isWordCharacter (code[at - 1]))
        return false;
    if (at + length < code.size() && isWordCharacter (code[at + length]))
        return false;
    if (!rule.call)
        return true;

    auto before = at;
    while (before > 0 && std::isspace ((unsigned char)code[before - 1]))
        --before;
    const bool member = (before >= 1 && code[before - 1] == '.') ||
                        (before >= 2 && code[before - 2] == '-' && code[before - 1] == '>');
    auto after = at + length;
    while (after < code.size() && std::isspace ((unsigned char)code[after]))
        ++after;
    return member && after < code.size() && code[after] == '(';
}

// Every use of a rule's name outside its home under `uiRoot`, as "file:line: name (why)", in
// path order, the path relative to `uiRoot`.
std::vector<std::string> findEditPathFaults (const std::filesystem::path& uiRoot)
{
    std::vector<std::string> faults;
    for (const auto& file : orlune::test::sourceFilesUnder (uiRoot))
    {
        const auto relative = file.generic_string();
        const auto code =
            orlune::test::withoutComments (juce::File ((uiRoot / file).string()).loadFileAsString().toStdString());
        for (const auto& rule : kRules)
        {
            if (relative.rfind (rule.home, 0) == 0)
                continue;
            for (auto at = code.find (rule.word); at != std::string::npos; at = code.find (rule.word, at + 1))
                if (matchesAt (code, at, rule))
                {
                    const auto line = 1 + std::count (code.begin(), code.begin() + (std::ptrdiff_t)at, '\n');
                    faults.push_back (relative + ":" + std::to_string (line) + ": " + rule.word + " (" + rule.why + ")");
                }
        }
    }
    std::sort (faults.begin(), faults.end(), [] (const std::string& a, const std::string& b)
               {
                   // By file, then by line as a number.
                   const auto fileOf = [] (const std::string& f) { return f.substr (0, f.find (':')); };
                   const auto lineOf = [] (const std::string& f) { return std::stoi (f.substr (f.find (':') + 1)); };
                   return fileOf (a) != fileOf (b) ? fileOf (a) < fileOf (b) : lineOf (a) < lineOf (b);
               });
    return faults;
}

// A small tree with a write of each kind: the planted ones are found with their file and line;
// the same words in comments, in the edit class's own files, a Key Seal gesture begun inside
// src/ui/keyseal and names that only start like a rule's are passed over.
TEST (EditPath, FindsThePlantedWritesOfATreeAndNamesTheirLines)
{
    const orlune::test::TempFolder tree;
    const auto write = [&] (const char* path, const char* text)
    {
        const auto file = tree / path;
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText (text));
    };
    write ("foundation/edit/SoundEdit.cpp", "void f (P* p)\n{\n    p->beginChangeGesture();\n    p->setValueNotifyingHost (1.0f);\n"
                                       "    processor->beginNonParameterUndoTransaction (name);\n}\n");
    write ("foundation/Other.cpp", "void g (M& m)\n{\n    const M::ScopedNonParameterUndoTransaction step (m, \"x\");\n}\n");
    write ("panels/Knob.cpp", "// p->setValueNotifyingHost (v);\n/* p->beginChangeGesture();\n   p->endChangeGesture(); */\n"
                              "void k (P* p)\n{\n    const char* url = \"http://x\"; p->setValueNotifyingHost (v);\n"
                              "    p->setValueNotifyingHostLater (v); // not the name\n"
                              "    p->endChangeGesture();\n}\n");
    write ("modulation/Publisher.cpp", "using orlune::state::setChoiceIndex;\n");
    write ("keyseal/Bridge.cpp", "int b (A& adapter)\n{\n    return adapter.beginGesture (c, ids, name);\n}\n");
    write ("filter/Graph.cpp", "void m (A* adapter, C& controller)\n{\n    controller.beginGestureTransaction (n);\n"
                               "    KeysealGestureStart::begin (adapter, c, ids, n);\n"
                               "    adapter\n        ->beginGesture (*this, ids, n);\n}\n");

    const auto faults = findEditPathFaults (tree.get().getFullPathName().toStdString());
    const std::vector<std::string> expected = {
        "filter/Graph.cpp:6: beginGesture (a Key Seal gesture starts through KeysealGestureStart::begin)",
        "foundation/Other.cpp:3: ScopedNonParameterUndoTransaction (an undo step is a SoundEdit)",
        "modulation/Publisher.cpp:1: orlune::state::setChoiceIndex (a choice write goes through SoundEdit)",
        "panels/Knob.cpp:6: setValueNotifyingHost (a parameter write goes through SoundEdit)",
        "panels/Knob.cpp:8: endChangeGesture (a host gesture is held by a SoundEdit)",
    };
    EXPECT_EQ (faults, expected);
}

// The project's interface: every control edits the sound through the one edit path.
TEST (EditPath, TheInterfaceWritesTheSoundOnlyThroughSoundEdit)
{
    const auto ui = std::filesystem::path (ORLUNE_SOURCE_DIR) / "ui";
    ASSERT_TRUE (std::filesystem::is_regular_file (ui / "foundation" / "edit" / "SoundEdit.h"));

    for (const auto& fault : findEditPathFaults (ui))
        ADD_FAILURE() << "src/ui/" << fault;
}
} // namespace
