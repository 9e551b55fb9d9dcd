/*
 * Fills the index position and P&L summary window with fixed figures, so the page opens without a
 * station behind it. One view object answers the window's questions: which accounts a group holds,
 * what those accounts own and which template stands for an index. The figures are tied together by
 * XTK, which is the template's underlying, a direct holding and the index of the sell basket. The
 * view is a function static, so each opening of the page works on the same object.
 */
#include "tools/window-gallery/BasketNetDeltasPages.h"

#include <memory>
#include <string>

#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/windows/BasketNetDeltas.h"

namespace qel::gallery {

namespace {

class NetDeltasPageView final : public BasketNetDeltasView {
public:
  NetDeltasPageView() {
    m_etf->m_name = "TECH.BSK";
    m_etf->m_underlying = "XTK";
    m_etf->m_weighting = kCapWeighted;
    m_etf->m_delta = 1000;
    m_etf->AddItem("IBM", 100);
    m_etf->AddItem("MSFT", 250);
  }
  // Only DESK1 is a known group; other names give nullopt, which is distinct from a group with no
  // members.
  std::optional<std::vector<std::string>> GroupMembers(const std::string &group) override {
    if (group == "DESK1")
      return std::vector<std::string>{"ACCT1", "ACCT2"};
    return std::nullopt;
  }
  // The requested customers are copied into the result but do not filter it: asking for ACCT1
  // alone still brings back ACCT2's holding and basket.
  std::optional<IndexPositionInput> GatherIndexPosition(const std::set<std::string> &customers) override {
    IndexPositionInput input;
    input.customers = customers;
    // The holdings cover three cases: XTK is the index itself, ORCL is a short position outside
    // the template, and IBM below is one of the template's items.
    input.holdings["ACCT1"] = {{.symbol = "XTK", .shares = 2500, .profitLoss = 1875.5},
                               {.symbol = "ORCL", .shares = -300, .profitLoss = -120}};
    input.holdings["ACCT2"] = {{.symbol = "IBM", .shares = 1200, .profitLoss = 640}};
    input.baskets = {{.customer = "ACCT2",
                      .underlying = "XTK",
                      .side = 'S',
                      .shares = 20,
                      .delta = 1000,
                      .percentDone = 65,
                      .profitLoss = -310}};
    return input;
  }
  std::shared_ptr<const BasketTemplate> FindTemplateByUnderlying(const std::string &symbol) override {
    // The match is on the underlying, not the name: XTK finds the template, TECH.BSK gives null.
    return symbol == m_etf->m_underlying ? m_etf : nullptr;
  }
  std::vector<std::string> CustomerChoices() override { return {"ACCT1", "ACCT2"}; }
  void ReloadTemplates() override {}
  std::optional<std::vector<std::shared_ptr<const BasketTemplate>>> ChooseTemplates(plat::WindowId) override {
    return std::nullopt;
  }
  bool IsStockSymbol(const std::string &) override { return true; }
  std::string Branch() override { return "NY"; }
  std::string StationId() override { return "ST1"; }
  NeutralizeListSink *NeutralizeLists() override { return nullptr; }
  CPMAReport *LaunchRiskAnalysis(const std::vector<std::string> &) override { return nullptr; }

private:
  std::shared_ptr<BasketTemplate> m_etf = std::make_shared<BasketTemplate>();
};

NetDeltasPageView &NetDeltasView() {
  static NetDeltasPageView view;
  return view;
}

} // namespace

std::vector<Entry> BasketNetDeltasEntries() {
  return {
      {"basket-net-deltas", CBasketNetDeltas::kIdd, "CBasketNetDeltas",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CBasketNetDeltas(s, NetDeltasView(), "GROUP-DESK1");
       }},
  };
}

} // namespace qel::gallery
