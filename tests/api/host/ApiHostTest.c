/* A host written in C: loads VantorApi by absolute path, resolves the
 * exported functions by name and drives the library's own commands and its
 * offline simulation through the flat records.
 * Usage: test_api_c_host /absolute/path/libVantorApi.so */
#define _POSIX_C_SOURCE 200809L
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "api/exports/VantorApi.h"

/* dlsym gives untyped addresses, so these types must be kept equal to the exported signatures by
   hand; the compiler cannot notice a difference. */
typedef int (*SendTradeFn)(PACKET_INFO_RSP_C*, const PACKET_INFO_REQ_C*);
typedef int (*SendTradeMPFn)(char*, char*, int, int*, const char*, int, int, const char*, int, const char*);
typedef int (*IniCbFn)(BroadcastCallbackFun);
typedef int (*IniCb2Fn)(BroadcastCallbackFun, const char*);

static SendTradeFn g_send;
static SendTradeMPFn g_sendMp;
static IniCbFn g_iniCb;
static IniCb2Fn g_iniCb2;
/* A failed CHECK only counts up and the run goes on; main turns a count above zero into exit
   status 1. */
static int g_failures;
/* Holds the mkdtemp template first and the real directory name afterwards. */
static char g_dir[256];

#define CHECK(cond)                                                             \
    do {                                                                        \
        if (!(cond)) {                                                          \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            ++g_failures;                                                       \
        }                                                                       \
    } while (0)

/* GBK texts the library answers with. */
#define GBK_SUCCESS "\xb4\xa6\xc0\xed\xb3\xc9\xb9\xa6" /* 处理成功 */
/* 24 bytes without the terminator, so it fits a capacity of 33 but not one of 4.
   TestDecodeAndBuffers relies on both. */
#define GBK_BUFFER_TOO_SMALL \
    "\xcf\xec\xd3\xa6\xb1\xa8\xce\xc4\xb7\xd6\xc5\xe4\xb5\xc4\xbb\xba\xb3\xe5\xc7\xf8\xb2\xbb\xd7\xe3"

/* Returned by value, so it stays valid after the request records are gone. body_len is the length
   the library reports, which can be larger than what it wrote into body. */
typedef struct {
    int result;
    char code[16];
    char body[4096];
    int body_len;
} Answer;

/* Clearing the record first supplies the terminators, since strncpy copies at most one byte less
   than each field holds. The body length is not checked here, so callers must pass text that fits
   the record. */
static void FillReq(PACKET_INFO_REQ_C* req, const char* node, const char* code, int link, const char* body)
{
    memset(req, 0, sizeof *req);
    strncpy(req->node, node, sizeof req->node - 1);
    strncpy(req->trans_code, code, sizeof req->trans_code - 1);
    req->link_id = link;
    req->timeout_s = 5;
    req->body_len = (int)strlen(body);
    memcpy(req->body, body, (size_t)req->body_len);
}

/* One request with a buffer of the given capacity (at most 4096). */
static Answer SendCap(const char* node, const char* code, int link, const char* body, int capacity)
{
    /* Capacity is what the library is told, not the real size: a.body has 4096 bytes, so a write
       past a smaller capacity lands in memory the test can inspect. */
    PACKET_INFO_REQ_C req;
    PACKET_INFO_RSP_C rsp;
    Answer a;
    memset(&a, 0, sizeof a);
    FillReq(&req, node, code, link, body);
    memset(&rsp, 0, sizeof rsp);
    /* Filling code with 'X' and body with 'Y' makes untouched bytes visible. The terminator at
       code[8] is then known to come from the library and not from the memset. */
    memset(rsp.code, 'X', sizeof rsp.code);
    memset(a.body, 'Y', sizeof a.body);
    rsp.body = a.body;
    rsp.capacity = capacity;
    a.result = g_send(&rsp, &req);
    CHECK(rsp.code[8] == '\0');
    /* The record's code must not be larger than the 16 bytes of a.code; what is left over stays
       zero from the memset. */
    memcpy(a.code, rsp.code, sizeof rsp.code);
    a.body_len = rsp.body_len;
    return a;
}

static Answer Send(const char* node, const char* code, int link, const char* body)
{
    /* Announcing 4000 of 4096 bytes leaves 96 guard bytes that must still hold 'Y' after the call. */
    return SendCap(node, code, link, body, 4000);
}

