#pragma once
// What the stock and option bookings on the street share as windows: the
// controls both forms hold under the same ids (quantity, price keypad,
// routing, account, time in force, send), the checks both run on them, the
// booking record's common fields, the confirmation and the send.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/orders/windows/StreetBookingRules.h"
#include "app/ui/controls/PriceEditRealTimePrice.h"
#include "app/ui/controls/PriceSpin.h"
#include "app/ui/controls/QuantityEdit.h"
#include "app/ui/controls/SendOrderButton.h"
#include "app/ui/controls/TIFComboBox.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/kernel/WndModel.h"

namespace dov {
struct ZovevOrder;
}

namespace qel {

class CStreetBookingTicket : public plat::CDialogModel {
public:
  enum : int {
    kBuy = 1566,
    kSell = 1567,
    kQuantity = 1000,
    kQuantitySpin = 1818,
    kRecentSymbols = 1483,
    kPrice = 1003,
    kPriceSpin = 1708,
    kKey1 = 1051, // "1".."9", then "0" at 1060
    kKey0 = 1060,
    kBackspace = 1061,
    kClear = 1067,
    kStep005 = 1879,
    kStep010 = 1881,
    kStep015 = 1883,
    kStep020 = 1885,
    kStep025 = 1887,
    kStep050 = 1889,
    kStep075 = 1891,
    kContraLabel = 1927,
    kContra = 1929,
    kClearingLabel = 1949,
    kClearing = 1930,
    kBranch = 1133,
    kAccount = 1249,
    kExtraLabel = 1918,
    kExtra = 1135,
    kTif = 1431,
    kTifDescription = 1799,
    kExecutedInternally = 2356,
    kKeepOpen = 1919,
    kSend = 1259,
  };

  ~CStreetBookingTicket() override;

  // The Send button: reads, checks and sends; the ticket closes unless the
  // keep-open toggle is down.
  void OnButtonSend();
  // True when the booking may be sent; the fields are normalised.
  virtual bool ValidateOrder() = 0;
  // Builds and sends the booking: 1 sent, the confirmation's answer when the
  // trader declines it, 0 refused.
  virtual int SendOrder() = 0;

  // The booking record as last built (for the trace and the tests).
  const dov::ZovevOrder &Record() const;

  std::string m_strTitle;
  std::string m_strSide;
  std::string m_strBranch;
  std::string m_strTif = "DAY";
  std::string m_strCustomerExtra;
  std::string m_strAccount;
  std::string m_strPrice;
  std::string m_strContraBroker;
  std::string m_strClearingBroker;
  bool m_bAccountSetByUser = false;

protected:
  // The refusal box and the edit boxes' style of both forms.
  static constexpr uint32_t kErrorBox = plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal;
  static constexpr uint32_t kEditStyle = plat::kCsBorder | plat::kCsAutoScroll;

  // traceName names the ticket's class in the trace.
  CStreetBookingTicket(plat::WindowServices &services, const plat::DialogTemplate &tmpl, const StreetBookingRoles &view,
                       int tifList, const char *traceName);

  // The keypad rows of a form: digits, clear and backspace at (x, y), the
  // price steps in two columns to their right.
  static void AddPriceKeys(std::vector<plat::ControlTemplate> &controls, int x, int y,
                           std::initializer_list<std::pair<int, const char *>> steps);
  // The "Routing" group at (x, y) of the given height, the executing
  // broker's list at rowY; the branch label's id is the form's own.
  static void AddRouting(std::vector<plat::ControlTemplate> &controls, int x, int y, int height, int rowY,
                         int branchLabel);
  // The internal-trade box at (x, y), then the keep-open toggle, Send and
  // Cancel in a row at buttonsY.
  static void AddSendButtons(std::vector<plat::ControlTemplate> &controls, int x, int y, int buttonsY);

  // Attaches the shared controls and the keypad keys (the digits,
  // backspace and the given steps) to the price box.
  void AttachSharedControls(std::initializer_list<int> steps);
  // The extra customer field and the branch as the view has them; the
  // branch label's id is the form's own.
  void ShowExtraAndBranch(int branchLabel);
  // The recent symbols and the account choices.
  void FillRecentSymbolsAndAccounts();
  // The caption and the broker lists, the first of each chosen.
  void FillCaptionAndBrokers(const char *caption);

  // A side button: the chosen side, the focus on the quantity.
  void TakeSide(int id, const char *side);
  void OnTifChanged();
  // The recent symbol chosen in the list; none when there is none.
  std::optional<std::string> ChosenRecentSymbol();
  // The account a booking of the symbol defaults to, unless the trader set one.
  void ApplyDefaultAccount(const std::string &symbol, bool option);

  // The checks both forms run, each refusing with its text and focus.
  bool ValidateBranch();
  bool ValidateQuantity();
  // The account as typed and its customer record.
  std::optional<KtwCustomer> ReadAccount();
  // The customer extra as typed, written back trimmed.
  std::optional<std::string> ReadCustomerExtra();
  bool ValidateBrokers();

  // The record's common fields of this booking.
  StreetBookingFields BookingFields(const std::string &symbol, const std::string &customerExtra) const;
  // The request of the record once the trader confirmed it; none when declined.
  std::optional<NewOrderRequest> ConfirmedRequest();
  // Hands the request on and remembers the account: 1 sent, 0 refused.
  int SendConfirmed(NewOrderRequest &request);
  // The ticket is about to close after a send.
  virtual void OnClosingAfterSend() {}

  bool Refuse(const std::string &text, int focus);
  bool Checked(int id) const;

  StreetBookingRoles m_view;
  CQuantityEdit m_quantity;
  CQuantitySpin m_quantitySpin;
  CPriceEditRealTimePrice m_price;
  CTIFComboBox m_tif;
  CScaleButton m_keepOpen;
  std::vector<std::unique_ptr<CPriceButton>> m_keys;
  bool m_canTradeAccounts = false;
  int32_t m_quantityValue = 0;
  std::unique_ptr<dov::ZovevOrder> m_record;

private:
  const char *m_traceName;
};

} // namespace qel
