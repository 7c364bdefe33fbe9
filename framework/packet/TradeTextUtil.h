#pragma once
// Internal to the library: helpers on built trade texts.

#include <string>
#include <string_view>

// The transaction code of a built request text (four characters at offset
// 17); "" when the text is too short to hold it.
std::string GetRawTransCode(std::string_view text);

// Bytes to reserve for inflating a compressed answer of `compressedLen` bytes.
size_t UnzipBufferSize(size_t compressedLen);