static void WriteFile(const char* name, const char* text)
{
    FILE* f = fopen(name, "w");
    if (f == NULL) {
        fprintf(stderr, "cannot write %s\n", name);
        /* Exit status 2 stands for a broken test setup, as in main, while 1 stands for failed
           checks. */
        exit(2);
    }
    fputs(text, f);
    fclose(f);
}

/* An answer as a server sends it: length, 44 header characters, answer code,
 * "#", body. */
static void AnswerText(char* out, size_t size, const char* code, const char* body)
{
    char text[1024];
    /* The header is padded with blanks to 44 characters, as its 25 characters alone would shift
       the answer code. */
    snprintf(text, sizeof text, "%s%-44s%s#%s", "", "000000011406110322 user01", code, body);
    /* The length does not count its own eight digits. For the body "rsp_msg=ok#" it is 44 + 8 + 1
       + 11 = 64, written as "00000064"; for an empty body it is 53. */
    snprintf(out, size, "%08d%s", (int)strlen(text), text);
}

static void WriteOfflineFile(void)
{
    /* The answers differ in text or code so that a test can tell which section was read: 4061 has
       a plain section and one for oper_flag 2, 5001 has an empty body and 5002 carries a server's
       refusal code. */
    char a8006[512], a8001[512], a8002[512], a4061[512], a4061_2[512], aEmpty[512], aQuery[512];
    char text[4096];
    AnswerText(a8006, sizeof a8006, "00000000", "rsp_msg=ok#session_id=S1#");
    AnswerText(a8001, sizeof a8001, "00000000", "rsp_msg=ok#user_id=user01#");
    AnswerText(a8002, sizeof a8002, "00000000", "rsp_msg=bye#");
    AnswerText(a4061, sizeof a4061, "00000000", "rsp_msg=plain-4061#");
    AnswerText(a4061_2, sizeof a4061_2, "00000000", "rsp_msg=flag2-4061#");
    AnswerText(aEmpty, sizeof aEmpty, "00000000", "");
    AnswerText(aQuery, sizeof aQuery, "12345678", "rsp_msg=server refused#");
    snprintf(text, sizeof text,
             "[8006]\nrsp_body=%s\n[8001_1]\nrsp_body=%s\n[8002]\nrsp_body=%s\n"
             "[4061]\nrsp_body=%s\n[4061_2]\nrsp_body=%s\n[5001]\nrsp_body=%s\n[5002]\nrsp_body=%s\n",
             a8006, a8001, a8002, a4061, a4061_2, aEmpty, aQuery);
    WriteFile("Data.ini", text);
}

static void TestInitialisation(void)
{
    char cfg[1024];
    /* Has to be the first request of the program, while the new directory holds no Api.cfg. The
       failure must leave the library open to the later "0001" calls. */
    Answer a = Send("", "0001", 0, "#ip_info=127.0.0.1:9000#");
    CHECK(a.result == -1);
    CHECK(strcmp(a.code, "API00002") == 0); /* no Api.cfg */

    snprintf(cfg, sizeof cfg,
             "session_timeout=-1\n"
             "offline_file=%s/Data.ini\n"
             "logger.type=console\n"
             "logger.console.device=console\n"
             "logger.console.level=E_CRITICAL\n",
             g_dir);
    WriteFile("Api.cfg", cfg);
    WriteOfflineFile();

    /* An empty server list is refused even with a valid Api.cfg, and this too must not count as an
       initialisation. */
    a = Send("", "0001", 0, "#use_auth=1#ip_info=#");
    CHECK(a.result == -1);
    CHECK(strcmp(a.code, "API00011") == 0);

    /* The list mixes an address with port, a bare name and an IPv6 address with port. With
       is_offline=1 the answers come from Data.ini, so no server has to listen. */
    a = Send("", "0001", 0, "#ip_info=127.0.0.1:9000,b,::1:9001#is_offline=1#");
    CHECK(a.result == 0);
    CHECK(strcmp(a.code, "00000000") == 0);

    /* A repeated initialisation gives result 0, so only the code tells a host that the call
       changed nothing or was refused. */
    a = Send("", "0001", 0, "#ip_info=127.0.0.1:9000#");
    CHECK(a.result == 0);
    CHECK(strcmp(a.code, "API00012") == 0);
}

