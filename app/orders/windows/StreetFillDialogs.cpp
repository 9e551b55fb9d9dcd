#include "app/orders/windows/StreetFillDialogs.h"

#include <cctype>

#include <fmt/printf.h>

#include "app/orders/DotOrder.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/windows/TypedRouterText.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberReaders.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

constexpr const char *kStreetFillSource = "OrderOnTheStreet.cpp";
constexpr uint32_t kStreetFillErrorBox = plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal;
constexpr uint32_t kStreetFillEdit = plat::kCsBorder | plat::kCsAutoScroll;
constexpr size_t kContraCodeLimit = 31;

std::string StreetFillTrim(const std::string &text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The quantity edit groups thousands as it shows them.
std::string StreetFillUngrouped(const std::string &text) {
  std::string plain;
  for (const char c : StreetFillTrim(text))
    if (c != ',')
      plain += c;
  return plain;
}

dov::NumberOr<int64_t> StreetFillQuantity(const std::string &text) {
  return dov::ReadInt64(StreetFillUngrouped(text), "street fill quantity");
}

// A text already checked to be a number; 0 otherwise.
template <typename T> T StreetFillOr0(const dov::NumberOr<T> &read) { return read.ok() ? *read : T{}; }

bool StreetFillChecked(const plat::ControlSurface &s, int id) { return s.GetCheck(id) == plat::kBstChecked; }

} // namespace

std::vector<std::string> ContraBrokerCodes(const std::string &list) {
  std::vector<std::string> codes;
  size_t start = 0;
  for (size_t bar = list.find('|'); bar != std::string::npos; bar = list.find('|', start)) {
    codes.push_back(list.substr(start, std::min(bar - start, kContraCodeLimit)));
    start = bar + 1;
  }
  return codes;
}

StreetFillOrderFacts ReadStreetFillFacts(DotOrder &order) {
  StreetFillOrderFacts facts;
  facts.branch = order.GetBranch();
  facts.sequence = order.GetSequence();
  facts.symbol = order.GetSymbol();
  facts.priceText = order.GetPriceText();
  // A stop is written as its price and " STP" ("10.5 STP", "10.5 STP 10.4 LMT").
  if (facts.priceText.find(" STP") != std::string::npos)
    facts.stopPrice = StreetFillLeadingNumber(facts.priceText);
  facts.timeInForce = order.GetTimeInForce();
  facts.stock = order.GetInstrumentLetter() == 'S';
  facts.openClose = order.GetOpenClose();
  facts.capacity = order.GetCapacityLetter();
  facts.date = order.GetDateNumber();
  facts.account = order.GetAccount();
  facts.leaves = int64_t{order.GetQuantity()} - order.GetExecutedQuantity() - order.GetCancelledQuantity();
  facts.dialect = order.IsFromOrderMessage();
  facts.route = order.GetRoute();
  return facts;
}

std::optional<StreetFillRefusal> CheckStreetFillOrderFields(const StreetFillTyped &typed, int64_t leaves) {
  const dov::NumberOr<double> price = dov::ReadPrice(StreetFillTrim(typed.price), "street fill price");
  if (!price.ok() || !(*price > 0)) {
    if (!price.ok())
      BugOutLog(3, kStreetFillSource, __LINE__, "CFillOrderOnTheStreet: %s", price.error().Describe().c_str());
    return StreetFillRefusal{"Missing Price.", CFillOrderOnTheStreet::kPrice};
  }
  const dov::NumberOr<int64_t> quantity = StreetFillQuantity(typed.quantity);
  if (!quantity.ok() || *quantity <= 0) {
    if (!quantity.ok())
      BugOutLog(3, kStreetFillSource, __LINE__, "CFillOrderOnTheStreet: %s", quantity.error().Describe().c_str());
    return StreetFillRefusal{"Bad Quantity.", CFillOrderOnTheStreet::kQuantity};
  }
  if (*quantity > leaves)
    return StreetFillRefusal{"You entered more shares than are left on this trade", CFillOrderOnTheStreet::kQuantity};
  if (StreetFillTrim(typed.contra).empty())
    return StreetFillRefusal{"You must enter a contra for this trade", CFillOrderOnTheStreet::kContra};
  return std::nullopt;
}

