/*
 * Fills the messages pane and the report window with a fixed day of notices and executions. The
 * pane's window creates its notices in the constructor and hands them to the list in OnInitDialog,
 * while the report window adds its executions directly in its constructor. Each window owns the
 * objects behind its rows and passes the views plain pointers, so those objects must stay in place
 * while the window shows them.
 */
#include "tools/window-gallery/ReportPages.h"

#include <memory>
#include <string>

#include "app/blotter/windows/NoticesListView.h"
#include "app/blotter/windows/ReporterFrame.h"
#include "app/orders/DotNoticeCollection.h"
#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "platform/ui/kernel/DialogTemplate.h"

namespace qel::gallery {
namespace {

// The messages pane as the frame shows it (the frame's pane id), on a
// window of its own.
class GalleryNoticesPane : public plat::CDialogModel {
public:
  // kIdd is also the template's id, and kList ties the control in the template to the AttachList
  // calls.
  enum : int { kIdd = 59649, kList = 1 };
  explicit GalleryNoticesPane(plat::WindowServices &services)
      : plat::CDialogModel(services, Template()), m_pane(services, nullptr) {
    // Rows are in arrival order, not time order: the second has time 93018 and the third 93015,
    // yet they get router sequences 2 and 3.
    const struct {
      int kind;
      const char *text;
      const char *account;
      int time;
    } day[] = {
        {kNoticeStation, "Good morning from the desk.", "", 93001},
        {kNoticeOther, "REJ-From NYSE: UNKNOWN SYMBOL", "DEMO01", 93018},
        {kNoticeBust, "Busted BOT 100 F 12.10", "DEMO01", 93015},
        {kNoticeCorrectedPrice, "Corrected Price 150.30 for BOT 200 IBM", "DEMO01", 93020},
        {kNoticeTooLate, "Too Late to cancel SL 400 MSFT", "DEMO01", 93025},
        {kNoticePossDupe, "Poss Dupe BOT 300 IBM 150.25", "DEMO01", 93030},
        {kNoticeTypeL, "List PQ allocated", "GS22", 93035},
        {kNoticeAdminText, "Order held by the exchange", "GS22", 93040},
        {kNoticeSystem, "Demo notice: the market closes early.", "", 93045},
    };
    int sequence = 0;
    for (const auto &row : day) {
      auto notice = std::make_unique<DotNotice>();
      notice->kind = row.kind;
      notice->noticeText = row.text;
      notice->account = row.account;
      // An empty account string has the terminator as its first character, so the test is false
      // and the notice gets no branch or symbol. Rows with an account get IBM as symbol, even
      // where the text names another stock.
      notice->branch = row.account[0] ? "QX" : "";
      notice->symbol = row.account[0] ? "IBM" : "";
      notice->time = row.time;
      notice->routerSequence = ++sequence;
      notice->trader = "DEMO";
      notice->station = "DEMO";
      m_notices.push_back(std::move(notice));
    }
  }
  // Static because the constructor passes the result to the base class before any member exists.
  // The template is built on the first call and the same object is returned from then on.
  static const plat::DialogTemplate &Template() {
    static const plat::DialogTemplate tmpl = [] {
      plat::DialogTemplate t;
      t.id = kIdd;
      t.caption = "Messages";
      t.cx = 520;
      t.cy = 150;
      t.style = plat::kDsResizable;
      // The list has the template's full 520 by 150, so it covers the whole window.
      t.controls = {plat::Ctl(kList, plat::ControlKind::kListView, "", 0, 0, 520, 150, 0)};
      return t;
    }();
    return tmpl;
  }

protected:
  bool OnInitDialog() override {
    // The pane gets its window first, then its initial update, then the notices. It is attached to
    // the list control last, when its rows are already in place.
    m_pane.SetWindow(GetSafeHwnd());
    m_pane.OnInitialUpdate();
    for (auto &notice : m_notices)
      m_pane.AddNotice(notice.get());
    Surface().AttachList(kList, &m_pane);
    return true;
  }
  // The surface holds a pointer to a member of this object, so it is cleared before the window
  // goes away.
  void OnDestroy() override { Surface().AttachList(kList, nullptr); }

private:
  CNoticesListView m_pane;
  std::vector<std::unique_ptr<DotNotice>> m_notices;
};

// Answers the report window's questions with constants: accounts are known, tradable and the
// station's own customers, and none is an allocation account. The branch QX matches the branch on
// the reports and orders below.
class GalleryReporterHost : public ReporterHost {
public:
  bool HasActiveDocument() const override { return true; }
  bool IsStartupMode() const override { return true; }
  bool IsMyCustomer(const std::string &) const override { return true; }
  bool IsMyAllocationAccount(const std::string &) const override { return false; }
  bool IsKnownAccount(const std::string &) const override { return true; }
  bool CanTradeAccount(const std::string &) const override { return true; }
  std::string StationBranch() const override { return "QX"; }
  bool IsHouseDeskBranch() const override { return false; }
  std::string OrderTrader(DotOrder &) const override { return "DEMO"; }
  ReporterSound ReportSound(bool, bool) const override { return {}; }
};

// The report window over the sample day's executions.
class GalleryReporter : public CReporterFrame {
public:
  explicit GalleryReporter(plat::WindowServices &services) : CReporterFrame(services, m_host, nullptr) {
    // Rows with the same sequence are fills of one order: order 1 buys 200 and then 300 IBM. The
    // last row is negative and takes back 100 of the 300 F bought by order 4, leaving 200.
    const struct {
      int sequence;
      const char *side;
      const char *symbol;
      const char *fill;
      int executed;
      double price;
      int time;
    } day[] = {
        {1, "BUY", "IBM", "BOT", 200, 150.25, 93008}, {2, "SL", "MSFT", "SLD", 400, 410.5, 93011},
        {1, "BUY", "IBM", "BOT", 300, 150.25, 93012}, {4, "BUY", "F", "BOT", 300, 12.1, 93014},
        {4, "BUY", "F", "BOT", -100, 12.1, 93015},
    };
    for (const auto &row : day) {
      // Five rows yield three orders, because the repeated sequences 1 and 4 find the order made
      // earlier.
      DotOrderImpl &order = Order(row.sequence, row.side, row.symbol);
      List().AddReport(ReporterRecord{.branch = "QX",
                                      .sequence = row.sequence,
                                      .time = row.time,
                                      .instruction = row.fill,
                                      .executed = row.executed,
                                      .symbol = row.symbol,
                                      .price = row.price,
                                      .leaves = 0,
                                      .liquidity = 0},
                       &order, 0, {});
    }
  }

private:
  // Finds the order by sequence or creates it. Side and symbol count only on creation; for a known
  // sequence they are ignored.
  DotOrderImpl &Order(int sequence, const char *side, const char *symbol) {
    for (auto &order : m_orders)
      if (order->GetSequence() == sequence)
        return *order;
    // The record comes first because the order is constructed on a pointer to it. Both are held
    // through unique_ptr, so their addresses survive growth of the vectors, and earlier references
    // and pointers remain valid.
    m_records.push_back(std::make_unique<OrderData>());
    m_orders.push_back(std::make_unique<DotOrderImpl>(m_records.back().get()));
    DotOrderImpl &order = *m_orders.back();
    order.SetBranch("QX");
    order.SetSequence(sequence);
    order.SetSide(side);
    order.SetSymbol(symbol);
    order.SetAccount("DEMO01");
    order.SetRoute("NYSE");
    order.SetTimeText("09:30");
    return order;
  }

  GalleryReporterHost m_host;
  // Declared before m_orders so that it is destroyed after it: the orders point into these
  // records.
  std::vector<std::unique_ptr<OrderData>> m_records;
  std::vector<std::unique_ptr<DotOrderImpl>> m_orders;
};

} // namespace

// The two reporter entries open the same window with the same id; only their names differ.
std::vector<Entry> ReportEntries() {
  return {
      {"notices", GalleryNoticesPane::kIdd, "CNoticesListView",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new GalleryNoticesPane(s); }},
      {"reporter", CReporterFrame::kIdd, "CReporterListView",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new GalleryReporter(s); }},
      {"reporter-frame", CReporterFrame::kIdd, "CReporterFrame",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new GalleryReporter(s); }},
  };
}

} // namespace qel::gallery
