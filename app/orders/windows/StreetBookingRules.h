#pragma once
// What the stock, option and bond tickets that book a trade done away from
// the system have in common: the broker lists they offer, the rules and texts
// of their branch, symbol, account and broker checks, the booking record's
// common fields, the confirmation and the hand-off, and the view through
// which they read the station, in roles (answered by the street tickets'
// window area, StreetBookingStation).
// A booking is an ordinary new order of route "MAN": the clearing firm is its
// deliver-to code and the executing broker rides in its own field.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/foundation/KtwCustomer.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/UserLocatesSetting.h"
#include "app/orders/transmission/NewOrderArgs.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/kernel/ControlSurface.h"

namespace dov {
struct ZovevOrder;
}

namespace qel {

// ---- Settings of the broker lists.
inline constexpr const char *kStreetSection = "OrderOnTheStreet";
inline constexpr const char *kContraBrokerListKey = "ContraBrokerList";
inline constexpr const char *kContraBrokerListDefault = "RUZA|";
inline constexpr const char *kClearingBrokerListKey = "ClearingBrokerList";
inline constexpr const char *kClearingBrokerListDefault = "DOV|";
inline constexpr const char *kStreetRoute = "MAN";
// The tickets' other settings and their defaults.
inline constexpr const char *kStreetInputSection = "Input";
inline constexpr const char *kShowExtraCustomerFieldKey = "ShowExtraCustomerField";
inline constexpr const char *kExtraCustomerLabelKey = "5LetterExtraCustDescription";
inline constexpr const char *kExtraCustomerLabelDefault = "Extra";
inline constexpr const char *kPrintToActKey = "PrintToACT";
inline constexpr const char *kOptionTifKey = "OptionTif";
inline constexpr const char *kOptionTifDefault = "DAY";
inline constexpr const char *kCurrencyListSection = "ForeignExchangeTrade";
inline constexpr const char *kCurrencyListKey = "CurrencyList";
inline constexpr const char *kCurrencyListDefault = "EUR|CAD|JPY|MXN|GBP|AUD|CHF|RUB|CNY|ZAR|USD|NZD";
inline constexpr const char *kDefaultOptionSymbolSection = "Rir";
inline constexpr const char *kDefaultOptionSymbolKey = "DefaultOptionSymbol";

// The entries of a broker list setting, in the setting's order: each entry
// ends with a "|"; what follows the last "|" is no entry (so "RUZA" alone
// offers none), and an entry keeps at most 31 characters.
std::vector<std::string> ParseStreetBrokerList(std::string_view setting);
// A contra or clearing box filled from its broker list setting, the first
// broker chosen (none when the list offers none).
void FillStreetBrokerBox(plat::ControlSurface &surface, int box, std::string_view setting);

// ---- The texts the tickets show.
namespace street_text {
inline constexpr const char *kMissingInstruction = "Missing Instruction.";
inline constexpr const char *kNoBranch = "No Branch.";
inline constexpr const char *kBranchTooLong = "Maximum Branch length exceeded.";
inline constexpr const char *kInvalidBranch =
    "Invalid Branch is entered.  Branch may only contain letters and numbers.";
inline constexpr const char *kBadQuantity = "Bad Quantity.";
inline constexpr const char *kMissingSymbol = "Missing Symbol.";
inline constexpr const char *kSymbolTooLong = "Maximum Symbol length exceeded.";
inline constexpr const char *kInvalidSymbol =
    "Invalid Symbol is entered.  Symbol may only contain letters, numbers, and spaces.";
inline constexpr const char *kForeignSymbol = "  Foreign symbols may also contain a dash, dot, asterisk or ampersand.";
inline constexpr const char *kMissingPrice = "Missing Price.";
inline constexpr const char *kPriceError = "Error in Price Field.";
inline constexpr const char *kMissingCustomer = "Missing Customer.";
inline constexpr const char *kCustomerTooLong = "Maximum Customer length exceeded.";
inline constexpr const char *kInvalidCustomer =
    "Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes.";
inline constexpr const char *kCustomerNotAdded = "Customer not added.";
inline constexpr const char *kContraBroker = "Orders on the street require a 4 character Contra Broker";
inline constexpr const char *kClearingBroker = "Orders on the street require a Clearing Broker";
inline constexpr const char *kCreditServerDown = "Tarv6 connection is down.  Order not allowed.";
} // namespace street_text

// ---- The checks. Each answers the refusal text, or nothing when the value
// passes. The texts are checked as given: the caller trims.

// A branch the trader typed: not empty, at most 4 characters, letters and
// digits only.
std::optional<std::string> CheckStreetBranch(std::string_view branch);
// A symbol: not empty, under 20 characters, letters, digits and blanks; a
// symbol holding "-" may also hold "&", "*", "-", "." and "/".
std::optional<std::string> CheckStreetSymbol(std::string_view symbol);
// The account's text: not empty, at most 20 characters, letters, digits,
// "_" and "-" (whether the station knows it is the ticket's question).
std::optional<std::string> CheckStreetAccount(std::string_view account);
// The executing broker exactly 4 characters, the clearing broker not empty.
std::optional<std::string> CheckStreetBrokers(std::string_view contra, std::string_view clearing);

// Blanks, tabs and line ends off both ends.
std::string TrimStreetText(std::string_view text);

// ---- The booking record.

// What every booking puts into its record, whatever the instrument.
struct StreetBookingFields {
  std::string branch;
  std::string side; // "BUY", "SL", "SSHRT", "SSHRT EXEMPT"
  int32_t quantity = 0;
  std::string symbol;
  std::string priceText; // as normalised by the ticket
  std::string tif;       // the time-in-force name (3 characters)
  std::string account;
  std::string deliverTo; // the clearing broker
  std::string contra;    // the executing broker
  std::string customerExtra;
};

// Clears the record and fills it as a booking of route "MAN", each text cut
// to its field's width; the price text is one the ticket has normalised.
void FillStreetBookingRecord(dov::ZovevOrder &record, const StreetBookingFields &fields);

// The switches every booking is handed on with: all three on, no QVR texts.
NewOrderArgs StreetBookingSendArgs(const NewOrderRequest &request);

// ---- The station as the tickets see it.

// A security as the tickets read it.
struct StreetSecurity {
  std::string currency{};
  bool notEasyToBorrow = false;
  bool isOption = false;
  int expirationDay = 0; // the option's quote record's day; 0 when it has none
};

// What the tickets ask of the station, answered by the frame from the
// document, in five roles.

// The tickets' own settings, each read when a ticket asks so that a change
// holds at the next ticket.
class StreetBookingSettings {
public:
  virtual ~StreetBookingSettings() = default;
  // "Input" "ShowExtraCustomerField" (on unless set) and the extra field's
  // label, "Input" "5LetterExtraCustDescription".
  virtual bool ShowExtraCustomerField() = 0;
  virtual std::string ExtraCustomerLabel() = 0;
  // "Input" "PrintToACT": the stock ticket's locate box.
  virtual bool PrintToAct() = 0;
  // "ForeignExchangeTrade" "CurrencyList".
  virtual std::string CurrencyList() = 0;
  // The broker list settings, as the file holds them.
  virtual std::string ContraBrokerList() = 0;
  virtual std::string ClearingBrokerList() = 0;
  // "PointNClick" "UserLocates", written back by the stock ticket.
  virtual std::string UserLocates() = 0;
  virtual void SaveUserLocates(const std::string &codes) = 0;
  // The option ticket's "Input" "OptionTif" and "Rir" "DefaultOptionSymbol".
  virtual std::string OptionTif() = 0;
  virtual std::string DefaultOptionSymbol() = 0;
};

// Who books: the document's branch, trader and rights, and the document's
// settings the tickets consult.
class StreetBookingTrader {
public:
  virtual ~StreetBookingTrader() = default;
  // The document's branch and trader; whether the trader may choose
  // accounts (and so the branch); whether the trader may trade options.
  virtual std::string Branch() = 0;
  virtual std::string TraderId() = 0;
  virtual bool CanTradeAccounts() = 0;
  virtual bool MayTradeOptions() = 0;
  // Who the request is written for (trader and station).
  virtual RequestSender Sender() = 0;

