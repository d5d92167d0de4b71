#pragma once

#include "presets/PresetInfo.h"
#include "presets/PresetStateValidation.h"

#include <juce_data_structures/juce_data_structures.h>

#include <optional>
#include <vector>

namespace orlune
{
// Reads and writes the two files of a preset: the ".orlpreset" XML state file and its
// one-line JSON sidecar ".orlpreset.meta.json". Holds no state; every function works on
// its arguments and may run on any thread. Readers never fail (they fall back member by
// member); writers replace files through a temporary file moved into place.
struct PresetStorage
{
    static constexpr const char* stateFileExtension = ".orlpreset";
    static constexpr const char* metaFileExtension = ".orlpreset.meta.json";
    static constexpr int sidecarSchemaVersion = 3;

    // The sidecar path of a state file: same folder, last extension replaced.
    static juce::File metaFileFor (const juce::File& stateFile);

    // The best entry the sidecar allows; see makeMinimalMeta for a missing sidecar.
    static PresetInfo loadMeta (const juce::File& stateFile);

    // The entry of a preset without a usable sidecar: file name as name, author
    // "Unknown", both times the state file's modification time.
    static PresetInfo makeMinimalMeta (const juce::File& stateFile);

    // Writes the entry's sidecar; false when its state file does not exist or the write failed,
    // with the file and the system's reason in `*error` (when given).
    static bool saveMeta (const PresetInfo& entry, juce::String* error = nullptr);

    // What the scan and the load say of a state file that does not parse.
    static constexpr const char* unparsableStateMessage = "Preset XML could not be parsed.";

    // The parsed state file as a tree of whatever root type it has; invalid on any failure.
    static juce::ValueTree loadStateTree (const juce::File& stateFile);
    // Why loadStateTree gave no tree for the file: the file and the system's reason when it
    // cannot be read, else unparsableStateMessage.
    static juce::String whyStateFileGivesNoTree (const juce::File& stateFile);

    static PresetStateValidation validateStateTree (const juce::ValueTree& state);

    // The same checks on a parsed state file, without building its tree: the library scan
    // reads thousands of whole sounds and only the lock child needs to become a tree.
    static PresetStateValidation validateStateXml (const juce::XmlElement& state);

    // Parses and validates a state file; nothing when the file is missing or not XML.
    static std::optional<PresetStateValidation> readAndValidateStateFile (const juce::File& stateFile);

    // Validated, staged, read back, moved into place and read back again. On failure
    // `error` (when given) holds the reason and the previous file is untouched unless the
    // committed file itself failed its final check. A failure of the file system names the
    // file or folder and the system's reason after the step's own words.
    static bool saveStateTree (const juce::File& target, const juce::ValueTree& state, juce::String* error = nullptr);

    // The "generated" sidecar block; absent unless the value is a JSON object.
    static std::optional<GeneratedPresetInfo> generatedFromVar (const juce::var& value);

    // Lenient JSON member readers: a missing member counts as a member of no type.
    static juce::String getString (const juce::var& object, const juce::Identifier& member, const juce::String& fallback);
    static int getInt (const juce::var& object, const juce::Identifier& member, int fallback);
    static bool getBool (const juce::var& object, const juce::Identifier& member, bool fallback);
    static juce::Time getTimeIso (const juce::var& object, const juce::Identifier& member, juce::Time fallback);
    static void readStringArray (const juce::var& object, const juce::Identifier& member, std::vector<juce::String>& target);
    static juce::var makeStringArrayVar (const std::vector<juce::String>& values);

    // The sidecar's "tags" object, and the tag set read back from one (the lists of an object
    // that is no JSON object are empty); read lists are normalised.
    static juce::var makeTagsVar (const TagSet& tags);
    static TagSet tagsFromVar (const juce::var& object);
};
} // namespace orlune
