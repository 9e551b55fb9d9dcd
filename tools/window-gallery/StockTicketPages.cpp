#include "tools/window-gallery/StockTicketPages.h"

#include <string>

#include "app/trading/windows/StockLocateDlg.h"

namespace qel::gallery {

namespace {

// A station with a locate book of the day: one request waiting, one
// reserved, one confirmed, one rejected; nothing is sent.
class StockTicketPagesLocateView final : public StockLocateView {
public:
  StockTicketPagesLocateView() {
    const plat::FileTime now = m_now;
    m_book.OnLocateMessage(now, R"(<StockLocate Acct="ACC1" ClOrdID="S1LAAA" Qty="500" Sym="IBM" Tr="ABC.JD" )"
                                R"(Tm="2026-01-05_09-30-00.000" Type="REQ" />)");
    m_book.OnLocateMessage(now, R"(<StockLocate Acct="ACC1" ClOrdID="S1LAAB" Qty="1000" Sym="MSFT" Tr="ABC.JD" )"
                                R"(Type="REQ" />)");
    m_book.OnLocateMessage(now, R"(<StockLocate ClOrdID="S1LAAB" LocCode="R7" ExecTyp="0" LastQty="1000" )"
                                R"(Qty="1000" Pr="0.05" OrderID="OID9" Tm="2026-01-05_09-31-12.250" Type="RESP" />)");
    m_book.OnLocateMessage(now, R"(<StockLocate ClOrdID="S1LAAC" Sym="AAPL" Qty="300" Pr="0.02" CumQty="300" )"
                                R"(Acct="ACC2" Type="CONF" />)");
    m_book.OnLocateMessage(now, R"(<StockLocate ClOrdID="S1LAAD" LocCode="NONE" ExecTyp="8" Sym="GME" Type="RESP" />)");
  }
  StockLocateMgr *Locates() override { return &m_book; }
  bool HasRouterClient() override { return false; }
  std::string GetBranch() override { return "ABC"; }
  std::string TraderId() override { return "JD"; }
  std::string StationId() override { return "S1"; }
  bool CanTradeAccount(const std::string &) override { return true; }
  std::vector<std::string> Customers() override { return {"ACC1", "ACC2"}; }
  std::string DefaultCustomer() override { return "ACC1"; }
  bool SendLocateMessage(const std::string &) override { return false; }
  plat::SystemTime NewYorkNow() override { return {}; }

private:
  plat::FileTime m_now = 1000LL * 10000000;
  StockLocateMgr m_book{[this] { return m_now; }};
};

StockTicketPagesLocateView &StockTicketPagesLocates() {
  static StockTicketPagesLocateView view;
  return view;
}

} // namespace

std::vector<Entry> StockTicketEntries() {
  return {
      {"stock-locate", CStockLocateDlg::kIdd, "CStockLocateDlg",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CStockLocateDlg(s, StockTicketPagesLocates());
       }},
  };
}

} // namespace qel::gallery
