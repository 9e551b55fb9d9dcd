#pragma once
// The document's record of one customer account.
#include <string>

namespace qel {

struct KtwCustomer {
  std::string account;
  std::string clearingFirm = "DOV";
  char capacity = 'A'; // the order capacity (Rule80A) of the account's orders
};

} // namespace qel
