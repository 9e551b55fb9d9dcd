#pragma once
// The access data of a serving manager: the scrambler of logon blocks, the
// transmitted form of the access table, the name of the daily logon
// statistics file and the comparison of secrets.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "libdov/pubsub/common/ServingSupport.h"

namespace dov::ps3access {

// The scrambler: L bytes (a multiple of 4) become 2L + 8 letters 'A' to 'P'.
// The key stream starts from the start word and the New York date text
// ("%1u%04u%02u%1u": day of week, year, month, day); salt_a * salt_b is the
// random salt word. False when out_length is not 2L + 8 or L is not a
// multiple of 4; out is then left alone.
bool EncodeAccessData(std::string_view bytes, size_t out_length, uint32_t start_word, std::string_view date_text,
                      uint32_t salt_a, uint32_t salt_b, std::string &out);
// The date text of the key stream for a New York date.
std::string ScramblerDateText(int day_of_week, int year, int month, int day);

// The entry blocks of a table and the day's logon statistics suffix, as
// every serving generation writes them.
using dov::FormatAccessBlocks;
using dov::LogonStatsSuffix;

// Compares without an early exit, so that the time taken tells nothing of
// where two secrets differ.
bool SecretsEqual(std::string_view a, std::string_view b);

// Overwrites a secret before it is freed.
void Wipe(std::string &secret);

} // namespace dov::ps3access
