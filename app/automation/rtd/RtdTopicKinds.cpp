#include "app/automation/rtd/RtdTopicKinds.h"

namespace qel::rtd {

// The account, symbol, order and pair kinds register here as they land.
RtdTopicKinds StationTopicKinds() { return {}; }

} // namespace qel::rtd
