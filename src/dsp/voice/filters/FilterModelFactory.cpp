/*
 * Turns a filter type number into a newly allocated model that the caller owns. A single switch
 * makes the choice, and its default covers type 0 as well as numbers outside the list, so -1 or 13
 * gives a ladder rather than null.
 */
#include "dsp/voice/filters/FilterModelFactory.h"

#include "dsp/voice/filters/AdvancedVowelFilterModel.h"
#include "dsp/voice/filters/CombFilterModel.h"
#include "dsp/voice/filters/FormantFilterModel.h"
#include "dsp/voice/filters/LadderFilterModel.h"
#include "dsp/voice/filters/MorphingSvfModel.h"
#include "dsp/voice/filters/MultiModeLadderModel.h"
#include "dsp/voice/filters/PhaseFilterModel.h"
#include "dsp/voice/filters/SemFilterModel.h"
#include "dsp/voice/filters/SvfFilterModel.h"

namespace ORLUNEFilters
{
std::unique_ptr<BaseFilter> createFilterModel (int type)
{
    switch (type)
    {
        // Types 1 to 5 share one class and differ by the constructor argument. The case numbers
        // are the parameter's choice indices, so renumbering them changes which filter a choice
        // selects.
        case 1: return std::make_unique<SvfFilterModel> (SvfFilterModel::lowPass);
        case 2: return std::make_unique<SvfFilterModel> (SvfFilterModel::highPass);
        case 3: return std::make_unique<SvfFilterModel> (SvfFilterModel::bandPass);
        case 4: return std::make_unique<SvfFilterModel> (SvfFilterModel::notch);
        case 5: return std::make_unique<SvfFilterModel> (SvfFilterModel::peak);
        case 6: return std::make_unique<FormantFilterModel>();
        case 7: return std::make_unique<CombFilterModel>();
        case 8: return std::make_unique<MorphingSvfModel>();
        case 9: return std::make_unique<AdvancedVowelFilterModel>();
        case 10: return std::make_unique<PhaseFilterModel>();
        case 11: return std::make_unique<SemFilterModel>();
        case 12: return std::make_unique<MultiModeLadderModel>();
        default: return std::make_unique<LadderFilterModel>();
    }
}
} // namespace ORLUNEFilters
