#pragma once

#include "ui/arp/ArpCoreLookAndFeel.h"
#include "ui/foundation/pixels/LayerImageCache.h"
#include "ui/foundation/edit/SoundEdit.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <functional>
#include <optional>
#include <random>
#include "ui/foundation/timing/ShowingTimer.h"

class HeliosController;
struct StepMatrixGeometry;

// The arpeggiator page's 16-step matrix. Per step: a header cell that selects it, its on/off
// cell, velocity and gate bars, a band that pulses when the engine plays it, and a plot of
// one further value (pitch, ratchet, probability, humanised timing or velocity: the focus
// lane, chosen in the footer). The user toggles steps, drags values, selects steps (click,
// shift-click, marquee) and runs the pattern actions RND, HUM and CLR.
//
// Every value lives in the parameters; the matrix draws the engine's display copy of each
// step (which it also writes while the user drags, so the picture follows the mouse) and the
// focus lane's parameters. The selection goes to the page through the "ArpSelection" tree,
// whose one "SelectedSteps" child holds a "Step" {"index"} per selected step in ascending
// order; the matrix is its only writer. Without a controller the matrix draws default steps
// and ignores the mouse. Message thread.
class HeliosArpComponent : public juce::Component, public OrluneUI::ShowingTimer
{
public:
    explicit HeliosArpComponent (juce::AudioProcessorValueTreeState& parameters);
    ~HeliosArpComponent() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    // Every 16 ms: the step length follows the tempo and rate; while the matrix shows, the
    // engine's display copy of the steps' on, velocity and gate values takes the parameters'
    // (unless a drag writes it), the playhead flash decays and the changed columns repaint.
    void timerCallback() override;

    // The focus lane's parameter id for a 0-based step; empty for a focus outside 0..4.
    juce::String advancedParameterId (int step) const;
    // A press on a step: with `toggle` (shift) the step joins or leaves the selection;
    // without, it becomes the only selected step. The tree is rewritten either way.
    void selectColumn (int step, bool toggle);
    // Writes the selection into the tree and calls onSelectionChanged.
    void updateSelectionState();
    // Ends any open gesture and opens one on the step's focus-lane parameter; false, with
    // none open, when the parameter does not exist.
    bool beginAdvancedGesture (int step);
    // Writes the step's focus-lane value for a mouse height.
    void updateAdvancedFocusFromY (int step, float y);

    // The engine (then a repaint).
    void setController (const HeliosController* engine);
    const HeliosController* getController() const noexcept { return controller; }

    // The three pattern actions of the footer's buttons.
    void randomizePattern();
    void humanizePattern();
    void clearPattern();

    // The per-step drawing rules, for the tests: the step colour, and the pulse's strength a
    // trigger `ageMs` old (0 when it shows no pulse).
    juce::Colour stepColour (int step, bool on, const OrluneUI::ArpCoreMaterial&) const;
    static float pulseStrength (double ageMs) noexcept;

    std::function<void()> onSelectionChanged;
    // Called when the tick finds a new step length (the page hands it to the inspector).
    std::function<void (double seconds)> onStepSecondsChanged;
    juce::ValueTree selectionTree;
    juce::SparseSet<int> selectedSteps;
    bool marqueeActive = false;
    juce::Rectangle<int> marqueeBounds;
    bool colourSteps = false;
    bool visualizerEnabled = true;
    float flashLevel = 0.0f;
    int flashStep = -1;
    double flashTriggerTime = 0.0;

    OrluneUI::ArpCore::LookAndFeel buttonLookAndFeel;
    juce::TextButton randomizeButton{"RND"}, humanizeButton{"HUM"}, clearButton{"CLR"};

    int focusLane = 0;
    int dragMode = 0;
    int dragStep = -1;
    int hoverStep = -1;
    juce::RangedAudioParameter* gestureParameter = nullptr;
    // The undo step of a velocity, gate or focus-lane press, open until the release, the
    // exit or the next press.
    std::optional<orlune::ui::SoundEdit> dragEdit;
    // The history's generation at the last press that was not a double click's second.
    std::uint64_t pressGeneration = 0;
    // Seconds of one step, for the humanised-timing lane; the tick keeps it current.
    double stepSeconds = 0.0;

private:
    // What the press edits (dragMode).
    enum DragMode
    {
        none = 0,
        selectOnly = 1,
        stepToggled = 2,
        velocityDrag = 3,
        gateDrag = 4,
        pulseSelect = 5,
        focusDrag = 6,
        marquee = 7
    };

