// Book router messages of any bytes, one a line, through the desk book's
// intake into one book: nothing takes the station down, and whatever the
// messages say, no book order is left with a negative executed or cancelled
// quantity or a pending cancel beyond its quantity, and every order the
// book made can be found again by its name.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/tools/deskbook/testing/BookModelFakes.h"
#include "fuzz/QuietTrace.h"

#include "fuzz/FuzzTarget.h"

namespace book_message_fuzz {

int TestOneInput(const uint8_t *data, size_t size) {
  fuzz::QuietTrace();
  std::string_view rest(reinterpret_cast<const char *>(data), size);
  qel::BookModelHarness book;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    book.model.OnBookData(line, &book.header);
    book.model.ParseDovFix(line, &book.header);
  }
  for (int32_t i = 0; i < book.orders.GetOrderCount(); ++i) {
    qel::DotOrder *order = book.orders.GetOrderAt(i);
    if (!order)
      continue;
    if (order->GetExecutedQuantity() < 0 || order->GetCancelledQuantity() < 0 ||
        order->GetPendingCancelQuantity() > order->GetQuantity())
      __builtin_trap();
    qel::BookOrder *record = book.model.FindRecord(*order);
    if (record && book.model.FindOrder(record->Name()) == nullptr)
      __builtin_trap();
  }
  return 0;
}

} // namespace book_message_fuzz

QEL_FUZZ_ENTRY(book_message_fuzz)
