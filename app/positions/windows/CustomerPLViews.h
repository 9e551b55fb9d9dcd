#pragma once
// What the customer P/L window's commands and panels read of the station
// beyond CustomerPLStation: the accounts' customer records, the risk-analysis
// cache, the document's allocation switch, and the credit-limit server's
// figures for its panels. The frame answers both views; a window without
// them (the gallery, a test) leaves what they feed as it is.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Types.h"

#include "platform/loop/MessageLoop.h"
#include "platform/ui/kernel/Geometry.h"

namespace dov {
class CTarv6Account;
}

namespace qel {

// The five colours of the window's lists as the colour dialog edits them.
struct CustomerPLColorSet {
  plat::ColorRef list = 0xE1FFFF;
  plat::ColorRef longPos = 0xFF0000;
  plat::ColorRef shortPos = 0x0000FF;
  plat::ColorRef flatPos = 0;
  plat::ColorRef customer = 0;
  bool operator==(const CustomerPLColorSet &) const = default;
};

class CustomerPLCommandView {
public:
  virtual ~CustomerPLCommandView() = default;
  // The account's customer record has the "InH" attribute (false without a
  // record).
  virtual bool IsInHouseAccount(const std::string &account) = 0;
  // The account's customer record marks it for risk analysis.
  virtual bool IsRiskAnalysisAccount(const std::string &account) = 0;
  // Writes the account's risk-analysis cache to the trace log.
  virtual void DumpRiskCache(const std::string &account) = 0;
  // The document's copy of "ShowAllocations", which the positions read.
  virtual void SetDocumentShowAllocations(bool on) = 0;
  // The colour dialog over the window: true with the colours chosen; false
  // (nothing changed) on Cancel or when the station has none.
  virtual bool HasColorDialog() = 0;
  virtual bool ChooseColors(CustomerPLColorSet &colors, plat::WindowId owner) = 0;
};

// The credit-limit server's figures of one account, each read under its own
// lock: the figures of one panel may come from different server updates.
struct CustomerPLServerFigures {
  int64_t buyingPowerIncl = 0; // BPi
  int64_t buyingPowerExcl = 0; // BPx
  double adjustment = 0;       // J
  double usedIncl = 0;         // Ui
  double usedExcl = 0;         // Ux
  int64_t equity = 0;          // Q
  int64_t equityAdjustment = 0;
  double remainingIncl = 0;
  double remainingExcl = 0;
  double usedPctIncl = 0;
  double usedPctExcl = 0;
  double worstStress = 0;       // N
  double concentrationRisk = 0; // C
  std::string concentrationText;
  bool operator==(const CustomerPLServerFigures &) const = default;
};
// The figures of the server's account record.
CustomerPLServerFigures CustomerPLServerFiguresOf(const dov::CTarv6Account &account);

class CustomerPLCreditView {
public:
  virtual ~CustomerPLCreditView() = default;
  // The credit-limit server check is in use: the window's own credit panel
  // steps aside.
  virtual bool IsCreditServerInUse() = 0;
  // The server's figures of the account; none without a credit processor or
  // when the server does not know the account.
  virtual std::optional<CustomerPLServerFigures> ServerFigures(const std::string &account) = 0;
  virtual bool IsKnownAccount(const std::string &account) = 0;
  // The one-letter delivery instruction of the account's customer record.
  virtual std::string DeliveryInstruction(const std::string &account) = 0;
  // "PMA"/"EnablePMA" as the document read it.
  virtual bool IsPMAEnabled() = 0;
};

} // namespace qel
