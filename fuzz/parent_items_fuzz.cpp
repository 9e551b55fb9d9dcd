// The "Y-" and "SI" items of a child order's customer extra take any text
// without harm: the child name keeps at most 19 characters and no blank, the
// parent name at most 23 and no '.', the child number is never negative,
// and a strategy key is 0 or one the writer gives back unchanged. Filed in a
// family, the order gets one child, found again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/orders/DotOrderImpl.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderData.h"
#include "fuzz/QuietTrace.h"

#include "fuzz/FuzzTarget.h"

namespace parent_items_fuzz {
int TestOneInput(const uint8_t *data, size_t size) {
  fuzz::QuietTrace();
  const std::string text(reinterpret_cast<const char *>(data), size);

  const std::optional<std::string> child = qel::ReadChildNameItem(text);
  if (child && (child->size() > qel::kChildNameWidth || child->find(' ') != std::string::npos))
    __builtin_trap();
  const std::optional<std::string> parent = qel::GetMasterNameOfSlave(text);
  if (parent.has_value() != child.has_value())
    __builtin_trap();
  if (parent &&
      (parent->size() > 23 || parent->find('.') != std::string::npos || parent->find(' ') != std::string::npos))
    __builtin_trap();
  const int32_t number = qel::ReadChildNumberItem(text);
  if (number < 0 || (number > 0 && !child))
    __builtin_trap();
  const int32_t key = qel::ReadStrategyKeyItem(text);
  if (key < 0 || key > qel::kMaxStrategyKey)
    __builtin_trap();
  if (key > 0) {
    const std::optional<std::string> written = qel::WriteStrategyKeyItem(key);
    if (!written || qel::ReadStrategyKeyItem("SI-" + *written) != key)
      __builtin_trap();
  }

  qel::OrderData record;
  qel::DotOrderImpl order(&record);
  order.SetQuantity(100);
  order.SetCustomerExtra(text);
  qel::MasterOrder family("S1Q-BR-1", "IBM", "BUY");
  family.AddSlave(std::make_unique<qel::SlaveOrder>(100, &family, 0));
  qel::SlaveOrder *filed = family.FindOrAddSlave(order);
  if (!filed || filed->GetOrder() != &order || filed->GetNumber() < 1 || family.FindSlave(order) != filed)
    __builtin_trap();
  if (family.GetSlaves().size() > 2)
    __builtin_trap();
  return 0;
}

} // namespace parent_items_fuzz

QEL_FUZZ_ENTRY(parent_items_fuzz)
