// A locate element of any bytes, applied at several ages to a book that
// already holds a request, never takes the program down: every record kept
// has a ClOrdID, a known status and bounded values, and expiry still runs.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/trading/StockLocateMgr.h"
#include "fuzz/QuietTrace.h"

#include "fuzz/FuzzTarget.h"

namespace stock_locate_message_fuzz {

int TestOneInput(const uint8_t *data, size_t size) {
  fuzz::QuietTrace();
  plat::FileTime now = 1000LL * 10000000;
  qel::StockLocateMgr manager([&now] { return now; });
  manager.OnLocateMessage(now, R"(<StockLocate Acct="A" ClOrdID="S1LAAA" Qty="500" Sym="IBM" Tr="B.T" Type="REQ" />)");
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  for (const plat::FileTime age : {plat::FileTime{0}, qel::kStockLocateExpiry + 1, -qel::kStockLocateExpiry})
    manager.OnLocateMessage(now - age, text);
  now += 2 * qel::kStockLocateExpiry + 1; // past even the message stamped ahead
  manager.ExpireRequests(true);
  for (const auto &[clOrdId, request] : manager.Book()) {
    if (clOrdId.empty() || request.status < qel::kLocateRequestSent || request.status > qel::kLocateExpired)
      __builtin_trap();
    for (const auto &[name, value] : request.attributes) {
      if (value.size() > qel::kStockLocateValueLimit)
        __builtin_trap();
    }
    if (request.status == qel::kLocateRequestSent || request.status == qel::kLocateQuantityReserved)
      __builtin_trap(); // everything waiting has expired
  }
  return 0;
}

} // namespace stock_locate_message_fuzz

QEL_FUZZ_ENTRY(stock_locate_message_fuzz)
