#pragma once
// "Stock Order on the Street": the modeless ticket that books a stock trade
// done away from the system so that it reaches clearing. It reads the station
// through StreetBookingView; any number may be open, each deletes itself when
// its window goes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/orders/windows/StreetBookingRules.h"
#include "app/ui/controls/FloatEdit.h"
#include "app/ui/controls/PriceEditRealTimePrice.h"
#include "app/ui/controls/PriceSpin.h"
#include "app/ui/controls/QuantityEdit.h"
#include "app/ui/controls/SendOrderButton.h"
#include "app/ui/controls/TIFComboBox.h"
#include "platform/ui/kernel/WndModel.h"

namespace dov {
struct ZovevOrder;
}

namespace qel {

// The remembered locate codes after one more was used: an equal code moves
// to the end, at most ten are kept (the oldest go first); the list is
// "|"-separated, empty pieces skipped.
std::string AddUserLocate(std::string_view list, const std::string &code);

class COrderOnTheStreet : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 177,
    kBuy = 1566,
    kBuyToCover = 1574,
    kSell = 1567,
    kSellShort = 1639,
    kSellShortExempt = 1573,
    kLocated = 3175,
    kLocateLabel = 3917,
    kLocateCode = 3580,
    kQuantity = 1000,
    kQuantitySpin = 1818,
    kSymbol = 1488,
    kRecentSymbols = 1483,
    kPrice = 1003,
    kPriceSpin = 1708,
    kKey1 = 1051, // "1".."9", then "0" at 1060
    kKey0 = 1060,
    kBackspace = 1061,
    kClear = 1067,
    kStep001 = 1877,
    kStep005 = 1879,
    kStep010 = 1881,
    kStep015 = 1883,
    kStep020 = 1885,
    kStep025 = 1887,
    kStep050 = 1889,
    kStep075 = 1891,
    kMarket = 1636,
    kMarketOnClose = 1579,
    kPriceAsEntered = 1803,
    kNotHeld = 1913,
    kAdditionalInstructions = 2400,
    kContraLabel = 1927,
    kContra = 1929,
    kClearingLabel = 1949,
    kClearing = 1930,
    kBranchLabel = 1130,
    kBranch = 1133,
    kCurrency = 2929,
    kCash = 1914,
    kNextDay = 1915,
    kSeller = 1916,
    kTif = 1431,
    kTifDescription = 1799,
    kAccount = 1249,
    kRisklessPrincipal = 1670,
    kExtraLabel = 1918,
    kExtra = 1135,
    kMarkup = 3853,
    kMarkupSpin = 3854,
    kExecutedInternally = 2356,
    kKeepOpen = 1919,
    kSend = 1259,
  };
  static constexpr const char *kCaption = "Stock Order on the Street";
  static constexpr const char *kKind = "StockOrderOnTheStreet";
  static constexpr int kTifList = 7;

  COrderOnTheStreet(plat::WindowServices &services, StreetBookingView &view);
  ~COrderOnTheStreet() override;
  static const plat::DialogTemplate &Template();

  // A typed price in the order price form; empty when it is no valid price.
  // Numbers are written with six decimals at most (trailing zeros
  // dropped); the option ticket writes prices of 1 or more with four.
  static std::string NormalizePriceText(std::string_view text, bool optionDecimals = false);

  // The Send button: reads, checks and sends; the ticket closes unless the
  // keep-open toggle is down.
  void OnButtonSend();
  // True when the booking may be sent; the fields are normalised.
  bool ValidateOrder();
  // Builds and sends the booking: 1 sent, the confirmation's answer when the
  // trader declines it, 0 refused.
  int SendOrder();
  void SetSecurity(const std::string &symbol);
  void UpdateLocatedControls(bool fromSelection);
  void OnLocated();
  // The station closes its open tickets by kind before the document goes.
  std::string Kind() const override { return kKind; }

  // The symbol a caller copies into the ticket (the point-and-click
  // window's "Copy to Order on the Street"); the security is bound when the
  // symbol box is next left.
  void CopySymbol(const std::string &symbol);

  // The booking record as last built (for the trace and the tests).
  const dov::ZovevOrder &Record() const;

  std::string m_strTitle;
  std::string m_strSide;
  std::string m_strBranch;
  std::string m_strTif = "DAY";
  std::string m_strSymbol;
  std::string m_strCustomerExtra;
  std::string m_strAccount;
  std::string m_strPrice;
  std::string m_strSellerDays;
  std::string m_strContraBroker;
  std::string m_strClearingBroker;
  std::string m_strMarkup;
  std::string m_strBoothMessage;
  char m_cCapacity = ' ';
  bool m_bAccountSetByUser = false;

protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  void OnDestroy() override;

private:
  void OnSide(int id, const char *side, char priceSide);
  void OnPriceWord(const char *text);
  void OnClearPrice();
  void OnSettlement(int id, int other);
  void OnSellerChanged();
  void OnTifChanged();
  void OnRecentSymbol();
  void OnSymbolLeft();
  void OnAccountChosen();
  void OnAccountEdited();
  void OnAccountLeft();
  void OnRiskless();
  void OnSecurityChanged();
  void ApplyDefaultAccount();
  void SelectCurrency(const std::string &currency);
  void FillLocateCodes();
  void LeaveSecurity();
  bool Refuse(const std::string &text, int focus);
  bool Checked(int id) const;

  StreetBookingView &m_view;
  CQuantityEdit m_quantity;
  CQuantitySpin m_quantitySpin;
  CPriceEditRealTimePrice m_price;
  CPriceSpin m_priceSpin;
  CPriceEdit m_markupEdit;
  CPriceSpin m_markupSpin;
  CTIFComboBox m_tif;
  CScaleButton m_keepOpen;
  std::vector<std::unique_ptr<CPriceButton>> m_keys;
  // The symbol whose security the ticket listens to; empty when none.
  std::string m_boundSymbol;
  bool m_canTradeAccounts = false;
  bool m_printToAct = false;
  int32_t m_quantityValue = 0;
  int32_t m_sellerDaysValue = 0;
  std::unique_ptr<dov::ZovevOrder> m_record;
};

} // namespace qel
