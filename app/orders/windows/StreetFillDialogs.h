#pragma once
// Executions of orders worked away from the station, entered by hand: the
// fill ticket books a fill of one order (any quantity up to its leaves) or a
// complete fill of each order of a set, and reports it to the station itself
// through the order router, followed by the commission message; the bust
// dialog takes the quantity and price of the fill to take back (the
// document finds the fill and sends the bust).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/orders/transmission/OrderMessages.h"
#include "app/orders/transmission/StreetFillRecords.h"
#include "app/ui/controls/PriceEdit.h"
#include "app/ui/controls/PriceSpin.h"
#include "app/ui/controls/QuantityEdit.h"
#include "app/ui/controls/SendOrderButton.h"
#include "platform/core/Types.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class DotOrder;

// What the fill ticket reads of the station and the one way it sends.
class StreetFillView {
public:
  virtual ~StreetFillView() = default;
  // The logged-on trader, the ticket's rep.
  virtual std::string TraderId() const = 0;
  // "Input" "FirmOnHeader" and "Rir" "Branch": the heads of the texts.
  virtual std::string FirmOnHeader() const = 0;
  virtual std::string BranchSetting() const = 0;
  // "Input" "ShowExtraCustomerField" and "5LetterExtraCustDescription".
  virtual bool ShowExtraCustomerField() const = 0;
  virtual std::string ExtraCustomerLabel() const = 0;
  // "OrderOnTheStreet" "ContraBrokerList".
  virtual std::string ContraBrokerList() const = 0;
  // The credit-limit server is up, or the trader's branch is a house desk.
  virtual bool IsTarv6Available() const = 0;
  virtual void ReportTarv6Down(const std::string &text) = 0;
  // The order-router client; a message goes to it whole or not at all, with
  // the outbox's answer (refused: a dialect report that does not read back).
  virtual bool HasRouterClient() const = 0;
  virtual int SendStreetFill(const RouterStreetFill &fill) = 0;
  virtual int SendStreetCommission(const RouterStreetCommission &commission) = 0;
};

// The codes of a contra list: each ended by '|', cut to 31 characters; text
// after the last '|' is not a code.
std::vector<std::string> ContraBrokerCodes(const std::string &list);

StreetFillOrderFacts ReadStreetFillFacts(DotOrder &order);

// The typed quantity and price of a one-order fill, checked in the ticket's
// order: the refusal's text and the field to take the focus, or nullopt.
struct StreetFillRefusal {
  std::string text = {};
  int field = 0;
};
struct StreetFillTyped {
  std::string quantity = {};
  std::string price = {};
  std::string contra = {};
  std::string account = {};
  std::string rep = {};
  std::string extraCustomer = {};
};
std::optional<StreetFillRefusal> CheckStreetFillOrderFields(const StreetFillTyped &typed, int64_t leaves);
std::optional<StreetFillRefusal> CheckStreetFillCustomer(const std::string &account);
// The typed texts that go into the reports, whole words each.
std::optional<StreetFillRefusal> CheckStreetFillWords(const StreetFillTyped &typed);

// One order of the ticket with the values it opens with.
struct StreetFillEntry {
  StreetFillShown shown = {};
  std::string account = {};
  std::string commission = {}; // empty: none
  bool commissionPerShare = false;
  bool commissionTotal = false;
  DotOrder *order = nullptr;
};

class CFillOrderOnTheStreet : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 128,
    kSide = 1023,
    kSymbol = 1024,
    kQuantity = 1025,
    kPrice = 1027,
    kBranchSeq = 1154,
    kRep = 1236,
    kSend = 1259,
    kTotal = 1262,
    kPerShare = 1263,
    kTable = 1265,
    kExtraCustomer = 1274,
    kAccount = 1275,
    kExtraLabel = 1276,
    kCommission = 1258,
    kPriceSpin = 1708,
    kQuantitySpin = 1818,
    kScale = 1919,
    kContra = 1929,
  };
  static constexpr const char *kMultiple = "<MULTIPLE>";
  static constexpr const char *kFillNotSent = "Tarv6 connection is down.  Fill NOT SENT.";
  static constexpr const char *kReportNotSent = "You are not hooked up to the server.  Error sending Myself a report";
  static constexpr const char *kCommissionNotSent =
      "You are not hooked up to the server.  Error sending Order on the Street Fill";
  static constexpr const char *kDialectNotRead = "Could not parse DovFIX message: Fill Order on the Street";
  static constexpr const char *kZeroCommission = "You are setting commission to 0.  Do you wish to continue?";

  // One order; its entry's values fill the fields.
  CFillOrderOnTheStreet(plat::WindowServices &services, StreetFillView &view, StreetFillEntry order);
  // Several orders, each filled completely.
  CFillOrderOnTheStreet(plat::WindowServices &services, StreetFillView &view, std::vector<StreetFillEntry> orders);
  static const plat::DialogTemplate &Template();

  // The fields, as the ticket last took them.
  std::string m_strBranchSeq;
  std::string m_strSide;
  std::string m_strQuantity;
  std::string m_strSymbol;
  std::string m_strPrice;
  std::string m_strContra;
  std::string m_strAccount;
  std::string m_strRep;
  std::string m_strExtraCustomer;
  std::string m_strCommission;
  bool m_bTable = true;
  bool m_bPerShare = false;
  bool m_bTotal = false;

  bool Several() const { return m_several; }
  // True when every text went out.
  bool SendOrder();

protected:
  bool OnInitDialog() override;
  // Enter is the send button.
  void OnOK() override { OnButtonSend(); }

private:
  void OnButtonSend();
  void TakeFields();
  bool Refuse(const StreetFillRefusal &refusal);
  StreetCommissionKind CommissionKind() const;
  bool SendReport(const StreetFillEntry &entry, const StreetFillOrderFacts &facts, const StreetFillShown &shown,
                  int64_t filled, const std::optional<StreetDialectCommission> &commission);
  bool SendCommission(DotOrder &order, const StreetFillOrderFacts &facts, const std::string &customer,
                      int64_t quantity);
  bool SendOne();
  bool SendEach();

  StreetFillView &m_view;
  std::vector<StreetFillEntry> m_orders;
  bool m_several = false;
  CQuantityEdit m_quantity;
  CPriceEdit m_price;
  CQuantitySpin m_quantitySpin;
  CPriceSpin m_priceSpin;
  CScaleButton m_scale;
};

// Data only: the document fills it and reads the typed quantity and price.
class CBustOrderOnTheStreet : public plat::CDialogModel {
public:
  enum : int { kIdd = 176, kQuantity = 1000, kPrice = 1003, kSide = 1842, kBranchSeq = 1901, kSymbol = 1905 };

  CBustOrderOnTheStreet(plat::WindowServices &services, const BustDialogInput &input);
  static const plat::DialogTemplate &Template();

  std::string m_strBranchSeq;
  std::string m_strSide;
  std::string m_strSymbol;
  std::string m_strQuantity;
  std::string m_strPrice;

  // The dialog run over a bust's input; cancelled gives the empty result.
  static BustDialogResult Run(plat::WindowServices &services, const BustDialogInput &input, plat::WindowId parent = 0);

protected:
  void DoDataExchange(plat::DataExchange &dx) override;
};

} // namespace qel
