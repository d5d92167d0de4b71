#include "ui/fx/ZuzorudivPanel.h"

#include "dsp/fx/OrluneEQ.h"
#include "dsp/fx/ZuzorudivEngine.h"
#include "processor/PluginProcessor.h"
#include "processor/state/ScopedNonParameterUndoTransaction.h"
#include "ui/editor/FeatureHelpHotspot.h"
#include "ui/editor/PlaceholderCallLog.h"
#include "ui/editor/PluginEditor.h"
#include "ui/fx/ModuleBayStyle.h"
#include "ui/modulation/SourceBar.h"

namespace Zuzorudiv
{
namespace
{
constexpr int kBayMinimumWidth = 120;
constexpr int kCardPitch = 72;
constexpr int kCardHeight = 64;
constexpr int kBayWidth = 150;
constexpr int kSourceBarHeight = 44;
constexpr int kTileLeft = 10;
constexpr int kTileTop = 10;
constexpr int kTileWidth = 220;
constexpr int kTileStep = 230;
constexpr int kTileMaximumHeight = 320;

ModuleType typeOfName (const juce::String& name)
{
    for (int type = 0; type < kNumModuleTypeNames; ++type)
        if (name == moduleTypeNames[(size_t)type])
            return (ModuleType)type;
    return Unknown;
}
} // namespace

ZuzorudivPanel::ZuzorudivPanel (MirewhelpAudioProcessorEditor& owner, juce::AudioProcessorValueTreeState& parameters,
                                ModularFXEngine& rackEngine, PanelBase::SliderAttachments&,
                                PanelBase::ComboBoxAttachments&, PanelBase::ButtonAttachments&)
    : editor (owner)
    , engine (rackEngine)
{
    setOpaque (true);
    setWantsKeyboardFocus (true);

    addAndMakeVisible (chainViewport);
    chainViewport.setViewedComponent (&chainContainer, false);
    chainViewport.setScrollBarsShown (false, true);
    addAndMakeVisible (bayViewport);
    bayViewport.setViewedComponent (&bayContainer, false);
    bayViewport.setScrollBarsShown (true, false);

    sourceBar = std::make_unique<SourceBar> (
        editor.audioProcessor, parameters, [] (const SourceDetailRequest&) {}, [] {});
    addAndMakeVisible (*sourceBar);

    helpHotspot = std::make_unique<FeatureHelpHotspot> ("help.zuzorudiv", juce::String());
    addChildComponent (*helpHotspot);

    // On the FX page the source bar's button leads to the modulation matrix instead.
    auto& openMatrix = sourceBar->addRouteButton;
    openMatrix.setButtonText ("OPEN MATRIX");
    openMatrix.setTooltip ("Open Zadezo Dudodo");
    openMatrix.onClick = [this] { editor.showPanel ("Zadezo Dudodo"); };

    createModuleBayButtons();

    if (auto* broadcaster = dynamic_cast<juce::ChangeBroadcaster*> (&engine))
        broadcaster->addChangeListener (this);
    syncUIFromEngineState();
}

ZuzorudivPanel::~ZuzorudivPanel()
{
    if (auto* broadcaster = dynamic_cast<juce::ChangeBroadcaster*> (&engine))
        broadcaster->removeChangeListener (this);
}

void ZuzorudivPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff0b0f14));
}

void ZuzorudivPanel::resized()
{
    auto area = getLocalBounds();
    sourceBar->setBounds (area.removeFromTop (kSourceBarHeight));
    bayViewport.setBounds (area.removeFromRight (kBayWidth));
    chainViewport.setBounds (area);
    helpHotspot->setBounds (getWidth() - 34, 10, 24, 24);
    if (helpModeActive)
        helpHotspot->toFront (false);
    layoutModuleBay();
    layoutChainTiles();
}

