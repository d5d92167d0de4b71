// The preset manager's navigation: the current name, the navigation context and list, and
// next and previous.
#include "presets/PresetManager.h"

#include "presets/PresetFileIdentity.h"

#include <algorithm>
#include <iostream>

namespace
{
const juce::Identifier presetNameProperty{"uiPresetName"};

} // namespace

juce::String PresetManager::getCurrentPresetName() const
{
    const auto liveName = parameters.state.getProperty (presetNameProperty).toString();
    if (liveName.isNotEmpty())
        return liveName;
    if (currentPreset.name.isNotEmpty() && parameters.state == currentPresetSound)
        return currentPreset.name;
    // Made once: the performance page asks for the name on every tick.
    static const juce::String initName ("Init");
    return initName;
}

void PresetManager::setNavigationContext (const orlune::QuerySpec& query, const juce::String& packId)
{
    hasNavigationContext = true;
    navigationQuery = query;
    navigationPackId = packId;
}

void PresetManager::clearNavigationContext()
{
    hasNavigationContext = false;
    navigationQuery = {};
    navigationPackId.clear();
}

std::vector<orlune::PresetInfo> PresetManager::buildInstalledCommunityNavigationResults (
    const orlune::QuerySpec& query) const
{
    if (!scanInstalledPackages)
        return {};
    std::vector<juce::String> skipped;
    auto installed = scanInstalledPackages (dataRoot.getChildFile ("Community Presets"), &skipped);
    for (const auto& reason : skipped)
        std::cerr << "Installed Community navigation skipped: " << reason << std::endl;

    const auto text = query.text.trim().toLowerCase();
    const auto filterTags = query.tags.flattenAll();

    std::vector<orlune::PresetInfo> results;
    for (auto& entry : installed)
        if (orlune::PresetQueryEngine::matchesTextAndAllTags (entry, text, filterTags))
            results.push_back (std::move (entry));

    const auto sortValue = (std::int32_t)query.sort;
    orlune::PresetQueryEngine::applySort (results, sortValue >= 0 && sortValue <= 4 ? query.sort
                                                                                    : orlune::QuerySort::NameAscending);
    return results;
}

std::vector<orlune::PresetInfo> PresetManager::buildNavigationResults (const orlune::QuerySpec& query,
                                                                       const juce::String& packId) const
{
    if (query.source == orlune::PresetSourceType::Installed)
        return buildInstalledCommunityNavigationResults (query);

    auto results = queryEngine.query (query);
    if (query.source == orlune::PresetSourceType::Pack && packId.isNotEmpty())
        std::erase_if (results, [&packId] (const orlune::PresetInfo& entry) { return entry.packId != packId; });
    return results;
}

bool PresetManager::tryLoadNavigationCandidate (const orlune::PresetInfo& candidate, juce::String* error)
{
    // The load checks the file and the name first, as it does for every caller.
    return tryLoadPreset (candidate, currentSlot, error);
}

void PresetManager::loadNextPreset()
{
    step (1);
}

void PresetManager::loadPreviousPreset()
{
    step (-1);
}

void PresetManager::step (int direction)
{
    const auto playing = getPlayingPreset();
    auto query = navigationQuery;
    auto packId = navigationPackId;
    if (!hasNavigationContext)
    {
        // The list of the preset that plays: a sound without a file that the library holds by
        // its name (the init patch, a sound brought back with the session) is walked in the
        // list that holds it.
        auto source = currentPreset.source;
        packId = currentPreset.packId;
        if (!playing.hasFile())
            if (const auto entry = findPlayingPresetEntry())
            {
                source = entry->source;
                packId = entry->packId;
            }
        query = {};
        query.source = source;
        query.allSources =
            source == orlune::PresetSourceType::Favorites || source == orlune::PresetSourceType::Recents;
        if (source != orlune::PresetSourceType::Pack)
            packId.clear();
    }

    auto list = buildNavigationResults (query, packId);
    // With nothing to step through (a browser list that shows nothing, an empty User folder)
    // the arrows walk the factory library.
    if (list.empty())
    {
        orlune::QuerySpec factory;
        factory.source = orlune::PresetSourceType::Factory;
        list = buildNavigationResults (factory, {});
    }
    const auto count = (int)list.size();
    if (count == 0)
        return;

    // Loads replace the current preset: keep the one the step started from.
    const auto current = playing.current;
    const auto position = playing.rowIn (list);
    const auto start = position >= 0 ? (position + direction + count) % count : (direction > 0 ? 0 : count - 1);
    const bool currentFileExists = playing.hasFile() && current.stateFile.existsAsFile();

    // What each preset passed over said: when none loads, the user hears why.
    juce::StringArray refusals;
    for (int i = 0; i < count; ++i)
    {
        const auto& candidate = list[(size_t)(((start + direction * i) % count + count) % count)];
        if (currentFileExists && orlune::isSamePresetFile (candidate.stateFile, current.stateFile))
            continue;
        juce::String error;
        if (tryLoadNavigationCandidate (candidate, &error))
            return;
        refusals.add ("'" + nameForLoad (candidate) + "': " + error);
    }

    if (refusals.isEmpty())
        return;
    constexpr int reasonsShown = 3;
    auto message = juce::String (refusals.size() == 1 ? "The other preset of the list could not be loaded."
                                                      : "None of the other presets of the list could be loaded.");
    for (int i = 0; i < juce::jmin (reasonsShown, refusals.size()); ++i)
        message << "\n" << refusals[i];
    if (refusals.size() > reasonsShown)
        message << "\n... and " << (refusals.size() - reasonsShown) << " more.";
    lastError = message;
    if (onStepRefused)
        onStepRefused (message);
}
