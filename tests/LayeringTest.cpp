#include "support/SourceFiles.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace
{
// One direction of dependency between the folders under src/: src/core is the ground floor and
// includes nothing of the project outside itself; the engine (dsp, keyseal, presets, intent,
// online, updater) sits on it and knows nothing of the processor, the interface or the app;
// src/processor puts the engine together; src/ui sits on top; src/app wires the two. The engine
// has floors of its own: keyseal and updater on core, dsp on those, presets on dsp, intent and
// online on presets; a folder includes its own floor's and lower floors' files only. On the top
// floor the network client (online) does not include the prompt-to-patch engine (intent): what
// they share with its uploader lives in src/core. The engine library does not link the UI
// library, so an included inline UI header would otherwise hide the breach until link time.
struct EngineFloor
{
    const char* layer;
    int floor;
};
constexpr EngineFloor engineFloors[] = {{"keyseal", 1}, {"updater", 1}, {"dsp", 2},
                                        {"presets", 3}, {"intent", 4},  {"online", 4}};

// The engine floor of a folder under src/ (core 0), or -1 for one outside the engine.
int engineFloor (const std::string& layer)
{
    if (layer == "core")
        return 0;
    for (const auto& [name, floor] : engineFloors)
        if (layer == name)
            return floor;
    return -1;
}

bool isEngineLayer (const std::string& layer)
{
    return engineFloor (layer) > 0;
}

bool isSourceLayer (const std::string& layer)
{
    return layer == "core" || layer == "processor" || layer == "ui" || layer == "app" || isEngineLayer (layer);
}

std::string firstStep (const std::filesystem::path& relative)
{
    return relative.empty() ? std::string{} : relative.begin()->string();
}

// Why a file in `fromLayer` may not include `target`, or nothing when it may. `target` is the
// included file's path under src/, or empty for a file outside it (a generated header); only
// src/core is held to that too.
std::optional<std::string> layeringFault (const std::string& fromLayer, const std::filesystem::path& target)
{
    const auto toLayer = firstStep (target);
    if (fromLayer == "core" && toLayer != "core")
        return std::string ("src/core includes only src/core, JUCE and the standard library");
    if (isEngineLayer (fromLayer) && (toLayer == "processor" || toLayer == "ui" || toLayer == "app"))
        return "src/" + fromLayer + " is engine code and may not include src/" + toLayer;
    // The network clients share their rules through src/core (HttpClient and the address rule),
    // not through the prompt-to-patch engine.
    if ((fromLayer == "online" || fromLayer == "updater") && toLayer == "intent")
        return "src/" + fromLayer + " may not include src/intent";
    if (isEngineLayer (fromLayer) && isEngineLayer (toLayer) && fromLayer != toLayer
        && engineFloor (toLayer) >= engineFloor (fromLayer) && !(fromLayer == "intent" && toLayer == "online"))
        return "src/" + fromLayer + " may not include src/" + toLayer + ", which is not below it in the engine";
    if (toLayer == "ui" && fromLayer != "ui" && fromLayer != "app")
        return "only src/ui and src/app may include src/ui";
    if (toLayer == "app" && fromLayer != "app")
        return std::string ("only src/app may include src/app");
    return std::nullopt;
}

// The file's lines as the compiler's preprocessor reads them: each comment, a block comment across
// lines and a line comment continued by a backslash included, is a space, so "/* x */ #include"
// is an include and one inside a comment is none. String and character literals are kept as they
// are, but for a raw string's lines after its first, which hold no directive.
std::vector<std::string> linesWithoutComments (const juce::StringArray& lines)
{
    enum class In
    {
        code,
        blockComment,
        lineComment,
        rawString
    };
    In in = In::code;
    std::string rawEnd; // ")delimiter\"" that ends the raw string being read
    std::vector<std::string> result;
    for (const auto& text : lines)
    {
        const auto line = text.toStdString();
        std::string code;
        if (in == In::lineComment)
        {
            // The line comment goes on through this line, and the next too if this one ends
            // with a backslash.
            if (line.empty() || line.back() != '\\')
                in = In::code;
            result.push_back (" ");
            continue;
        }
        for (std::size_t i = 0; i < line.size();)
        {
            if (in == In::blockComment)
            {
                const auto end = line.find ("*/", i);
                if (end == std::string::npos)
                    break;
                i = end + 2;
                in = In::code;
                continue;
            }
            if (in == In::rawString)
            {
                // What a raw string holds on the lines after its first is text, never a directive.
                const auto end = line.find (rawEnd, i);
                if (end == std::string::npos)
                    break;
                code += rawEnd;
                i = end + rawEnd.size();
                in = In::code;
                continue;
            }
            const char c = line[i];
            const char next = i + 1 < line.size() ? line[i + 1] : '\0';
            if (c == '/' && next == '*')
            {
                code += ' ';
                in = In::blockComment;
                i += 2;
            }
            else if (c == '/' && next == '/')
            {
                code += ' ';
                if (line.back() == '\\')
                    in = In::lineComment;
                break;
            }
            else if (c == 'R' && next == '"' && (i == 0 || !std::isalnum ((unsigned char) line[i - 1])))
            {
                const auto open = line.find ('(', i + 2);
                if (open == std::string::npos)
                {
                    code += line.substr (i);
                    break;
                }
                rawEnd = ")" + line.substr (i + 2, open - i - 2) + "\"";
                code += line.substr (i, open + 1 - i);
                i = open + 1;
                in = In::rawString;
            }
            else if (c == '"' || c == '\'')
            {
                auto end = i + 1;
                while (end < line.size() && line[end] != c)
                    end += line[end] == '\\' ? std::size_t{2} : std::size_t{1};
                code += line.substr (i, end + 1 - i);
                i = end + 1;
            }
            else
            {
                code += c;
                ++i;
            }
        }
        result.push_back (code);
    }
    return result;
}

std::vector<std::string> codeLinesOf (const std::filesystem::path& file)
{
    juce::StringArray lines;
    juce::File (file.string()).readLines (lines);
    return linesWithoutComments (lines);
}

// What follows "#include" on a line, or nothing for a line that is no include directive
// ("#include_next" and the like included).
std::optional<juce::String> includeOperand (const std::string& line)
{
    const auto trimmed = juce::String (line).trim();
    if (!trimmed.startsWith ("#"))
        return std::nullopt;
    const auto directive = trimmed.substring (1).trimStart();
    if (!directive.startsWith ("include"))
        return std::nullopt;
    const auto rest = directive.substring (7);
    if (rest.isNotEmpty() && !juce::CharacterFunctions::isWhitespace (rest[0]) && rest[0] != '"' && rest[0] != '<')
        return std::nullopt;
    return rest.trimStart();
}

// An include whose header is named by a macro: which file it brings in cannot be read here.
bool namesNoHeader (const juce::String& operand)
{
    return !operand.startsWith ("\"") && !operand.startsWith ("<");
}

// The path under src/ that an include line of `file` (a path under src/) names: a quoted name
// next to the including file first, then from src/ (the include folder); an angle-bracket name
// only when it starts with one of src/'s folders. An empty path for a quoted name of no file in
// the tree (a generated header); nullopt for a line that includes nothing and for the standard
// library, JUCE and the other headers included with angle brackets.
std::optional<std::filesystem::path> includedSourcePath (const std::filesystem::path& sourceRoot,
                                                         const std::filesystem::path& file, const std::string& line)
{
    const auto operand = includeOperand (line);
    if (!operand.has_value() || namesNoHeader (*operand))
        return std::nullopt;
    const auto& rest = *operand;
    const bool quoted = rest.startsWith ("\"");
    const auto name = rest.substring (1).upToFirstOccurrenceOf (quoted ? "\"" : ">", false, false);
    const std::filesystem::path included (name.toStdString());

    if (quoted)
    {
        const auto beside = (file.parent_path() / included).lexically_normal();
        if (firstStep (beside) != ".." && std::filesystem::is_regular_file (sourceRoot / beside))
            return beside;
        if (std::filesystem::is_regular_file (sourceRoot / included))
            return included.lexically_normal();
    }
    // A name that starts with one of src/'s folders is the project's, whether it exists or not.
    if (isSourceLayer (firstStep (included)))
        return included.lexically_normal();
    if (!quoted)
        return std::nullopt;
    return std::filesystem::path{};
}

// Every include under `sourceRoot` that breaks the layering, as "file:line: #include ... (why)",
// in path order. A quoted include that names no file of the tree counts as outside it.
std::vector<std::string> findLayeringFaults (const std::filesystem::path& sourceRoot)
{
    std::vector<std::string> faults;
    for (const auto& file : orlune::test::sourceFilesUnder (sourceRoot))
    {
        const auto lines = codeLinesOf (sourceRoot / file);
        for (std::size_t i = 0; i < lines.size(); ++i)
        {
            const auto& line = lines[i];
            const auto where = file.string() + ":" + std::to_string (i + 1) + ": " + juce::String (line).trim().toStdString();
            if (const auto operand = includeOperand (line); operand.has_value() && namesNoHeader (*operand))
            {
                faults.push_back (where + " (an include through a macro cannot be checked: name the header)");
                continue;
            }
            const auto target = includedSourcePath (sourceRoot, file, line);
            if (!target.has_value())
                continue;
            if (const auto why = layeringFault (firstStep (file), *target))
                faults.push_back (where + " (" + *why + ")");
        }
    }
    return faults;
}

TEST (Layering, RulesForEachPairOfFolders)
{
    struct Case
    {
        const char* from;
        const char* target; // path under src/; "" for a header from outside the tree
        bool allowed;
    };
    const Case cases[] = {
        {"core", "core/JsonValue.h", true},
        {"core", "dsp/voice/ModRoute.h", false},
        {"core", "processor/ParamIDs.h", false},
        {"core", "", false}, // a generated header is outside src/core too
        {"dsp", "core/JsonValue.h", true},
        {"dsp", "dsp/voice/ModRoute.h", true},
        {"intent", "presets/PresetIndex.h", true},
        {"dsp", "processor/audio/Synth.h", false},
        {"keyseal", "ui/foundation/Theme.h", false},
        {"presets", "processor/PluginProcessor.h", false},
        {"intent", "processor/assets/WavetableCatalog.h", false},
        {"online", "app/DevHeldNotes.h", false},
        {"online", "intent/IngestEndpoint.h", false},
        {"online", "core/OutgoingAddress.h", true},
        {"updater", "intent/IngestRequest.h", false},
        {"intent", "online/CatalogRecords.h", true},
        {"updater", "processor/PluginProcessor.h", false},
        {"processor", "intent/IntentRecords.h", true},
        {"processor", "ui/foundation/Theme.h", false},
        {"processor", "app/DevHeldNotes.h", false},
        {"ui", "processor/PluginProcessor.h", true},
        {"ui", "ui/foundation/Theme.h", true},
        {"ui", "", true},
        {"ui", "app/DevHeldNotes.h", false},
        {"app", "ui/foundation/Theme.h", true},
        {"app", "app/DevHeldNotes.h", true},
        // The engine's floors: core, then keyseal and updater, dsp, presets, intent and online.
        {"keyseal", "core/JsonValue.h", true},
        {"keyseal", "dsp/voice/ModRoute.h", false},
        {"keyseal", "updater/SemanticVersion.h", false},
        {"updater", "keyseal/LockInfo.h", false},
        {"updater", "presets/PresetInfo.h", false},
        {"dsp", "keyseal/LockInfo.h", true},
        {"dsp", "presets/PresetInfo.h", false},
        {"dsp", "intent/PromptText.h", false},
        {"presets", "dsp/voice/ModRoute.h", true},
        {"presets", "keyseal/LockInfo.h", true},
        {"presets", "online/CommunityPresetCache.h", false},
        {"presets", "intent/PromptText.h", false},
        {"online", "presets/PresetInfo.h", true},
        {"intent", "dsp/voice/ModRoute.h", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ (!layeringFault (c.from, c.target).has_value(), c.allowed) << c.from << " -> '" << c.target << "'";
}

// A small tree with one include of each kind: the faults are found by the file's folder, the
// name is resolved beside the including file before src/, comments and the standard library
// are passed over.
TEST (Layering, FindsTheFaultsOfATreeAndNamesTheirFiles)
{
    const orlune::test::TempFolder tree;
    const auto write = [&] (const char* path, const char* text)
    {
        const auto file = tree / path;
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText (text));
    };
    write ("core/Table.h", "#pragma once\n#include <vector>\n#include \"core/Other.h\"\n");
    write ("core/Other.h", "#pragma once\n#include \"Table.h\"\n// #include \"dsp/Voice.h\"\n");
    write ("core/Bad.cpp", "#include \"core/Table.h\"\n  #  include \"dsp/Voice.h\"\n");
    write ("dsp/Voice.h", "#pragma once\n#include \"core/Table.h\"\n#include \"Local.h\"\n");
    write ("dsp/Local.h", "#pragma once\n");
    write ("presets/Manager.cpp", "#include \"processor/Host.h\"\n#include <processor/Host.h>\n");
    write ("processor/Host.h", "#pragma once\n#include \"dsp/Voice.h\"\n#include \"ui/Look.h\"\n");
    write ("ui/Look.h", "#pragma once\n#include \"processor/Host.h\"\n#include \"FontData.h\"\n");
    // Any file is read, an inline part as much as a header; a CMake template is not code yet.
    write ("dsp/fx/Shaper.inl", "#include \"processor/PluginProcessor.h\"\n");
    write ("dsp/Config.h.in", "#include \"processor/PluginProcessor.h\"\n");
    // A header named by a macro cannot be checked, so it is a fault of its own.
    write ("ui/Generated.cpp", "#include_next <vector>\n#include ORLUNE_GENERATED_HEADER\n");
    // A comment before or inside the directive leaves it an include; one inside a block comment,
    // a continued line comment or a raw string is none.
    write ("dsp/Comments.cpp", "/* before */ #include \"presets/Manager.h\"\n"
                               "# /* inside */ include \"intent/Prompt.h\"\n"
                               "/* a block\n#include \"ui/Look.h\"\n*/\n"
                               "// continued \\\n#include \"ui/Look.h\"\n"
                               "const char* s = R\"x(\n#include \"ui/Look.h\"\n)x\"; const char* t = \"/*\";\n"
                               "#include \"presets/Manager.h\" // a comment after\n");

    const auto faults = findLayeringFaults (tree.get().getFullPathName().toStdString());
    std::string all;
    for (const auto& fault : faults)
        all += fault + "\n";
    ASSERT_EQ (faults.size(), 9u) << all;
    EXPECT_EQ (faults[0].rfind ("core/Bad.cpp:2: #  include \"dsp/Voice.h\" (src/core includes only", 0), 0u)
        << faults[0];
    EXPECT_EQ (faults[1].rfind ("dsp/Comments.cpp:1: #include \"presets/Manager.h\" (src/dsp may not include "
                                "src/presets, which is not below it in the engine",
                                0),
               0u)
        << faults[1];
    EXPECT_EQ (faults[2].rfind ("dsp/Comments.cpp:2: #   include \"intent/Prompt.h\" (src/dsp may not include src/intent",
                                0),
               0u)
        << faults[2];
    EXPECT_EQ (faults[3].rfind ("dsp/Comments.cpp:11: #include \"presets/Manager.h\" (src/dsp may not include", 0), 0u)
        << faults[3];
    EXPECT_EQ (faults[4].rfind ("dsp/fx/Shaper.inl:1: #include \"processor/PluginProcessor.h\" (src/dsp is engine code",
                                0),
               0u)
        << faults[4];
    EXPECT_EQ (faults[5].rfind ("presets/Manager.cpp:1: #include \"processor/Host.h\" (src/presets is engine code", 0),
               0u)
        << faults[5];
    EXPECT_EQ (faults[6].rfind ("presets/Manager.cpp:2: #include <processor/Host.h>", 0), 0u) << faults[6];
    EXPECT_EQ (faults[7].rfind ("processor/Host.h:3: #include \"ui/Look.h\" (only src/ui and src/app", 0), 0u)
        << faults[7];
    EXPECT_EQ (faults[8].rfind ("ui/Generated.cpp:2: #include ORLUNE_GENERATED_HEADER (an include through a macro", 0),
               0u)
        << faults[8];
}

// The path of includes from `file` (a path under src/) to `target`, `file` first, following the
// project's own files through every header they include; empty when `target` is not reached.
std::vector<std::filesystem::path> includePathTo (const std::filesystem::path& sourceRoot,
                                                  const std::filesystem::path& file,
                                                  const std::filesystem::path& target)
{
    std::vector<std::filesystem::path> queue{file};
    std::vector<std::size_t> cameFrom{0};
    for (std::size_t next = 0; next < queue.size(); ++next)
    {
        if (queue[next] == target)
        {
            std::vector<std::filesystem::path> path;
            for (auto at = next;; at = cameFrom[at])
            {
                path.insert (path.begin(), queue[at]);
                if (at == 0)
                    return path;
            }
        }
        for (const auto& line : codeLinesOf (sourceRoot / queue[next]))
        {
            const auto included = includedSourcePath (sourceRoot, queue[next], line);
            if (included.has_value() && !included->empty() && std::filesystem::is_regular_file (sourceRoot / *included)
                && std::find (queue.begin(), queue.end(), *included) == queue.end())
            {
                queue.push_back (*included);
                cameFrom.push_back (next);
            }
        }
    }
    return {};
}

// Interface files that need one or a few of the processor's features take those features' calls
// interfaces and include their headers alone: neither they nor any header they include reaches
// the whole processor, so a change to another feature's calls rebuilds none of them.
TEST (Layering, FeatureCallersIncludeTheirInterfacesNotTheProcessor)
{
    const std::filesystem::path sources (ORLUNE_SOURCE_DIR);
    const std::filesystem::path processor ("processor/PluginProcessor.h");
    ASSERT_TRUE (std::filesystem::is_regular_file (sources / processor));

    for (const char* caller : {"ui/fx/orluneeq/OrluneEQAnalyzerLink.h", "ui/fx/orluneeq/OrluneEQAnalyzerLink.cpp",
                               "ui/panels/OscillatorPanelSampleSlot.cpp", "ui/panels/OscillatorPanelTableChoice.cpp",
                               "ui/panels/PrismCoreMutation.cpp", "ui/master/MasterReactorPanel.h",
                               "ui/master/MasterReactorPanel.cpp"})
    {
        ASSERT_TRUE (std::filesystem::is_regular_file (sources / caller)) << caller;
        std::string through;
        for (const auto& step : includePathTo (sources, caller, processor))
            through += (through.empty() ? "" : " -> ") + step.generic_string();
        EXPECT_TRUE (through.empty()) << "src/" << caller << " includes the whole processor: " << through;
    }
}

// The includes of the project's own tree: none breaks the layering.
TEST (Layering, SourceTreeKeepsOneDirectionOfDependency)
{
    const std::filesystem::path sources (ORLUNE_SOURCE_DIR);
    ASSERT_TRUE (std::filesystem::is_directory (sources / "core"));

    for (const auto& fault : findLayeringFaults (sources))
        ADD_FAILURE() << fault;
}

// The processor's header keeps to its interface and the parts it holds: a feature's calls grow
// in the feature's own folder, as a base that is already there, not in this header.
TEST (Layering, TheProcessorHeaderStaysSmallAndTakesNoNewBases)
{
    const std::filesystem::path header = std::filesystem::path (ORLUNE_SOURCE_DIR) / "processor/PluginProcessor.h";
    std::ifstream in (header);
    ASSERT_TRUE (in.good()) << header;

    int lines = 0, bases = 0;
    bool inBaseList = false;
    for (std::string line; std::getline (in, line); ++lines)
    {
        if (line.rfind ("class MirewhelpAudioProcessor :", 0) == 0)
            inBaseList = true;
        if (!inBaseList)
            continue;
        for (const char* access : {"public ", "private ", "protected "})
            for (auto at = line.find (access); at != std::string::npos; at = line.find (access, at + 1))
                ++bases;
        if (line.find ('{') != std::string::npos)
            inBaseList = false;
    }
    EXPECT_LT (lines, 400) << "src/processor/PluginProcessor.h has " << lines << " lines";
    EXPECT_LE (bases, 27) << "the processor has " << bases << " bases";
}
} // namespace
