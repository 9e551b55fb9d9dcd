#pragma once
// The trader's customer list from the station's start-up tables (the
// accounts the order windows offer), for the modules that offer it in lists
// of their own.
#include <string>
#include <vector>

namespace qel {

class CustomerChoices {
public:
  virtual ~CustomerChoices() = default;
  // In the tables' order; empty before the tables are read.
  virtual std::vector<std::string> GetCustomerChoices() const = 0;
};

} // namespace qel
