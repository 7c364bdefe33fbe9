#include <gtest/gtest.h>

#include <dlfcn.h>

#include "tests/framework/LeakCheck.h"

// A library that made a singleton and is unloaded again leaves nothing of it
// behind: the instance goes with the library's exit handlers, the mutex that
// guarded its creation with the library's storage.
TEST(Singleton, ALibraryUnloadedLeavesNothingOfItsSingletonBehind)
{
#if defined(KORVANE_LEAK_CHECK) && defined(KORVANE_SINGLETON_MODULE)
    ASSERT_FALSE(leakcheck::LeakFound()) << "a leak before the library was loaded (reported above)";
    void* module = dlopen(KORVANE_SINGLETON_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    auto value = reinterpret_cast<int (*)()>(dlsym(module, "SingletonModuleValue"));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value(), 7);
    ASSERT_EQ(dlclose(module), 0);
    ASSERT_EQ(dlopen(KORVANE_SINGLETON_MODULE, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the library stayed loaded";
    EXPECT_FALSE(leakcheck::LeakFound()) << "the unloaded library left blocks behind (reported above)";
#else
    GTEST_SKIP() << "built without the leak check";
#endif
}
