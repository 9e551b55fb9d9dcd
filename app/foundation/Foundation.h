#pragma once
// Start and end of the foundation services for a run of the program: the
// trace log and its level, crash reports, the upload service, and New York
// time's view of the router's clock skew.
#include <cstdint>
#include <functional>
#include <limits>

#include "app/foundation/SettingsTable.h"

namespace qel {

// The trace log's level for the run ("Debug" "DebugAppEx").
inline constexpr NumberSettingRow kTraceLevelRow =
    NumberRow("Debug", "DebugAppEx", "3", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());

class RouterClockSkew;

void StartFoundation();
void StopFoundation();

// New York time follows the skew the source reports; the source answers
// null while there is no station to ask (no skew then). The frame hands its
// document while its window lives; null stops following.
void FollowRouterClockSkew(std::function<const RouterClockSkew *()> source);

} // namespace qel