void ZuzorudivPanel::layoutChainTiles()
{
    const int viewWidth = chainViewport.getWidth();
    const int viewHeight = chainViewport.getHeight();
    const int tileHeight = juce::jlimit (0, kTileMaximumHeight, viewHeight - 2 * kTileTop);
    int x = kTileLeft;
    for (auto& tile : chainTiles)
    {
        tile->setBounds (x, kTileTop, kTileWidth, tileHeight);
        x += kTileStep;
    }
    chainContainer.setSize (juce::jmax (viewWidth, x, 1), juce::jmax (viewHeight, 1));
}

void ZuzorudivPanel::createModuleBayButtons()
{
    bayContainer.removeAllChildren();
    bayCards.clear();

    for (int index = 0; index < kNumModuleTypeNames; ++index)
    {
        const auto type = (ModuleType)index;
        if (type == Unknown)
            continue;
        const juce::String name (getModuleTypeName (type));
        auto card = std::make_unique<FXBayCard> (type, name, moduleBayDescription (type), moduleBayColour (type));
        card->setEnabled (true);
        card->setAlpha (1.0f);
        card->setTooltip (juce::String ("Add ") + name);
        card->onClick = [this, type] { onBayCardClicked (type); };
        auto* cardPointer = card.get();
        card->onDragStart = [this, cardPointer] { onBayCardDragStarted (*cardPointer); };
        bayContainer.addAndMakeVisible (*card);
        bayCards.push_back (std::move (card));
    }
    layoutModuleBay();
}

void ZuzorudivPanel::layoutModuleBay()
{
    const int width = juce::jmax (bayViewport.getWidth(), kBayMinimumWidth);
    int lastY = 10;
    for (size_t i = 0; i < bayCards.size(); ++i)
    {
        lastY = 10 + kCardPitch * (int)i;
        bayCards[i]->setBounds (10, lastY, width - 28, kCardHeight);
    }
    bayContainer.setSize (width, juce::jmax (lastY + 74, bayViewport.getHeight()));
}

void ZuzorudivPanel::onBayCardClicked (ModuleType type)
{
    if (const auto* focused = getFocusedModule())
    {
        if (focused->type == type)
            exitFocus();
        return;
    }
    createModuleAt (type, getModuleCount());
}

void ZuzorudivPanel::onBayCardDragStarted (FXBayCard& card)
{
    if (getFocusedModule() != nullptr)
        return;
    startDragging ("ZUZORUDIV_MODULE:" + card.name, &card);
}

void ZuzorudivPanel::createModuleAt (ModuleType type, int index)
{
    auto& processor = editor.audioProcessor;
    const int position = juce::jlimit (0, getModuleCount(), index);
    const juce::String typeName (getModuleTypeName (type));
    const MirewhelpAudioProcessor::ScopedNonParameterUndoTransaction step (processor, "Zuzorudiv Add Module");

    // The sound state's chain first catches up with the rack (edits made elsewhere), so a new
    // dynamic EQ's owner is checked against the lanes the rack really uses.
    processor.syncZuzorudivChainTreeToEngine();
    const auto id = engine.insertModuleAt (position, typeName);
    if (id.isEmpty())
        return;
    if (type == OrluneEQ && !attachDynamicEqOwner (id))
    {
        engine.removeModule (id);
        return;
    }

    chain.insert (chain.begin() + position, ChainModule{id, type});
    processor.syncZuzorudivChainTreeToEngine();
    processor.focusZuzorudivModule (id, typeName);
    rebuildChainTiles();
}