    StepMatrixGeometry geometry() const;
    int numSteps() const noexcept;
    // Ends the focus-lane gesture and the press's step.
    void endAdvancedGesture();
    // Writes a value in the parameter's units inside the press's step, or as a step of its
    // own when no press is open.
    void writeInDrag (juce::RangedAudioParameter*, float value);
    // Recomputes stepSeconds from the processor's tempo and rate (120 BPM without it).
    void refreshStepSeconds();
    // Copies the on, velocity and gate parameters into the engine's display copy where they
    // differ: the audio block refreshes it only while the audio runs, and an undo or a preset
    // load meanwhile would leave the old steps drawn. The values are read as the block reads
    // them, so with the audio running both write the same.
    void takeStepParametersIntoDisplay();
    // The light theme's blue accents are pale: text in them is drawn at half brightness there.
    juce::Colour accentInk (juce::Colour accent) const noexcept;
    static std::uint32_t materialFingerprint (const OrluneUI::ArpCoreMaterial&) noexcept;
    static juce::Rectangle<float> velocityFrame (const StepMatrixGeometry&, int step) noexcept;
    static juce::Rectangle<float> plotCellOf (const StepMatrixGeometry&, int step) noexcept;
    // The plates, wells, outlines, rails, ticks, axis labels and footer: what only changes
    // with the size, the theme and the focus lane.
    void paintBackground (juce::Graphics&, const StepMatrixGeometry&, const OrluneUI::ArpCoreMaterial&);
    void drawColumnBackground (juce::Graphics&, const StepMatrixGeometry&, const OrluneUI::ArpCoreMaterial&, int step);
    // The playhead latch, every step's values, selection, pulse and flash, and the marquee.
    void drawStepMatrix (juce::Graphics&, const StepMatrixGeometry&, const OrluneUI::ArpCoreMaterial&);
    void drawColumnState (juce::Graphics&, const StepMatrixGeometry&, const OrluneUI::ArpCoreMaterial&, int step,
                          double now, int currentStep);
    // The focus lane's value of `step`: its parameter, else the engine's copy.
    double focusValueOf (int step, double engineFocusValue) const;
    // Lights the flash when the engine triggered a step the last look did not see.
    void latchTriggeredStep (int currentStep, int numSteps);
    // Every value column `step` draws over the cached background reads: equal keys draw the
    // same pixels. A running pulse keys on the time, which moves it.
    using ColumnKey = std::array<double, 11>;
    ColumnKey columnKey (int step, double now, int currentStep) const;
    // The tick's repaint: only the columns whose key changed, the whole matrix when the
    // marquee, the focus lane or the step count did.
    void repaintChangedColumns (const StepMatrixGeometry&);

    juce::AudioProcessorValueTreeState& apvts;
    const HeliosController* controller = nullptr;
    std::array<ColumnKey, 16> shownColumnKeys{};
    struct MatrixKey
    {
        int focusLane = -1, numSteps = -1;
        bool marqueeActive = false;
        juce::Rectangle<int> marqueeBounds;
        float width = 0.0f, height = 0.0f;
        bool operator== (const MatrixKey&) const = default;
    } shownMatrixKey;
    std::mt19937 rng;
    bool lightTheme = false; // of the last paint
    OrluneUI::LayerImageCache background;

    // The step parameters, looked up once: on, velocity and gate by step, and the focus
    // lanes by lane and step. Null where the tree has no such parameter.
    static constexpr int maxSteps = 16;
    std::array<juce::RangedAudioParameter*, maxSteps> stepOnParameters{}, velocityParameters{}, gateParameters{};
    // Their values in their own units, as the audio block reads them.
    std::array<std::atomic<float>*, maxSteps> stepOnValues{}, velocityValues{}, gateValues{};
    std::array<std::array<juce::RangedAudioParameter*, maxSteps>, 5> focusParameters{};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeliosArpComponent)
};
