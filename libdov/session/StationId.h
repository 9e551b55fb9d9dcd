#pragma once
// The station's permanent identity: a GUID text generated once per computer
// and the station id that the server assigns, both kept in the registry (the
// registry is their only keeper; nothing is held in memory).
#include <cstdint>
#include <string>

namespace dov {

// Registry key of the identity, in the machine hive (the user hive in a
// remote session or when the machine hive cannot be written).
extern const char *const kStationKeyPath;

// Fills out with the station GUID text (at most size - 1 characters),
// generating and storing one on first use. False when the key could not be
// created in either hive.
bool GetStationId(std::string &out, size_t size = 64);
// Stores the server-assigned station id; true when it was written.
bool StoreStationId(const std::string &id);
// The stored server-assigned id (at most 31 characters); empty until known.
std::string GetServerStationId();

// The GUID text of 16 random bytes: both 64-bit halves as base-64 magnitudes,
// the second half first.
std::string MakeStationGuidText(const uint8_t bytes[16]);

} // namespace dov
