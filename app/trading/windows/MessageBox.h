#pragma once
// The program's own message box: modeless and top-most, sized to its text,
// with an optional bold heading and an optional "Do not show this warning
// again." box bound to a setting; and the price-filter warning the send path
// asks before an order whose price is out of the user's range goes out.
#include <string>

#include "app/foundation/windows/WarningBoxTemplate.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class CMessageBox : public plat::CDialogModel {
public:
  enum : int {
    kIdd = WarningBoxIds::kIdd,
    kDontShow = WarningBoxIds::kDontShow,
    kHeading = WarningBoxIds::kHeading,
    kText = WarningBoxIds::kText
  };

  CMessageBox(plat::WindowServices &services, std::string text, std::string caption, std::string heading);
  static const plat::DialogTemplate &Template();

  // Offers the check box, written to the section and key when the box is
  // closed with its button; nothing unless both are non-empty.
  void SetDontShowAgain(const std::string &section, const std::string &key);
  bool OffersDontShowAgain() const { return m_dontShow; }

protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  // The title bar's close box closes without writing the setting.
  void OnClose() override { DestroyWindow(); }

private:
  std::string m_text;
  std::string m_caption;
  std::string m_heading;
  bool m_dontShow = false;
  std::string m_section;
  std::string m_key;
};

// What the price-filter warning asks of the document.
class PriceFilterHost {
public:
  virtual ~PriceFilterHost() = default;
  // "DisallowAbovePriceFilter" of section "Input", read at start.
  virtual bool DisallowAbovePriceFilter() const = 0;
};

class CPriceFilter : public plat::CDialogModel {
public:
  enum : int { kIdd = 238, kQuestion = 2203, kWarning = 1836, kMessage = 1809, kBlinkTimer = 168 };

  CPriceFilter(plat::WindowServices &services, const PriceFilterHost *doc, std::string message = {});
  static const plat::DialogTemplate &Template();
  // The blink state every warning shares, so the blinking carries on from
  // one warning to the next.
  static bool &BlinkShown();

protected:
  bool OnInitDialog() override;
  void OnTimer(uintptr_t timer_id) override;
  void OnDestroy() override { KillTimer(kBlinkTimer); }

private:
  const PriceFilterHost *m_doc;
  std::string m_message;
};

} // namespace qel
