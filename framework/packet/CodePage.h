#pragma once
// Internal to the library: conversion between UTF-8 and the wire code page (GBK).

#include <string>

// Converts `text` in place from UTF-8 to GBK; always returns 0. A character
// GBK lacks, and a byte that is not valid UTF-8, becomes "?" (the code page's
// default character), so the result never holds a byte the peer cannot read.
int Utf8ToAnsi(std::string& text);

// Converts `text` in place from GBK to UTF-8; always returns 0. A byte
// sequence that is not valid GBK becomes "?".
int AnsiToUtf8(std::string& text);
