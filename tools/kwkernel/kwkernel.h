/* Internal: our encryption module, standing in for the outside kw_kernel
 * library that both deliverables call. Linked statically; nothing here is
 * exported from VantorApi. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

enum {
    kKwRandomBufSize = 10,  /* KWKERNEL_GenRandom writes at most 9 characters and a NUL */
    kKwDigestBufSize = 100  /* KWKERNEL_SoftEncrypt writes at most 99 characters and a NUL */
};

/* Writes a random text of nine decimal digits and its NUL into out, which
 * holds kKwRandomBufSize bytes. 0 on success, -1 when out is null or the
 * random source failed (out is then left as it was). */
int KWKERNEL_GenRandom(char* out);

/* Writes the SM3 digest of password followed by random, as 64 lower-case
 * hexadecimal characters and a NUL, into out (kKwDigestBufSize bytes).
 * 0 on success, -1 on a null argument or a digest failure. */
int KWKERNEL_SoftEncrypt(const char* password, const char* random, char* out);

/* Tests only: with on non-zero, KWKERNEL_GenRandom gives the counter texts
 * "000000001", "000000002", ... (restarted by every call that switches it
 * on), so digests become reproducible. 0 returns to the random source. */
void KWKERNEL_SetDeterministic(int on);

#ifdef __cplusplus
}
#endif
