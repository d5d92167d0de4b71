#include "FactoryLibrary.h"

#include "FactoryAudition.h"
#include "FactoryRecipes.h"

#include "core/ParamIDs.h"
#include "presets/PresetManager.h"
#include "presets/PresetStorage.h"
#include "processor/PluginProcessor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>

namespace orlune::factory
{
namespace
{
// Every factory file carries the library's release date, so two builds write the same files.
const juce::Time kReleaseTime (2025, 0, 15, 12, 0, 0, 0, false);

float nativeValue (MirewhelpAudioProcessor& processor, const juce::String& id)
{
    const auto* value = processor.getValueTreeState().getRawParameterValue (id);
    return value != nullptr ? value->load() : 0.0f;
}

// The sidecar's analysis fields that the sound's settings answer.
void describeSettings (MirewhelpAudioProcessor& processor, AnalysisVector& analysis, std::vector<MacroSnapshot>& macros)
{
    std::set<int> lfos, macroNumbers;
    for (int slot = 1; slot <= 32; ++slot)
    {
        const juce::String n (slot);
        const auto source = (int)nativeValue (processor, "MOD" + n + "_SRC");
        const bool routed = (int)nativeValue (processor, "MOD" + n + "_DST") != 0 && nativeValue (processor, "MOD" + n + "_DEPTH") != 0.0f;
        if (!routed)
            continue;
        if (source >= 1 && source <= 4)
            lfos.insert (source);
        if (source >= 9 && source <= 12)
            lfos.insert (source - 4);
        if (source >= 16 && source <= 23)
            macroNumbers.insert (source - 15);
    }
    analysis.lfoCount = (int)lfos.size();
    analysis.macroUsed.assign (macroNumbers.begin(), macroNumbers.end());
    for (const auto number : macroNumbers)
        macros.push_back ({processor.getValueTreeState().state.getProperty (ParamIDs::macroLabelIDs[number - 1]).toString(),
                           nativeValue (processor, "MACRO" + juce::String (number))});

    analysis.msegCount = 0;
    for (const auto* mode : {"AMP_MODE_SWITCH", "FILTER_MODE_SWITCH", "MOD1_MODE_SWITCH", "MOD2_MODE_SWITCH"})
        analysis.msegCount += nativeValue (processor, mode) > 0.5f ? 1 : 0;

    analysis.forgeUsed = false;
    analysis.wtSets.clear();
    for (int osc = 1; osc <= 2; ++osc)
    {
        const juce::String o ("OSC" + juce::String (osc));
        if ((int)nativeValue (processor, o + "_ENGINE_TYPE") != 1 || nativeValue (processor, o + "_LEVEL") <= 0.0f)
            continue;
        if (nativeValue (processor, "osc" + juce::String (osc) + "_forge_mode") > 0.5f)
            analysis.forgeUsed = true;
        else
        {
            const auto name = processor.getWavetableCatalogEntryForSlot ((int)nativeValue (processor, o + "_WT_TABLE")).name;
            if (name.isNotEmpty() && std::find (analysis.wtSets.begin(), analysis.wtSets.end(), name) == analysis.wtSets.end())
                analysis.wtSets.push_back (name);
        }
    }
    analysis.polyphony = nativeValue (processor, "VOICES") > 1.5f ? 1.0f : 0.0f;
}

TagSet tagsOf (const Recipe& recipe)
{
    TagSet tags;
    if (juce::String (recipe.category).isNotEmpty())
        tags.type.push_back (recipe.category);
    for (const auto* tag : recipe.genre)
        tags.genre.push_back (tag);
    for (const auto* tag : recipe.character)
        tags.character.push_back (tag);
    for (const auto* tag : recipe.engine)
        tags.engine.push_back (tag);
    for (const auto* tag : recipe.freeform)
        tags.freeform.push_back (tag);
    return tags;
}

bool saveLiveSound (MirewhelpAudioProcessor& processor, const PresetInfo& entry, juce::String& error)
{
    processor.getValueTreeState().state.setProperty ("uiPresetName", entry.name, nullptr);
    return PresetStorage::saveStateTree (entry.stateFile, processor.createCanonicalFullSoundState(), &error);
}

// What the writer hears of a sound: its category's held take, which the sidecar describes, and
// the note and the chord the library's level is set by.
enum Take
{
    heldTake,
    levelNote,
    headroomChord,
    takeCount
};
using Hearing = std::array<Measures, takeCount>;
using Takes = std::array<bool, takeCount>;

juce::String categoryOf (const PresetInfo& entry)
{
    return entry.tags.type.empty() ? juce::String() : entry.tags.type[0];
}

// The change of master level (dB) each take allows: up to the library's level and no further
// than its ceilings. The sound is brought to the least of them.
std::array<float, takeCount> allowedGains (const PresetInfo& entry, const Hearing& heard)
{
    constexpr auto any = std::numeric_limits<float>::max();
    const auto category = categoryOf (entry);
    // INIT, the blank page Create starts from, keeps the level it has always had.
    if (category.isEmpty())
        return {kInitLoudDb - heard[heldTake].loudDb, any, any};
    return {kPeakCeilingDb - heard[heldTake].peakDb, targetLoudDbFor (category) - heard[levelNote].loudDb,
            kChordPeakCeilingDb - heard[headroomChord].peakDb};
}

float levellingGain (const PresetInfo& entry, const Hearing& heard)
{
    const auto gains = allowedGains (entry, heard);
    return *std::min_element (gains.begin(), gains.end());
}

// Loads the written preset as the browser would and plays the chosen takes of it, each ending
// half a second after its notes (the sidecar and the level need no more).
bool loadAndHear (MirewhelpAudioProcessor& processor, const PresetInfo& entry, const Takes& chosen, Hearing& heard,
                  juce::String& error)
{
    if (!processor.getPresetManager().tryLoadPreset (entry, processor.getPresetManager().getCurrentSlot(), &error))
        return false;
    if (!waitForSound (processor))
    {
        error = "its Dedav tables were not rendered in time";
        return false;
    }
    const auto category = categoryOf (entry);
    for (int take = 0; take < takeCount; ++take)
    {
        if (!chosen[(size_t)take])
            continue;
        auto performance = take == heldTake    ? heldPerformanceFor (category)
                           : take == levelNote ? levelNoteFor (category)
                                               : headroomChordFor (category);
        double end = 0.0;
        for (const auto& note : performance.notes)
            end = std::max (end, note.start + note.length);
        performance.seconds = std::min (performance.seconds, end + 0.5);
        heard[(size_t)take] = measure (play (processor, performance));
    }
    return true;
}

// A sound whose random parts (a sample-and-hold, a stutter's chance, free-running LFOs, free
// oscillator phases) make one play differ from the next takes the loudest peaks and levels of
// several plays, so that its level is trimmed for its loudest play and no play of it clips or
// stands out of the library. Only the takes that may set its level are played again: those
// whose allowed gain lies within a play's swing of the least.
bool takeTheLoudestOfItsPlays (MirewhelpAudioProcessor& processor, const PresetInfo& entry, Hearing& heard,
                               juce::String& error)
{
    constexpr float samePlayDb = 0.02f;
    constexpr float swingDb = 6.0f;
    constexpr int playsOfAChangingSound = 32;
    const auto mayLevel = [&entry] (const Hearing& h)
    {
        const auto gains = allowedGains (entry, h);
        const auto least = *std::min_element (gains.begin(), gains.end());
        Takes takes{};
        for (size_t t = 0; t < takes.size(); ++t)
            takes[t] = gains[t] <= least + swingDb;
        return takes;
    };
    auto chosen = mayLevel (heard);
    Hearing again = heard;
    if (!loadAndHear (processor, entry, chosen, again, error))
        return false;
    const auto first = allowedGains (entry, heard), second = allowedGains (entry, again);
    bool same = true;
    for (size_t t = 0; t < first.size(); ++t)
        same = same && (!chosen[t] || std::abs (first[t] - second[t]) <= samePlayDb);
    if (same)
        return true;
    for (int play = 1;; ++play)
    {
        for (size_t t = 0; t < heard.size(); ++t)
            if (chosen[t])
            {
                heard[t].peakDb = std::max (heard[t].peakDb, again[t].peakDb);
                heard[t].loudDb = std::max (heard[t].loudDb, again[t].loudDb);
            }
        if (play == playsOfAChangingSound - 1)
            return true;
        chosen = mayLevel (heard);
        if (!loadAndHear (processor, entry, chosen, again, error))
            return false;
    }
}
} // namespace

float targetLoudDbFor (const juce::String& category)
{
    return isPlayedInChords (category) ? kChordSoundTargetLoudDb : kTargetLoudDb;
}

juce::String tableHeader()
{
    return measuresHeader() + "  C3 loud  chord peak  trim dB";
}

void removeFactoryPresets (const juce::File& folder)
{
    for (const auto& old : folder.findChildFiles (juce::File::findFiles, false, "*.orlpreset*"))
        old.deleteFile();
}

bool writeFactoryLibrary (MirewhelpAudioProcessor& processor, const juce::File& folder, const RecipeSelection& selection,
                          std::vector<TableLine>& lines)
{
    const auto& book = factoryRecipes();
    if (!folder.createDirectory())
    {
        lines.push_back ({-1, "cannot create " + folder.getFullPathName()});
        return false;
    }
    bool ok = true;
    for (const auto& name : selection.names)
        if (std::none_of (book.begin(), book.end(), [&] (const Recipe& r) { return name == r.name; }))
        {
            lines.push_back ({-1, "no recipe named " + name});
            ok = false;
        }

    auto& manager = processor.getPresetManager();
    for (int index = 0; index < (int)book.size(); ++index)
    {
        const auto& recipe = book[(size_t)index];
        const bool chosen = selection.names.isEmpty() ? index % selection.parts == selection.part
                                                      : selection.names.contains (recipe.name);
        if (!chosen)
            continue;
        const auto fail = [&] (const juce::String& why)
        {
            lines.push_back ({index, juce::String (recipe.name) + ": " + why});
            ok = false;
        };

        // Every run plays the sound's random parts from the same seeds, so that one build
        // always writes the same files.
        processor.reseedRandomSources (juce::String (recipe.name).hashCode64());
        manager.loadInitPreset();
        Patch patch (processor);
        if (recipe.build)
            recipe.build (patch);
        if (!patch.getProblems().isEmpty())
        {
            fail (patch.getProblems().joinIntoString ("; "));
            continue;
        }

        PresetInfo entry;
        entry.stateFile = folder.getChildFile (juce::String (recipe.name) + PresetStorage::stateFileExtension);
        entry.metaFile = PresetStorage::metaFileFor (entry.stateFile);
        entry.name = recipe.name;
        entry.author = kFactoryAuthor;
        entry.description = recipe.description;
        entry.source = PresetSourceType::Factory;
        entry.packId = "FactoryCore";
        entry.tags = tagsOf (recipe);
        entry.createdUtc = kReleaseTime;
        entry.modifiedUtc = kReleaseTime;
        describeSettings (processor, entry.analysis, entry.macroSnapshot);

        // Saved, loaded back and played; then brought to the library's level by its master level,
        // which scales the whole sound after the effects, and saved again.
        juce::String error;
        Hearing heard;
        if (!saveLiveSound (processor, entry, error) || !loadAndHear (processor, entry, {true, true, true}, heard, error)
            || !takeTheLoudestOfItsPlays (processor, entry, heard, error))
        {
            fail (error);
            continue;
        }
        if (std::any_of (heard.begin(), heard.end(), [] (const Measures& m) { return !m.finite; }))
        {
            fail ("it plays non-finite samples");
            continue;
        }
        if (heard[heldTake].loudDb < -90.0f || heard[levelNote].loudDb < -90.0f)
        {
            fail ("it is silent");
            continue;
        }
        const auto master = nativeValue (processor, "MASTER_LEVEL");
        const auto trimmed = juce::jlimit (-48.0f, 6.0f, master + levellingGain (entry, heard));
        Patch (processor).set ("MASTER_LEVEL", trimmed);
        if (!saveLiveSound (processor, entry, error))
        {
            fail (error);
            continue;
        }
        const auto gain = trimmed - master;
        for (auto& take : heard)
        {
            take.peakDb += gain;
            take.loudDb += gain;
        }

        entry.analysis.brightness = brightnessOf (heard[heldTake]);
        entry.analysis.movement = movementOf (heard[heldTake]);
        entry.analysis.noisiness = noisinessOf (heard[heldTake]);
        entry.analysis.bassEnergy = bassEnergyOf (heard[heldTake]);
        if (!PresetStorage::saveMeta (entry))
        {
            fail ("its sidecar could not be written");
            continue;
        }
        const auto field = [] (float value, int width) { return juce::String (value, 1).paddedLeft (' ', width); };
        lines.push_back ({index, measuresLine (recipe.name, heard[heldTake]) + field (heard[levelNote].loudDb, 9)
                                     + field (heard[headroomChord].peakDb, 12) + field (gain, 9)});
    }
    return ok;
}
} // namespace orlune::factory