  virtual std::string DefaultCustomer() = 0;       // "DefaultCustomer"
  virtual std::string DefaultOptionCustomer() = 0; // "DefaultOptionCustomer", else "DefaultCustomer"
  virtual bool DefaultToLocated() = 0;             // "Input" "DefaultToLocated"
  virtual bool BlockWithNoLocateCode() = 0;        // "Input" "BlockWithNoLocateCode"
  virtual bool ConfirmOrderTransmit() = 0;         // "Rir" "ConfirmOrderTransmit"
};

// The accounts: the choices offered, the customer records and their
// attributes.
class StreetBookingCustomers {
public:
  virtual ~StreetBookingCustomers() = default;
  virtual std::vector<std::string> CustomerChoices() = 0;
  // The account a booking of the symbol defaults to ("DefaultCustomerOverrides",
  // else the currency or option default, else "DefaultCustomer").
  virtual std::string DefaultAccountFor(const std::string &symbol, bool option) = 0;
  // The customer record, added when new; none when it cannot be had.
  virtual std::optional<KtwCustomer> FindOrAddCustomer(const std::string &account) = 0;
  // The customer list's "SelfLoc" and "Rule80a" attributes of an account.
  virtual bool IsSelfLocating(const std::string &account) = 0;
  virtual char Rule80ALetter(const std::string &account) = 0;
  // The capacity a booking of the side carries for the customer.
  virtual char CapacityFor(const KtwCustomer &customer, const std::string &side) = 0;

