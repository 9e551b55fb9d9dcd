#pragma once
// "Option Order on the Street": the stock booking ticket made for one option
// series. It shares the stock ticket's broker lists, account rules,
// confirmation and send path, and adds the series (underlying, expiration,
// strike, put or call), open or close, covered or uncovered and the
// customer-or-firm mark of the account. It binds no security.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/orders/windows/StreetBookingRules.h"
#include "app/ui/controls/FloatEdit.h"
#include "app/ui/controls/PriceEditRealTimePrice.h"
#include "app/ui/controls/PriceSpin.h"
#include "app/ui/controls/QuantityEdit.h"
#include "app/ui/controls/SendOrderButton.h"
#include "app/ui/controls/TIFComboBox.h"
#include "platform/core/Types.h"
#include "platform/ui/kernel/WndModel.h"

namespace dov {
struct ZovevOrder;
}

namespace qel {

// The expiration a new ticket opens on: this month's monthly expiration
// day, or next month's once it has passed (the day itself still counts).
plat::SystemTime StreetDefaultExpiration(const plat::SystemTime &today);

class COptionOrderOnTheStreet : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 186,
    kBuy = 1566,
    kSell = 1567,
    kCall = 1943,
    kPut = 1944,
    kOpen = 1945,
    kClose = 1946,
    kCovered = 1947,
    kUncovered = 1948,
    kQuantity = 1000,
    kQuantitySpin = 1818,
    kUnderlying = 1953,
    kRecentSymbols = 1483,
    kExpiration = 3420,
    kStrike = 3418,
    kStrikeSpin = 3419,
    kPrice = 1003,
    kPriceSpin = 1708,
    kMarket = 1950,
    kCab = 1951,
    kOb = 1952,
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
    kBranchLabel = 1131,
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
  static constexpr const char *kCaption = "Option Order on the Street";
  static constexpr const char *kKind = "OptionOrderOnTheStreet";
  static constexpr int kTifList = 6;

  COptionOrderOnTheStreet(plat::WindowServices &services, StreetBookingView &view);
  ~COptionOrderOnTheStreet() override;
  static const plat::DialogTemplate &Template();

  void OnButtonSend();
  bool ValidateOrder();
  // 1 sent, the confirmation's answer when declined, 0 refused.
  int SendOrder();
  // Strike and expiration from "17JAN20 150" (the blank at position 7);
  // any other text changes nothing.
  void SetSeriesFromText(const std::string &text);
  // Replaces the price text with its live price; false when the trader
  // cancelled.
  void ResolveRealtimePrice();
  // The option chain's "Order on the Street": the series text (underlying,
  // a blank, the rest) and the put/call word. False when the text has no
  // blank (no series is selected).
  bool LoadSeries(const std::string &series, const std::string &putCall);
  // The station closes its open tickets by kind before the document goes.
  std::string Kind() const override { return kKind; }

  // The series key of the booking ("IBM_CALL_17JAN20_150").
  std::string SeriesKey() const;
  const dov::ZovevOrder &Record() const;

  std::string m_strTitle;
  std::string m_strSide;
  std::string m_strBranch;
  std::string m_strTif = "DAY";
  std::string m_strUnderlying;
  std::string m_strCustomerExtra;
  std::string m_strAccount;
  std::string m_strPrice;
  std::string m_strContraBroker;
  std::string m_strClearingBroker;
  char m_cRule80A = 0;
  int m_nExpirationMonth = 0;
  int m_nExpirationYear = 0;
  bool m_bAccountSetByUser = false;

protected:
  bool OnInitDialog() override;

private:
  void OnSide(int id, const char *side);
  void OnCoverage(int id, int other);
  void OnRecentSymbol();
  void OnUnderlyingLeft();
  void OnAccountEdited();
  void OnTifChanged();
  void OnExpirationChanged(const plat::SystemTime &chosen);
  void OnStrikeSpin(int delta);
  void ApplyDefaultAccount();
  bool Refuse(const std::string &text, int focus);
  bool Checked(int id) const;
  plat::SystemTime Expiration() const;

  StreetBookingView &m_view;
  CQuantityEdit m_quantity;
  CQuantitySpin m_quantitySpin;
  CFloatEdit m_strike;
  CPriceEditRealTimePrice m_price;
  COptionPriceSpin m_priceSpin;
  CTIFComboBox m_tif;
  CScaleButton m_keepOpen;
  std::vector<std::unique_ptr<CPriceButton>> m_keys;
  bool m_canTradeAccounts = false;
  int32_t m_quantityValue = 0;
  double m_strikeValue = 0;
  std::unique_ptr<dov::ZovevOrder> m_record;
};

} // namespace qel