bool ZuzorudivPanel::attachDynamicEqOwner (const juce::String& id)
{
    auto& processor = editor.audioProcessor;
    const auto* rack = processor.getZuzorudivEngine();
    if (rack == nullptr)
        return false;
    int position = -1;
    for (int p = 0; p < rack->getMirrorCount() && position < 0; ++p)
        if (rack->getMirrorEntry (p).id == id)
            position = p;
    const int lane = position >= 0 ? (int)rack->getMirrorEntry (position).lane : -1;
    if (lane < 0)
        return false;

    const auto instanceId = processor.createOrluneEQLogicalOwner (position, lane);
    auto* eq = dynamic_cast<ORLUNE::DSP::OrluneEQ*> (rack->getMirrorEntry (position).module);
    if (instanceId.isNotEmpty() && eq != nullptr && processor.attachOrluneEQTelemetry (*eq, instanceId))
    {
        // A new EQ's analyzer sleeps until its panel shows it.
        processor.setOrluneEQAnalyzerEnabled (instanceId, false);
        processor.setOrluneEQAnalyzerVisibleCount (instanceId, 0);
        processor.setOrluneEQAnalyzerRackBypassed (instanceId, false);
        return true;
    }
    if (instanceId.isNotEmpty())
        processor.deleteOrluneEQLogicalOwner (instanceId);
    return false;
}

void ZuzorudivPanel::rebuildChainTiles()
{
    chainTiles.clear();
    if (const auto* rack = editor.audioProcessor.getZuzorudivEngine())
        for (int i = 0; i < rack->getMirrorCount(); ++i)
        {
            const auto& entry = rack->getMirrorEntry (i);
            const auto type = typeOfName (entry.type);
            if (type == Unknown)
                continue;
            auto tile = std::make_unique<ChainModuleTile> (type, entry.id, i, entry.bypass);
            chainContainer.addAndMakeVisible (*tile);
            chainTiles.push_back (std::move (tile));
        }
    layoutChainTiles();
}

bool ZuzorudivPanel::tilesMatchEngine() const
{
    const auto* rack = editor.audioProcessor.getZuzorudivEngine();
    if (rack == nullptr)
        return chainTiles.empty();
    if (rack->getMirrorCount() != (int)chainTiles.size())
        return false;
    for (int i = 0; i < rack->getMirrorCount(); ++i)
    {
        const auto& entry = rack->getMirrorEntry (i);
        if (entry.id != chainTiles[(size_t)i]->moduleId || entry.bypass != chainTiles[(size_t)i]->bypassed)
            return false;
    }
    return true;
}

void ZuzorudivPanel::enterFocus (const juce::String& id)
{
    focusedModuleId = id;
    if (getFocusedModule() == nullptr)
        focusedModuleId.clear();
}

void ZuzorudivPanel::exitFocus()
{
    focusedModuleId.clear();
}

const ZuzorudivPanel::ChainModule* ZuzorudivPanel::getFocusedModule() const
{
    if (focusedModuleId.isEmpty())
        return nullptr;
    for (const auto& module : chain)
        if (module.id == focusedModuleId)
            return &module;
    return nullptr;
}

bool ZuzorudivPanel::chainMatchesEngine() const
{
    const auto* rack = editor.audioProcessor.getZuzorudivEngine();
    if (rack == nullptr)
        return chain.empty();
    if (rack->getMirrorCount() != getModuleCount())
        return false;
    for (int i = 0; i < getModuleCount(); ++i)
        if (rack->getMirrorEntry (i).id != chain[(size_t)i].id)
            return false;
    return true;
}

void ZuzorudivPanel::syncUIFromEngineState()
{
    chain.clear();
    if (const auto* rack = editor.audioProcessor.getZuzorudivEngine())
        for (int i = 0; i < rack->getMirrorCount(); ++i)
        {
            const auto& entry = rack->getMirrorEntry (i);
            chain.push_back ({entry.id, typeOfName (entry.type)});
        }
    if (getFocusedModule() == nullptr)
        focusedModuleId.clear();
    rebuildChainTiles();
}

void ZuzorudivPanel::applyThemeDescriptor (const ThemeDescriptor& descriptor)
{
    themeKey = descriptor.key;
    orlune::ui::PlaceholderCallLog::record ("rdPanel2.rackPanel.applyThemeDescriptor " + descriptor.key);
}

void ZuzorudivPanel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (!chainMatchesEngine())
        syncUIFromEngineState();
    else if (!tilesMatchEngine())
        rebuildChainTiles();
}
} // namespace Zuzorudiv