std::optional<StreetFillRefusal> CheckStreetFillCustomer(const std::string &account) {
  const std::string trimmed = StreetFillTrim(account);
  if (trimmed.empty())
    return StreetFillRefusal{"Missing Customer.", CFillOrderOnTheStreet::kAccount};
  if (trimmed.size() > 20)
    return StreetFillRefusal{"Maximum Customer length exceeded.", CFillOrderOnTheStreet::kAccount};
  for (const char c : trimmed)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-')
      return StreetFillRefusal{"Invalid Customer is entered.  Customer may only contain letters, numbers, "
                               "underscores, and dashes.",
                               CFillOrderOnTheStreet::kAccount};
  return std::nullopt;
}

std::optional<StreetFillRefusal> CheckStreetFillWords(const StreetFillTyped &typed) {
  // The report and the commission message are read word by word: a blank
  // inside one of these would move every field after it.
  const struct {
    const char *label;
    std::string value;
    int field;
  } words[] = {{"Contra", StreetFillTrim(typed.contra), CFillOrderOnTheStreet::kContra},
               {"Rep", StreetFillTrim(typed.rep), CFillOrderOnTheStreet::kRep},
               {"Extra Customer", StreetFillTrim(typed.extraCustomer), CFillOrderOnTheStreet::kExtraCustomer}};
  for (const auto &word : words) {
    if (!IsSafeTypedRouterText(word.value))
      return StreetFillRefusal{TypedRouterTextRefusal(word.label), word.field};
    if (word.value.find_first_of(" \t") != std::string::npos)
      return StreetFillRefusal{fmt::sprintf("The %s may not hold a blank.", word.label), word.field};
  }
  return std::nullopt;
}

// ---- CFillOrderOnTheStreet

