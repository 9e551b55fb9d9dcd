#pragma once
// The two-letter basket and list ids each station hands out from its store
// (in the program, the settings file's "Basket" / "BasketID" and "ListID":
// BasketIdStore.h). The router replays the day's orders at start-up, so every
// order of this station that carries such an id moves the next id past it
// and a new basket or list never reuses one.
#include <cstdint>
#include <functional>
#include <string>

#include "app/orders/BasketOrListId.h"

namespace qel {

class DotOrder;

// Where the next basket id and the next list id are kept between starts.
class BasketIdStore {
public:
  enum class Kind : uint8_t { kBasket, kList };
  virtual ~BasketIdStore() = default;
  // The next id as stored; first when none is stored.
  virtual std::string ReadNextId(Kind kind, const std::string &first) = 0;
  virtual void WriteNextId(Kind kind, const std::string &id) = 0;
};

class BasketIdSequence {
public:
  // Whether the basket (or list) collection knows an id for a branch and
  // station; an empty test knows none.
  using KnownId = std::function<bool(const std::string &branch, const std::string &station, const std::string &id)>;
  // The store is not owned and outlives the sequence.
  BasketIdSequence(BasketIdStore &store, KnownId basketKnown, KnownId listKnown)
      : m_store(store), m_basketKnown(std::move(basketKnown)), m_listKnown(std::move(listKnown)) {}

  // A null order does nothing.
  void CheckMyBasketLiztID(DotOrder *order);

private:
  BasketIdStore &m_store;
  KnownId m_basketKnown;
  KnownId m_listKnown;
};

} // namespace qel
