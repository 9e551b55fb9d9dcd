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

#include "app/orders/windows/StreetBookingTicket.h"
#include "app/ui/controls/FloatEdit.h"
#include "app/ui/controls/PriceSpin.h"
#include "platform/core/Types.h"

namespace qel {

class COptionOrderOnTheStreet : public CStreetBookingTicket {
public:
  enum : int {
    kIdd = 186,
    kCall = 1943,
    kPut = 1944,
    kOpen = 1945,
    kClose = 1946,
    kCovered = 1947,
    kUncovered = 1948,
    kUnderlying = 1953,
    kExpiration = 3420,
    kStrike = 3418,
    kStrikeSpin = 3419,
    kMarket = 1950,
    kCab = 1951,
    kOb = 1952,
    kBranchLabel = 1131,
  };
  static constexpr const char *kCaption = "Option Order on the Street";
  static constexpr const char *kKind = "OptionOrderOnTheStreet";
  static constexpr int kTifList = 6;

  COptionOrderOnTheStreet(plat::WindowServices &services, const StreetBookingRoles &view);
  ~COptionOrderOnTheStreet() override;
  static const plat::DialogTemplate &Template();

  bool ValidateOrder() override;
  int SendOrder() override;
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

  std::string m_strUnderlying;
  char m_cRule80A = 0;
  int m_nExpirationMonth = 0;
  int m_nExpirationYear = 0;

protected:
  bool OnInitDialog() override;

private:
  void OnCoverage(int id, int other);
  void OnRecentSymbol();
  void OnUnderlyingLeft();
  void OnAccountEdited();
  void OnExpirationChanged(const plat::SystemTime &chosen);
  void OnStrikeSpin(int delta);
  plat::SystemTime Expiration() const;

  CFloatEdit m_strike;
  COptionPriceSpin m_priceSpin;
  double m_strikeValue = 0;
};

} // namespace qel
