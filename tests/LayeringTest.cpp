#include "support/SourceFiles.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace
{
// One direction of dependency between the folders under src/: src/core is the ground floor and
// includes nothing of the project outside itself; the engine (dsp, keyseal, presets, intent,
// online, updater) sits on it and knows nothing of the processor, the interface or the app;
// src/processor puts the engine together; src/ui sits on top; src/app wires the two. Within the
// engine, the network clients (online, updater) do not include the prompt-to-patch engine
// (intent): what they share with its uploader lives in src/core. The engine library does not
// link the UI library, so an included inline UI header would otherwise hide the breach until
// link time.
bool isEngineLayer (const std::string& layer)
{
    for (const auto* engine : {"dsp", "keyseal", "presets", "intent", "online", "updater"})
        if (layer == engine)
            return true;
    return false;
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
    if (toLayer == "ui" && fromLayer != "ui" && fromLayer != "app")
        return "only src/ui and src/app may include src/ui";
    if (toLayer == "app" && fromLayer != "app")
        return std::string ("only src/app may include src/app");
    return std::nullopt;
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
        juce::StringArray lines;
        juce::File ((sourceRoot / file).string()).readLines (lines);
        for (int i = 0; i < lines.size(); ++i)
        {
            const auto line = lines[i].toStdString();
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

    const auto faults = findLayeringFaults (tree.get().getFullPathName().toStdString());
    std::string all;
    for (const auto& fault : faults)
        all += fault + "\n";
    ASSERT_EQ (faults.size(), 6u) << all;
    EXPECT_EQ (faults[0].rfind ("core/Bad.cpp:2: #  include \"dsp/Voice.h\" (src/core includes only", 0), 0u)
        << faults[0];
    EXPECT_EQ (faults[1].rfind ("dsp/fx/Shaper.inl:1: #include \"processor/PluginProcessor.h\" (src/dsp is engine code",
                                0),
               0u)
        << faults[1];
    EXPECT_EQ (faults[2].rfind ("presets/Manager.cpp:1: #include \"processor/Host.h\" (src/presets is engine code", 0),
               0u)
        << faults[2];
    EXPECT_EQ (faults[3].rfind ("presets/Manager.cpp:2: #include <processor/Host.h>", 0), 0u) << faults[3];
    EXPECT_EQ (faults[4].rfind ("processor/Host.h:3: #include \"ui/Look.h\" (only src/ui and src/app", 0), 0u)
        << faults[4];
    EXPECT_EQ (faults[5].rfind ("ui/Generated.cpp:2: #include ORLUNE_GENERATED_HEADER (an include through a macro", 0),
               0u)
        << faults[5];
}

// The includes of the project's own tree: none breaks the layering.
TEST (Layering, SourceTreeKeepsOneDirectionOfDependency)
{
    const std::filesystem::path sources (ORLUNE_SOURCE_DIR);
    ASSERT_TRUE (std::filesystem::is_directory (sources / "core"));

    for (const auto& fault : findLayeringFaults (sources))
        ADD_FAILURE() << fault;
}
} // namespace
