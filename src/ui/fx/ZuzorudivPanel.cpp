#include "ui/fx/ZuzorudivPanel.h"

#include "dsp/fx/ZuzorudivEngine.h"
#include "processor/PluginProcessor.h"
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
    chainContainer.setSize (juce::jmax (area.getWidth(), 1), juce::jmax (area.getHeight(), 1));
    helpHotspot->setBounds (getWidth() - 34, 10, 24, 24);
    if (helpModeActive)
        helpHotspot->toFront (false);
    layoutModuleBay();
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
    const int position = juce::jlimit (0, getModuleCount(), index);
    const auto id = engine.insertModuleAt (position, getModuleTypeName (type));
    if (id.isEmpty())
        return;
    chain.insert (chain.begin() + position, ChainModule{id, type});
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
}
} // namespace Zuzorudiv
