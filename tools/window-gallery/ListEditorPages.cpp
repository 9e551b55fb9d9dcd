/*
 * Offers four gallery entries over two dialogs, CLiztCreate and CChangeLizt, each opened once
 * plain and once with data passed in. All four share one static view, which owns a small station
 * and a collection filled with two lists when the view is first used. The view answers the
 * dialogs' questions with fixed values and refuses or ignores requests to send. Because the
 * collection is shared, a change one dialog makes to it is there for the next dialog opened.
 */
#include "tools/window-gallery/ListEditorPages.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/lists/ListServices.h"
#include "app/tools/lists/Lizt.h"
#include "app/tools/lists/LiztCollection.h"
#include "app/tools/windows/ChangeLizt.h"
#include "app/tools/windows/LiztCreate.h"

namespace qel::gallery {

namespace {

// The gallery's station of the lists: settings in memory, no quotes, no
// posts.
class ListEditorPagesStation final : public ListStation {
public:
  double GetCurrencyConversionRate(const std::string &, const std::string &) override { return 1; }
  bool PostMessage(plat::WindowId, uint32_t, plat::WParam, plat::LParam) override { return true; }
  // Section and key must both match to get the fixed directory; a different pair gives the
  // caller's own default back, so ("Basket", "Other") with default "x" returns "x".
  std::string ReadSetting(const std::string &section, const std::string &key,
                          const std::string &defaultValue) override {
    return section == "Basket" && key == "FilesDirectory" ? "/nonexistent/gallery-lists" : defaultValue;
  }
  // Writes are dropped, so a later ReadSetting still gives the same answer as before.
  void WriteSetting(const std::string &, const std::string &, const std::string &) override {}
  Securities *GetSecurities() override { return nullptr; }
};

// Two lists of the branch; no orders, no quotes, and nothing is sent.
class ListEditorPagesView final : public LiztCreateView, public ChangeLiztView {
public:
  // Fills the collection once, when the view is built. Each list is given pointers to the
  // collection and the station, so both must stay in place while the lists are in use.
  ListEditorPagesView() : m_lizts(m_station) {
    for (const char *description : {"Morning rebalance", "Index adds"}) {
      auto list = std::make_unique<Lizt>(&m_lizts, &m_station);
      // Branch and station repeat what GetBranch and StationId answer below; change them together,
      // or the lists no longer belong to the user the view describes.
      list->m_Branch = "NYC1";
      list->m_StationID = "S12";
      list->m_Description = description;
      m_lizts.Add(list);
    }
  }
  // LiztCreateView
  std::vector<std::string> TraderAccounts() override { return {"ACCT100", "ACCT200", "HEDGE01"}; }
  std::string DefaultCustomer() override { return "ACCT100"; }
  std::string GetBranch() override { return "NYC1"; }
  std::string StationId() override { return "S12"; }
  std::string LogonBranch() override { return "NYC1"; }
  bool CanTradeAccount(const std::string &) override { return true; }
  // The template names matter to DemoRows: its first row asks for the strategy "VWAP-DAY", which
  // is one of these two.
  std::optional<StrategyTemplateList> StrategyTemplates() override {
    return StrategyTemplateList{.hideAwayBranchStrategies = false,
                                .templates = {{.name = "VWAP-DAY", .authoredBy = "NYC1_ann"},
                                              {.name = "MAXSHOW-500", .authoredBy = "NYC1_bob"}}};
  }
  Securities *GetSecurities() override { return nullptr; }
  LiztCollection *Lizts() override { return &m_lizts; }
  LiztDollarLimit DollarLimit() override { return {}; }
  double RateToUsd(const std::string &) override { return 1; }
  void MakeCurrentList(const std::string &, const std::string &, const std::string &) override {}
  std::optional<std::string> EnterOptionSymbol(plat::WindowId) override { return std::nullopt; }
  // ChangeLiztStation
  std::optional<ChangeLiztKey> CurrentList() override {
    // The branch here has to pass IsMyBranch, which accepts only "NYC1".
    return ChangeLiztKey{.branch = "NYC1", .station = "S12", .listId = "NB"};
  }
  bool IsMyBranch(const std::string &branch) override { return branch == "NYC1"; }
  bool IsQuoteFeedConnected() override { return true; }
  bool ConfirmEachOrderDefault() override { return false; }
  bool ConfirmOrderTransmit() override { return true; }
  // ChangeLiztSender
  DotOrder *FindOrder(const std::string &) override { return nullptr; }
  SpreadLocalCredit *LocalCredit() override { return nullptr; }
  MissingPricesResult RunMissingPricesAlert(const std::string &, const std::string &, const std::string &,
                                            const std::string &, const std::string &) override {
    return {};
  }
  LimitEntryResult RunLimitEntry(const std::string &) override { return {}; }
  // Declines every order, in contrast to ConfirmOrderTransmit, which says yes.
  bool ConfirmOrder(const NewOrderRequest &) override { return false; }
  RequestSender Sender() override { return {}; }
  int SendMessageToRouter(SendRequest) override { return 0; }

private:
  // Must be declared before m_lizts: members are built in this order and the collection is
  // constructed from the station. They are destroyed in reverse, so the station also outlasts the
  // collection.
  ListEditorPagesStation m_station;
  LiztCollection m_lizts;
};

// The two lists come into being at the first call, when the first of the four pages is opened, and
// last until the program ends.
ListEditorPagesView &PagesView() {
  static ListEditorPagesView view;
  return view;
}

// Returns a new vector on each call, so a dialog that edits its rows does not alter the next
// one's. The rows vary what a review has to cope with: an empty price, a number, a price in words,
// a symbol with a hyphen and an option symbol, with and without an order id or strategy.
std::vector<ListImportRow> DemoRows() {
  return {
      {.side = 'B', .quantity = 500, .price = "", .symbol = "IBM", .clOrdId = "", .strategy = "VWAP-DAY"},
      {.side = 'S', .quantity = 1200, .price = "31.25", .symbol = "MSFT", .clOrdId = "R-17", .strategy = ""},
      {.side = 'H', .quantity = 300, .price = "MKT CLO", .symbol = "BRK-B", .clOrdId = "", .strategy = ""},
      {.side = 'C', .quantity = 10, .price = "", .symbol = "IBM_CALL_17JAN25_120_OPEN", .clOrdId = "", .strategy = ""},
  };
}

} // namespace

// Entries for the same dialog share its kIdd, so only the first string tells them apart. The id
// "NYC1-101" passed to the last page has no order behind it, since FindOrder returns null for
// every id.
std::vector<Entry> ListEditorEntries() {
  return {
      {"lizt-create", CLiztCreate::kIdd, "CLiztCreate",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CLiztCreate(s, PagesView()); }},
      {"lizt-create-import", CLiztCreate::kIdd, "CLiztCreate",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CLiztCreate(s, PagesView(), DemoRows()); }},
      {"change-lizt", CChangeLizt::kIdd, "CChangeLizt",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CChangeLizt(s, PagesView()); }},
      {"change-lizt-selected", CChangeLizt::kIdd, "CChangeLizt",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CChangeLizt(s, PagesView(), {"NYC1-101"}); }},
  };
}

} // namespace qel::gallery
