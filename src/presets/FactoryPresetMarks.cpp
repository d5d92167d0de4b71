/*
 * Keeps the user's marks on factory presets in one JSON file, apart from the presets and keyed by
 * state file name. load reads the file into a map, and applyTo lays a mark's set fields over a
 * preset entry, where an unset field leaves the preset's own value. record merges one edit into
 * the file's present content under a lock, and the map takes the result only once it is written. A
 * file that cannot be read is moved aside; if that fails, record refuses to write until load runs
 * again.
 */
#include "presets/FactoryPresetMarks.h"

#include "core/DamagedFileAside.h"
#include "core/ExclusiveFileLock.h"
#include "core/FileReplacement.h"
#include "core/JsonValue.h"
#include "core/OneLineJson.h"
#include "core/ShallowParsing.h"
#include "presets/PresetStorage.h"

#include <iostream>
#include <utility>

namespace orlune
{
namespace
{
namespace Keys
{
// These names are the file format: with one changed, marks already saved under the old name would
// no longer be found.
const juce::Identifier schemaVersion ("schemaVersion");
const juce::Identifier presets ("presets");
const juce::Identifier file ("file");
const juce::Identifier favorite ("favorite");
const juce::Identifier rating ("rating");
const juce::Identifier description ("description");
const juce::Identifier tags ("tags");
const juce::Identifier modifiedUtc ("modifiedUtc");
} // namespace Keys

using Marks = std::map<juce::String, FactoryPresetMarks::Mark>;

// How long a write waits for another window's write of the same file; each takes milliseconds.
constexpr int lockWaitMs = 2000;

// The text of the file when it is UTF-8 (a byte-order mark allowed); nothing otherwise.
std::optional<juce::String> readUtf8 (const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (! file.existsAsFile() || ! file.loadFileAsData (bytes))
        return std::nullopt;
    const auto* data = static_cast<const char*> (bytes.getData());
    auto size = (int) bytes.getSize();
    // The mark's three bytes are skipped so that the JSON text starts at its first character; the
    // size is tested first because a shorter file has no three bytes to compare.
    if (size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (data))
    {
        data += 3;
        size -= 3;
    }
    if (! juce::CharPointer_UTF8::isValidString (data, size))
        return std::nullopt;
    return juce::String::fromUTF8 (data, size);
}

// The marks of a file in the form `write` gives it; nothing for any other text. Members of
// another type than written are passed over, members not known are ignored.
std::optional<Marks> parseMarks (const juce::String& text)
{
    // Blank text counts as a file without marks, not as a damaged one, so it is not moved aside.
    if (text.trim().isEmpty())
        return Marks {};

    const auto root = parsing::parseJson (text);
    const auto* presets = isJsonObject (root) ? root[Keys::presets].getArray() : nullptr;
    if (presets == nullptr)
        return std::nullopt;

    Marks read;
    for (const auto& element : *presets)
    {
        const auto& name = element[Keys::file];
        // One entry without a usable name makes the whole file unreadable. It is then set aside in
        // full, where passing over the entry would lose it at the next write.
        if (! isJsonObject (element) || ! name.isString() || name.toString().isEmpty())
            return std::nullopt;

        // A name that appears twice shares one mark: the later entry overrides the fields it has
        // and leaves the others from the earlier one.
        auto& mark = read[name.toString()];
        if (const auto& v = element[Keys::favorite]; v.isBool())
            mark.favorite = (bool) v;
        if (const auto& v = element[Keys::rating]; isJsonNumber (v))
            mark.rating = jsonToDouble (v);
        if (const auto& v = element[Keys::description]; v.isString())
            mark.description = v.toString();
        if (const auto& v = element[Keys::tags]; isJsonObject (v))
            mark.tags = PresetStorage::tagsFromVar (v);
        if (const auto& v = element[Keys::modifiedUtc]; v.isString())
            mark.modifiedUtc = juce::Time::fromISO8601 (v.toString());
    }
    return read;
}

// Leaves unset fields out, so parseMarks gives them back unset and the preset's own values keep
// showing through.
juce::String makeMarksText (const Marks& marks)
{
    juce::Array<juce::var> presets;
    for (const auto& [name, mark] : marks)
    {
        auto* element = new juce::DynamicObject();
        element->setProperty (Keys::file, name);
        if (mark.favorite.has_value())
            element->setProperty (Keys::favorite, *mark.favorite);
        if (mark.rating.has_value())
            element->setProperty (Keys::rating, *mark.rating);
        if (mark.description.has_value())
            element->setProperty (Keys::description, *mark.description);
        if (mark.tags.has_value())
            element->setProperty (Keys::tags, PresetStorage::makeTagsVar (*mark.tags));
        if (mark.modifiedUtc.has_value())
            element->setProperty (Keys::modifiedUtc, mark.modifiedUtc->toISO8601 (true));
        // The array's var takes a reference to the object and from then on owns it.
        presets.add (element);
    }

    juce::DynamicObject::Ptr root = new juce::DynamicObject();
    root->setProperty (Keys::schemaVersion, FactoryPresetMarks::schemaVersion);
    root->setProperty (Keys::presets, presets);
    return toOneLineJson (juce::var (root.get()));
}
} // namespace

void FactoryPresetMarks::load (const juce::File& markFile)
{
    // Everything from an earlier load is reset first, including the block on writing. A file that
    // does not exist is no problem and leaves the map empty.
    file = markFile;
    marks.clear();
    fileIsOurs = true;
    loadProblem.clear();
    if (file.getFullPathName().isEmpty() || ! file.exists())
        return;

    if (auto read = readFile(); read.has_value())
        marks = std::move (*read);
    else
        setAsideUnreadableFile ("the marks you make from now on are saved anew.");
}

// Shared by load and record, so both judge a file readable by the same test.
std::optional<std::map<juce::String, FactoryPresetMarks::Mark>> FactoryPresetMarks::readFile() const
{
    const auto text = readUtf8 (file);
    return text.has_value() ? parseMarks (*text) : std::nullopt;
}

// Returns true when the file was moved away and a new one may be written. On false the unreadable
// file is still in place, and fileIsOurs keeps record from replacing it.
bool FactoryPresetMarks::setAsideUnreadableFile (const juce::String& whatFollows)
{
    const auto opening = "Your marks on factory presets (hearts, ratings, descriptions and tags) could not be read from "
                         + file.getFullPathName() + ".";
    const auto aside = keepAsideAsDamaged (file);
    if (aside.has_value())
    {
        loadProblem = opening + " The file was kept as " + aside->getFullPathName() + "; " + whatFollows;
    }
    else
    {
        fileIsOurs = false;
        loadProblem = opening + " It could not be moved aside and is left as it is: until it is repaired or"
                                " removed, marks on factory presets are not saved.";
    }
    std::cerr << loadProblem << std::endl;
    return aside.has_value();
}

void FactoryPresetMarks::applyTo (PresetInfo& entry) const
{
    // Only the file name is looked up, not the folder, so presets with equal file names share one
    // mark.
    const auto found = marks.find (entry.stateFile.getFileName());
    if (found == marks.end())
        return;

    const auto& mark = found->second;
    if (mark.favorite.has_value())
        entry.favorite = *mark.favorite;
    if (mark.rating.has_value())
        entry.rating = *mark.rating;
    if (mark.description.has_value())
        entry.description = *mark.description;
    if (mark.tags.has_value())
        entry.tags = *mark.tags;
    // The preset keeps its own date: a heart does not make a factory preset newer.
}

bool FactoryPresetMarks::record (const PresetInfo* shown, const PresetInfo& edited, juce::String* error)
{
    const auto fail = [error] (const juce::String& why)
    {
        if (error != nullptr)
            *error = why;
        return false;
    };

    const auto key = edited.stateFile.getFileName();
    if (key.isEmpty())
        return fail ("The preset has no file to mark.");

    // Only what this edit changes: what another window marked meanwhile stays as it is.
    Mark change;
    // Without a shown entry each field counts as changed. With one, a rating going from 3 to 4
    // puts only the rating into the change, so a heart set in another window survives.
    const bool all = shown == nullptr;
    if (all || shown->favorite != edited.favorite)
        change.favorite = edited.favorite;
    if (all || shown->rating != edited.rating)
        change.rating = edited.rating;
    if (all || shown->description != edited.description)
        change.description = edited.description;
    if (all || ! (shown->tags == edited.tags))
        change.tags = edited.tags;
    // Set on each record, even when no other field differs.
    change.modifiedUtc = edited.modifiedUtc;

    if (file.getFullPathName().isEmpty())
        return fail ("No file for marks on factory presets is set.");
    if (! fileIsOurs)
        return fail (unwritableFileMessage());

    // The folder must exist before the lock is taken, because the lock file lies in it beside the
    // marks: "marks.json" would be locked through ".marks.json.lock".
    const auto folder = file.getParentDirectory();
    if (const auto created = createFolderWithParents (folder); created.failed())
        return fail ("Could not create the folder for marks on factory presets: " + created.getErrorMessage() + ".");

    // Another window or instance over the same data folder writes the same file: each edit is
    // laid over the file as it is just before the write, under a lock that keeps the two
    // read-and-writes apart.
    const ExclusiveFileLock lock (file.getSiblingFile ("." + file.getFileName() + ".lock"), lockWaitMs);
    // The lock object lives to the end of the function, so reading, merging and replacing all
    // happen under it.
    if (! lock.isHeld())
        return fail ("Could not write " + file.getFullPathName() + ": its lock could not be taken ("
                     + lock.getFailure() + ").");

    // Starts from the file and not from the map, which may lack what others wrote. If the file has
    // been removed, this stays empty, and the marks in memory are not written back.
    Marks updated;
    if (file.exists())
    {
        if (auto read = readFile(); read.has_value())
            updated = std::move (*read);
        else if (setAsideUnreadableFile ("your marks of this session are saved anew."))
            updated = marks;
        else
            return fail (unwritableFileMessage());
    }

    // Creates an empty mark for a preset that had none; the fields not in the change stay as the
    // file had them.
    auto& mark = updated[key];
    if (change.favorite.has_value())
        mark.favorite = change.favorite;
    if (change.rating.has_value())
        mark.rating = change.rating;
    if (change.description.has_value())
        mark.description = change.description;
    if (change.tags.has_value())
        mark.tags = change.tags;
    mark.modifiedUtc = change.modifiedUtc;

    // A failed write leaves the map as it was, so memory does not show an edit that was not saved.
    // After a good one the map also holds what other windows had written.
    if (const auto written = replaceFileWithText (file, makeMarksText (updated)); written.failed())
        return fail ("Could not write " + written.getErrorMessage() + ".");
    marks = std::move (updated);
    return true;
}

std::optional<FactoryPresetMarks::Mark> FactoryPresetMarks::markFor (const juce::String& stateFileName) const
{
    const auto found = marks.find (stateFileName);
    return found != marks.end() ? std::optional<Mark> (found->second) : std::nullopt;
}

juce::String FactoryPresetMarks::takeLoadProblem()
{
    // Empties the stored text as it returns it, so each problem is reported once.
    return std::exchange (loadProblem, {});
}

juce::String FactoryPresetMarks::unwritableFileMessage() const
{
    return file.getFullPathName() + " could not be read and is left as it is: repair or remove it to save"
                                    " marks on factory presets.";
}
} // namespace orlune
