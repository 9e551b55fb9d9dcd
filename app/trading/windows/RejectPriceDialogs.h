#pragma once
// Small dialogs of the order paths: the pop-up of a rejected order that may
// offer a stock locate, the prompt for a price the station does not know,
// the new price of a working spread (debit, credit or market), and a manual
// adjustment of a customer's position.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/ui/controls/PriceEdit.h"
#include "app/ui/controls/PriceSpin.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

// What the reject pop-up does beyond itself: the document's two switches
// it turns off, and the stock-locate window it opens.
class RejectLocateView {
public:
  virtual ~RejectLocateView() = default;
  virtual void ClearOfferLocate() = 0;
  virtual void ClearRejectPopups() = 0;
  // Opens the locate window for the rejected order; false without a
  // stock-locate manager.
  virtual bool ShowStockLocate(const std::string &symbol, const std::string &account, int32_t quantity) = 0;
};

// Modeless; the frame keeps at most one open and gives it to nobody else.
class CRejectWithLocate : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 436,
    kMessage = 1400,
    kIcon = 1401,
    kSubText = 1402,
    kNoLocate = 1403,
    kNoPopups = 1404,
    kLocate = 1405,
    kIconResource = 252,
  };

  CRejectWithLocate(plat::WindowServices &services, RejectLocateView &view, std::string message, std::string title,
                    std::string subText);
  static const plat::DialogTemplate &Template();

  std::string m_strMessage;
  std::string m_strTitle;
  std::string m_strSubText;
  std::string m_strSymbol;
  std::string m_strAccount;
  int32_t m_nQuantity = 0;

  // Called once the window is gone (Close, Locate Stock or a newer reject).
  void SetOnDestroyed(std::function<void()> done) { m_onDestroyed = std::move(done); }

protected:
  bool OnInitDialog() override;
  void OnCancel() override { OnCloseButton(); }
  void OnClose() override { OnCloseButton(); }
  void OnDestroy() override;

private:
  void Layout();
  void OnNoPopups();
  void OnCloseButton();
  void OnLocateStock();

  RejectLocateView &m_view;
  std::function<void()> m_onDestroyed;
};

class CMissingPrice : public plat::CDialogModel {
public:
  enum : int { kIdd = 117, kText = 1420, kPrice = 1421 };

  explicit CMissingPrice(plat::WindowServices &services);
  static const plat::DialogTemplate &Template();

  std::string m_strText;
  std::string m_strPrice;

protected:
  void DoDataExchange(plat::DataExchange &dx) override;
};

// The spread whose price changes, as its caller read it.
struct SpreadPriceFacts {
  std::string key;    // Spread::GetKey
  std::string symbol; // the underlying
  std::string priceText;
};

class CChangeSpreadPrice : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 427,
    kSpreadId = 1440,
    kUnderlying = 1441,
    kOrderPrice = 1442,
    kPrice = 1443,
    kPriceSpin = 1444,
    kMarket = 1445,
    kCredit = 1446,
    kDebit = 1447,
  };

  CChangeSpreadPrice(plat::WindowServices &services, SpreadPriceFacts spread);
  static const plat::DialogTemplate &Template();

  SpreadPriceFacts m_pSpread;
  // The result: "MKT", a credit as a positive price, a debit as a negative.
  std::string m_strPrice;

protected:
  bool OnInitDialog() override;
  void OnOK() override;

private:
  CPriceEdit m_price;
  CPriceSpin m_spin;
};

class CPandLAdjust : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 118,
    kStock = 1460,
    kOption = 1461,
    kSymbol = 1462,
    kAccount = 1463,
    kPositionChange = 1464,
    kPriceLabel = 1465,
    kAveragePrice = 1466,
  };

  // askOptionSymbol runs the option symbol entry and gives the symbol it
  // built (words joined by "_"), nullopt when cancelled or not available.
  // defaultCustomer: "Input" "DefaultCustomer".
  CPandLAdjust(plat::WindowServices &services, std::string defaultCustomer,
               std::function<std::optional<std::string>()> askOptionSymbol);
  static const plat::DialogTemplate &Template();

  std::string m_strAccount;
  std::string m_strSymbol;
  std::string m_strAveragePrice;
  std::string m_strPositionChange;

protected:
  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange &dx) override;

private:
  void OnStock();
  void OnOption();
  std::string m_defaultCustomer;
  std::function<std::optional<std::string>()> m_askOptionSymbol;
};

} // namespace qel
