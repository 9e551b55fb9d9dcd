#pragma once
// The dialogs that move sent orders to another customer account: one order
// (with its commission, rep, extra-customer items and net-price choice),
// several orders at once, and a whole basket. They only take the values; the
// callers build and send the account changes.
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/windows/CustomerAccountCheck.h"
#include "app/trading/windows/CancelDialogs.h"
#include "app/ui/controls/FloatEdit.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

// One optional leading '-', digits and at most one '.', at least one digit.
bool IsCommissionText(const std::string &text);

// The order a one-order change is made for, as its caller read it.
struct CustomerChangeOrder {
  char instrument = 0; // 'C' or 'P': an option
  char openClose = 0;  // 'O', 'C' or 0
  std::string destination;
  long leaves = 0;
  long executed = 0;
  double averagePrice = 0;
  bool buy = false;
};

class CChangeCustOnOrder : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 127,
    kNewAccount = 1300,
    kCurrentAccount = 1301,
    kOrderText = 1302,
    kCommission = 1303,
    kRep = 1304,
    kBasisTable = 1305,
    kBasisPerShare = 1306,
    kBasisTotal = 1307,
    kPassthru = 1308,
    kNetPriceList = 1309,
    kNetPrice = 1310,
    kExtraLabel = 1311,
    kExtraCustomer = 1312,
    kOpenCloseFrame = 1313,
    kOpen = 1314,
    kClose = 1315,
    kOptionNote = 1316,
    kCommissionNote = 1317,
  };
  static constexpr const char *kCommissionNoteText =
      "Cents/Share will apply ticket charges and minimums to the commission if the account is profiled to do "
      "so.\r\nIf a total amount is entered, that exact amount will be charged.";
  static constexpr const char *kOptionNoteText =
      "Updating OPEN/CLOSE will not change how the trade is recorded at OCC.  Contact KTW to ensure this is done.";
  static constexpr const char *kInvalidExtraCustomer =
      "Invalid Extra Customer Info is entered.  It may not contain \", <, >, &, = or control characters.";

  // The six net-price choices, in the list's order, and the code each adds.
  using NetPriceChoice = NetPriceConfirmChoice;
  static const std::vector<NetPriceChoice> &NetPriceChoices() { return NetPriceConfirmChoices(); }

  CChangeCustOnOrder(plat::WindowServices &services, CustomerDialogView &view);
  static const plat::DialogTemplate &Template();

  // Set by the caller.
  std::string m_strCurrentAccount;
  std::string m_strOrderText;
  std::optional<CustomerChangeOrder> m_pOrder;

  // Results.
  std::string m_strNewAccount;
  std::string m_strExtraCustomer;
  std::string m_strCommission;
  std::string m_strRep;
  std::string m_strBasis;
  char m_chOpenClose = 0;
  bool m_bConfirmNetPrice = false;

protected:
  bool OnInitDialog() override;
  void OnOK() override;

private:
  void ApplyBasis(bool clicked);
  void ApplyOpenClose();
  void ApplyNetPrice();
  void RecomputeCommission();
  void RefuseCommission(const char *text, bool empty);

  CustomerDialogView &m_view;
  CFloatEdit m_netPrice;
};

class CChangeCustomerMulti : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 189,
    kNewAccount = 1330,
    kCommission = 1331,
    kRep = 1332,
    kBasisTotal = 1333,
    kBasisPerShare = 1334,
    kBasisTable = 1335,
    kOpenCloseFrame = 1336,
    kOpen = 1337,
    kClose = 1338,
    kNote = 1339,
  };
  static constexpr const char *kOpenCloseNote = "Except for ISE orders, updating OPEN/CLOSE won't change how trades "
                                                "are recorded at OCC.  Contact KTW to ensure this is done.";

  CChangeCustomerMulti(plat::WindowServices &services, CustomerDialogView &view);
  static const plat::DialogTemplate &Template();

  bool m_bShowOpenClose = false;
  std::string m_strNewAccount;
  std::string m_strCommission;
  std::string m_strRep;
  std::string m_strBasis;
  char m_chOpenClose = 0;

protected:
  bool OnInitDialog() override;
  void OnOK() override;

private:
  void ApplyBasis();
  void ApplyOpenClose();
  CustomerDialogView &m_view;
};

class CBasketChangeCust : public plat::CDialogModel {
public:
  enum : int { kIdd = 212, kBasketList = 1350, kNewCustomer = 1351 };

  CBasketChangeCust(plat::WindowServices &services, BasketChooserView &baskets, CustomerDialogView &view);
  ~CBasketChangeCust() override;
  static const plat::DialogTemplate &Template();

  std::optional<BasketListing> m_pBasket;
  std::string m_strNewAccount;

protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

private:
  void ReleaseBaskets();
  BasketChooserView &m_baskets;
  CustomerDialogView &m_view;
  std::vector<BasketListing> m_listed;
};

} // namespace qel
