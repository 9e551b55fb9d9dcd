#pragma once
// "Bond Order on the Street": the booking of a bond trade done away. What is
// the bond's own lives here as plain functions the ticket calls: the fixed
// booking text that rides in the customer extra, the places of settlement
// and the codes they give, the settlement date's default and weekend rule,
// the security-information request, and the order message the ticket builds
// itself and hands to the send path whole (so a settlement code longer than
// the record's four characters reaches the router entire).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/orders/transmission/RouterRecords.h"
#include "app/orders/transmission/SendContext.h"
#include "app/orders/windows/StreetBookingRules.h"
#include "app/ui/controls/FloatEdit.h"
#include "app/ui/controls/PriceEdit.h"
#include "app/ui/controls/PriceSpin.h"
#include "app/ui/controls/SendOrderButton.h"
#include "libdov/dialect/ZovevOrder.h"
#include "platform/core/Types.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

// ---- Places of settlement

// A place the "Place of Settlement" list offers after its blank entry.
struct BondSettlementPlace {
  const char *name;
  // The settlement number's length at this place.
  int numberLength;
  // Put before the number in the contra code; empty: the number alone.
  const char *codePrefix;
  const char *refusal;
};

// In the list's order.
const std::vector<BondSettlementPlace> &BondSettlementPlaces();
// The place of a list entry; null for the blank entry or a text that is
// none of them.
const BondSettlementPlace *FindBondSettlementPlace(std::string_view name);
// The most the "Settlement #" box takes once the entry is chosen: the
// place's length, 9 for the blank entry.
int BondSettlementNumberLimit(std::string_view place);
// The contra code of a settlement number at its place ("ECLR12345"); none
// when the number is not the place's length of digits.
std::optional<std::string> BondSettlementCode(const BondSettlementPlace &place, std::string_view number);

// ---- Dates

// Today's New York date (the platform's clock, the router's clock
// correction in force), at midnight.
plat::SystemTime BondNewYorkToday();
// The date the given number of calendar days later, at midnight.
plat::SystemTime AddCalendarDays(const plat::SystemTime &date, int days);
// Where the settlement date starts: three calendar days after the trade.
plat::SystemTime DefaultBondSettlementDate(const plat::SystemTime &tradeDate);
bool IsWeekendDate(const plat::SystemTime &date);
// Two-digit year, month and day, as the booking text writes a date.
std::string BondBookingDate(const plat::SystemTime &date);

// ---- The booking text

// An amount box of the booking as the booking text writes it: a value above
// 0 with the money form (two decimals) or the price form (six decimals,
// trimmed), anything else as typed; no thousands separators either way.
std::string BondBookingMoneyValue(std::string_view boxText);
std::string BondBookingPriceValue(std::string_view boxText);

struct BondBookingFacts {
  double faceValue = 0;
  std::string accruedInterest; // the box text, trimmed
  std::string yield;           // the box text, trimmed
  // Given only with "Riskless Principal" checked.
  std::optional<std::string> markup;
  std::string currency; // trimmed; empty: none chosen
  plat::SystemTime settlementDate;
  plat::SystemTime tradeDate;
};

// "FQ-%.02f AI-%s SD-%s TD-%s YL-%s", then " MU-" (a non-empty markup) and
// " O-" (a currency).
std::string BondBookingText(const BondBookingFacts &facts);

// Why an amount typed for the booking text cannot go into it: it would split
// or forge the router text, or, holding a blank, would leave its item as two
// words. Empty when it may go.
std::string BondBookingValueRefusal(std::string_view label, std::string_view value);

// ---- Reading the boxes

// The face value box: a whole-order amount above 0 whose whole part an
// order's quantity can carry; none (logged) otherwise.
std::optional<double> ReadBondFaceValue(std::string_view boxText);

struct BondPriceRead {
  std::string priceText; // the price as the booking sends it
  double price = 0;
  std::string refusal; // "Missing Price." or "Error in Price Field."
};
// The price box: empty is missing; a text that is no price above 0 is an
// error in the field.
BondPriceRead ReadBondPrice(std::string_view boxText);

// ---- The booking message

struct BondBookingEntry {
  std::string side;   // "BUY" or "SL"
  std::string branch; // as validated
  std::string cusip;
  double faceValue = 0;
  std::string priceText;
  std::string account;
  char capacity = 0;
  std::string trader;
  // The "Descr." words with the booking text after them.
  std::string customerExtra;
  // The settlement code or the contra broker, whole.
  std::string contraCode;
};

// The text order record of a booking: route "MAN", deliver-to "DOV", time
// in force "DAY", the contra code's first four characters as the contra.
dov::ZovevOrder BondBookingRecord(const BondBookingEntry &entry);

// Whether every item of the booking text survived the request's reading of
// the customer extra (its free text is short): empty when it did, else the
// refusal to show.
std::string BondBookingItemsLost(const NewOrderRequest &request, const std::string &bookingText);

