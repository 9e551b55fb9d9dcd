#pragma once
// "Stock Order on the Street": the modeless ticket that books a stock trade
// done away from the system so that it reaches clearing. It reads the station
// through StreetBookingView; any number may be open, each deletes itself when
// its window goes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/orders/windows/StreetBookingTicket.h"
#include "app/ui/controls/FloatEdit.h"
#include "app/ui/controls/PriceSpin.h"

namespace qel {

// The remembered locate codes after one more was used: an equal code moves
// to the end, at most ten are kept (the oldest go first); the list is
// "|"-separated, empty pieces skipped.
std::string AddUserLocate(std::string_view list, const std::string &code);

class COrderOnTheStreet : public CStreetBookingTicket {
public:
  enum : int {
    kIdd = 177,
    kBuyToCover = 1574,
    kSellShort = 1639,
    kSellShortExempt = 1573,
    kLocated = 3175,
    kLocateLabel = 3917,
    kLocateCode = 3580,
    kSymbol = 1488,
    kStep001 = 1877,
    kMarket = 1636,
    kMarketOnClose = 1579,
    kPriceAsEntered = 1803,
    kNotHeld = 1913,
    kAdditionalInstructions = 2400,
    kBranchLabel = 1130,
    kCurrency = 2929,
    kCash = 1914,
    kNextDay = 1915,
    kSeller = 1916,
    kRisklessPrincipal = 1670,
    kMarkup = 3853,
    kMarkupSpin = 3854,
  };
  static constexpr const char *kCaption = "Stock Order on the Street";
  static constexpr const char *kKind = "StockOrderOnTheStreet";
  static constexpr int kTifList = 7;

  COrderOnTheStreet(plat::WindowServices &services, const StreetBookingRoles &view);
  ~COrderOnTheStreet() override;
  static const plat::DialogTemplate &Template();

  // A typed price in the order price form; empty when it is no valid price.
  // Numbers are written with six decimals at most (trailing zeros
  // dropped); the option ticket writes prices of 1 or more with four.
  static std::string NormalizePriceText(std::string_view text, bool optionDecimals = false);

  bool ValidateOrder() override;
  int SendOrder() override;
  void SetSecurity(const std::string &symbol);
  void UpdateLocatedControls(bool fromSelection);
  void OnLocated();
  // The station closes its open tickets by kind before the document goes.
  std::string Kind() const override { return kKind; }

  // The symbol a caller copies into the ticket (the point-and-click
  // window's "Copy to Order on the Street"); the security is bound when the
  // symbol box is next left.
  void CopySymbol(const std::string &symbol);

  std::string m_strSymbol;
  std::string m_strSellerDays;
  std::string m_strMarkup;
  std::string m_strBoothMessage;
  char m_cCapacity = ' ';

protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  void OnDestroy() override;

  void OnClosingAfterSend() override;

private:
  void OnSide(int id, const char *side, char priceSide);
  void OnPriceWord(const char *text);
  void OnClearPrice();
  void OnSettlement(int id, int other);
  void OnSellerChanged();
  void OnRecentSymbol();
  void OnSymbolLeft();
  void OnAccountChosen();
  void OnAccountEdited();
  void OnAccountLeft();
  void OnRiskless();
  void OnSecurityChanged();
  void SelectCurrency(const std::string &currency);
  void FillLocateCodes();
  void LeaveSecurity();

  CPriceSpin m_priceSpin;
  CPriceEdit m_markupEdit;
  CPriceSpin m_markupSpin;
  // The symbol whose security the ticket listens to; empty when none.
  std::string m_boundSymbol;
  bool m_printToAct = false;
  int32_t m_sellerDaysValue = 0;
};

} // namespace qel
