#pragma once
// The basket and list id store of the program: the settings file's "Basket"
// section, "BasketID" (from "AA") and "ListID" (from "NA"), which the start of
// a new day resets.
#include <string>

#include "app/orders/transmission/BasketIds.h"

namespace qel {

class SettingsBasketIdStore final : public BasketIdStore {
public:
  std::string ReadNextId(Kind kind, const std::string &first) override;
  void WriteNextId(Kind kind, const std::string &id) override;
};

} // namespace qel