struct BondBookingMessage {
  std::string text{};    // the dialect message as the router gets it
  std::string refusal{}; // the error box's text when there is none
};
// The order message of a booking request, with the whole contra code in its
// contra tag.
BondBookingMessage FormatBondBookingMessage(NewOrderRequest &request, const std::string &contraCode,
                                            const std::string &station);

// What the send path takes for the message: a count of 1, the limit check
// only, no credit, side or change switches.
SendRequest BondBookingSendRequest(NewOrderRequest &request, std::string messageText);

// ---- The ticket

class WindowKinds;

// What the bond ticket asks of the station beyond every booking's view: the
// send path for the message it built itself, the router for the
// security-information request, and the program's error box.
class BondBookingView {
public:
  virtual ~BondBookingView() = default;
  // 1 when the send path handed the booking to the router.
  virtual int SendMessageToRouter(SendRequest request) = 0;
  // The outbox's answer; the ticket only logs a request it refused.
  virtual int SendSecurityInfoRequest(const RouterSecurityInfoRequest &request) = 0;
  virtual void ErrBox(const std::string &text, const std::string &title) = 0;
};

// Modeless and owned by nobody: it deletes itself when its window goes.
class CBondOrderOnTheStreet : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 385,
    kBuy = 1566,
    kSell = 1567,
    kFaceValue = 1000,
    kFaceValueSpin = 1818,
    kCusip = 3252,
    kPrice = 1003,
    kPriceSpin = 1708,
    kTradeDate = 3251,
    kSettlementDate = 3055,
    kAccruedLabel = 3248,
    kAccrued = 3250,
    kAccruedSpin = 3253,
    kContra = 1929,
    kYield = 3856,
    kYieldSpin = 3855,
    kMarkup = 3853,
    kMarkupSpin = 3854,
    kPlaceLabel = 3861,
    kPlace = 1278,
    kAccount = 1249,
    kExtraLabel = 1918,
    kExtra = 1135,
    kBranchLabel = 1130,
    kBranch = 1133,
    kCurrency = 2934,
    kSettlementNumberLabel = 3862,
    kSettlementNumber = 3860,
    kRisklessPrincipal = 1670,
    kKeepOpen = 1919,
    kSend = 1259,
  };
  static constexpr const char *kWeekendSettlement = "Saturday and Sunday cannot be Settlement Dates";
  static constexpr const char *kNoDovFix = "Cannot create DovFIX message.  Order discarded.";
  static constexpr const char *kNoText = "Cannot create text from DovFIX.  Bond booking not sent.";

  CBondOrderOnTheStreet(plat::WindowServices &services, const StreetBookingRoles &view, BondBookingView &bond);
  static const plat::DialogTemplate &Template();
  // Its kind, so the frame finds and closes it by kind.
  std::string Kind() const override { return "BondOrderOnTheStreet"; }

  // The Send button: the boxes read, checked, booked; the ticket then ends
  // unless the keep-open toggle is down.
  void OnButtonSend();
  // Checks and normalises the boxes; true when the booking may go.
  bool ValidateOrder();
  // 1 when sent; the confirmation's answer when the trader declined it; 0
  // when refused.
  int SendOrder();
  // The CUSIP/ISIN box was left: the account default and the router's facts.
  void RequestSecurityInfo();

  // ---- The ticket's state (the boxes as last read).
  std::string m_strSide; // "BUY", "SL" or empty
  std::string m_strBranch;
  std::string m_strCusip;
  std::string m_strCustomerExtra;
  std::string m_strAccount;
  std::string m_strPrice;
  std::string m_strAccruedInterest;
  std::string m_strYield;
  std::string m_strMarkup;
  std::string m_strCurrency;
  std::string m_strSettlementNumber;
  std::string m_strContraCode;
  char m_cCapacity = ' ';
  bool m_bAccountSetByUser = false;
  // Set by validation for the send.
  double m_dFaceValue = 0;
  std::string m_strBookingText;

protected:
  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange &dx) override;

private:
  void OnSide(int id, const char *side);
  void OnPlaceChanged();
  void OnContraChanged();
  void OnAccountChanged(bool fromList);
  void OnAccountLeft();
  void OnRisklessPrincipal();
  void ApplyDefaultAccount(const std::string &symbol);
  bool Refuse(const std::string &text, int focus);
  bool IsChecked(int id);

  StreetBookingRoles m_view;
  BondBookingView &m_bond;
  CFloatEdit m_faceValue;
  CFloatEdit m_price;
  CPriceEdit m_accrued;
  CPriceEdit m_yield;
  CPriceEdit m_markup;
  CPriceSpin m_faceValueSpin;
  CPriceSpin m_priceSpin;
  CPriceSpin m_accruedSpin;
  CPriceSpin m_yieldSpin;
  CPriceSpin m_markupSpin;
  CScaleButton m_keepOpen;
  bool m_canTradeAccounts = false;
};

// The window kind "BondOrderOnTheStreet": a new ticket each time.
void RegisterBondBookingWindows(WindowKinds &kinds);

} // namespace qel
