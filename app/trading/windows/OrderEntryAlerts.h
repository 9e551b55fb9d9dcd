#pragma once
// The prompts of order entry that stop an order to ask or warn: the short
// locate code a short sale needs, the choice for orders whose securities
// have no real-time price, and the disclosure status of an over-the-counter
// stock the desk must handle.
#include <map>
#include <optional>
#include <string>

#include "platform/ui/kernel/WndModel.h"

namespace qel {

// What the locate-code dialog reads of the logged-on trader.
class ShortLocateView {
public:
  virtual ~ShortLocateView() = default;
  // Whether the trader may trade any account at all.
  virtual bool CanTradeAnyAccount() const = 0;
  virtual std::string GetBranch() const = 0;
};

class CShortLocateCode : public plat::CDialogModel {
public:
  enum : int { kIdd = 314, kLocateCode = 2748, kBranchLabel = 1130, kBranch = 1133 };
  static constexpr int kMaxLocateCode = 4;
  static constexpr const char *kInvalidLocateCode = "Invalid Locate Code is entered.  Locate Code may only contain "
                                                    "letters, numbers and blanks.";

  CShortLocateCode(plat::WindowServices &services, const ShortLocateView &view);
  static const plat::DialogTemplate &Template();

  std::string m_strLocateCode;
  std::string m_strBranch;

protected:
  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange &dx) override;
  void OnOK() override;

private:
  const ShortLocateView &m_view;
};

class CMissingRTPricesAlert : public plat::CDialogModel {
public:
  enum : int { kIdd = 326, kMessage = 1610, kChoice1 = 1606, kChoice2 = 1636, kChoice3 = 1608 };

  CMissingRTPricesAlert(plat::WindowServices &services, std::string message, std::string title, std::string choice1,
                        std::string choice2, std::string choice3);
  static const plat::DialogTemplate &Template();

  int m_nChoice = 1;

protected:
  bool OnInitDialog() override;
  void OnOK() override;

private:
  std::string m_message;
  std::string m_title;
  std::string m_choices[3];
};

// A stock's disclosure as the security keeps it.
struct DisclosureFacts {
  int code = 0;
  std::string status;
};

class COtcbbRestrictedDlg : public plat::CDialogModel {
public:
  enum : int { kIdd = 488, kIcon = 4003, kStatus = 4002, kIcons = 487 };

  COtcbbRestrictedDlg(plat::WindowServices &services, std::optional<DisclosureFacts> security);
  static const plat::DialogTemplate &Template();

  // The status text of a disclosure code; empty for the codes that are not
  // restricted.
  static std::string StatusText(int code);
  static bool IsRestricted(int code);
  // The icon (0-4 of the strip) of a disclosure code.
  int IconOf(int code);
  // The icon shown, -1 for none.
  int ShownIcon() const { return m_shownIcon; }

protected:
  bool OnInitDialog() override;

private:
  std::optional<DisclosureFacts> m_security;
  std::map<int, int> m_DisclosureIcons;
  int m_shownIcon = -1;
};

} // namespace qel
