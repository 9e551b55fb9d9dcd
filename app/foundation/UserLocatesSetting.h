#pragma once
// Where the locate codes the trader used last are kept, shared by the street
// bookings and the stock tickets.
namespace qel {

inline constexpr const char *kUserLocatesSection = "PointNClick";
inline constexpr const char *kUserLocatesKey = "UserLocates";

} // namespace qel
