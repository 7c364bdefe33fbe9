#pragma once
// Internal to VantorApi: one-pass inflate of a gzip stream (window bits 31).

#include <string>

class CDeadline;

class CGzip
{
public:
    // 0 with the whole inflated text; -1 when the stream is broken, ends
    // early, or would inflate to more than limit bytes (an answer cut at the
    // limit is never passed on as complete), or when the deadline (if given)
    // passes while inflating. Output grows in bounded steps, so memory stays
    // near what the stream really inflates to and the deadline is looked at
    // between steps.
    static int Inflate(const char* data, size_t len, size_t limit, std::string& out,
                       const CDeadline* deadline = nullptr);
    // gzip stream of the bytes (the stand-in and tests use it).
    static int Deflate(const char* data, size_t len, std::string& out);
};
