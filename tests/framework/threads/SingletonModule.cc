// A library with a singleton of its own, which the singleton tests load and
// unload (outside the test program's sources: it is built as a module).
#include "framework/threads/CSingleton.h"

namespace {

struct Held
{
    int value = 7;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) int SingletonModuleValue()
{
    return CSingleton<Held>::Instance()->value;
}
