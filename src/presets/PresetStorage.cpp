/*
 * Reads and writes the two files of a preset: the state file, an XML value tree, and its sidecar,
 * a JSON text of name, tags, analysis and user marks. Sidecar reading is forgiving: a missing or
 * wrongly typed member falls back to a default. State writing is strict: the tree is validated,
 * staged beside the target, read back, renamed into place and read once more. A state must be
 * saved before its sidecar, because saveMeta refuses an entry whose state file does not exist.
 * Failures come back as return values and message texts, which the preset manager sorts by their
 * wording.
 */
#include "presets/PresetStorage.h"

#include "core/DisplayText.h"
#include "core/FileReplacement.h"
#include "core/FolderContainment.h"
#include "core/JsonValue.h"
#include "core/ShallowParsing.h"
#include "keyseal/Document.h"
#include "keyseal/KeySealIds.h"
#include "presets/TagNormalization.h"

#include <cmath>
#include <memory>
#include <limits>
#include <unordered_set>

namespace orlune
{
namespace
{
namespace Keys
{
// The sidecar's member names, shared by the writers and the readers below. Changing a text here
// makes the value in existing sidecars read as missing. Some serve in two places: "name" for the
// preset and for a macro, "createdUtc" for the preset and for its generated block.
const juce::Identifier schemaVersion ("schemaVersion");
const juce::Identifier name ("name");
const juce::Identifier author ("author");
const juce::Identifier description ("description");
const juce::Identifier source ("source");
const juce::Identifier packId ("packId");
const juce::Identifier favorite ("favorite");
const juce::Identifier rating ("rating");
const juce::Identifier usageCount ("usageCount");
const juce::Identifier createdUtc ("createdUtc");
const juce::Identifier modifiedUtc ("modifiedUtc");
const juce::Identifier tags ("tags");
const juce::Identifier type ("type");
const juce::Identifier genre ("genre");
const juce::Identifier character ("character");
const juce::Identifier engine ("engine");
const juce::Identifier freeform ("freeform");
const juce::Identifier analysis ("analysis");
const juce::Identifier brightness ("brightness");
const juce::Identifier movement ("movement");
const juce::Identifier noisiness ("noisiness");
const juce::Identifier bassEnergy ("bassEnergy");
const juce::Identifier polyphony ("polyphony");
const juce::Identifier lfoCount ("lfoCount");
const juce::Identifier msegCount ("msegCount");
const juce::Identifier forgeUsed ("forgeUsed");
const juce::Identifier macroUsed ("macroUsed");
const juce::Identifier wtSets ("wtSets");
const juce::Identifier macroSnapshot ("macroSnapshot");
const juce::Identifier value ("value");
const juce::Identifier preview ("preview");
const juce::Identifier audioPath ("audioPath");
const juce::Identifier lengthMs ("lengthMs");
const juce::Identifier lufs ("lufs");
const juce::Identifier generated ("generated");
const juce::Identifier system ("system");
const juce::Identifier generatorVersion ("generatorVersion");
const juce::Identifier intentSchemaVersion ("intentSchemaVersion");
const juce::Identifier recipeSchemaVersion ("recipeSchemaVersion");
const juce::Identifier compilerVersion ("compilerVersion");
const juce::Identifier sourcePromptHash ("sourcePromptHash");
const juce::Identifier sourcePromptRedacted ("sourcePromptRedacted");
const juce::Identifier sourcePresetIds ("sourcePresetIds");
const juce::Identifier candidateReportJson ("candidateReportJson");
const juce::Identifier requiredCapabilities ("requiredCapabilities");
const juce::Identifier requiredRuntimeCapabilities ("requiredRuntimeCapabilities");
} // namespace Keys

// Used for both forms of a state, since a ValueTree's type becomes the tag name of its XML
// element.
const juce::Identifier paramsV2Type ("PARAMS_V2");
const juce::Identifier paramType ("PARAM");
const juce::Identifier paramIdProperty ("id");

// Truncates toward zero into the int range; JSON overflow to infinity saturates.
int truncateToInt (double value)
{
    // The limits below do not catch NaN, and casting it to int is undefined.
    if (std::isnan (value))
        return 0;
    constexpr auto lo = static_cast<double> (std::numeric_limits<int>::min());
    constexpr auto hi = static_cast<double> (std::numeric_limits<int>::max());
    // The limit comes before the cast, as a double outside the int range cannot be cast validly:
    // 3.9 gives 3, -3.9 gives -3 and 1e12 gives 2147483647.
    return static_cast<int> (std::trunc (juce::jlimit (lo, hi, value)));
}

// Callers check isJsonNumber first. Whole numbers stay integers all the way.
int numberToInt (const juce::var& v)
{
    if (v.isInt())
        return static_cast<int> (v);
    // A plain cast would keep just the low bits; limiting first turns 5000000000 into 2147483647.
    if (v.isInt64())
        return static_cast<int> (juce::jlimit<juce::int64> (std::numeric_limits<int>::min(),
                                                            std::numeric_limits<int>::max(),
                                                            static_cast<juce::int64> (v)));
    return truncateToInt (static_cast<double> (v));
}

float getFloat (const juce::var& object, const juce::Identifier& member, float fallback)
{
    // A missing member reads as a void var, which takes the fallback like other values that are
    // not numbers.
    const auto& v = object[member];
    return isJsonNumber (v) ? static_cast<float> (static_cast<double> (v)) : fallback;
}

} // namespace

// The returned var takes over the new object by reference count, so nothing has to delete it.
// tagsFromVar is the counterpart and must know the same five categories.
juce::var PresetStorage::makeTagsVar (const TagSet& tags)
{
    auto* object = new juce::DynamicObject();
    object->setProperty (Keys::type, PresetStorage::makeStringArrayVar (tags.type));
    object->setProperty (Keys::genre, PresetStorage::makeStringArrayVar (tags.genre));
    object->setProperty (Keys::character, PresetStorage::makeStringArrayVar (tags.character));
    object->setProperty (Keys::engine, PresetStorage::makeStringArrayVar (tags.engine));
    object->setProperty (Keys::freeform, PresetStorage::makeStringArrayVar (tags.freeform));
    return object;
}

// A value that is not an object gives five empty lists, so a sidecar without tags needs no case of
// its own.
TagSet PresetStorage::tagsFromVar (const juce::var& object)
{
    TagSet tags;
    if (isJsonObject (object))
    {
        readStringArray (object, Keys::type, tags.type);
        readStringArray (object, Keys::genre, tags.genre);
        readStringArray (object, Keys::character, tags.character);
        readStringArray (object, Keys::engine, tags.engine);
        readStringArray (object, Keys::freeform, tags.freeform);
    }

    // Texts are cut before the list is normalized, so normalizeTags works on the tags in the form
    // they are kept.
    for (auto* list : { &tags.type, &tags.genre, &tags.character, &tags.engine, &tags.freeform })
    {
        for (auto& tag : *list)
            tag = boundedForDisplay (tag);
        normalizeTags (*list);
    }
    return tags;
}

namespace
{
// juce::var has no float type, so the descriptors are widened to double, which loses nothing.
// readAnalysis narrows them again.
juce::var makeAnalysisVar (const AnalysisVector& a)
{
    auto* object = new juce::DynamicObject();
    object->setProperty (Keys::brightness, static_cast<double> (a.brightness));
    object->setProperty (Keys::movement, static_cast<double> (a.movement));
    object->setProperty (Keys::noisiness, static_cast<double> (a.noisiness));
    object->setProperty (Keys::bassEnergy, static_cast<double> (a.bassEnergy));
    object->setProperty (Keys::polyphony, static_cast<double> (a.polyphony));
    object->setProperty (Keys::lfoCount, a.lfoCount);
    object->setProperty (Keys::msegCount, a.msegCount);
    object->setProperty (Keys::forgeUsed, a.forgeUsed);

    juce::Array<juce::var> macros;
    for (auto index : a.macroUsed)
        macros.add (index);
    object->setProperty (Keys::macroUsed, macros);
    object->setProperty (Keys::wtSets, PresetStorage::makeStringArrayVar (a.wtSets));
    return object;
}

// Writes one object per macro in the snapshot's order, which readMacroSnapshot keeps, so a macro's
// position survives a save and a load.
juce::var makeMacroSnapshotVar (const std::vector<MacroSnapshot>& snapshot)
{
    juce::Array<juce::var> macros;
    for (const auto& macro : snapshot)
    {
        auto* object = new juce::DynamicObject();
        object->setProperty (Keys::name, macro.name);
        object->setProperty (Keys::value, static_cast<double> (macro.value));
        macros.add (object);
    }
    return macros;
}

// Takes nothing from the entry: the block has the same values in each sidecar this code writes.
juce::var makePreviewVar()
{
    auto* object = new juce::DynamicObject();
    object->setProperty (Keys::audioPath, juce::String());
    object->setProperty (Keys::lengthMs, 0);
    object->setProperty (Keys::lufs, 0.0);
    return object;
}

// The creation time is a text here and is copied as it stands, unlike the preset's own times,
// which are formatted from juce::Time. generatedFromVar reads the block back.
juce::var makeGeneratedVar (const GeneratedPresetInfo& g)
{
    auto* object = new juce::DynamicObject();
    object->setProperty (Keys::system, g.system);
    object->setProperty (Keys::generatorVersion, g.generatorVersion);
    object->setProperty (Keys::intentSchemaVersion, g.intentSchemaVersion);
    object->setProperty (Keys::recipeSchemaVersion, g.recipeSchemaVersion);
    object->setProperty (Keys::compilerVersion, g.compilerVersion);
    object->setProperty (Keys::sourcePromptHash, g.sourcePromptHash);
    object->setProperty (Keys::sourcePromptRedacted, g.sourcePromptRedacted);

    juce::Array<juce::var> ids;
    for (const auto& id : g.sourcePresetIds)
        ids.add (id);
    object->setProperty (Keys::sourcePresetIds, ids);
    object->setProperty (Keys::candidateReportJson, g.candidateReportJson);
    object->setProperty (Keys::createdUtc, g.createdUtc);
    return object;
}

// Builds the whole text from the entry alone. Members of an existing sidecar that PresetInfo does
// not hold are therefore gone after the next save.
juce::String makeSidecarText (const PresetInfo& entry)
{
    // The counted pointer keeps the object alive while it is filled; the var made from it at the
    // end shares it.
    juce::DynamicObject::Ptr root = new juce::DynamicObject();
    root->setProperty (Keys::schemaVersion, PresetStorage::sidecarSchemaVersion);
    root->setProperty (Keys::name, entry.name);
    root->setProperty (Keys::author, entry.author);
    root->setProperty (Keys::description, entry.description);
    root->setProperty (Keys::source, presetSourceName (entry.source));
    root->setProperty (Keys::packId, entry.packId);
    root->setProperty (Keys::favorite, entry.favorite);
    root->setProperty (Keys::rating, entry.rating);
    root->setProperty (Keys::usageCount, entry.usageCount);
    root->setProperty (Keys::createdUtc, entry.createdUtc.toISO8601 (true));
    root->setProperty (Keys::modifiedUtc, entry.modifiedUtc.toISO8601 (true));
    root->setProperty (Keys::tags, PresetStorage::makeTagsVar (entry.tags));
    root->setProperty (Keys::analysis, makeAnalysisVar (entry.analysis));
    root->setProperty (Keys::macroSnapshot, makeMacroSnapshotVar (entry.macroSnapshot));
    root->setProperty (Keys::preview, makePreviewVar());
    // Left out altogether for a preset that was not generated, because generatedFromVar reads a
    // missing member as no block. An empty object would come back as a block of defaults.
    if (entry.generated.has_value())
        root->setProperty (Keys::generated, makeGeneratedVar (*entry.generated));

    // The feature inventory follows the fixed members. Readers that predate a runtime
    // list get the general list under the runtime key.
    root->setProperty (Keys::requiredCapabilities, PresetStorage::makeStringArrayVar (entry.requiredCapabilities));
    // With general capabilities [x] and no runtime list, both members are written as [x], so a
    // reload fills both lists.
    root->setProperty (Keys::requiredRuntimeCapabilities,
                       PresetStorage::makeStringArrayVar (entry.requiredRuntimeCapabilities.empty()
                                                              ? entry.requiredCapabilities
                                                              : entry.requiredRuntimeCapabilities));

    // Asks for a single line, which saveMeta relies on, and for up to 15 decimal places, more than
    // a float's roughly seven significant digits need for ordinary values.
    return juce::JSON::toString (juce::var (root.get()), true, 15);
}

// Without an analysis object the vector stays as the caller passed it. With one, each field is set
// anew, and members it lacks become 0 or false.
void readAnalysis (const juce::var& root, AnalysisVector& a)
{
    const auto& object = root[Keys::analysis];
    if (! isJsonObject (object))
        return;

    a.brightness = getFloat (object, Keys::brightness, 0.0f);
    a.movement = getFloat (object, Keys::movement, 0.0f);
    a.noisiness = getFloat (object, Keys::noisiness, 0.0f);
    a.bassEnergy = getFloat (object, Keys::bassEnergy, 0.0f);
    a.polyphony = getFloat (object, Keys::polyphony, 0.0f);
    a.lfoCount = PresetStorage::getInt (object, Keys::lfoCount, 0);
    a.msegCount = PresetStorage::getInt (object, Keys::msegCount, 0);
    a.forgeUsed = PresetStorage::getBool (object, Keys::forgeUsed, false);

    // Unsuitable elements are skipped one by one without dropping the list: [0, "x", 2.7] gives 0
    // and 2.
    a.macroUsed.clear();
    if (const auto* macros = object[Keys::macroUsed].getArray())
        for (const auto& element : *macros)
            if (isJsonNumber (element))
                a.macroUsed.push_back (numberToInt (element));

    a.wtSets.clear();
    if (const auto* sets = object[Keys::wtSets].getArray())
        for (const auto& element : *sets)
            if (element.isString())
                a.wtSets.push_back (element.toString());
}

// A missing or wrongly typed member leaves the snapshot alone, while an empty array clears it. An
// object without a name or value still takes its place, with an empty name or 0.
void readMacroSnapshot (const juce::var& root, std::vector<MacroSnapshot>& snapshot)
{
    const auto* macros = root[Keys::macroSnapshot].getArray();
    if (macros == nullptr)
        return;

    snapshot.clear();
    for (const auto& element : *macros)
        if (isJsonObject (element))
            snapshot.push_back ({ PresetStorage::getString (element, Keys::name, {}),
                                  getFloat (element, Keys::value, 0.0f) });
}

// A missing member gives an empty list, since readStringArray clears the target before it looks.
void readCapabilities (const juce::var& root, const juce::Identifier& member, std::vector<juce::String>& target)
{
    PresetStorage::readStringArray (root, member, target);
    normalizeStringVector (target);
}

// Reads the file as text and parses that, so a document cannot pull other files in
// through external DTD or SYSTEM entities; a document nested too deeply is unreadable.
std::unique_ptr<juce::XmlElement> parseXmlFile (const juce::File& file)
{
    return parsing::parseXml (file.loadFileAsString());
}
} // namespace

juce::File PresetStorage::metaFileFor (const juce::File& stateFile)
{
    // An empty File has no folder to put a sibling in; the empty result then fails the existence
    // checks of loadMeta.
    if (stateFile.getFullPathName().isEmpty())
        return {};

    // The last extension is replaced. The sibling is built by name so a preset called "~x"
    // keeps its sidecar beside it.
    const auto fileName = stateFile.getFileName();
    // Only the part after the last dot goes: "Pad.v2.xml" keeps "Pad.v2", and a name without a dot
    // is kept whole. Two state files in one folder that differ only in their last extension would
    // share a sidecar.
    return childFileNamed (stateFile.getParentDirectory(),
                           fileName.substring (0, fileName.lastIndexOfChar ('.') >= 0 ? fileName.lastIndexOfChar ('.')
                                                                                      : fileName.length())
                               + metaFileExtension);
}

// What can be said of a preset from its state file alone. loadMeta starts from this entry and lets
// the sidecar override it, so these values are also the fallbacks for members the sidecar lacks.
PresetInfo PresetStorage::makeMinimalMeta (const juce::File& stateFile)
{
    PresetInfo entry;
    entry.stateFile = stateFile;
    entry.metaFile = metaFileFor (stateFile);
    entry.name = stateFile.getFileNameWithoutExtension();
    entry.author = "Unknown";
    // The last modification stands in for both times, so a preset without a sidecar can still be
    // sorted by date.
    entry.createdUtc = stateFile.getLastModificationTime();
    entry.modifiedUtc = entry.createdUtc;
    return entry;
}

// Never reports a failure: the result gets poorer instead, from the full sidecar down to the
// minimal entry and then to bare paths and a name. Callers that must know whether the files exist
// have to check for themselves.
PresetInfo PresetStorage::loadMeta (const juce::File& stateFile)
{
    if (! stateFile.existsAsFile())
    {
        // With no file there is no modification time to take, so the times and the author keep
        // PresetInfo's defaults.
        PresetInfo bare;
        bare.stateFile = stateFile;
        bare.metaFile = metaFileFor (stateFile);
        bare.name = stateFile.getFileNameWithoutExtension();
        return bare;
    }

    auto entry = makeMinimalMeta (stateFile);
    if (! entry.metaFile.existsAsFile())
        return entry;

    // A file that cannot be read also gives an empty text, so it is treated like an empty sidecar.
    const auto text = entry.metaFile.loadFileAsString();
    if (text.isEmpty())
        return entry;

    // Text that parses to something other than an object, such as a bare list, has no members to
    // read and counts as no sidecar.
    const auto root = parsing::parseJson (text);
    if (! isJsonObject (root))
        return entry;

    // Texts that are drawn keep what the catalog's texts keep: a name of megabytes would be
    // measured and drawn whole in every menu and list row.
    entry.name = boundedForDisplay (getString (root, Keys::name, entry.name));
    entry.author = boundedForDisplay (getString (root, Keys::author, entry.author));
    entry.description = boundedForDisplay (getString (root, Keys::description, entry.description));
    // Set only from a text; otherwise the default source stays. A text that names no known source
    // becomes User.
    if (const auto& source = root[Keys::source]; source.isString())
        entry.source = presetSourceFromName (source.toString());
    entry.packId = boundedForDisplay (getString (root, Keys::packId, entry.packId));
    entry.favorite = getBool (root, Keys::favorite, entry.favorite);
    if (const auto& rating = root[Keys::rating]; isJsonNumber (rating))
        entry.rating = static_cast<double> (rating);
    entry.usageCount = getInt (root, Keys::usageCount, entry.usageCount);
    entry.createdUtc = getTimeIso (root, Keys::createdUtc, entry.createdUtc);
    entry.modifiedUtc = getTimeIso (root, Keys::modifiedUtc, entry.modifiedUtc);
    // The tags are replaced as a whole, so a sidecar without them gives empty lists.
    entry.tags = tagsFromVar (root[Keys::tags]);
    readAnalysis (root, entry.analysis);
    readMacroSnapshot (root, entry.macroSnapshot);
    entry.generated = generatedFromVar (root[Keys::generated]);
    readCapabilities (root, Keys::requiredCapabilities, entry.requiredCapabilities);
    readCapabilities (root, Keys::requiredRuntimeCapabilities, entry.requiredRuntimeCapabilities);
    return entry;
}

// On failure the reason goes to `error`, which may be null. On success `error` is left untouched,
// so callers must go by the returned value and not by the text.
bool PresetStorage::saveMeta (const PresetInfo& entry, juce::String* error)
{
    const auto fail = [error] (const juce::String& why)
    {
        if (error != nullptr)
            *error = why;
        return false;
    };

    // Keeps a sidecar from being written for a preset that is not there. It also fixes the order
    // for callers: saveStateTree first, then this.
    if (! entry.stateFile.existsAsFile())
        return fail (entry.stateFile.getFullPathName() + ": the preset file does not exist.");

    // An existing sidecar is updated where the entry says it is; otherwise the path is derived
    // from the state file, whatever the entry's own path was.
    const auto target = entry.metaFile.existsAsFile() ? entry.metaFile : metaFileFor (entry.stateFile);
    const auto text = makeSidecarText (entry);

    // Noted before the file is created, so the cleanup below deletes only a sidecar this call made
    // and never one that held the user's marks before.
    const bool createdHere = ! target.exists();
    if (createdHere)
        if (const auto created = target.create(); created.failed())
            return fail (target.getFullPathName() + ": " + created.getErrorMessage() + ".");

    // One line: the text is the same whatever the line ends.
    const auto replaced = replaceFileWithText (target, text);
    if (replaced.wasOk())
        return true;

    // Leave no empty sidecar behind when the first write of it failed.
    if (createdHere)
        target.deleteFile();
    return fail (replaced.getErrorMessage() + ".");
}

// An invalid tree stands for a missing file as well as for one that does not parse;
// whyStateFileGivesNoTree tells them apart. The content is not validated here, which is why
// saveStateTree runs validateStateTree on each tree it reads back.
juce::ValueTree PresetStorage::loadStateTree (const juce::File& stateFile)
{
    if (! stateFile.existsAsFile())
        return {};

    const auto xml = parseXmlFile (stateFile);
    if (xml == nullptr)
        return {};
    return juce::ValueTree::fromXml (*xml);
}

namespace
{
// The first fault among the PARAM children's ids: a missing or a repeated one.
template <typename Children, typename IdOf>
std::optional<PresetStateValidation> findParamIdFault (const Children& children, const IdOf& idOf)
{
    // Ids are compared exactly, so two that differ only in case are not duplicates.
    std::unordered_set<juce::String> seenIds;
    for (const auto& child : children)
    {
        // idOf has three answers: no value for a child that is not a PARAM, which is skipped; an
        // empty text for a PARAM without an id; or the id itself. This lets one loop serve both
        // value trees and XML elements.
        const auto id = idOf (child);
        if (! id.has_value())
            continue;
        if (id->isEmpty())
            return PresetStateValidation { 3, "Preset contains a PARAM without an id." };
        // insert reports false when the id is already in the set. For the ids a, b, a the fault is
        // found at the third child.
        if (! seenIds.insert (*id).second)
            return PresetStateValidation { 3, "Preset contains duplicate PARAM id '" + *id + "'." };
    }
    return std::nullopt;
}

// The lock tree must compile; the scratch runtime (large, so on the heap) is discarded.
PresetStateValidation compileLocks (const juce::ValueTree& state)
{
    const auto scratch = std::make_unique<ORLUNE::KeySeal::Runtime>();
    ORLUNE::KeySeal::CompileDiagnostics diagnostics;
    if (! ORLUNE::KeySeal::Document::compile (state, *scratch, &diagnostics))
    {
        const auto joined = diagnostics.errors.joinIntoString (" ").trim();
        // The compiler's errors are joined into one line. The fixed text covers a failure that
        // brought no errors, so the message is never empty.
        return { 4, joined.isNotEmpty() ? joined : juce::String ("KEY SEAL semantic validation failed.") };
    }
    return {};
}
} // namespace

// The checks run from cheap to costly and the first fault ends them, so the locks are compiled
// only for a tree whose root and ids are in order. validateStateXml applies the same rules to XML,
// and a rule changed in one must be changed in the other.
PresetStateValidation PresetStorage::validateStateTree (const juce::ValueTree& state)
{
    if (! state.isValid())
        return { 1, "Preset state is not a valid ValueTree." };

    if (state.getType() != paramsV2Type)
        return { 2, "Preset state root is '" + state.getType().toString() + "', expected 'PARAMS_V2'." };

    const auto fault = findParamIdFault (state, [] (const juce::ValueTree& child) -> std::optional<juce::String> {
        if (child.getType() != paramType)
            return std::nullopt;
        // A missing property is a void var whose text is empty, so it is reported as a PARAM
        // without an id.
        return child.getProperty (paramIdProperty).toString();
    });
    if (fault.has_value())
        return *fault;

    return compileLocks (state);
}

// Checks a parsed file without building a value tree of the whole sound. Code 1 cannot occur here,
// since an element always exists.
PresetStateValidation PresetStorage::validateStateXml (const juce::XmlElement& state)
{
    if (! state.hasTagName (paramsV2Type.toString()))
        return { 2, "Preset state root is '" + state.getTagName() + "', expected 'PARAMS_V2'." };

    const auto fault = findParamIdFault (state.getChildIterator(),
                                         [] (const juce::XmlElement* child) -> std::optional<juce::String> {
                                             if (! child->hasTagName (paramType.toString()))
                                                 return std::nullopt;
                                             // A missing attribute gives an empty text, the same
                                             // answer as in validateStateTree.
                                             return child->getStringAttribute (paramIdProperty);
                                         });
    if (fault.has_value())
        return *fault;

    // Compiling reads only the lock child, so a root holding just that child stands in for
    // the whole sound.
    juce::ValueTree locksOnly (paramsV2Type);
    // When there is no lock child the root stays empty and is compiled all the same, so that case
    // is judged by the same code.
    if (const auto* keySeal = state.getChildByName (ORLUNE::KeySeal::Ids::keySeal))
        locksOnly.appendChild (juce::ValueTree::fromXml (*keySeal), nullptr);
    return compileLocks (locksOnly);
}

// Meant to be called after a load gave nothing. It looks at the file again, so it describes the
// file as it is now: missing, then not openable, and otherwise the text for content that does not
// parse.
juce::String PresetStorage::whyStateFileGivesNoTree (const juce::File& stateFile)
{
    if (! stateFile.existsAsFile())
        return stateFile.getFullPathName() + ": no such file.";
    // The stream is opened only for the system's reason and is closed again at the end of this
    // statement.
    if (juce::FileInputStream in (stateFile); in.failedToOpen())
        return stateFile.getFullPathName() + ": " + in.getStatus().getErrorMessage() + ".";
    return unparsableStateMessage;
}

// No value means that there was nothing to judge, because the file is missing or does not parse. A
// file that parsed always gives a result, whose code tells whether it is valid.
std::optional<PresetStateValidation> PresetStorage::readAndValidateStateFile (const juce::File& stateFile)
{
    if (! stateFile.existsAsFile())
        return std::nullopt;
    const auto xml = parseXmlFile (stateFile);
    if (xml == nullptr)
        return std::nullopt;
    return validateStateXml (*xml);
}

// Returns true only after the target itself has been read back and validated. A failure before the
// rename leaves an existing preset as it was; the two checks after the rename run with the new
// file already in place.
bool PresetStorage::saveStateTree (const juce::File& target, const juce::ValueTree& state, juce::String* error)
{
    // Cleared first, so a text left from an earlier call is not taken for this one's.
    if (error != nullptr)
        error->clear();

    const auto fail = [error] (const juce::String& message)
    {
        if (error != nullptr)
            *error = message;
        return false;
    };

    if (target.getFullPathName().isEmpty())
        return fail ("Preset destination path is empty.");

    // The wording of these messages matters: PresetManager's writeFailure reports InvalidState
    // when one contains "validation", "parse" or "ValueTree", and IoError when it starts with
    // "Could not ". A reworded message can change the status the user interface gets.
    if (const auto check = validateStateTree (state); ! check.isValid())
        return fail ("Preset state failed pre-save validation: " + check.message);

    const auto xml = state.createXml();
    if (xml == nullptr)
        return fail ("Preset state could not be serialized to XML.");

    // Each failure of the file system names the file or folder and the system's reason.
    const auto because = [] (const juce::String& reason) { return " " + reason + "."; };

    // Comes after validation and serialization, so a state that cannot be saved does not leave a
    // new folder behind.
    const auto folder = target.getParentDirectory();
    if (! folder.isDirectory())
        if (const auto created = createFolderWithParents (folder); created.failed())
            return fail ("Could not create preset directory: " + created.getErrorMessage() + ".");

    // A hidden staging file, so a scan running meanwhile never lists it. Its destructor
    // removes it on every failure path.
    juce::TemporaryFile staged (target, juce::TemporaryFile::useHiddenFile);
    {
        // Names the target and not the hidden staging file. The status may hold no error, hence
        // the fixed words in its place.
        const auto writeFailed = [&] (const juce::Result& status)
        {
            return fail (juce::String ("Could not write staged preset state.")
                         + because (target.getFullPathName() + ": "
                                    + (status.failed() ? status.getErrorMessage() : juce::String ("write failed"))));
        };
        // The stream lives only in this block. It must be closed before the staged file is read
        // back and renamed, since some systems, Windows among them, refuse to rename a file that
        // is open for writing.
        juce::FileOutputStream out (staged.getFile());
        if (! out.openedOk())
            return writeFailed (out.getStatus());
        xml->writeTo (out, {});
        // Pushes out the buffered bytes before the status is read. Otherwise a full disk might
        // show only when the stream closes, after the check.
        out.flush();
        if (out.getStatus().failed())
            return writeFailed (out.getStatus());
    }

    // Read with the same function that loads presets, so what passes here can be loaded later. A
    // tree nested too deeply for the parser, for example, can be written but fails here, while the
    // old preset is still untouched.
    const auto stagedTree = loadStateTree (staged.getFile());
    if (! stagedTree.isValid())
        return fail ("Staged preset did not parse after serialization.");
    if (const auto check = validateStateTree (stagedTree); ! check.isValid())
        return fail ("Staged preset failed disk round-trip validation: " + check.message);

    // The staging file sits in the target's own folder, so the rename stays within one volume.
    // Afterwards the temporary file's destructor finds nothing left to remove.
    if (const auto replaced = renameOver (staged.getFile(), target); replaced.failed())
        return fail ("Could not atomically replace the preset state file." + because (replaced.getErrorMessage()));

    // Checks the file under its final name, so success speaks for what is on disk and not only for
    // the staged copy.
    const auto committed = loadStateTree (target);
    if (! committed.isValid())
        return fail ("Committed preset could not be parsed from disk.");
    if (const auto check = validateStateTree (committed); ! check.isValid())
        return fail ("Committed preset failed validation: " + check.message);

    return true;
}

// No value means that the preset has no generated block. An object with no members still counts as
// one, with the default system name and empty texts.
std::optional<GeneratedPresetInfo> PresetStorage::generatedFromVar (const juce::var& value)
{
    if (! isJsonObject (value))
        return std::nullopt;

    GeneratedPresetInfo g;
    g.system = getString (value, Keys::system, "OrluneIntentEngine");
    g.generatorVersion = getString (value, Keys::generatorVersion, {});
    g.intentSchemaVersion = getString (value, Keys::intentSchemaVersion, {});
    g.recipeSchemaVersion = getString (value, Keys::recipeSchemaVersion, {});
    g.compilerVersion = getString (value, Keys::compilerVersion, {});
    g.sourcePromptHash = getString (value, Keys::sourcePromptHash, {});
    g.sourcePromptRedacted = getString (value, Keys::sourcePromptRedacted, {});

    // Goes through a vector because that is what readStringArray fills; entries that are not texts
    // are dropped on the way.
    std::vector<juce::String> ids;
    readStringArray (value, Keys::sourcePresetIds, ids);
    for (const auto& id : ids)
        g.sourcePresetIds.add (id);

    // The report stays a text inside the JSON and is not parsed here.
    g.candidateReportJson = getString (value, Keys::candidateReportJson, {});
    g.createdUtc = getString (value, Keys::createdUtc, {});
    return g;
}

// Takes texts only and converts nothing: a name given as the number 5 yields the fallback. An
// `object` that is not an object has no members, so it yields the fallback too.
juce::String PresetStorage::getString (const juce::var& object, const juce::Identifier& member,
                                       const juce::String& fallback)
{
    const auto& v = object[member];
    return v.isString() ? v.toString() : fallback;
}

// Fractions are cut and large numbers limited by numberToInt, so 2.9 gives 2.
int PresetStorage::getInt (const juce::var& object, const juce::Identifier& member, int fallback)
{
    const auto& v = object[member];
    return isJsonNumber (v) ? numberToInt (v) : fallback;
}

// Only true and false count; a 1 in the sidecar gives the fallback.
bool PresetStorage::getBool (const juce::var& object, const juce::Identifier& member, bool fallback)
{
    const auto& v = object[member];
    return v.isBool() ? static_cast<bool> (v) : fallback;
}

// The fallback serves a member that is missing or not a text; loadMeta passes the state file's
// modification time for it.
juce::Time PresetStorage::getTimeIso (const juce::var& object, const juce::Identifier& member, juce::Time fallback)
{
    const auto& v = object[member];
    return v.isString() ? juce::Time::fromISO8601 (v.toString()) : fallback;
}

void PresetStorage::readStringArray (const juce::var& object, const juce::Identifier& member,
                                     std::vector<juce::String>& target)
{
    // Cleared even when the member is missing, so old content never survives a read. Order and
    // repeats are kept: ["a", 1, "b", "a"] gives a, b, a.
    target.clear();
    if (const auto* elements = object[member].getArray())
        for (const auto& element : *elements)
            if (element.isString())
                target.push_back (element.toString());
}

// An empty list becomes an empty array and not a void value, so the member is still written as a
// list.
juce::var PresetStorage::makeStringArrayVar (const std::vector<juce::String>& values)
{
    juce::Array<juce::var> array;
    array.ensureStorageAllocated (static_cast<int> (values.size()));
    for (const auto& value : values)
        array.add (value);
    return array;
}
} // namespace orlune
