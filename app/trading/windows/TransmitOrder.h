#pragma once
// The send confirmation every order sender asks before an order leaves (a
// small top-most dialog coloured by side, or a plain message box when the
// user prefers one), and the two small questions the document asks while an
// order is prepared: which exchange lists a stock, and which booth routing
// code a destination takes.
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/ui/controls/SendOrderButton.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

// The security of a confirmation as the securities collection gives it.
struct ConfirmSecurity {
  bool stock = false;
  bool option = false;
  bool currency = false;
  std::string symbolText = {}; // the security's own symbol text (options)
  std::string quoteText = {};  // last price, two blanks, bid, "-", ask
};

// One row of the document's booth routing table.
struct BoothRoutingEntry {
  std::string name = {};
  std::string boothId = {};
  std::string exchangeCode = {};
};

// What the confirmation and the routing-code dialog read of the station.
class TransmitOrderView {
public:
  virtual ~TransmitOrderView() = default;
  // The request's security key (symbol with its kind's suffixes).
  virtual std::string SecurityKey(const NewOrderRequest &request) const = 0;
  // Finds or adds the security of the key for the requester; none when no
  // security could be made of the key.
  virtual std::optional<ConfirmSecurity> FindSecurity(const std::string &key, const std::string &requester) = 0;
  virtual bool HasEnabledStockFeed() const = 0;
  // Option quotes entitled and shown.
  virtual bool OptionQuotesShown() const = 0;
  // The long name of a route the route table knows; empty otherwise.
  virtual std::string RouteLongName(const std::string &route) const = 0;
  // "ConfirmOrderWithMsgBox" of "Rir".
  virtual bool ConfirmOrderWithMsgBox() const = 0;
  virtual std::vector<BoothRoutingEntry> BoothRoutingTable() const = 0;
};

class CTransmitOrder : public plat::CDialogModel {
public:
  enum : int { kIdd = 125, kSend = 1926, kQuote = 1826, kMessage = 1835, kWarning = 1836 };

  // The colours by side (background).
  static constexpr plat::ColorRef kCurrencyColor = plat::Rgb(144, 238, 144);
  static constexpr plat::ColorRef kBuyColor = plat::Rgb(128, 192, 255);
  static constexpr plat::ColorRef kSellColor = plat::Rgb(255, 192, 203);
  static constexpr plat::ColorRef kCoverColor = plat::Rgb(249, 132, 229);
  static constexpr plat::ColorRef kOtherColor = plat::Rgb(192, 192, 192);

  CTransmitOrder(plat::WindowServices &services, TransmitOrderView &view, const NewOrderRequest &request);
  static const plat::DialogTemplate &Template();

  const std::string &GetSideText() const { return m_strSide; }
  const std::string &GetQuantityText() const { return m_strQuantity; }
  const std::string &GetSecurityKey() const { return m_strSecurityKey; }
  const std::string &GetPriceText() const { return m_strPrice; }
  const std::string &GetRoute() const { return m_strRoute; }
  const std::string &GetCustomer() const { return m_strCustomer; }
  const std::string &GetCancelText() const { return m_strCancelText; }

  // A caller that replaces an order says so: the text it cancels, or the
  // replaced order's price text when it has no text of its own.
  void SetCancelText(const std::string &text) { m_strCancelText = text; }
  void SetReplacedOrderPriceText(const std::string &text) {
    m_hasReplacedOrder = true;
    m_replacedPriceText = text;
  }
  bool HasReplacedOrder() const { return m_hasReplacedOrder; }
  // " (Cancel <text>)" for a replacing order; empty otherwise.
  std::string CancelPart() const;
  // "ORDER ON THE STREET", "<long name> (<route>)" or the route.
  std::string Destination() const;
  // The order's sentence; the currency form when the security is a pair.
  std::string BuildMessage(const std::optional<ConfirmSecurity> &security) const;
  // The quote text when the feeds show the security's quotes; empty else.
  std::string QuoteLine(const std::optional<ConfirmSecurity> &security) const;
  plat::ColorRef BackColor() const { return m_backColor; }
  const CSendOrderButton &SendButton() const { return m_sendButton; }

protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

private:
  void SavePosition();
  void RestorePosition();

  TransmitOrderView &m_view;
  std::string m_strSide;
  std::string m_strSecurityKey;
  std::string m_strPrice;
  std::string m_strRoute;
  std::string m_strQuantity;
  std::string m_strCustomer;
  std::string m_strMessage;
  std::string m_strCancelText;
  bool m_hasReplacedOrder = false;
  std::string m_replacedPriceText;
  plat::ColorRef m_backColor = kOtherColor;
  CSendOrderButton m_sendButton;
};

// The confirmation, or the plain message box when "ConfirmOrderWithMsgBox"
// is on.
class CTransmitOrderEx {
public:
  CTransmitOrderEx(plat::WindowServices &services, TransmitOrderView &view, const NewOrderRequest &request,
                   plat::WindowId parent);
  virtual ~CTransmitOrderEx() = default;
  virtual int DoModal();
  CTransmitOrder &Dialog() { return m_dialog; }

private:
  plat::WindowServices &m_services;
  TransmitOrderView &m_view;
  CTransmitOrder m_dialog;
  plat::WindowId m_parent;
};

class CPrimaryExchangeDlg : public plat::CDialogModel {
public:
  enum : int { kIdd = 106, kSymbol = 1990, kNyse = 1028, kAmex = 1029, kNasdaq = 2880, kBats = 3864, kArca = 3865 };

  explicit CPrimaryExchangeDlg(plat::WindowServices &services);
  static const plat::DialogTemplate &Template();

  // In: the symbol asked about (may be empty). Out, on OK: the symbol as
  // the edit holds it and the exchange letter.
  std::string m_symbol;
  char m_letter = 'N';

protected:
  bool OnInitDialog() override;
  void OnOK() override;
};

class CRoutingCode : public plat::CDialogModel {
public:
  enum : int { kIdd = 113, kList = 1781 };

  CRoutingCode(plat::WindowServices &services, const TransmitOrderView &view);
  static const plat::DialogTemplate &Template();

  // Out, on OK: the chosen entry's booth id and exchange code, both empty
  // when nothing (or nothing known) was chosen.
  std::string m_strBoothId;
  std::string m_strExchangeCode;

protected:
  bool OnInitDialog() override;
  void OnOK() override;

private:
  const TransmitOrderView &m_view;
};

} // namespace qel
