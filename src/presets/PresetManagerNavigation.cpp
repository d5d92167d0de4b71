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

void PresetManager::nameCurrentSound (const juce::String& name)
{
    parameters.state.setProperty (presetNameProperty, name, nullptr);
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

bool PresetManager::tryLoadNavigationCandidate (const orlune::PresetInfo& candidate)
{
    if (candidate.source != orlune::PresetSourceType::Installed
        && (!isExistingStateFile (candidate.stateFile) || nameForLoad (candidate).isEmpty()))
        return false;
    return tryLoadPreset (candidate, currentSlot, nullptr);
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
    auto query = navigationQuery;
    auto packId = navigationPackId;
    if (!hasNavigationContext)
    {
        query = {};
        query.source = currentPreset.source;
        query.allSources = currentPreset.source == orlune::PresetSourceType::Favorites
                           || currentPreset.source == orlune::PresetSourceType::Recents;
        packId = currentPreset.source == orlune::PresetSourceType::Pack ? currentPreset.packId : juce::String();
    }

    auto list = buildNavigationResults (query, packId);
    // With nothing to step through (a fresh start or the init patch over an empty User folder,
    // a browser list that shows nothing) the arrows walk the factory library.
    const bool throughFactory = list.empty();
    if (throughFactory)
    {
        orlune::QuerySpec factory;
        factory.source = orlune::PresetSourceType::Factory;
        list = buildNavigationResults (factory, {});
    }
    const auto count = (int)list.size();
    if (count == 0)
        return;

    // Loads replace the current preset: keep the one the step started from.
    const auto current = currentPreset;
    const bool hasCurrentFile = current.stateFile.getFullPathName().isNotEmpty();

    auto position = -1;
    for (int i = 0; i < count && position < 0; ++i)
        if (hasCurrentFile && orlune::isSamePresetFile (list[(size_t)i].stateFile, current.stateFile))
            position = i;
    for (int i = 0; i < count && position < 0; ++i)
        if (list[(size_t)i].source == current.source && list[(size_t)i].name == current.name)
            position = i;
    // A sound restored with the session carries its name but no file: a factory preset of
    // that name is where the walk through the factory library goes on from.
    for (int i = 0; i < count && position < 0 && throughFactory && !hasCurrentFile; ++i)
        if (list[(size_t)i].name == getCurrentPresetName())
            position = i;

    const auto start = position >= 0 ? (position + direction + count) % count : (direction > 0 ? 0 : count - 1);
    const bool currentFileExists = hasCurrentFile && current.stateFile.existsAsFile();

    for (int i = 0; i < count; ++i)
    {
        const auto& candidate = list[(size_t)(((start + direction * i) % count + count) % count)];
        if (currentFileExists && orlune::isSamePresetFile (candidate.stateFile, current.stateFile))
            continue;
        if (tryLoadNavigationCandidate (candidate))
            return;
    }
}