  virtual void AddCustomerToLists(const std::string &account) = 0;
  virtual void AddCustomerChoice(const std::string &account) = 0;
};

// The symbols: the recent ones, the securities and what the station knows
// of a booking's symbol.
class StreetBookingSecurities {
public:
  virtual ~StreetBookingSecurities() = default;
  // The recent symbols the symbol box offers.
  virtual std::vector<std::string> RecentSymbols() = 0;
  virtual void AddToSymbolHistory(const std::string &symbol) = 0;
  virtual void SetCurrentSecurity(const std::string &symbol) = 0;

  // The security of a symbol or series key, found or added for the
  // requester; none when the collection has none.
  virtual std::optional<StreetSecurity> FindOrAddSecurity(const std::string &key, const std::string &requester,
                                                          bool option) = 0;
  // Puts the window among (or takes it from) the listeners of the symbol's
  // security, which posts it 0x802A on every change.
  virtual bool AdviseSecurity(const std::string &symbol, plat::WindowId window) = 0;
  virtual void UnadviseSecurity(const std::string &symbol, plat::WindowId window) = 0;
  // Shares of the symbol that may still be sold short today under the easy
  // to borrow list; none when the list lacks it.
  virtual std::optional<int64_t> ShortSaleRoom(const std::string &symbol) = 0;
  // The open/close an option booking carries: 'O' or 'C' when the account's
  // position tells, 0 otherwise.
  virtual char OpenCloseFor(const std::string &account, const std::string &side, int32_t quantity,
                            const std::string &seriesKey) = 0;
};

// The questions and the hand-off.
class StreetBookingSends {
public:
  virtual ~StreetBookingSends() = default;
  // The live price for the quote words of a price text (empty: cancelled);
  // the booth instruction (none: cancelled); the send confirmation (true:
  // OK).
  virtual std::string CheckRealtimePrice(const std::string &text, const std::string &side,
                                         const std::string &securityKey) = 0;
  virtual std::optional<std::string> AskBoothMessage() = 0;
  virtual bool ConfirmTransmit(const NewOrderRequest &request) = 0;

  virtual bool SendNewOrder(NewOrderRequest &request, const NewOrderArgs &args) = 0;
};

// The whole of what a ticket asks.
class StreetBookingView : public virtual StreetBookingSettings,
                          public virtual StreetBookingTrader,
                          public virtual StreetBookingCustomers,
                          public virtual StreetBookingSecurities,
                          public virtual StreetBookingSends {};

// The roles the street tickets are made over, each asked apart.
struct StreetBookingRoles {
  StreetBookingSettings &settings;
  StreetBookingTrader &trader;
  StreetBookingCustomers &customers;
  StreetBookingSecurities &securities;
  StreetBookingSends &sends;
};

// The roles of one object that answers them all.
inline StreetBookingRoles RolesOf(StreetBookingView &view) {
  return {.settings = view, .trader = view, .customers = view, .securities = view, .sends = view};
}

// The confirmation every booking asks before it goes: true when
// "ConfirmOrderTransmit" is off or the trader said OK.
bool ConfirmStreetBooking(const StreetBookingRoles &view, const NewOrderRequest &request);

} // namespace qel
