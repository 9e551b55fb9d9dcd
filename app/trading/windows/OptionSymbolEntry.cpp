/*
 * Runs the dialog that joins an underlying, expiry, strike and call or put choice into one option
 * key. Opening it attaches the symbol and strike controls, shows or hides the open/close radios
 * and sets the picker to a default expiry taken from New York's date. While it is open, the picker
 * and spin notices correct the date and the strike. The remembered month and year link these
 * steps: they tell a new month from a new day, and stand in when the picker gives no date. OK
 * checks the parts in turn, stops at the first refusal and ends the dialog only after storing the
 * key.
 */
#include "app/trading/windows/OptionSymbolEntry.h"

#include <cctype>

#include "app/foundation/OptionUtil.h"
#include "app/foundation/windows/OptionExpiryDates.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/controls/DateTimePicker.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

constexpr const char *kOptionEntryCaption = "Option Symbol Entry";

std::string OptionEntryTrim(const std::string &text) {
  const size_t first = text.find_first_not_of(" \t\r\n\f\v");
  // All-blank text has no character to keep, and substr from npos would throw. It becomes empty
  // text, which the underlying check refuses.
  if (first == std::string::npos)
    return {};
  const size_t last = text.find_last_not_of(" \t\r\n\f\v");
  return text.substr(first, last - first + 1);
}

} // namespace

bool IsValidOptionUnderlying(const std::string &symbol) {
  if (symbol.empty() || symbol.size() > 19)
    return false;
  // One dash anywhere unlocks the other punctuation, so it is looked for before the loop: XYZ-B
  // passes, XYZ.B stops at its dot.
  const bool dashed = symbol.find('-') != std::string::npos;
  for (char c : symbol) {
    // The ctype calls are undefined for negative values, which a plain char above 127 can have.
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || std::isspace(u))
      continue;
    if (dashed && (c == '&' || c == '*' || c == '-' || c == '.' || c == '/'))
      continue;
    return false;
  }
  return true;
}

