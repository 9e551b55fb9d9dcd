#pragma once
// "Print to ACT": the trade-report put-out's parameters for one customer
// order pasted for a principal fill. The window that pasted the order keeps
// the dialog until the next paste; the trader's last choices feed every
// put-out the window builds, and the account's stored defaults fill it when
// the order is pasted.
#include <cstdint>
#include <optional>
#include <string>

#include "app/trading/pnc/StockPncTradeReport.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

// What the dialog reads of the station.
class PrintToActView {
public:
  virtual ~PrintToActView() = default;
  // False when the program's document cannot be reached: the dialog keeps
  // its defaults.
  virtual bool DocumentReachable() = 0;
  virtual plat::SystemTime NewYorkNow() = 0;
};

class CPrintToACT : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 408,
    kQuantity = 1000,
    kPrice = 1003,
    kL2 = 3474,
    kL3 = 3475,
    kL4 = 3476,
    kOurCapacity = 3477,
    kContraCapacity = 3478,
    kSymbol = 3479,
    kNeither = 3480,
    kAgu = 3481,
    kQsr = 3482,
    kClear = 3483,
    kReport = 3484,
    kClearingPrice = 3485,
    kExecutingParty = 3487,
    kContraParty = 3488,
    kTradeThruExempt = 3489,
    kGiveUp = 3500,
    kContraGiveUp = 3501,
    kClearingNumber = 3504,
    kContraClearingNumber = 3505,
    kSide = 3509,
    kUseSendTime = 3511,
    kTradeTime = 3512,
    kContra = 3514,
    kRelatedMarketCenter = 3600,
  };
  static constexpr const char *kTitle = "Print to ACT";

  // Shows "No Leaves" or "Document not found" (error boxes that do not
  // wait) when the order gives nothing to start from.
  CPrintToACT(plat::WindowServices &services, PrintToActView &view, const StockPncPastedOrder &order);
  static const plat::DialogTemplate &Template();

  const StockPncPastedOrder &Order() const { return m_order; }

  // The put-out's parameters; the dialog's controls while it runs.
  PrintToActValues m_values;

  // "AGU" checks and locks "Clear"; the other choices free it.
  void OnClearingChoice();
  // "Use send time" empties and locks the trade time; unchecked, the stored
  // time or New York's current HHMMSS.
  void OnUseSendTime();

protected:
  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange &dx) override;

private:
  void ExchangeRadio(plat::DataExchange &dx, std::initializer_list<int> ids, int &index);
  void ExchangeQuantity(plat::DataExchange &dx);
  void ExchangePrice(plat::DataExchange &dx, int id, double &value, const char *field);
  // The check of the field just exchanged; false (shown, focused) fails it.
  bool Refuse(plat::DataExchange &dx, int control);

  PrintToActView &m_view;
  StockPncPastedOrder m_order;
};

// The window's "ACT Config": the ticket's price and quantity go into the
// dialog, which runs modally; on OK the ticket gets the dialog's quantity
// and its price as text (at most 16 characters). Nothing without a dialog.
struct ActConfigTicket {
  int32_t quantity = 0;
  std::string priceText;
  bool operator==(const ActConfigTicket &) const = default;
};
std::optional<ActConfigTicket> RunActConfig(CPrintToACT *dialog, const std::string &ticketPrice,
                                            const std::string &ticketQuantity, plat::WindowId parent = 0);

} // namespace qel
