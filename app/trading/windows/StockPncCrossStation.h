#pragma once
// The stock point-and-click ticket's crosses, on the modules' roles: ids
// from the document's crosses, the cross and its snapshot through the
// router's door, notices, the securities' quotes and flags, and the pending
// crosses the document keeps after a sweep.
#include <string>

#include "app/trading/windows/StockPncTicketPane.h"

namespace qel {

class CrossIdSource;
class DeskNoticeSender;
class FoundationHost;
class MasterOrderLookup;
class OrderAppliers;
class OtcSymbols;
class PendingCrossBook;
class QuoteSources;
class SendRole;

class StockPncCrossStation final : public StockPncCrossView {
public:
  struct Roles {
    FoundationHost &foundation;
    QuoteSources &quotes;
    OrderAppliers &appliers;
    // The document's pending crosses, filed after a sweep.
    PendingCrossBook &pending;
    // None: the document keeps no crosses (no id is drawn).
    CrossIdSource *ids = nullptr;
    // None: nothing is sent.
    SendRole *send = nullptr;
    // None: no notice is sent.
    DeskNoticeSender *notices = nullptr;
    // None: no symbol is OTC.
    OtcSymbols *otc = nullptr;
    // None: a pending cross keeps no master.
    MasterOrderLookup *parents = nullptr;
  };
  explicit StockPncCrossStation(const Roles &roles) : m_roles(roles) {}

  bool HasCrossCollection() override { return m_roles.ids != nullptr; }
  bool IsHouseDeskBranch() override;
  std::string MakeCrossID() override;
  StockPncCrossSettings CrossSettings() override;
  void SaveRiskPercentLimit(const std::string &text) override;
  void SaveCrossConfirmTimeout(int32_t seconds) override;
  StockPncCrossSecurity CrossSecurity(const std::string &symbol) override;
  bool RoutesKnown() override;
  std::string StationId() override;
  bool SendCross(const RouterStockCross &cross) override;
  bool SendCrossSnapshot(const RouterStockCrossSnapshot &snapshot) override;
  void SendNotice(const std::string &text) override;
  void AddPendingCross(const std::string &key, const StockPncCrossRecord &cross) override;
  int64_t NowSeconds() override;

private:
  Roles m_roles;
};

} // namespace qel
