/*
 * Turns a restore stage into the fixed text used for it in failure messages, spelled like its
 * enumerator.
 */
#include "processor/state/restore/CanonicalRestoreStage.h"

namespace orlune::state
{
juce::String canonicalRestoreStageToString (CanonicalRestoreStage stage)
{
    // With no default label, a compiler that warns about unhandled enumerators can point out a new
    // stage lacking a case here.
    switch (stage)
    {
    case CanonicalRestoreStage::NONE:
        return "NONE";
    case CanonicalRestoreStage::PRESET_FILE_PARSE:
        return "PRESET_FILE_PARSE";
    case CanonicalRestoreStage::STATE_AUTHORITY_BEGIN:
        return "STATE_AUTHORITY_BEGIN";
    case CanonicalRestoreStage::BINARY_STATE_CONVERSION:
        return "BINARY_STATE_CONVERSION";
    // The canonical restore records this stage only on failure; after a successful preparation
    // BINARY_STATE_CONVERSION stays the last one until the tree is replaced.
    case CanonicalRestoreStage::KEYSEAL_PREPARE_SYNC:
        return "KEYSEAL_PREPARE_SYNC";
    case CanonicalRestoreStage::SAMPLE_PUBLICATION_CLEAR:
        return "SAMPLE_PUBLICATION_CLEAR";
    case CanonicalRestoreStage::APVTS_REPLACE_STATE:
        return "APVTS_REPLACE_STATE";
    case CanonicalRestoreStage::KEYSEAL_PUBLICATION_COMMIT:
        return "KEYSEAL_PUBLICATION_COMMIT";
    // From here to ZUZORUDIV_REBUILD, the restore records each stage just before running its sync,
    // in this order.
    case CanonicalRestoreStage::MSEG_SYNC:
        return "MSEG_SYNC";
    case CanonicalRestoreStage::FORGE_SYNC:
        return "FORGE_SYNC";
    case CanonicalRestoreStage::AWC_SYNC:
        return "AWC_SYNC";
    case CanonicalRestoreStage::GENERATED_WT_SYNC:
        return "GENERATED_WT_SYNC";
    case CanonicalRestoreStage::WT_STABLE_ID_HYDRATION:
        return "WT_STABLE_ID_HYDRATION";
    case CanonicalRestoreStage::SAMPLE_SYNC:
        return "SAMPLE_SYNC";
    case CanonicalRestoreStage::ZUZORUDIV_REBUILD:
        return "ZUZORUDIV_REBUILD";
    case CanonicalRestoreStage::MOD_ROUTE_MIGRATION:
        return "MOD_ROUTE_MIGRATION";
    // Overwrites the stage last recorded when newer session state overtakes the restore, even if
    // the stages had completed.
    case CanonicalRestoreStage::STATE_AUTHORITY_SUPERSEDED:
        return "STATE_AUTHORITY_SUPERSEDED";
    case CanonicalRestoreStage::SUCCESS:
        return "SUCCESS";
    }
    return "UNKNOWN";
}
} // namespace orlune::state
