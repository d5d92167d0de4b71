#pragma once

#include <juce_core/juce_core.h>

namespace orlune
{
// The one place that knows where ORLUNE keeps its shared library data: the factory library
// installed with the app, the preset folders, packs, installed Community packages, the wavetable catalog and the
// prompt-to-patch data sets. On Linux the root is "ORLUNE/ORLUNE" under
// $XDG_DATA_HOME (default ~/.local/share). Also the per-user folders: the sample data
// root under the user's application data, the user library in Documents, the UI
// settings file and the per-user cache. Only computes paths; creates nothing. Any thread.
struct OrluneDataPaths
{
    static juce::File getDataRoot();

    // The factory preset library the app ships, read-only: "share/orlune/FactoryPresets" beside
    // the folder of the running program, so <prefix>/bin/orlune reads <prefix>/share/orlune/
    // FactoryPresets, and the build's app the build's copy, laid out the same way. Nothing of it
    // lives under the user's data.
    static juce::File getFactoryPresetsDir();
    // The same for a program at `executable`.
    static juce::File factoryPresetsDirBeside (const juce::File& executable);
    static juce::File getUserPresetsDir() { return getDataRoot().getChildFile ("Presets"); }
    static juce::File getPacksDir() { return getDataRoot().getChildFile ("Packs"); }
    static juce::File getCommunityPresetsDir() { return getDataRoot().getChildFile ("Community Presets"); }
    // Factory wavetable packs, one "manifest.json" per pack.
    static juce::File getWavetableCatalogDir() { return getDataRoot().getChildFile ("Catalog/Wavetables"); }
    // The generation data log's session files and the uploader's files; it holds typed
    // prompts, so it is made owner-only through ensureIntentDatasetsDir().
    static juce::File getIntentDatasetsDir() { return getDataRoot().getChildFile ("IntentDatasets"); }

    // Per-user data: sample cache and generated tables ("ORLUNE/ORLUNE" in ~/.config).
    static juce::File getSampleDataRoot();
    static juce::File getGeneratedWavetableRoot() { return getSampleDataRoot().getChildFile ("Generated/Wavetables"); }

    // The user's own library in Documents, with "Wavetables" and "Dedav".
    static juce::File getUserLibraryDir();

    // The user's configuration folder: $XDG_CONFIG_HOME when it is an absolute path, else
    // ~/.config. JUCE 7's own user application-data location ignores the variable.
    static juce::File getXdgConfigHome();

    // The user's cache folder: $XDG_CACHE_HOME when it is an absolute path, else ~/.cache.
    static juce::File getXdgCacheHome();
    // ORLUNE's per-user cache root, "ORLUNE" in the cache folder: downloads and packages
    // on their way somewhere live below it, in folders only the user may enter.
    static juce::File getUserCacheRoot() { return getXdgCacheHome().getChildFile ("ORLUNE"); }
    // Community packages while they download and are checked.
    static juce::File getCommunityDownloadsDir() { return getUserCacheRoot().getChildFile ("CommunityDownloads"); }
    // Share packages built for a Community submission, until its answer arrives.
    static juce::File getShareSubmissionDir() { return getUserCacheRoot().getChildFile ("OrluneC2ShareSubmission"); }

    // The global UI settings file: "Orlune/ORLUNE.ui" in the configuration folder. JUCE 7
    // neither reads $XDG_CONFIG_HOME nor puts its own default there.
    static juce::File getGlobalUiSettingsFile();
};
} // namespace orlune
