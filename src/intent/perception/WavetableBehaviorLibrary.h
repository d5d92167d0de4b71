#pragma once

#include "core/WavetableCatalogEntry.h"
#include "intent/perception/WavetableBehaviorModel.h"

#include <map>
#include <unordered_map>
#include <vector>

namespace ORLUNE::Perception
{
// The behaviour models of the wavetables, loaded from their JSON document, with lookups by
// catalog slot and by catalog entry. Writes the same document from a list of models.
// Message thread; a loaded library may be read from any thread while nobody loads.
class WavetableBehaviorLibrary
{
public:
    // Replaces the models, both lookups and the schema version at once and clears *error;
    // on failure keeps everything as it was and puts the reason into *error.
    bool loadFromJson (const juce::String& jsonText, juce::String* error = nullptr);

    // The document of the valid models, in order, as one line of JSON ended by "\n".
    // An empty schema version is written as "1.0.0".
    static juce::String serializeModels (const std::vector<WavetableBehaviorModel>& models,
                                         const juce::String& schemaVersion);

    // The first model loaded with this slot, or nullptr.
    const WavetableBehaviorModel* findBySlot (int slot) const;
    // By the entry's trimmed stable id when it has one (no fallback to the slot), else by
    // its slot; nullptr when none matches.
    const WavetableBehaviorModel* findForCatalogEntry (const WavetableCatalogEntry& entry) const;

    const std::vector<WavetableBehaviorModel>& models() const noexcept { return modelList; }
    const juce::String& getSchemaVersion() const noexcept { return schemaVersion; }

private:
    std::vector<WavetableBehaviorModel> modelList;
    std::map<juce::String, size_t> indexByStableId;
    std::unordered_map<int32_t, size_t> indexBySlot;
    juce::String schemaVersion;
};
} // namespace ORLUNE::Perception
