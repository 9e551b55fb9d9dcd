#pragma once
// Which order messages the station keeps, for the appliers' own hooks: the
// document's classification answers it from its execution-only branches,
// the appliers' ignore list and the shown-branch patterns.
#include <string>

namespace qel {

class OrderMessageFilter {
public:
  virtual ~OrderMessageFilter() = default;
  // True: the message is not added to the station's orders. Execution
  // reports of an execution-only branch are kept.
  virtual bool ShouldSkipOrderMessage(const std::string &branch, const std::string &account, const std::string &symbol,
                                      bool isExecution) const = 0;
};

} // namespace qel