static void TestDecodeAndBuffers(void)
{
    /* "%2B" becomes a plus sign while a bare "+" becomes a blank, so "a%2Bb+c" turns into "a+b c". */
    Answer a = Send("", "0005", 0, "#org_str=a%2Bb+c#");
    CHECK(a.result == 0);
    CHECK(strcmp(a.code, "00000000") == 0);
    CHECK(strcmp(a.body, "plain_str=a+b c#rsp_msg=" GBK_SUCCESS "#") == 0);
    CHECK(a.body_len == (int)strlen(a.body));

    a = Send("", "0005", 0, "#other=1#");
    CHECK(a.result == 0);
    CHECK(strcmp(a.code, "API00024") == 0);

    /* capacity - 1 bytes fit; capacity bytes do not. */
    {
        /* The answer is 33 bytes: 16 for "plain_str=a+b c#", 8 for "rsp_msg=", 8 for the text and
           1 for "#". The three capacities tried are therefore 34, 33 and 4. */
        const int len = Send("", "0005", 0, "#org_str=a%2Bb+c#").body_len;
        a = SendCap("", "0005", 0, "#org_str=a%2Bb+c#", len + 1);
        CHECK(strcmp(a.code, "00000000") == 0);
        CHECK(a.body[len] == '\0' && a.body_len == len);
        /* 33 bytes leave no room for the terminator. The buffer gets the error text instead, while
           body_len still reports 33, which tells the caller to come back with 34. */
        a = SendCap("", "0005", 0, "#org_str=a%2Bb+c#", len);
        CHECK(strcmp(a.code, "API00021") == 0);
        CHECK(a.body_len == len);
        CHECK(strcmp(a.body, GBK_BUFFER_TOO_SMALL) == 0);
        a = SendCap("", "0005", 0, "#org_str=a%2Bb+c#", 4);
        CHECK(strcmp(a.code, "API00021") == 0);
        CHECK(a.body[0] == 'Y'); /* message does not fit: buffer untouched */
    }

    /* A body_len beyond the record is refused, never read. */
    {
        PACKET_INFO_REQ_C req;
        PACKET_INFO_RSP_C rsp;
        char buf[512];
        FillReq(&req, "", "0005", 0, "#org_str=x#");
        /* The text is 11 bytes long. FillReq would set that true length, so the field is
           overwritten afterwards and g_send is called directly. */
        req.body_len = 4096;
        memset(&rsp, 0, sizeof rsp);
        rsp.body = buf;
        rsp.capacity = sizeof buf;
        CHECK(g_send(&rsp, &req) == -1);
        CHECK(strcmp(rsp.code, "API00010") == 0);
    }

    /* SendTradeMP: the answer that does not fit gives API00001, buffer untouched. */
    {
        /* Eight characters of answer code and the terminator. */
        char code[9];
        char body[512];
        int len = -1;
        memset(body, 'Y', sizeof body);
        /* The request length 13 is passed separately and must match the text, in which "%41"
           decodes to "A". */
        CHECK(g_sendMp(code, body, sizeof body, &len, "0005", 0, 0, "#org_str=%41#", 13, "") == 0);
        CHECK(strcmp(code, "00000000") == 0);
        CHECK(strncmp(body, "plain_str=A#", 12) == 0 && len == (int)strlen(body));
        memset(body, 'Y', sizeof body);
        /* Unlike the record form above, a buffer that is too small gets no error text here, but
           len still reports the size of the answer that was held back. */
        CHECK(g_sendMp(code, body, 5, &len, "0005", 0, 0, "#org_str=%41#", 13, "") == 0);
        CHECK(strcmp(code, "API00001") == 0);
        CHECK(body[0] == 'Y' && len > 5);
    }
}

