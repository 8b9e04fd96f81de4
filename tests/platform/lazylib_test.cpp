// Libraries loaded at first use: a table filled once, and a missing library, function or start
// giving no table instead of a crash, also after a test has put a missing library in its place.

#include "platform/lazylib.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct SLibcApi {
    decltype(&std::strlen) strlen_;
    void (*absent)();
};

int g_Starts = 0;
bool g_StartSucceeds = true;

bool FillLibc(platform::CLazySymbols& take, SLibcApi& api)
{
    take(api.strlen_, "strlen");
    if (take.Missing())
        return false;
    ++g_Starts;
    return g_StartSucceeds;
}

bool FillWithAbsent(platform::CLazySymbols& take, SLibcApi& api)
{
    take(api.strlen_, "strlen");
    take(api.absent, "tarvello_no_such_function");
    take(api.strlen_, "strlen");
    EXPECT_STREQ(take.Missing(), "tarvello_no_such_function"); // the first missing name is kept
    return !take.Missing();
}

TEST(LazyLibrary, FillsOnceAndGivesNullForAMissingLibraryFunctionOrStart)
{
    g_Starts = 0;
    g_StartSucceeds = true;
    platform::CLazyApi<SLibcApi> libc("c", 6, "Test calls are not possible", FillLibc);
    const SLibcApi* api = libc.Get();
    ASSERT_NE(api, nullptr);
    EXPECT_EQ(api->strlen_("four"), 4u);
    EXPECT_EQ(libc.Get(), api);
    EXPECT_EQ(g_Starts, 1);

    platform::CLazyApi<SLibcApi> bogus("tarvello-no-such-library", 1, "Test calls are not possible", FillLibc);
    EXPECT_EQ(bogus.Get(), nullptr);
    EXPECT_EQ(bogus.Get(), nullptr);
    EXPECT_EQ(g_Starts, 1); // never started without its library

    platform::CLazyApi<SLibcApi> lacking("c", 6, "Test calls are not possible", FillWithAbsent);
    EXPECT_EQ(lacking.Get(), nullptr);

    g_StartSucceeds = false;
    platform::CLazyApi<SLibcApi> failing("c", 6, "Test calls are not possible", FillLibc);
    EXPECT_EQ(failing.Get(), nullptr);
    g_StartSucceeds = true;
}

TEST(LazyLibrary, ARedirectedLibraryIsMissingUntilTheRedirectionEnds)
{
    g_Starts = 0;
    g_StartSucceeds = true;
    platform::CLazyApi<SLibcApi> libc("c", 6, "Test calls are not possible", FillLibc);
    ASSERT_NE(libc.Get(), nullptr);
    {
        const platform::CLazyLibraryRedirect missing("c", QStringLiteral("tarvello-no-such-library"));
        EXPECT_EQ(libc.Get(), nullptr);
    }
    ASSERT_NE(libc.Get(), nullptr);
    EXPECT_EQ(libc.Get()->strlen_("ab"), 2u);
    EXPECT_EQ(g_Starts, 2);
}

} // namespace
