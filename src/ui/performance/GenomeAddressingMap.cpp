/*
 * Fills the bridge's table of parameter texts, keyed by id, from a JSON catalog, and maps region
 * names to colours. loadAddressingMap tries the paths given by two environment variables and
 * otherwise takes the embedded catalog; both kinds of text go through readCatalog, which gives
 * back rows or an error message. The first replacement file that can be read is final: if its
 * content is rejected, the load fails and does not fall back to the embedded catalog. The embedded
 * catalog is parsed once and shared, whereas a replacement is read again on each load.
 */
#include "core/ShallowParsing.h"
#include "ui/performance/GenomeSemanticModelBridge.h"

#include <sys/stat.h>

#include <memory>

// The embedded catalog (written at build time from the parameter layout). Declared here rather
// than through the generated header, so that this library compiles before the catalog exists.
namespace OrluneAddressingMapData
{
const char* getNamedResource (const char* resourceNameUTF8, int& dataSizeInBytes);
} // namespace OrluneAddressingMapData

namespace orlune::performance
{
namespace
{
using Rows = std::unordered_map<std::string, GenomeSemanticModelBridge::AddressingMetadata>;

// The outcome of reading one catalog text: its rows, or the message of the failed step.
struct CatalogRead
{
    Rows rows;
    juce::String error;
};

CatalogRead readCatalog (const juce::String& text, const juce::String& source)
{
    CatalogRead read;
    if (text.isEmpty())
    {
        read.error = "ADDRESSING_MAP.json BinaryData resource not found; regenerate the build project after adding "
                     "ADDRESSING_MAP.json to the application's resources";
        return read;
    }
    const auto root = orlune::parsing::parseJson (text);
    auto* object = root.getDynamicObject();
    if (object == nullptr)
    {
        read.error = "ADDRESSING_MAP.json did not parse as an object: " + source;
        return read;
    }
    // Only an explicit boolean false rejects the catalog; a missing validation block, or a PASS of
    // another type, lets it through.
    const auto pass = root["validation"]["PASS"];
    if (pass.isBool() && ! (bool)pass)
    {
        read.error = "ADDRESSING_MAP.json validation.PASS is false";
        return read;
    }
    const auto* parameters = root["parameters"].getArray();
    if (parameters == nullptr)
    {
        read.error = "ADDRESSING_MAP.json has no parameters array";
        return read;
    }
    read.rows.reserve ((size_t)parameters->size());
    for (const auto& element : *parameters)
    {
        if (! element.isObject())
            continue;
        const auto id = element["id"].toString();
        if (id.isEmpty())
            continue;
        // When an id occurs twice, the later element replaces the earlier one. The texts are
        // matched to the members of AddressingMetadata by position, so the two orders must agree;
        // an absent property becomes an empty text.
        read.rows[id.toStdString()] = {element["display"].toString(), element["region"].toString(),
                                       element["control_type"].toString(), element["range_or_choices"].toString(),
                                       element["default"].toString()};
    }
    if (read.rows.empty())
        read.error = "ADDRESSING_MAP.json produced zero metadata entries";
    return read;
}

// The embedded catalog cannot change while the process runs: it is read once.
const CatalogRead& embeddedCatalog()
{
    static const CatalogRead read = []
    {
        int size = 0;
        const auto* data = OrluneAddressingMapData::getNamedResource ("ADDRESSING_MAP_json", size);
        // A missing or empty resource becomes an empty text, which readCatalog reports as not
        // found.
        const auto text = data != nullptr && size > 0 ? juce::String::fromUTF8 (data, size) : juce::String();
        return readCatalog (text, GenomeSemanticModelBridge::embeddedSourceLabel);
    }();
    return read;
}

juce::File fileFromPath (const juce::String& path)
{
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

// The whole text of a regular file of at most the limit; false for anything else (a device, a
// pipe, a directory, a file too large or unreadable), which counts as no file.
bool readReplacement (const juce::File& file, juce::String& text)
{
    struct stat info{};
    // The type is checked before opening because opening a pipe can block until a writer appears.
    // stat follows symbolic links, so a link to a regular file passes.
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode)
        || info.st_size > GenomeSemanticModelBridge::maxReplacementBytes)
        return false;
    juce::FileInputStream stream (file);
    if (! stream.openedOk())
        return false;
    juce::MemoryBlock block;
    // One byte beyond the limit is requested, so a file that grew after the stat call is refused
    // below instead of being cut short.
    stream.readIntoMemoryBlock (block, (ssize_t)GenomeSemanticModelBridge::maxReplacementBytes + 1);
    if ((std::int64_t)block.getSize() > GenomeSemanticModelBridge::maxReplacementBytes)
        return false;
    text = juce::String::createStringFromData (block.getData(), (int)block.getSize());
    return true;
}
} // namespace

