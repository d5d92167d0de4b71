// Built beside FeatureCallsMisuse.cpp for each feature's calls interface, by the test
// FeatureCallsMisuse.<name> (tests/CMakeLists.txt), which passes only when the compiler refuses
// this file because copying the interface is deleted. A copy of the processor's calls would be
// an object of the interface alone, not a processor, and processorOf would cast it to one.
#include ORLUNE_CALLS_HEADER

void copyTheProcessorsCalls (ORLUNE_CALLS& calls);
void copyTheProcessorsCalls (ORLUNE_CALLS& calls)
{
    auto* copy = new ORLUNE_CALLS (calls);
    (void) copy;
}
