#pragma once
// The full FIX engine's parse and format, behind a plain interface so that
// the benchmark itself stays in the project's language level.
#include <cstddef>
#include <string>

// Parses a FIX message (a new message each time); the number of body fields.
int QuickfixParseFieldCount(const std::string &text);
// Parses and writes it again; the length written.
std::size_t QuickfixFormatLength(const std::string &text);