bool GenomeSemanticModelBridge::loadAddressingMap()
{
    // Clearing first means that a failed load leaves no rows of an earlier one behind.
    addressing.clear();

    juce::StringArray candidates;
    const auto direct = juce::SystemStats::getEnvironmentVariable ("ORLUNE_ADDRESSING_MAP_JSON", {});
    if (direct.isNotEmpty())
        candidates.add (fileFromPath (direct).getFullPathName());
    const auto livingDir = juce::SystemStats::getEnvironmentVariable ("ORLUNE_LIVING_GENOME_DIR", {});
    if (livingDir.isNotEmpty())
    {
        const auto dir = fileFromPath (livingDir);
        // The variable may also name the catalog file itself: a path that is not a directory is
        // taken as it stands.
        candidates.add (dir.isDirectory()
                            ? dir.getChildFile ("01_PROGRAM_current_spine").getChildFile ("contracts").getChildFile ("ADDRESSING_MAP.json").getFullPathName()
                            : dir.getFullPathName());
    }
    candidates.removeEmptyStrings();
    candidates.removeDuplicates (false);

    juce::String text;
    bool chosen = false;
    for (const auto& path : candidates)
        if ((chosen = readReplacement (juce::File (path), text)))
        {
            addressingPath = addressingSource = path;
            break;
        }

    const CatalogRead* read = nullptr;
    CatalogRead replacement;
    if (chosen)
    {
        replacement = readCatalog (text, addressingSource);
        read = &replacement;
    }
    else
    {
        addressingPath.clear();
        addressingSource = embeddedSourceLabel;
        read = &embeddedCatalog();
    }
    if (read->error.isNotEmpty())
    {
        fail (read->error);
        return false;
    }
    // The rows are copied, since read may point at the embedded catalog that later loads share.
    addressing = read->rows;
    return true;
}

GenomeSemanticModelBridge::RegionColour GenomeSemanticModelBridge::regionColorFor (const juce::String& region)
{
    struct Entry
    {
        // Entries with fewer than three names leave null pointers at the end, which the search
        // loop has to skip.
        std::array<const char*, 3> names;
        RegionColour colour;
    };
    static const Entry table[] = {
        {{"OSC", "DELTA_FM", "MIXER"}, {0.0f, 0.78f, 1.0f}},
        {{"FILTER"}, {1.0f, 0.5f, 0.035f}},
        {{"ENV_MSEG"}, {0.78f, 0.22f, 1.0f}},
        {{"LFO", "MOD_MATRIX", "MACRO"}, {0.035f, 0.82f, 0.26f}},
        {{"FX", "DELAY"}, {1.0f, 0.18f, 0.035f}},
        {{"GLOBAL"}, {0.0f, 0.58f, 0.70f}},
        {{"ZUZORUDIV", "ARP"}, {0.16f, 0.32f, 0.36f}},
    };
    for (const auto& entry : table)
        for (const auto* name : entry.names)
            if (name != nullptr && region.equalsIgnoreCase (name))
                return entry.colour;
    return {0.04f, 0.72f, 0.86f};
}
} // namespace orlune::performance
