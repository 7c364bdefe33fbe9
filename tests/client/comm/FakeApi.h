/*
 * Gives a test typed access to the control functions of the fake library, each looked up by name
 * at the moment of the call. Construction and destruction both reset the library, so requests and
 * answers of one test do not reach the next.
 */
#pragma once
// Drives the fake VantorApi that the communication handler loaded: the test
// opens the same file, which gives it the same library instance.

#include <dlfcn.h>

#include <string>

struct FakeApiRequest
{
    std::string code;
    int link = 0;
    int timeout = 0;
    std::string body;
    int capacity = 0;
};

class FakeApi
{
public:
    static std::string Path(const std::string& variant) { return std::string(FAKE_API_DIR) + "/" + variant + "/libVantorApi.so"; }

    FakeApi() : m_handle(dlopen(Path("full").c_str(), RTLD_NOW | RTLD_LOCAL)) { Call<void (*)()>("FakeApi_Reset")(); }
    ~FakeApi()
    {
        // The reset is looked up through the handle, so it has to come before dlclose.
        Call<void (*)()>("FakeApi_Reset")();
        dlclose(m_handle);
    }

    void SetAnswer(const std::string& code, int result, const std::string& rspCode, const std::string& body)
    {
        Call<void (*)(const char*, int, const char*, const char*)>("FakeApi_SetAnswer")(code.c_str(), result,
                                                                                      rspCode.c_str(), body.c_str());
    }
    int Count() { return Call<int (*)()>("FakeApi_RequestCount")(); }
    FakeApiRequest At(int index)
    {
        char code[8] = {0};
        // One buffer serves all calls, so At is not for use from several threads at once. The text
        // is copied into the result before returning.
        static char body[4096];
        FakeApiRequest r;
        Call<bool (*)(int, char*, int*, int*, char*, int, int*)>("FakeApi_GetRequest")(
            index, code, &r.link, &r.timeout, body, sizeof body, &r.capacity);
        r.code = code;
        r.body = body;
        return r;
    }
    // Needs at least one recorded request; with none the index would be -1.
    FakeApiRequest Last() { return At(Count() - 1); }
    bool HasCallback() { return Call<bool (*)()>("FakeApi_HasCallback")(); }
    int Broadcast(const std::string& text) { return Call<int (*)(const char*)>("FakeApi_Broadcast")(text.c_str()); }

private:
    // Fn has to match the exported function's real signature, because the cast cannot check it.
    template <typename Fn>
    Fn Call(const char* name) { return reinterpret_cast<Fn>(dlsym(m_handle, name)); }

    void* m_handle;
};
