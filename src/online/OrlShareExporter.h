#pragma once

#include "presets/PresetInfo.h"

namespace orlune
{
// The outcome of one package build.
struct OrlShareBuildResult
{
    bool ok = false;
    juce::File packageFile; // the written package; empty on failure
    juce::String packageId;
    juce::String presetId;
    juce::String errorCode; // empty on success
    juce::String message;
};

// Share packages: the build of one from a preset, and the format's routines (the manifest,
// the content hash and the two identifiers of a package, and the id and list helpers they
// use). No state; everything runs on the caller's thread.
class OrlShareExporter
{
public:
    // The ids a package of one preset carries.
    struct Identifiers
    {
        juce::String contentHash; // 16 lower-case hex digits
        juce::String packageId;   // "community-" + author and name part + "-" + hash, at most 64 characters
        juce::String presetId;    // "preset-" + hash
    };

    // Writes the preset as a share package at `output` (its extension made ".orlshare"
    // unless it is that in any case): the state file, its sidecar (generated from the entry
    // when the stored one is missing or not a JSON object) and the manifest, staged in a
    // private folder of the user's cache, zipped beside the target, checked by the verifier
    // and for audio files, then renamed over the target. Refuses states that use samples
    // from outside the package. On failure the target is untouched and nothing is left
    // behind. Blocks the calling thread.
    OrlShareBuildResult buildPackageFromPreset (const PresetInfo& preset, const juce::File& output) const;

    // Whether the path names an audio file a package must not carry (".wav", ".mp3" ...).
    static bool hasDisallowedAudioExtension (juce::String path);

    // "OrluneC2Export" in the user's cache: the parent of every export's staging folder.
    static juce::File getExportStagingRoot();

    // The ids of `record`: stable while its preset file and sidecar stay byte-identical.
    static Identifiers makeIdentifiers (const PresetInfo& record);

    // The manifest object (twenty members in their fixed order); "meta" shares `meta`.
    static juce::var makeManifest (const PresetInfo& record, const juce::var& meta, const juce::String& packageId,
                                   const juce::String& presetId);

    // The first 16 hex digits of the SHA-256 over a namespace line, the preset file and the
    // sidecar (or, without a sidecar, the name, author, pack id and source name).
    static juce::String makeStableContentHash (const PresetInfo& record);

    // A lower-case fragment of a-z, 0-9, "_" and "-" (runs of other characters become one
    // "-"), no "-" at either end, cut to `maxLength` characters; "preset" rather than empty.
    static juce::String trimIdPart (juce::String text, int maxLength);

    // 1 to 64 ASCII letters, digits, "_" or "-" once trimmed.
    static bool isServerSafeId (const juce::String& id);

    // The values trimmed, blanks skipped, repeats kept, as a JSON array.
    static juce::var makeStringArrayVar (const std::vector<juce::String>& values);

    // Type, genre, character, engine and freeform tags in that order, trimmed, without
    // blanks or repeats (ignoring case; the first spelling wins).
    static juce::StringArray flattenTags (const TagSet& tags);
};
} // namespace orlune
