#include "tools/window-gallery/LiztManagerPages.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/lists/ListServices.h"
#include "app/tools/lists/Lizt.h"
#include "app/tools/lists/LiztCollection.h"
#include "app/tools/windows/LiztManager.h"
#include "app/trading/windows/LiztChangeCust.h"

namespace qel::gallery {

namespace {

// Rates, posts and settings of nothing: the page only shows the lists.
class StandInLiztStation final : public ListStation {
public:
  double GetCurrencyConversionRate(const std::string &, const std::string &) override { return 1; }
  bool PostMessage(plat::WindowId, uint32_t, plat::WParam, plat::LParam) override { return true; }
  std::string ReadSetting(const std::string &, const std::string &, const std::string &defaultValue) override {
    return defaultValue;
  }
  void WriteSetting(const std::string &, const std::string &, const std::string &) override {}
  // Null, so there are no prices to be had here. The lists made below are given no items, so they
  // hold no symbol to price.
  Securities *GetSecurities() override { return nullptr; }
};

class StandInLiztManager final : public LiztManagerStation,
                                 public LiztManagerEditor,
                                 public LiztManagerAnalysis,
                                 public LiztChooserView,
                                 public CustomerDialogView {
public:
  StandInLiztManager() : m_lists(m_station) {
    const char *const descriptions[] = {"Tech rebalance", "Close-out DEMO1", "Index adds"};
    const char *const ids[] = {"NA", "NB", "NC"};
    // The bound is written out and must match the length of both arrays, as i picks the same
    // position from each: i = 1 gives the id NB, the name NYC_DEMO_NB.Lst and the description
    // "Close-out DEMO1".
    for (int i = 0; i < 3; ++i) {
      auto list = std::make_unique<Lizt>(&m_lists, &m_station);
      list->m_Branch = "NYC";
      list->m_StationID = "DEMO";
      list->m_ListID = ids[i];
      // The explicit std::string is needed, because two character pointers can't be joined with +.
      list->m_ListName = std::string("NYC_DEMO_") + ids[i] + ".Lst";
      list->m_Description = descriptions[i];
      list->m_ListDate = 20260105;
      list->m_IOriginatedThisList = true;
      // Added once its fields are set, so the collection doesn't receive a half-filled list. Add
      // may take over the pointer; the next pass makes a new one.
      m_lists.Add(list);
    }
  }
  // LiztManagerStation
  LiztCollection *Lizts() override { return &m_lists; }
  bool IsStrategyTemplate(const std::string &name) override { return name == "VWAP"; }
  std::optional<std::string> AskOpenFile(const std::string &) override { return std::nullopt; }
  bool AskExcelRange(plat::WindowId, std::string &, std::string &) override { return false; }
  Lizt *RunLiztEditor(plat::WindowId, const std::vector<ListImportRow> &) override { return nullptr; }
  void ShowAnalysisAndSend(Lizt &) override {}
  void RefillAnalysisLists() override {}
  // LiztChooserView
  std::vector<LiztListing> ListLizts() override {
    // NB stands under LON here, though the manager's own NB is under NYC. IsMyBranch accepts NYC
    // alone, so NB is the foreign case and NA and NC are the local ones.
    return {{.branch = "NYC", .station = "DEMO", .listId = "NA", .listDate = 20260105},
            {.branch = "LON", .station = "DEMO", .listId = "NB", .listDate = 20260105},
            {.branch = "NYC", .station = "DEMO", .listId = "NC", .listDate = 20260105}};
  }
  bool IsMyBranch(const std::string &branch) override { return branch == "NYC"; }
  bool CanTradeAccount(const std::string &) override { return false; }
  // CustomerDialogView
  std::vector<std::string> CustomerAccounts() const override { return {"DEMO1", "DEMO2", "HOUSE"}; }
  // A prefix test: DEMO1 and DEMO2 pass and HOUSE fails, so the accounts above cover both answers.
  bool IsMyCustomer(const std::string &account) override { return account.starts_with("DEMO"); }
  bool AllocationAll() const override { return false; }
  std::string TraderId() const override { return "DEMO"; }
  bool MayChangeCommission() const override { return false; }
  bool ShowExtraCustomerField() const override { return false; }
  std::string ExtraCustomerLabel() const override { return "Extra"; }
  // Must stay one of CustomerAccounts, and it also passes IsMyCustomer.
  std::string DefaultCustomer() const override { return "DEMO1"; }

private:
  // Declared before m_lists because the constructor builds the collection from it.
  StandInLiztStation m_station;
  LiztCollection m_lists;
};

StandInLiztManager &LiztManagerStandIn() {
  static StandInLiztManager manager;
  return manager;
}

// The manager with its second list chosen.
class GalleryLiztManager final : public CLiztManager {
public:
  explicit GalleryLiztManager(plat::WindowServices &services)
      : CLiztManager(services, LiztManagerStandIn(), LiztManagerStandIn(), LiztManagerStandIn()) {}

protected:
  bool OnInitDialog() override {
    // The base runs first, so the row is chosen in a dialog that is already initialised. Index 1
    // is the second row, counted from zero. The base's result is kept and returned, so the caller
    // is told the same as without this override.
    const bool result = CLiztManager::OnInitDialog();
    SelectRow(1);
    return result;
  }
};

} // namespace

std::vector<Entry> LiztManagerEntries() {
  return {
      {"lizt-manager", CLiztManager::kIdd, "CLiztManager",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new GalleryLiztManager(s); }},
      {"lizt-change-cust", CLiztChangeCust::kIdd, "CLiztChangeCust",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CLiztChangeCust(s, LiztManagerStandIn(), LiztManagerStandIn(),
                                    LiztListing{.branch = "NYC", .station = "DEMO", .listId = "NC", .listDate = 0});
       }},
  };
}

} // namespace qel::gallery
