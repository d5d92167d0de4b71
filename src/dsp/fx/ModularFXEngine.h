#pragma once

#include <juce_core/juce_core.h>

// The rack interface the rack editor edits through. ZuzorudivEngine implements it, and
// the processor implements it by forwarding to its rack. Message thread only.
class ModularFXEngine
{
public:
    virtual ~ModularFXEngine() = default;

    // Inserts a new module of the named type at the chain position; returns its id, or
    // an empty string when nothing was inserted.
    virtual juce::String insertModuleAt (int index, const juce::String& type) = 0;
    virtual void removeModule (const juce::String& id) = 0;
    virtual void moveModule (int from, int to) = 0;
    virtual void setModuleBypass (const juce::String& id, bool bypass) = 0;
    virtual void openModuleEditor (const juce::String& id) = 0;
};
