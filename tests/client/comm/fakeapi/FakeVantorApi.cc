// A stand-in for VantorApi in the communication tests: exports the library's
// functions, records every request and answers from a table that the test
// fills through the FakeApi_ functions. Built without the entry points named by
// FAKE_WITHOUT_SEND_TRADE or FAKE_WITHOUT_CALLBACK to test a broken library.

#define VANTORAPI_BUILDING
#include "api/exports/VantorApi.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Request { std::string code; int link; int timeout; std::string body; int capacity; };
struct Answer { int result; std::string code; std::string body; };

std::mutex g_mutex;
std::vector<Request> g_requests;
std::map<std::string, Answer> g_answers;
BroadcastCallbackFun g_callback = nullptr;

} // namespace

#ifndef FAKE_WITHOUT_SEND_TRADE
FAKE_EXPORT int SendTrade(PACKET_INFO_RSP_C* rsp, const PACKET_INFO_REQ_C* req)
{
    Answer answer{0, "00000000", "#rsp_msg=ok#"};
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        const std::string code(req->trans_code, strnlen(req->trans_code, sizeof req->trans_code));
        const size_t len = req->body_len > 0 ? static_cast<size_t>(req->body_len) : 0;
        g_requests.push_back({code, req->link_id, req->timeout_s, std::string(req->body, len), rsp->capacity});
        auto it = g_answers.find(code);
        if (it != g_answers.end())
            answer = it->second;
    }
    std::memset(rsp->code, 0, sizeof rsp->code);
    std::strncpy(rsp->code, answer.code.c_str(), 8);
    if (answer.body.size() < static_cast<size_t>(rsp->capacity))
        std::memcpy(rsp->body, answer.body.c_str(), answer.body.size() + 1);
    rsp->body_len = static_cast<int>(answer.body.size());
    return answer.result;
}
#endif

#ifndef FAKE_WITHOUT_CALLBACK
FAKE_EXPORT int IniBroadcastCallbackFun(BroadcastCallbackFun cb)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_callback = cb;
    return 0;
}
#endif

FAKE_EXPORT void FakeApi_Reset()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_requests.clear();
    g_answers.clear();
    g_callback = nullptr;
}

FAKE_EXPORT void FakeApi_SetAnswer(const char* code, int result, const char* rspCode, const char* body)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_answers[code] = {result, rspCode, body};
}

FAKE_EXPORT int FakeApi_RequestCount()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return static_cast<int>(g_requests.size());
}

// Copies request `index` out; false when there is none.
FAKE_EXPORT bool FakeApi_GetRequest(int index, char* code, int* link, int* timeout, char* body, int bodySize,
                                    int* capacity)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (index < 0 || index >= static_cast<int>(g_requests.size()))
        return false;
    const Request& r = g_requests[static_cast<size_t>(index)];
    std::strncpy(code, r.code.c_str(), 4);
    code[4] = '\0';
    *link = r.link;
    *timeout = r.timeout;
    *capacity = r.capacity;
    std::strncpy(body, r.body.c_str(), static_cast<size_t>(bodySize) - 1);
    body[bodySize - 1] = '\0';
    return true;
}

FAKE_EXPORT bool FakeApi_HasCallback()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_callback != nullptr;
}

// Delivers a broadcast text through the registered callback, as the library's thread would.
FAKE_EXPORT int FakeApi_Broadcast(const char* text)
{
    BroadcastCallbackFun cb;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        cb = g_callback;
    }
    return cb ? cb(text, static_cast<int>(std::strlen(text)), "") : -1;
}
