#pragma once

#include "presets/PresetInfo.h"

#include <juce_core/juce_core.h>

#include <map>
#include <optional>

namespace orlune
{
// The user's own marks on factory presets: hearts, ratings, descriptions and tags edited in
// the browser. The factory library is installed read-only and replaced by every install, so
// nothing is written there: the marks live in one file of the user's data folder and are laid
// over the factory entries each time the library is scanned.
//
// The file is one JSON object, {"schemaVersion": 1, "presets": [{"file": "Acid Line.orlpreset",
// "favorite": true, "rating": 4.0, "modifiedUtc": "..."}, ...]}, one element per marked
// preset by its state file's name, holding only what the user changed ("favorite", "rating",
// "description", "tags" in the sidecar's form) and when it was marked; the preset keeps its own
// date. It is replaced whole through a temporary file, so it is never half-written. Two windows
// or instances over one data folder share it: each edit is laid over the file as it is just
// before the write, under an exclusive lock on "." + its name + ".lock" beside it, so neither
// loses the other's marks. A file that cannot be read as such is kept aside as
// "<name>.damaged" (the first free of ".damaged.2", ".3" ...) and the marks start empty (or,
// found at a write, are this session's); when it cannot be moved it is left as it is and no
// mark is saved over it.
//
// Message thread only.
class FactoryPresetMarks
{
public:
    static constexpr const char* fileName = "FactoryPresetMarks.json";
    static constexpr int schemaVersion = 1;

    // What the user set on one factory preset; a member left empty shows the factory's own.
    struct Mark
    {
        std::optional<bool> favorite;
        std::optional<double> rating;
        std::optional<juce::String> description;
        std::optional<TagSet> tags;
        std::optional<juce::Time> modifiedUtc;

        bool operator== (const Mark&) const = default;
    };

    // Forgets every mark and reads the marks of `file` (none when it does not exist).
    void load (const juce::File& file);

    // Lays the marks of the entry's state file over the entry; its date stays its own.
    void applyTo (PresetInfo& entry) const;

    // Records what `edited` changes against `shown` (the entry as the library showed it; all
    // four members when there is none) over the marks the file holds now, and writes the file.
    // The marks become the file's. On failure the marks stay as they were and `*error` (when
    // given) says why, naming the file and the system's reason.
    bool record (const PresetInfo* shown, const PresetInfo& edited, juce::String* error);

    // The mark of a factory state file's name; empty when the user set nothing on it.
    std::optional<Mark> markFor (const juce::String& stateFileName) const;

    // Why the file read at the last load could not be used, and where it was kept; empty when
    // it could. Taken once: the text is cleared by the call.
    juce::String takeLoadProblem();

    const juce::File& getFile() const noexcept { return file; }

private:
    // The marks in the file; nothing when it cannot be read as marks.
    std::optional<std::map<juce::String, Mark>> readFile() const;
    // Keeps an unreadable file aside and says so (the text after the semicolon: what follows);
    // false when it could not be moved, which leaves the file in place and not ours.
    bool setAsideUnreadableFile (const juce::String& whatFollows);
    juce::String unwritableFileMessage() const;

    juce::File file;
    std::map<juce::String, Mark> marks; // by the factory state file's name
    bool fileIsOurs = true;             // false while a damaged file that could not be moved stays in place
    juce::String loadProblem;
};
} // namespace orlune
