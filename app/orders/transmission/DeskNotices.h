#pragma once
// A notice to the desk through the document's notice sender, for the
// windows that report what they did (a sweep, a cross, a master order's
// child): the notice names its own level, branch, station and symbol.
#include "app/orders/transmission/RouterRecords.h"

namespace qel {

class DeskNoticeSender {
public:
  virtual ~DeskNoticeSender() = default;
  // False when it could not be sent.
  virtual bool SendDeskNotice(const NoticeArgs &notice) = 0;
};

} // namespace qel
