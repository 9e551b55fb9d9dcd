#include "app/trading/OptionLadderOrders.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/foundation/NewOrderRequest.h"

namespace qel {
namespace {

class OptionLadderOrdersStation final : public LadderOrderStation {
public:
  std::string DefaultOptionAccountFor(const std::string &) override { return "OPTACC"; }
  std::optional<KtwCustomer> FindOrAddCustomer(const std::string &account) override {
    if (account == "GONE")
      return std::nullopt;
    return KtwCustomer{.account = account, .clearingFirm = "DOV", .capacity = capacity};
  }
  std::string CheckRealtimePrice(const std::string &text, const std::string &, const std::string &) override {
    return text == "BID" ? "1.205" : text;
  }
  std::string NormalizePriceText(const std::string &text) override { return text == "CAB" ? "" : text; }
  char AutoOpenClose(const std::string &, const std::string &, int32_t, const std::string &) override {
    return position;
  }
  std::string ResolveOptionDestination(const std::string &route, const std::string &) override {
    return route == "NOWHERE" ? "" : "XCBO";
  }
  char capacity = 'A';
  char position = 0;
};

// A buy of 10 ABC calls at 1.20 for ACC1, branch AB12, to open.
LadderOrderInput OptionLadderOrdersInput() {
  return {.side = "BUY",
          .accountChosen = true,
          .account = "ACC1",
          .branch = "AB12",
          .quantity = "10",
          .price = "1.20",
          .tif = "DAY",
          .openClose = "OPEN",
          .series = "ABC_CALL_19JAN18_150",
          .underlying = "ABC",
          .destination = "DEFAULT",
          .expirationDay = 19,
          .trader = "TR1"};
}

TEST(OptionLadderOrders, ChecksRefuseInTheirOrderWithTheirTexts) {
  using F = OptionOrderFocus;
  using B = OptionOrderBox;
  using namespace ladder_order_text;
  struct Case {
    const char *name;
    std::function<void(LadderOrderInput &)> change;
    std::optional<OptionOrderRefusal> refusal;
  };
  const auto box = [](const char *text, F focus = F::kNone, B kind = B::kTicket) {
    return OptionOrderRefusal{.text = text, .focus = focus, .box = kind};
  };
  const std::vector<Case> cases = {
      {"ready", [](LadderOrderInput &) {}, std::nullopt},
      {"forbidden", [](LadderOrderInput &i) { i.optionsForbidden = true; }, box(option_order_text::kNotPermissioned)},
      {"no side", [](LadderOrderInput &i) { i.side = ""; }, box(kMissingInstruction)},
      {"no account", [](LadderOrderInput &i) { i.account = "  "; }, box(kMissingCustomer, F::kAccount)},
      {"21 characters", [](LadderOrderInput &i) { i.account = std::string(21, 'A'); },
       box(option_order_text::kCustomerTooLong, F::kAccount, B::kError)},
      {"AB_1-2", [](LadderOrderInput &i) { i.account = "AB_1-2"; }, std::nullopt},
      {"AB.1", [](LadderOrderInput &i) { i.account = "AB.1"; },
       box(option_order_text::kInvalidCustomer, F::kAccount, B::kError)},
      {"not added", [](LadderOrderInput &i) { i.account = "GONE"; }, box(option_order_text::kCustomerNotAdded)},
      {"no branch", [](LadderOrderInput &i) { i.branch = ""; }, box(kNoBranch, F::kBranch)},
      {"ABCDE", [](LadderOrderInput &i) { i.branch = "ABCDE"; },
       box(option_order_text::kBranchTooLong, F::kBranch, B::kError)},
      {"AB-1", [](LadderOrderInput &i) { i.branch = "AB-1"; },
       box(option_order_text::kInvalidBranch, F::kBranch, B::kError)},
      {"quantity 0", [](LadderOrderInput &i) { i.quantity = "0"; }, box(kBadQuantity, F::kQuantity)},
      {"quantity past 32 bits", [](LadderOrderInput &i) { i.quantity = "99999999999"; },
       box(kBadQuantity, F::kQuantity)},
      {"no price", [](LadderOrderInput &i) { i.price = " "; }, box(kMissingPrice, F::kPrice)},
      {"CAB alone", [](LadderOrderInput &i) { i.price = "CAB"; }, std::nullopt},
      {"1 CAB", [](LadderOrderInput &i) { i.price = "1 CAB"; }, box(option_order_text::kNothingWithCab, F::kPrice)},
      {"live price with three decimals", [](LadderOrderInput &i) { i.price = "BID"; },
       box(option_order_text::kTwoDecimals)},
      {"no open or close", [](LadderOrderInput &i) { i.openClose = ""; }, box(kOpenOrClose)},
      {"no destination", [](LadderOrderInput &i) { i.destination = "NOWHERE"; }, OptionOrderRefusal{.box = B::kOwn}},
      {"over the master", [](LadderOrderInput &i) { i.masterAvailable = 9; },
       OptionOrderRefusal{.text = kOverMaster, .box = B::kError, .title = "Error"}},
      {"within the master", [](LadderOrderInput &i) { i.masterAvailable = 10; }, std::nullopt},
  };
  for (const Case &c : cases) {
    LadderOrderInput input = OptionLadderOrdersInput();
    c.change(input);
    OptionLadderOrdersStation station;
    NewOrderRequest request;
    LadderOrderShown shown;
    EXPECT_EQ(BuildLadderOrderRequest(request, input, station, shown), c.refusal) << c.name;
  }
}

TEST(OptionLadderOrders, RequestCarriesTheTicketAndThePositionsOpenClose) {
  OptionLadderOrdersStation station;
  station.capacity = 'W';
  station.position = 'C';
  LadderOrderInput input = OptionLadderOrdersInput();
  input.accountChosen = false;
  NewOrderRequest request;
  LadderOrderShown shown;
  ASSERT_EQ(BuildLadderOrderRequest(request, input, station, shown), std::nullopt);
  EXPECT_EQ(shown.account, "OPTACC");
  EXPECT_EQ(request.GetCustomer(), "OPTACC");
  EXPECT_EQ(request.GetSideText(), "BUY");
  EXPECT_EQ(request.GetQuantity(), 10);
  EXPECT_EQ(request.GetOpenClose(), 'C');
  EXPECT_EQ(request.GetRoute(), "XCBO");
  EXPECT_EQ(request.GetOtherItems(), "OD-19");
  EXPECT_EQ(request.GetLimitPrice(), 1.2);
  EXPECT_TRUE(request.HasFlag(kReqCall));
  EXPECT_TRUE(request.HasFlag(kReqCustomer));
  EXPECT_TRUE(request.HasFlag(kReqBDMarker));
  EXPECT_EQ(request.GetStrike(), 150);
}

TEST(OptionLadderOrders, MaxShowAndRouteItems) {
  struct Case {
    const char *setting;
    int32_t quantity;
    const char *text;
  };
  for (const Case &c :
       {Case{"50", 50, ""}, Case{"50", 51, "50"}, Case{"", 51, ""}, Case{"5O", 51, ""}, Case{"-5", 51, ""}})
    EXPECT_EQ(LadderMaxShowText(c.setting, c.quantity), c.text) << c.setting << " " << c.quantity;
  EXPECT_EQ(AppendLadderRouteItem("OD-19", "XYZ"), "OD-19 D-XYZ");
  EXPECT_EQ(AppendLadderRouteItem("OD-19", ""), "OD-19");
  EXPECT_EQ(AppendLadderRouteItem(std::string(94, 'W'), "XYZ").size(), 95u);
}

TEST(OptionLadderOrders, CancelsTakeTheOwnRowsAndReportTheirCount) {
  const std::vector<OptionLadderRow> bids = {{.m_strName = "CBOE"}, {.m_strName = "ABC-2"}, {.m_strName = "ABC-1"}};
  const std::vector<OptionLadderRow> offers = {{.m_strName = "ABC-3"}, {.m_strName = "ISE"}};
  EXPECT_EQ(FirstOwnOrderRow(bids), "ABC-2");
  EXPECT_EQ(FirstOwnOrderRow({{.m_strName = "CBOE"}}), std::nullopt);
  EXPECT_EQ(AllOwnOrderRows(bids, offers), (std::vector<std::string>{"ABC-2", "ABC-1", "ABC-3"}));
  EXPECT_EQ(LadderCancelReport(3), "3 orders canceled");
  EXPECT_EQ(LadderCancelReport(1), "1 order canceled");
  EXPECT_EQ(LadderCancelReport(0), "0 orders canceled");
}

TEST(OptionLadderOrders, MasterLinkDropsMasterRoutesAndBoundsTheQuantity) {
  EXPECT_TRUE(IsLadderMasterDestination("MASTER", ""));
  EXPECT_TRUE(IsLadderMasterDestination("XCBO", "OPTMASTER"));
  EXPECT_FALSE(IsLadderMasterDestination("MASTERS", "XCBO"));
  EXPECT_EQ(LadderLinkedQuantity(7, 0, 0, 10), (LadderLinkQuantity{.available = 7, .quantity = 7}));
  EXPECT_EQ(LadderLinkedQuantity(30, 5, 5, 10), (LadderLinkQuantity{.available = 20, .quantity = 10}));
  EXPECT_EQ(LadderLinkedQuantity(5, 4, 3, 10), (LadderLinkQuantity{.available = 0, .quantity = 0}));
}

} // namespace
} // namespace qel
