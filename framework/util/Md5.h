// Internal framework header: MD5 digest (RFC 1321) as lower-case hexadecimal.
#pragma once

#include <cstddef>
#include <string>

std::string Md5Hex(const void* bytes, std::size_t length);
std::string Md5Hex(const std::string& bytes);
