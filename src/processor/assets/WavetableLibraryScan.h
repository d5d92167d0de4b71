#pragma once

#include "processor/assets/WavetableCatalog.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace ORLUNE
{
// The scans that catalog file-backed wavetables: factory packs (one "manifest.json" per
// pack folder, at any depth below the factory catalog folder) and the user's own
// "Wavetables" folder. They only read directory listings, manifest texts and file
// attributes; audio is read later, on first use. Files are visited in the order the file
// system lists them, which is the order slots are handed out in. Message thread only.
namespace WavetableLibraryScan
{
// Clears the catalog's diagnostics, drops missing factory entries that look like scaffold
// placeholders, creates the catalog folder when missing and catalogs every pack's items
// and WAV files. Problems go to the catalog's diagnostics, one line each.
void scanNativeFactoryManifests (WavetableCatalog& catalog, const juce::File& catalogFolder);

// The catalog entry of a user WAV file: stable id "user:wavetable:" + its full path.
WavetableCatalog::Entry makeUserWavetableEntry (const juce::File& wav);

// Catalogs every "*.wav" directly in the folder as a user wavetable; returns the files.
std::vector<juce::File> scanUserWavetables (WavetableCatalog& catalog, const juce::File& wavetablesFolder);

// Every file ending in ".orluneforge" directly in the folder.
std::vector<juce::File> listForgePresetFiles (const juce::File& forgeFolder);
} // namespace WavetableLibraryScan
} // namespace ORLUNE