const plat::DialogTemplate &COptionSymbolEntry::Template() {
  // Built on the first call and shared by every dialog after that, so per-dialog changes such as
  // showing the open/close radios belong in OnInitDialog.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kOptionEntryCaption;
    t.cx = 236;
    t.cy = 118;
    t.controls = {
        Ctl(-1, ControlKind::kStatic, "Option Symbol", 7, 7, 60, 8),
        Ctl(kSymbol, ControlKind::kCombo, "", 7, 17, 64, 80, plat::kCsUpper | plat::kCsVScroll),
        Ctl(-1, ControlKind::kStatic, "Expiration Date", 77, 7, 60, 8),
        Ctl(kExpiry, ControlKind::kDateTime, "", 77, 17, 66, 13),
        Ctl(-1, ControlKind::kStatic, "Strike Price", 149, 7, 50, 8),
        Ctl(kStrike, ControlKind::kEdit, "", 149, 17, 48, 13, plat::kCsRight),
        plat::UpDownCtl(kStrikeSpin, kStrike, 197, 17, 10, 13),
        Ctl(-1, ControlKind::kGroup, "Type", 7, 37, 90, 26),
        Ctl(kCall, ControlKind::kRadio, "Call", 13, 48, 35, 10, plat::kCsGroup),
        Ctl(kPut, ControlKind::kRadio, "Put", 53, 48, 35, 10),
        Ctl(kOpenCloseGroup, ControlKind::kGroup, "", 107, 37, 90, 26, plat::kCsHidden),
        Ctl(kOpen, ControlKind::kRadio, "Open", 113, 48, 35, 10, plat::kCsHidden | plat::kCsGroup),
        Ctl(kClose, ControlKind::kRadio, "Close", 153, 48, 35, 10, plat::kCsHidden),
        Ctl(plat::kIdOk, ControlKind::kButton, "&OK", 63, 94, 50, 14, plat::kCsDefault | plat::kCsGroup),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 123, 94, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

COptionSymbolEntry::COptionSymbolEntry(plat::WindowServices &services, ControlKitView *view, bool openClose)
    : CDialogModel(services, Template()), m_bOpenClose(openClose), m_symbol(false, false, view), m_strike(services) {
  OnNotify(kExpiry, plat::kDtnDateTimeChange, [this](const plat::NotifyHeader &, plat::LParam lparam) -> plat::LResult {
    const auto *change = reinterpret_cast<const plat::NmDateTimeChange *>(lparam);
    // A notice without a valid date is dropped, so the remembered month and year keep their last
    // values for OnOK.
    if (change && change->flags == plat::kGdtValid)
      OnDatetimeChangeExpiry(change->value);
    return 0;
  });
  OnNotify(kStrikeSpin, plat::kUdnDeltaPos, [this](const plat::NotifyHeader &, plat::LParam lparam) -> plat::LResult {
    if (const auto *updown = reinterpret_cast<const plat::NmUpDown *>(lparam))
      OnDeltaposStrikeSpin(updown->delta);
    return 0;
  });
}

bool COptionSymbolEntry::OnInitDialog() {
  m_symbol.Attach(*this, kSymbol);
  m_strike.Attach(*this, kStrike);
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  for (int id : {kOpenCloseGroup, kOpen, kClose})
    s.Show(id, m_bOpenClose);

  // The trading day is New York's whatever the computer's zone: after
  // 20:00 in New York on expiration day it is still that day there.
  plat::SystemTime today{};
  if (dov::GetNewYorkSystemTime(today)) {
    const plat::SystemTime start = DefaultOptionExpiration(today);
    s.SetDateTime(kExpiry, &start);
    // Remembered along with the picker's date, so that another day in this month counts as the
    // user's own choice.
    m_month = start.wMonth;
    m_year = start.wYear;
  }

  m_strike.m_nDecimals = 3;
  m_strike.m_bAllowNegative = 0;
  m_strike.SetValue(0);
  return true;
}

void COptionSymbolEntry::OnDatetimeChangeExpiry(const plat::SystemTime &chosen) {
  // From 19 January 2018, picking 12 January stays put, while 12 March moves to 16 March. The year
  // is compared too, or March 2018 to March 2019 would not count as a new month.
  if (chosen.wMonth == m_month && chosen.wYear == m_year)
    return;
  const std::optional<plat::SystemTime> moved = MoveToMonthlyExpiration(chosen);
  if (!moved)
    return;
  Surface().SetDateTime(kExpiry, &*moved);
  m_month = moved->wMonth;
  m_year = moved->wYear;
}

void COptionSymbolEntry::OnDeltaposStrikeSpin(int delta) {
  double value = m_strike.GetValue();
  // Only the sign of the delta counts: negative is the up arrow and adds one, whatever the size.
  value += delta < 0 ? 1 : -1;
  // From 0.5, one step down gives -0.5, which is raised to 0.
  if (value < 0)
    value = 0;
  m_strike.SetValueChecked(value);
}

void COptionSymbolEntry::Refuse(const std::string &text, int focus) {
  MessageBox(text, kOptionEntryCaption, plat::kMbOk);
  if (focus)
    Surface().SetFocus(focus);
}

void COptionSymbolEntry::OnOK() {
  // Cleared before the checks and filled only at the end, so a refused attempt leaves no older key
  // behind.
  m_strOptionSymbol.clear();
  plat::ControlSurface &s = Surface();
  const std::string symbol = OptionEntryTrim(s.GetText(kSymbol));
  if (!IsValidOptionUnderlying(symbol))
    return Refuse("Please enter a valid symbol", kSymbol);
  m_strUnderlying = symbol;

  // The strike as the price text shows it, read back, so what is checked is
  // what the key will carry.
  const std::string strikeText = dov::FormatPriceText(m_strike.GetValue()).substr(0, 31);
  const dov::NumberOr<double> strike = dov::ReadPrice(strikeText, "strike");
  // Covers unreadable text as well as zero, the value the field opens with. The first test must
  // stay first, since it guards the dereference.
  if (!strike || *strike <= 0)
    return Refuse("Please enter a valid strike", kStrike);

  const bool call = s.GetCheck(kCall) == plat::kBstChecked;
  const bool put = s.GetCheck(kPut) == plat::kBstChecked;
  // Opening the dialog checks neither radio, so this is reached when the user skips the choice.
  // Focus 0 makes Refuse leave the focus alone.
  if (!call && !put)
    return Refuse("You MUST specify either a Put or a Call", 0);

  plat::SystemTime date{};
  // Without a date from the picker, the monthly expiration day of the remembered month is used.
  if (!s.GetDateTime(kExpiry, date)) {
    date.wYear = m_year;
    date.wMonth = m_month;
    date.wDay = static_cast<uint16_t>(GetMonthlyOptionExpirationDay(m_month, m_year));
  }
  std::string built =
      symbol + " " + FormatOptionDescription(call ? 'C' : 'P', date.wMonth, *strike, date.wYear, date.wDay);

  if (m_bOpenClose) {
    const bool open = s.GetCheck(kOpen) == plat::kBstChecked;
    const bool close = s.GetCheck(kClose) == plat::kBstChecked;
    if (!open && !close)
      return Refuse("Select Open or Close", kOpenCloseGroup);
    built += open ? " OPEN" : " CLOSE";
  }
  // This runs over the whole key, so a blank inside the underlying changes too: AB C becomes
  // AB_C_CALL_15MAR19_10.
  for (char &c : built) {
    if (c == ' ')
      c = '_';
  }
  m_strOptionSymbol = built;
  EndDialog(plat::kIdOk);
}

} // namespace qel