static void TestOfflineRoad(void)
{
    Answer a;
    /* Business requests of an unknown node: the section with the oper_flag first. */
    a = Send("n1", "4061", 2, "#oper_flag=2#order_no=1#");
    CHECK(a.result == 0 && strcmp(a.code, "00000000") == 0);
    CHECK(strstr(a.body, "flag2-4061") != NULL);
    /* Without an oper_flag the plain [4061] section answers. */
    a = Send("n1", "4061", 2, "#order_no=1#");
    CHECK(a.result == 0 && strstr(a.body, "plain-4061") != NULL);
    /* Data.ini has no section for 9999, which makes the call itself fail with -1. */
    a = Send("n1", "9999", 2, "#x=1#");
    CHECK(a.result == -1 && strcmp(a.code, "API00018") == 0);
    /* The section for 4061 exists, so the refusal can only come from link number 7. */
    a = Send("n1", "4061", 7, "#x=1#");
    CHECK(a.result == -1 && strcmp(a.code, "API00014") == 0);
    /* A refusal by the server still counts as a completed call: the result is 0 and the code is
       the server's own, so hosts must look at both. */
    a = Send("n1", "5002", 3, "#x=1#");
    CHECK(a.result == 0 && strcmp(a.code, "12345678") == 0);
    /* An empty answer text zeroes the whole buffer. */
    a = Send("n1", "5001", 3, "#x=1#");
    CHECK(a.result == 0 && strcmp(a.code, "00000000") == 0 && a.body_len == 0);
    {
        /* The body was filled with 'Y' before the call, so a single byte the library skipped turns
           the flag to 0 for good. */
        int i, zero = 1;
        for (i = 0; i < 4000; ++i) zero = zero && a.body[i] == '\0';
        CHECK(zero);
        /* The first byte past the announced capacity must stay as it was. */
        CHECK(a.body[4000] == 'Y');
    }

    /* n1 exists but is not logged in. */
    a = Send("n1", "0002", 0, "#is_login=1#");
    CHECK(a.result == -1 && strcmp(a.code, "API00007") == 0);
    a = Send("n1", "8001", 2, "#user_id=u#user_pwd=p#");
    CHECK(a.result == -1 && strcmp(a.code, "API00007") == 0);
    /* The logout answer depends on the state of the node: API00013 here, but API00016 for n2 below
       once it has logged out. */
    a = Send("n1", "8002", 2, "");
    CHECK(a.result == -1 && strcmp(a.code, "API00013") == 0);
    /* n1 is known only because of the requests above, so these checks cannot move in front of
       them. An empty name is accepted, an unknown one is not. */
    CHECK(g_iniCb2(NULL, "n1") == 0);
    CHECK(g_iniCb2(NULL, "nobody") == -1);
    CHECK(g_iniCb2(NULL, "") == 0);
    CHECK(g_iniCb(NULL) == 0);

    /* Authentication, login, logout. */
    a = Send("n2", "8001", 2, "#user_id=u#user_pwd=p#");
    CHECK(a.result == -1 && strcmp(a.code, "API00016") == 0);
    /* A missing user_id and an unknown user_type are both refused with API00010, and neither may
       spoil n2 for the valid authentication that follows. */
    a = Send("n2", "8006", 1, "#user_pwd=p#user_type=2#term_type=03#");
    CHECK(a.result == -1 && strcmp(a.code, "API00010") == 0);
    a = Send("n2", "8006", 1, "#user_id=u#user_pwd=p#user_type=9#term_type=03#");
    CHECK(a.result == -1 && strcmp(a.code, "API00010") == 0);
    a = Send("n2", "8006", 1, "#user_id=u#user_pwd=p#user_type=2#term_type=03#");
    CHECK(a.result == 0 && strcmp(a.code, "00000000") == 0);
    /* Data.ini also holds session_id=S1 for this answer, and it must not show up here. */
    CHECK(strcmp(a.body, "rsp_msg=ok#") == 0); /* only rsp_msg without return_com */
    a = Send("n2", "8001", 2, "#user_id=u#user_pwd=p#user_type=2#term_type=03#");
    CHECK(a.result == 0 && strcmp(a.code, "00000000") == 0);
    /* The refused second login leaves the first one standing, as the logout below still succeeds. */
    a = Send("n2", "8001", 2, "#user_id=u#user_pwd=p#");
    CHECK(a.result == -1 && strcmp(a.code, "API00019") == 0);
    a = Send("n2", "0002", 0, "#is_login=0#");
    CHECK(a.result == 0 && strcmp(a.code, "00000000") == 0);
    a = Send("n2", "8002", 2, "");
    CHECK(a.result == 0 && strcmp(a.code, "00000000") == 0);
    /* A logout also ends the authentication: the node answers with the same code as n2 did before
       its first 8006. */
    a = Send("n2", "8002", 2, "");
    CHECK(a.result == -1 && strcmp(a.code, "API00016") == 0);

    /* A second authentication of an authenticated session is refused and withdraws it. */
    a = Send("n3", "8006", 1, "#user_id=u#user_pwd=p#user_type=1#term_type=3#");
    CHECK(a.result == 0);
    a = Send("n3", "8006", 1, "#user_id=u#user_pwd=p#user_type=1#term_type=3#");
    CHECK(a.result == -1 && strcmp(a.code, "API00002") == 0);
    /* The login fails although the first 8006 succeeded, which proves that the refused second one
       took the authentication away. */
    a = Send("n3", "8001", 2, "#user_id=u#user_pwd=p#");
    CHECK(a.result == -1 && strcmp(a.code, "API00016") == 0);

    /* The session's own login check names its state. */
    a = Send("n4", "4061", 2, "#x=1#");
    CHECK(a.result == 0);
    /* The 4061 request above created n4 without an authentication, so the login meets a node in
       the same state as n1. */
    a = Send("n4", "8001", 2, "#oper_flag=1#");
    CHECK(strcmp(a.code, "API00007") == 0);

    /* Ends the library's session and must stay last here, just before main unloads the library. */
    a = Send("", "0003", 0, "");
    CHECK(a.result == 0 && strcmp(a.code, "00000000") == 0);
    CHECK(strcmp(a.body, "rsp_msg=" GBK_SUCCESS "#") == 0);
}

