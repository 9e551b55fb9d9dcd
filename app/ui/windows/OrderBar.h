#pragma once
// The order-entry bar as the main frame drives it: send with a chosen time
// in force, clear, fields by id, and the typed entry of other programs. The
// full bar comes with order entry; until then the program shows an empty
// bar that stays disabled and sends nothing.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/kernel/DialogTemplate.h"

namespace qel {

class COrderBar {
public:
  enum : int {
    kIdd = 183,
    kSideWord = 1002,
    kQuantity = 1000,
    kSymbol = 1839,
    kPrice = 1003,
    kAccount = 1249,
    kRoute = 1197,
    kCustomerBranch = 1133,
    kExtraInfo = 1135,
    kQuantitySpin = 1818,
    kPriceSpin = 1708,
    kNoRouteAway = 2656,
    kStrategy = 1251,
    kRetainOrderData = 1064,
    kClear = 2616,
    kBooth = 1065,
    kCover = 1848,
    kCompetingMarketMaker = 1248,
    kLocated = 3175,
  };
  // The CLR button's picture.
  enum : int { kClearBitmap = 293 };

  // The bar's layout (template 183), in the template's order: one row, as
  // the window gallery renders it. The quantity and price spins sit on the
  // right end of their buddy fields.
  static const plat::DialogTemplate &Template();

  virtual ~COrderBar() = default;

  virtual void SendOrder() = 0;
  virtual void ClearOrderEntry() = 0;
  virtual void SetExtraCustomerText(const std::string &text) = 0;
  virtual void OnSelChangeRoute() = 0;
  virtual void OnKillFocusSymbol() = 0;
  // Forgets the remembered "R-", "RO-" and "RT-" values.
  virtual void ForgetRememberedValues() = 0;
  // The side-word field's auto-advance and the quantity field's
  // tab-by-default switches.
  virtual void SetTabByDefault(bool on) = 0;

  virtual std::string GetFieldText(int id) const = 0;
  virtual void SetFieldText(int id, const std::string &text) = 0;
  // A character typed into the field, as a key press with its key data.
  virtual void TypeChar(int id, char ch, unsigned key_data) = 0;
  virtual void EnableField(int id, bool enable) = 0;
  virtual bool IsFieldEnabled(int id) const = 0;
  virtual void FocusField(int id) = 0;
  virtual int FocusedField() const = 0;

  // The Account list.
  virtual bool HasAccount(const std::string &account) const = 0;
  virtual void AddAccount(const std::string &account) = 0;
  virtual void RemoveAccount(const std::string &account) = 0;

  // The whole bar.
  virtual void Enable(bool enable) = 0;
  virtual bool IsEnabled() const = 0;

  std::string m_strTif;
  std::string m_strQuickTif;
  std::string m_strSymbol;
  std::string m_strBranch;
  std::string m_strAccount;
};

// Fields kept in memory; the program's bar until order entry lands (it sends
// nothing and never enables), and the base of the tests' recording bar.
class CMemoryOrderBar : public COrderBar {
public:
  void SendOrder() override {}
  void ClearOrderEntry() override;
  void SetExtraCustomerText(const std::string &text) override { m_fields[kExtraInfo] = text; }
  void OnSelChangeRoute() override {}
  void OnKillFocusSymbol() override { m_strSymbol = GetFieldText(kSymbol); }
  void ForgetRememberedValues() override {}
  void SetTabByDefault(bool on) override { m_tabByDefault = on; }

  std::string GetFieldText(int id) const override;
  void SetFieldText(int id, const std::string &text) override { m_fields[id] = text; }
  void TypeChar(int id, char ch, unsigned key_data) override;
  void EnableField(int id, bool enable) override;
  bool IsFieldEnabled(int id) const override { return m_disabled.count(id) == 0; }
  void FocusField(int id) override { m_focus = id; }
  int FocusedField() const override { return m_focus; }

  bool HasAccount(const std::string &account) const override;
  void AddAccount(const std::string &account) override;
  void RemoveAccount(const std::string &account) override;
  const std::vector<std::string> &Accounts() const { return m_accounts; }

  void Enable(bool enable) override { m_enabled = enable && m_canEnable; }
  bool IsEnabled() const override { return m_enabled; }
  bool TabByDefault() const { return m_tabByDefault; }

protected:
  // The empty bar of the program stays disabled whatever the frame asks.
  bool m_canEnable = true;

private:
  std::map<int, std::string> m_fields;
  std::set<int> m_disabled;
  std::vector<std::string> m_accounts;
  int m_focus = 0;
  bool m_enabled = false;
  bool m_tabByDefault = true;
};

class CEmptyOrderBar : public CMemoryOrderBar {
public:
  CEmptyOrderBar() { m_canEnable = false; }
};

} // namespace qel
