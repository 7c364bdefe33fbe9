#pragma once
// Internal to the client: UTF-8 inside the client, GBK on the wire. The
// communication core converts every request, answer and broadcast text here.

#include <string>

namespace Util {

// Replaces the text, read up to its first zero byte, by its UTF-8 form;
// bytes that are not valid GBK become U+FFFD.
void GbkToUtf8(std::string& text);
// Replaces the text, read up to its first zero byte, by its GBK form;
// characters GBK cannot hold become "?". The first call makes UTF-8 the
// locale codec of the process.
void Utf8ToGbk(std::string& text);
// True when Qt offers the "GBK" codec; logs an error once when it does not.
// Called once at start-up; without the codec no text crosses the wire intact.
bool CheckGbkCodec();

}  // namespace Util
