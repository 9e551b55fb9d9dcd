#pragma once
// What both row factories' tests hold of the registry's pool: with a parent
// row filed, an order with one fill takes slots for its row and its fill
// row; removing the row gives them back, and the next order's row takes one
// of them again.
#include <gtest/gtest.h>

#include "app/blotter/olvItemManager.h"
#include "app/orders/DotOrder.h"

namespace qel {

inline void ExpectOrderRowsReusePoolSlots(olvItemManager &manager, DotOrder &filled, DotOrder &next) {
  olvItem *row = manager.AddOrder(filled);
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->GetChildCount(), 1);
  const RowPool &pool = manager.RowMemory();
  EXPECT_EQ(pool.SlotsMade(), 3u);
  EXPECT_EQ(pool.SlotsFree(), 0u);

  manager.RemoveOlvItem(*row);
  EXPECT_EQ(pool.SlotsFree(), 2u);
  ASSERT_NE(manager.AddOrder(next), nullptr);
  EXPECT_EQ(pool.SlotsMade(), 3u);
  EXPECT_EQ(pool.SlotsFree(), 1u);
}

} // namespace qel
