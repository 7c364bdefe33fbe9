/* Public header of VantorApi (libVantorApi.so): the one header that both the
 * library and its hosts include. It compiles as C and as C++.
 *
 * A host loads the library at run time, looks the functions up by name and
 * calls them with the flat records below. Every request is synchronous and
 * runs on the caller's thread; broadcasts come back through the registered
 * BroadcastCallbackFun on a library thread.
 *
 * The flat records are the library boundary: their layout is fixed and
 * checked below. Integers are 32-bit little-endian.
 */
#ifndef VANTORAPI_PUBLIC_H
#define VANTORAPI_PUBLIC_H

#include <stddef.h>

#if defined(VANTORAPI_BUILDING)
#define VANTORAPI_EXPORT __attribute__((visibility("default")))
#else
#define VANTORAPI_EXPORT
#endif

#ifdef __cplusplus
#define VANTORAPI_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#else
#define VANTORAPI_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#endif

enum {
    kVantorNodeSize = 21,      /* node name field, at most 20 characters taken */
    kVantorTransCodeSize = 5,  /* transaction code field, at most 4 characters taken */
    kVantorReqBodySize = 2048, /* request body field */
    kVantorCodeSize = 9        /* answer code: 8 characters and a NUL */
};

/* The request, filled by the caller. */
typedef struct PACKET_INFO_REQ_C {
    char node[kVantorNodeSize];            /* node session name, NUL-terminated */
    char trans_code[kVantorTransCodeSize]; /* "0001", "8001", "4061" ... */
    int link_id;                           /* 1 auth, 2 trading, 3 query, 4 risk */
    int timeout_s;                         /* seconds to wait for the answer */
    char body[kVantorReqBodySize];         /* pair text (GBK) */
    int body_len;                          /* valid bytes of body; 0 or less: empty */
} PACKET_INFO_REQ_C;

/* The answer. The caller owns the record and the buffer body points to. */
typedef struct PACKET_INFO_RSP_C {
    char code[kVantorCodeSize]; /* out: answer code, byte 8 always NUL */
    char* body;                 /* in: caller's answer buffer */
    int capacity;               /* in: size of that buffer in bytes */
    int body_len;               /* out: length of the answer text the library produced */
} PACKET_INFO_RSP_C;

VANTORAPI_STATIC_ASSERT(sizeof(int) == 4, "records use 32-bit integers");
VANTORAPI_STATIC_ASSERT(offsetof(PACKET_INFO_REQ_C, node) == 0, "node at 0");
VANTORAPI_STATIC_ASSERT(offsetof(PACKET_INFO_REQ_C, trans_code) == 21, "trans_code at 21");
VANTORAPI_STATIC_ASSERT(offsetof(PACKET_INFO_REQ_C, link_id) == 28, "link_id at 28");
VANTORAPI_STATIC_ASSERT(offsetof(PACKET_INFO_REQ_C, timeout_s) == 32, "timeout_s at 32");
VANTORAPI_STATIC_ASSERT(offsetof(PACKET_INFO_REQ_C, body) == 36, "body at 36");
VANTORAPI_STATIC_ASSERT(offsetof(PACKET_INFO_REQ_C, body_len) == 2084, "body_len at 2084");
VANTORAPI_STATIC_ASSERT(sizeof(PACKET_INFO_REQ_C) == 2088, "request record is 2088 bytes");

/* The answer record keeps its field order with natural alignment: on a
 * 64-bit build the pointer moves to 16 and the record grows to 32 bytes. */
VANTORAPI_STATIC_ASSERT(offsetof(PACKET_INFO_RSP_C, code) == 0, "code at 0");
#if defined(__SIZEOF_POINTER__) && __SIZEOF_POINTER__ == 8
VANTORAPI_STATIC_ASSERT(offsetof(PACKET_INFO_RSP_C, body) == 16, "body pointer at 16");
VANTORAPI_STATIC_ASSERT(offsetof(PACKET_INFO_RSP_C, capacity) == 24, "capacity at 24");
VANTORAPI_STATIC_ASSERT(offsetof(PACKET_INFO_RSP_C, body_len) == 28, "body_len at 28");
VANTORAPI_STATIC_ASSERT(sizeof(PACKET_INFO_RSP_C) == 32, "answer record is 32 bytes");
#else
VANTORAPI_STATIC_ASSERT(offsetof(PACKET_INFO_RSP_C, body) == 12, "body pointer at 12");
VANTORAPI_STATIC_ASSERT(offsetof(PACKET_INFO_RSP_C, capacity) == 16, "capacity at 16");
VANTORAPI_STATIC_ASSERT(offsetof(PACKET_INFO_RSP_C, body_len) == 20, "body_len at 20");
VANTORAPI_STATIC_ASSERT(sizeof(PACKET_INFO_RSP_C) == 24, "answer record is 24 bytes");
#endif

/* The host's receiving function: text is the encoded broadcast (eight-digit
 * length and pair text), len its length without the NUL, node the session
 * name. Both pointers are valid only during the call; the result is ignored. */
typedef int (*BroadcastCallbackFun)(const char* text, int len, const char* node);

#ifdef __cplusplus
extern "C" {
#endif

/* Synchronous request. Returns 0 when the command succeeded, a negative
 * number when it failed; the business outcome is in rsp->code. */
VANTORAPI_EXPORT int SendTrade(PACKET_INFO_RSP_C* rsp, const PACKET_INFO_REQ_C* req);

/* The same request with every field as its own argument. code_out must hold
 * 9 bytes; *body_len_out receives the length of the answer text. */
VANTORAPI_EXPORT int SendTradeMP(char* code_out, char* body_out, int capacity, int* body_len_out,
                                 const char* trans_code, int link_id, int timeout_s,
                                 const char* body, int body_len, const char* node);

/* Default receiving function for sessions without their own; null switches
 * delivery through it off. Always 0. */
VANTORAPI_EXPORT int IniBroadcastCallbackFun(BroadcastCallbackFun cb);

/* Receiving function of one existing node session (an empty node acts as
 * IniBroadcastCallbackFun). -1 when the node has no session yet. */
VANTORAPI_EXPORT int IniBroadcastCallbackFun2(BroadcastCallbackFun cb, const char* node);

#ifdef __cplusplus
}

#include <string>

/* The request and answer as the library handles them inside, and as the
 * overload of SendTrade on string records takes them. Only a host built
 * against the same standard library as VantorApi can use that overload. */
struct PACKET_INFO_REQ {
    std::string node;
    std::string trans_code;
    int link_id = 0;
    int timeout_s = 0;
    std::string body;
};

struct PACKET_INFO_RSP {
    std::string code;
    std::string body;
};

/* Exported under its decorated name; no size limit applies to the answer. */
VANTORAPI_EXPORT int SendTrade(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req);
#endif

#endif /* VANTORAPI_PUBLIC_H */
