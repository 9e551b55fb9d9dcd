#pragma once
// The document's current groups as the blotter's selection sets them: the
// order list, basket, list, pair, spread or cross of the first selected row
// that belongs to one. The document's group commands ("Cancel Order
// List...", the basket and list windows) act on them. The blotter logic's
// module offers it; the frame's blotter host calls it on every click.
#include <optional>

#include "app/blotter/logic/BlotterGroups.h"

namespace qel {

class BlotterCurrentGroups {
public:
  virtual ~BlotterCurrentGroups() = default;
  // No group is current any more.
  virtual void ClearCurrentGroups() = 0;
  // The group under the key becomes current; false when the document has
  // no such group (or no collection of its kind).
  virtual bool SetCurrentGroup(const GroupKey &key) = 0;
  // The pair, spread or cross made current last (the document keeps the
  // order list, basket and list with their own commands); none after a
  // clear.
  virtual const std::optional<GroupKey> &CurrentDeskGroup() const = 0;
};

} // namespace qel
