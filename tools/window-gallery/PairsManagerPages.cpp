/*
 * Opens the pairs manager window with no pairs or templates behind it. One static station plays
 * both the view the window reads from and the dialogs it opens, so the page passes the same object
 * twice. Questions about rights are answered yes, while actions are refused or do nothing.
 */
#include "tools/window-gallery/PairsManagerPages.h"

#include <optional>
#include <string>

#include "app/tools/windows/ArbitrageManager.h"

namespace qel::gallery {

namespace {

class PairsManagerPageStation final : public PairsManagerView, public PairsManagerDialogs {
public:
  // Null here and below means there is no collection, which differs from an empty one.
  ArbTemplateCollection *Templates() override { return nullptr; }
  ArbCollection *Pairs() override { return nullptr; }
  bool IsMyCustomer(const std::string &) override { return true; }
  bool OptionsPermitted() override { return true; }
  std::string DocumentBranch() override { return "NY"; }
  std::string StationId() override { return "ST1"; }
  std::string TraderName() override { return "JDOE"; }
  bool CanTradeAnyAccount() override { return true; }
  std::string BaseCurrency() override { return "USD"; }
  bool HasSelfLocate(const std::string &) override { return false; }
  bool DefaultToLocated() override { return false; }
  // Returns default options each time, since WriteOptions stores nothing.
  PairsManagerOptions ReadOptions() override { return {}; }
  void WriteOptions(const PairsManagerOptions &) override {}
  bool OpenPairTemplate(const std::string &, const PairTemplateRequest &) override { return false; }
  // No value stands for a prompt left without an answer, as in AskRequiredSpread below.
  std::optional<PairLocateAnswer> AskShortLocateCode(plat::WindowId) override { return std::nullopt; }
  std::optional<std::string> AskRequiredSpread(plat::WindowId, const std::string &, const std::string &) override {
    return std::nullopt;
  }
  bool FilterBlotter(const std::string &, const std::string &, const std::string &) override { return false; }
  void ClearBlotterFilters() override {}
};

PairsManagerPageStation &PairsManagerStation() {
  static PairsManagerPageStation station;
  return station;
}

} // namespace

std::vector<Entry> PairsManagerEntries() {
  return {
      {"pairs-manager", CArbitrageManager::kIdd, "CArbitrageManager",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // The first station argument serves as the view and the second as the dialogs.
         return new CArbitrageManager(s, PairsManagerStation(), PairsManagerStation(), nullptr, nullptr);
       }},
  };
}

} // namespace qel::gallery
