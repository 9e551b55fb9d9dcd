#pragma once
// Whether an account is one of the trader's: a customer or an allocation
// account. The positions file writes and reads only those; the send path's
// account checks answer it.
#include <string>

namespace qel {

class KnownAccounts {
public:
  virtual ~KnownAccounts() = default;
  virtual bool IsKnownAccount(const std::string &account) const = 0;
};

} // namespace qel