const plat::DialogTemplate &CFillOrderOnTheStreet::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Fill Order on the Street";
    t.cx = 262;
    t.cy = 196;
    t.controls = {
        Ctl(kBranchSeq, ControlKind::kStatic, "BRANCH SEQ", 8, 8, 80, 10),
        Ctl(kSide, ControlKind::kStatic, "BOT", 8, 22, 80, 10),
        Ctl(kQuantity, ControlKind::kEdit, "", 8, 36, 56, 12, kStreetFillEdit | plat::kCsRight),
        plat::UpDownCtl(kQuantitySpin, kQuantity, 64, 36, 10, 12),
        Ctl(kSymbol, ControlKind::kStatic, "XYZ", 80, 38, 96, 10),
        Ctl(-1, ControlKind::kStatic, "@", 178, 38, 8, 10),
        Ctl(kPrice, ControlKind::kEdit, "", 188, 36, 56, 12, kStreetFillEdit | plat::kCsRight | plat::kCsUpper),
        plat::UpDownCtl(kPriceSpin, kPrice, 244, 36, 10, 12),
        Ctl(-1, ControlKind::kStatic, "Contra", 8, 56, 40, 8),
        Ctl(kContra, ControlKind::kCombo, "", 8, 66, 60, 80, kStreetFillEdit | plat::kCsUpper | plat::kCsVScroll),
        Ctl(-1, ControlKind::kStatic, "Customer", 76, 56, 50, 8),
        Ctl(kAccount, ControlKind::kEdit, "", 76, 66, 80, 12, kStreetFillEdit | plat::kCsUpper),
        Ctl(-1, ControlKind::kStatic, "Rep", 164, 56, 40, 8),
        Ctl(kRep, ControlKind::kEdit, "", 164, 66, 40, 12, kStreetFillEdit | plat::kCsUpper),
        Ctl(kExtraLabel, ControlKind::kStatic, "Extra", 8, 86, 60, 8),
        Ctl(kExtraCustomer, ControlKind::kEdit, "", 8, 96, 80, 12, kStreetFillEdit | plat::kCsUpper),
        Ctl(-1, ControlKind::kGroup, "Commission", 96, 84, 158, 70),
        Ctl(kTable, ControlKind::kRadio, "Table", 104, 96, 60, 10, plat::kCsGroup),
        Ctl(kPerShare, ControlKind::kRadio, "Cents/Share (.02 for 2 cents)", 104, 110, 140, 10),
        Ctl(kTotal, ControlKind::kRadio, "Total ", 104, 124, 40, 10),
        Ctl(kCommission, ControlKind::kEdit, "", 150, 122, 60, 12, kStreetFillEdit | plat::kCsRight),
        Ctl(kScale, ControlKind::kCheck, "Scale", 8, 120, 40, 14),
        Ctl(kSend, ControlKind::kButton, "&Send", 70, 170, 50, 14, plat::kCsDefault | plat::kCsGroup),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 140, 170, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

CFillOrderOnTheStreet::CFillOrderOnTheStreet(plat::WindowServices &services, StreetFillView &view,
                                             StreetFillEntry order)
    : CDialogModel(services, Template()), m_view(view), m_quantity(services), m_price(services),
      m_quantitySpin(services), m_priceSpin(services) {
  m_strBranchSeq = order.shown.branchSeq;
  m_strSide = order.shown.side;
  m_strQuantity = order.shown.quantity;
  m_strSymbol = order.shown.symbol;
  m_strPrice = order.shown.price;
  m_strContra = order.shown.contra;
  m_strAccount = order.account;
  m_strCommission = order.commission;
  m_bPerShare = order.commissionPerShare;
  m_bTotal = !m_bPerShare && order.commissionTotal;
  m_bTable = !m_bPerShare && !m_bTotal;
  m_orders.push_back(std::move(order));
  OnCommand(kSend, [this] { OnButtonSend(); });
}

CFillOrderOnTheStreet::CFillOrderOnTheStreet(plat::WindowServices &services, StreetFillView &view,
                                             std::vector<StreetFillEntry> orders)
    : CDialogModel(services, Template()), m_view(view), m_orders(std::move(orders)), m_several(true),
      m_quantity(services), m_price(services), m_quantitySpin(services), m_priceSpin(services) {
  m_strBranchSeq = kMultiple;
  m_strAccount = kMultiple;
  OnCommand(kSend, [this] { OnButtonSend(); });
}

bool CFillOrderOnTheStreet::OnInitDialog() {
  m_quantity.Attach(*this, kQuantity);
  m_quantitySpin.Attach(*this, kQuantitySpin);
  m_price.Attach(*this, kPrice);
  m_priceSpin.Attach(*this, kPriceSpin);
  m_scale.Attach(*this, kScale);
  m_price.m_dStep = 0.01;
  m_quantity.m_nDecimals = 0;
  m_quantity.m_bAllowNegative = 0;
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  s.SetText(kBranchSeq, m_strBranchSeq);
  s.SetText(kSide, m_strSide);
  s.SetText(kSymbol, m_strSymbol);
  s.SetLimitText(kAccount, 20);
  if (!m_several) {
    DotOrder *order = m_orders.front().order;
    const bool option = order && order->GetInstrumentLetter() != 'S';
    m_quantity.m_nMode = option ? 2 : 1;
    m_quantity.m_dStep = option ? 10 : 100;
    s.SetText(kAccount, m_strAccount);
    s.SetText(kQuantity, m_strQuantity);
    s.SetText(kPrice, m_strPrice);
  } else {
    s.SetText(kAccount, kMultiple);
    for (int id : {kAccount, kQuantity, kQuantitySpin, kPrice, kPriceSpin})
      s.Enable(id, false);
    m_bTotal = true;
    m_bPerShare = false;
    m_bTable = false;
  }
  s.SetCheck(kTotal, m_bTotal ? plat::kBstChecked : plat::kBstUnchecked);
  s.SetCheck(kPerShare, m_bPerShare ? plat::kBstChecked : plat::kBstUnchecked);
  s.SetCheck(kTable, m_bTable ? plat::kBstChecked : plat::kBstUnchecked);
  m_strRep = m_view.TraderId();
  s.SetText(kRep, m_strRep);
  const bool showExtra = m_view.ShowExtraCustomerField();
  if (showExtra)
    s.SetText(kExtraLabel, m_view.ExtraCustomerLabel());
  s.Show(kExtraLabel, showExtra);
  s.Show(kExtraCustomer, showExtra);
  s.SetText(kExtraCustomer, m_strExtraCustomer);
  s.ResetContent(kContra);
  std::vector<std::string> codes = ContraBrokerCodes(m_view.ContraBrokerList());
  for (const std::string &code : codes)
    s.AddString(kContra, code);
  if (m_strContra.size() == 4) {
    int index = -1;
    for (size_t i = 0; i < codes.size(); ++i)
      if (codes[i] == m_strContra)
        index = static_cast<int>(i);
    if (index < 0)
      index = s.AddString(kContra, m_strContra);
    s.SetCurSel(kContra, index);
    s.SetText(kContra, m_strContra);
    s.Enable(kContra, false);
  } else {
    s.SetText(kContra, m_strContra);
  }
  if (m_strCommission.empty())
    m_strCommission = "0.0000";
  s.SetText(kCommission, m_strCommission);
  return true;
}

void CFillOrderOnTheStreet::TakeFields() {
  plat::ControlSurface &s = Surface();
  if (!m_several) {
    m_strQuantity = s.GetText(kQuantity);
    m_strPrice = s.GetText(kPrice);
    m_strAccount = s.GetText(kAccount);
  }
  m_strContra = StreetFillTrim(s.GetText(kContra));
  m_strRep = StreetFillTrim(s.GetText(kRep));
  m_strExtraCustomer = StreetFillTrim(s.GetText(kExtraCustomer));
  m_strCommission = s.GetText(kCommission);
  m_bTable = StreetFillChecked(s, kTable);
  m_bPerShare = StreetFillChecked(s, kPerShare);
  m_bTotal = StreetFillChecked(s, kTotal);
}

bool CFillOrderOnTheStreet::Refuse(const StreetFillRefusal &refusal) {
  MessageBox(refusal.text, "QEL", kStreetFillErrorBox);
  Surface().SetFocus(refusal.field);
  return false;
}

StreetCommissionKind CFillOrderOnTheStreet::CommissionKind() const {
  if (m_bTable)
    return StreetCommissionKind::kTable;
  if (m_bTotal)
    return StreetCommissionKind::kTotal;
  if (m_bPerShare)
    return StreetCommissionKind::kPerShare;
  return StreetCommissionKind::kTable;
}

void CFillOrderOnTheStreet::OnButtonSend() {
  TakeFields();
  const StreetFillTyped typed{.quantity = m_strQuantity,
                              .price = m_strPrice,
                              .contra = m_strContra,
                              .account = m_strAccount,
                              .rep = m_strRep,
                              .extraCustomer = m_strExtraCustomer};
  if (!m_several) {
    DotOrder *order = m_orders.front().order;
    const int64_t leaves = order ? ReadStreetFillFacts(*order).leaves : 0;
    if (const auto refusal = CheckStreetFillOrderFields(typed, leaves)) {
      Refuse(*refusal);
      return;
    }
  }
  plat::ControlSurface &s = Surface();
  m_strCommission = StreetFillTrim(m_strCommission);
  if (m_strCommission.empty()) {
    m_strCommission = "0.0000";
    s.SetText(kCommission, m_strCommission);
  }
  // The commission goes into the texts as typed: it has to be a number.
  const dov::NumberOr<double> commission = dov::ReadPrice(m_strCommission, "street fill commission");
  if (!commission.ok()) {
    BugOutLog(3, kStreetFillSource, __LINE__, "CFillOrderOnTheStreet: %s", commission.error().Describe().c_str());
    Refuse({"The commission must be a number.", kCommission});
    return;
  }
  if (!m_bTable && *commission == 0 &&
      MessageBox(kZeroCommission, "QEL", plat::kMbYesNo | plat::kMbIconQuestion) != plat::kIdYes)
    return;
  if (!m_several) {
    if (const auto refusal = CheckStreetFillCustomer(m_strAccount)) {
      Refuse(*refusal);
      return;
    }
    m_strAccount = StreetFillTrim(m_strAccount);
  }
  if (const auto refusal = CheckStreetFillWords(typed)) {
    Refuse(*refusal);
    return;
  }
  if (!SendOrder())
    BugOutLog(4, kStreetFillSource, __LINE__, "CFillOrderOnTheStreet::OnButtonSend() Did not send order");
  if (!StreetFillChecked(s, kScale))
    EndDialog(plat::kIdOk);
}

bool CFillOrderOnTheStreet::SendOrder() {
  if (!m_view.IsTarv6Available()) {
    m_view.ReportTarv6Down(kFillNotSent);
    return false;
  }
  return m_several ? SendEach() : SendOne();
}

bool CFillOrderOnTheStreet::SendReport(const StreetFillEntry &entry, const StreetFillOrderFacts &facts,
                                       const StreetFillShown &shown, int64_t filled,
                                       const std::optional<StreetDialectCommission> &commission) {
  if (!m_view.HasRouterClient()) {
    MessageBox(kReportNotSent, "QEL", kStreetFillErrorBox);
    return false;
  }
  plat::SystemTime now;
  dov::GetNewYorkSystemTime(now);
  const int result = m_view.SendStreetFill({.firmOnHeader = m_view.FirmOnHeader(),
                                            .order = facts,
                                            .shown = shown,
                                            .filled = filled,
                                            .wholeFill = m_several,
                                            .newYork = now,
                                            .commission = commission});
  if (result == RouterOutbox::kRefused) {
    MessageBox(kDialectNotRead, "QEL", kStreetFillErrorBox);
    return false;
  }
  if (result != RouterOutbox::kSent) {
    MessageBox(kReportNotSent, "QEL", kStreetFillErrorBox);
    return false;
  }
  BugOutLog(2, kStreetFillSource, __LINE__, "CFillOrderOnTheStreet::SendOrder() fill of %s sent",
            entry.shown.branchSeq.c_str());
  return true;
}

bool CFillOrderOnTheStreet::SendCommission(DotOrder &order, const StreetFillOrderFacts &facts,
                                           const std::string &customer, int64_t quantity) {
  const StreetCommissionKind kind = CommissionKind();
  // Checked before the send: a number.
  const double commission = StreetFillOr0(dov::ReadPrice(m_strCommission, "street fill commission"));
  if (kind == StreetCommissionKind::kTotal)
    order.SetNumberText(m_strCommission);
  else if (kind == StreetCommissionKind::kPerShare)
    order.SetNumberText(fmt::sprintf("%.2f", static_cast<double>(quantity) * commission));
  plat::SystemTime now;
  dov::GetNewYorkSystemTime(now);
  return m_view.HasRouterClient() && m_view.SendStreetCommission({.firmOnHeader = m_view.FirmOnHeader(),
                                                                  .branch = m_view.BranchSetting(),
                                                                  .order = facts,
                                                                  .fields = {.customer = customer,
                                                                             .extraCustomer = m_strExtraCustomer,
                                                                             .kind = kind,
                                                                             .commission = m_strCommission,
                                                                             .rep = m_strRep},
                                                                  .newYork = now}) == RouterOutbox::kSent;
}

bool CFillOrderOnTheStreet::SendOne() {
  StreetFillEntry &entry = m_orders.front();
  if (!entry.order)
    return false;
  const StreetFillOrderFacts facts = ReadStreetFillFacts(*entry.order);
  const int64_t quantity = StreetFillOr0(StreetFillQuantity(m_strQuantity));
  const std::string price = StreetFillTrim(m_strPrice);
  const StreetFillShown shown{.branchSeq = m_strBranchSeq,
                              .side = m_strSide,
                              .quantity = fmt::sprintf("%ld", static_cast<long>(quantity)),
                              .symbol = m_strSymbol,
                              .price = price,
                              .contra = m_strContra};
  const double commission = StreetFillOr0(dov::ReadPrice(m_strCommission, "street fill commission"));
  const StreetDialectCommission tags{.kind = CommissionKind(),
                                     .commission = m_strCommission,
                                     .perShareTotal = static_cast<double>(quantity) * commission};
  if (!SendReport(entry, facts, shown, quantity, tags))
    return false;
  if (!SendCommission(*entry.order, facts, m_strAccount, quantity)) {
    MessageBox(kCommissionNotSent, "QEL", kStreetFillErrorBox);
    return false;
  }
  return true;
}

bool CFillOrderOnTheStreet::SendEach() {
  plat::ControlSurface &s = Surface();
  for (StreetFillEntry &entry : m_orders) {
    if (!entry.order)
      continue;
    const StreetFillOrderFacts facts = ReadStreetFillFacts(*entry.order);
    // An order completed while the ticket was open has nothing left to book.
    if (facts.leaves <= 0) {
      BugOutLog(2, kStreetFillSource, __LINE__, "CFillOrderOnTheStreet::SendOrder() %s has nothing left",
                entry.shown.branchSeq.c_str());
      continue;
    }
    m_strBranchSeq = entry.shown.branchSeq;
    m_strSide = entry.shown.side;
    m_strQuantity = fmt::sprintf("%ld", static_cast<long>(facts.leaves));
    m_strSymbol = entry.shown.symbol;
    m_strPrice = entry.shown.price;
    s.SetText(kBranchSeq, m_strBranchSeq);
    s.SetText(kSide, m_strSide);
    s.SetText(kSymbol, m_strSymbol);
    const StreetFillShown shown{.branchSeq = m_strBranchSeq,
                                .side = m_strSide,
                                .quantity = m_strQuantity,
                                .symbol = m_strSymbol,
                                .price = m_strPrice,
                                .contra = m_strContra};
    if (!SendReport(entry, facts, shown, facts.leaves, std::nullopt))
      return false;
    if (!SendCommission(*entry.order, facts, facts.account, facts.leaves))
      BugOutLog(1, kStreetFillSource, __LINE__,
                "CFillOrderOnTheStreet::SendOrder(): You are not hooked up to the server.  Error sending Order on the "
                "Street Fill");
  }
  return true;
}

// ---- CBustOrderOnTheStreet

const plat::DialogTemplate &CBustOrderOnTheStreet::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Bust Order on the Street";
    t.cx = 200;
    t.cy = 96;
    t.controls = {
        Ctl(-1, ControlKind::kGroup, " BUST", 6, 4, 188, 64),
        Ctl(kBranchSeq, ControlKind::kStatic, "", 14, 16, 80, 10),
        Ctl(kSide, ControlKind::kStatic, "", 100, 16, 88, 10),
        Ctl(kQuantity, ControlKind::kEdit, "", 14, 32, 50, 12, kStreetFillEdit | plat::kCsRight),
        Ctl(kSymbol, ControlKind::kStatic, "", 70, 34, 70, 10),
        Ctl(-1, ControlKind::kStatic, "@", 142, 34, 8, 10),
        Ctl(kPrice, ControlKind::kEdit, "", 14, 48, 50, 12, kStreetFillEdit | plat::kCsRight),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 44, 76, 50, 14, plat::kCsDefault | plat::kCsGroup),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 106, 76, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

CBustOrderOnTheStreet::CBustOrderOnTheStreet(plat::WindowServices &services, const BustDialogInput &input)
    : CDialogModel(services, Template()), m_strBranchSeq(input.orderId), m_strSide(input.side),
      m_strSymbol(input.symbol), m_strQuantity(input.quantity), m_strPrice(input.price) {}

void CBustOrderOnTheStreet::DoDataExchange(plat::DataExchange &dx) {
  plat::DDX_Text(dx, kBranchSeq, m_strBranchSeq);
  plat::DDX_Text(dx, kSide, m_strSide);
  plat::DDX_Text(dx, kSymbol, m_strSymbol);
  plat::DDX_Text(dx, kQuantity, m_strQuantity);
  plat::DDX_Text(dx, kPrice, m_strPrice);
}

BustDialogResult CBustOrderOnTheStreet::Run(plat::WindowServices &services, const BustDialogInput &input,
                                            plat::WindowId parent) {
  CBustOrderOnTheStreet dialog(services, input);
  BustDialogResult result;
  result.result = dialog.DoModal(parent);
  if (result.Ok()) {
    result.quantity = StreetFillTrim(dialog.m_strQuantity);
    result.price = StreetFillTrim(dialog.m_strPrice);
  }
  return result;
}

} // namespace qel
