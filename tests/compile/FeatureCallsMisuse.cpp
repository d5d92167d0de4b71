// Built once per feature's calls interface, by the test FeatureCallsMisuse.<name>
// (tests/CMakeLists.txt), which passes only when the compiler refuses this file because the
// interface's constructor is private. processorOf casts an interface to the processor, so a class
// of any other name that derives from one and is built must not compile.
#include ORLUNE_CALLS_HEADER

namespace
{
struct FakeHost : ORLUNE_CALLS
{
};
} // namespace

void buildAFakeHost();
void buildAFakeHost()
{
    FakeHost host;
    (void) host;
}