/* Exit status 0 means that the checks passed, 1 a failed check or missing export, and 2 a wrong
   call or a setup that could not be made. */
int main(int argc, char** argv)
{
    void* lib;
    /* The path must be absolute because the working directory changes before dlopen; a relative
       one would be looked up in the temporary directory. */
    if (argc < 2 || argv[1][0] != '/') {
        fprintf(stderr, "usage: %s /absolute/path/libVantorApi.so\n", argv[0]);
        return 2;
    }
    snprintf(g_dir, sizeof g_dir, "/tmp/vantorapi_host_XXXXXX");
    if (mkdtemp(g_dir) == NULL || chdir(g_dir) != 0) {
        perror("temporary directory");
        return 2;
    }
    /* RTLD_NOW resolves the library's function references at load time, so an unresolved one fails
       here with a message and not in the middle of a test. */
    lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (lib == NULL) {
        fprintf(stderr, "dlopen: %s\n", dlerror());
        return 2;
    }
    *(void**)(&g_send) = dlsym(lib, "SendTrade");
    *(void**)(&g_sendMp) = dlsym(lib, "SendTradeMP");
    *(void**)(&g_iniCb) = dlsym(lib, "IniBroadcastCallbackFun");
    *(void**)(&g_iniCb2) = dlsym(lib, "IniBroadcastCallbackFun2");
    if (!g_send || !g_sendMp || !g_iniCb || !g_iniCb2) {
        fprintf(stderr, "missing export\n");
        return 1;
    }
    /* Internals stay hidden. */
    CHECK(dlsym(lib, "_ZN8CBusiMgr8InstanceEv") == NULL);
    /* A C++ internal and a bundled C function are both tried, as hiding one kind of symbol does
       not hide the other. */
    CHECK(dlsym(lib, "KWKERNEL_GenRandom") == NULL);

    /* The order matters: the first test leaves the library initialised offline with Data.ini in
       place, the second needs that state, and the third ends it with "0003". */
    TestInitialisation();
    TestDecodeAndBuffers();
    TestOfflineRoad();

    dlclose(lib);
    unlink("Api.cfg");
    unlink("Data.ini");
    /* The process has to leave the directory first, and rmdir removes only an empty one. A file
       left behind is reported but does not fail the run. */
    if (chdir("/") != 0 || rmdir(g_dir) != 0) {
        fprintf(stderr, "could not remove %s\n", g_dir);
    }
    if (g_failures != 0) {
        fprintf(stderr, "%d checks failed\n", g_failures);
        return 1;
    }
    printf("C host: all checks passed\n");
    return 0;
}
