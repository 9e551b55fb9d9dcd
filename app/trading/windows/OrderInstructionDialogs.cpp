/*
 * Runs three modal dialogs that each turn the trader's choices into a piece of order text, left in
 * public string members for the caller to read after DoModal. The booth message and the peg and
 * discretion items are composed in OnOK, while the limit price arrives through the data exchange.
 * Each dialog builds its template once, on first use, and shares it among its instances. The
 * member strings count only together with the dialog's result, and for the limit price also with
 * the skip flag.
 */
#include "app/trading/windows/OrderInstructionDialogs.h"

#include <cmath>

#include "app/foundation/RouterSafeText.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

// ---- CBoothMessage

const std::array<CBoothMessage::Instruction, 32> &CBoothMessage::Instructions() {
  // The position in this table ties three things together: the box's place on screen, its slot in
  // m_checks and its turn in the message. Each text ends in a blank so that the pieces join
  // without further separators. "With" stands last, out of the alphabet, because the cents edit is
  // placed beside the last box.
  static const std::array<Instruction, 32> table = {{
      {"AON", 1094, "AON "},
      {"Call First", 1111, "CALL FIRST "},
      {"Cust Display Instr", 1119, "CUST DISPLAY INSTRUCTION "},
      {"DNI", 1113, "DNI "},
      {"DNR", 1117, "DNR "},
      {"Fixed Peg", 1087, "FIXED PEG "},
      {"Go Along", 1103, "GO ALONG "},
      {"Held", 1105, "HELD "},
      {"Instit Only", 1114, "INSTIT ONLY "},
      {"Last Peg", 1115, "LAST PEG "},
      {"Mark Peg", 1084, "MARK PEG "},
      {"Mid Price Peg", 1116, "MIDPRICE PEG "},
      {"Netting", 1088, "NETTING "},
      {"No Cross", 1109, "NO CROSS "},
      {"Non Nego", 1121, "NON NEGO "},
      {"Not Held", 2665, "NOT HELD "},
      {"OK Cross", 1110, "OK CROSS "},
      {"Open Peg", 1118, "OPEN PEG "},
      {"Over Day", 1104, "OVER DAY "},
      {"Part Not Init", 1106, "PART NOT INIT "},
      {"Peg to VWAP", 1089, "PEG TO VWAP "},
      {"Perc Vol", 1112, "PERC VOL "},
      {"Primary Peg", 1085, "PRIM PEG "},
      {"Stay Bid", 1101, "STAY BID "},
      {"Stay Offer", 1100, "STAY OFFER "},
      {"Strict Scale", 1107, "STRICT SCALE "},
      {"Suspend", 1086, "SUSPEND "},
      {"Trade Along", 1090, "TRADE ALONG "},
      {"Try to Scale", 1108, "TRY TO SCALE "},
      {"Try to Stop", 1091, "TRY TO STOP "},
      {"Work", 1102, "WORK "},
      {"With", kWith, "WITH "},
  }};
  return table;
}

const plat::DialogTemplate &CBoothMessage::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Optional Booth Message";
    t.cx = 231;
    t.cy = 177;
    t.controls.push_back(Ctl(-1, ControlKind::kGroup, "Messages for Booth", 6, 4, 219, 136));
    // Three columns of eleven, eleven and ten boxes.
    int index = 0;
    for (const Instruction &box : Instructions()) {
      // Index 31 ("With") gives column 2 and row 31 - 22 = 9, so the box lands at x = 12 + 144 =
      // 156 and y = 14 + 99 = 113, just left of the cents edit at 186, 112.
      const int column = index < 11 ? 0 : index < 22 ? 1 : 2;
      const int row = index - column * 11;
      t.controls.push_back(Ctl(box.id, ControlKind::kCheck, box.label, 12 + column * 72, 14 + row * 11, 68, 10));
      ++index;
    }
    // The cents sit beside "With ", the last box of the third column.
    t.controls.push_back(Ctl(kCents, ControlKind::kEdit, "", 186, 112, 20, 12,
                             plat::kCsUpper | plat::kCsAutoScroll | plat::kCsBorder | plat::kCsRight));
    t.controls.push_back(Ctl(-1, ControlKind::kStatic, "Cents Discretion", 156, 126, 64, 8));
    t.controls.push_back(Ctl(-1, ControlKind::kStatic, "Other :", 8, 146, 26, 8));
    // The 28 characters allowed here exceed the 25 a whole message may have, so OnOK has to
    // measure the length even when no box is checked.
    t.controls.push_back(Ctl(kOther, ControlKind::kEdit, "", 36, 144, 189, 12,
                             plat::kCsUpper | plat::kCsAutoScroll | plat::kCsBorder, 28));
    t.controls.push_back(Ctl(plat::kIdOk, ControlKind::kButton, "&OK", 60, 160, 50, 14, plat::kCsDefault));
    t.controls.push_back(Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 122, 160, 50, 14));
    return t;
  }();
  return tmpl;
}

CBoothMessage::CBoothMessage(plat::WindowServices &services) : CDialogModel(services, Template()), m_cents(services) {}

bool CBoothMessage::OnInitDialog() {
  m_cents.Attach(*this, kCents);
  return CDialogModel::OnInitDialog();
}

void CBoothMessage::DoDataExchange(plat::DataExchange &dx) {
  // Slot i of m_checks belongs to row i of the table; the cents are not exchanged here, OnOK reads
  // them from their own control.
  for (size_t i = 0; i < Instructions().size(); ++i)
    plat::DDX_Check(dx, Instructions()[i].id, m_checks[i]);
  plat::DDX_Text(dx, kOther, m_strOther);
  plat::DDV_MaxChars(dx, kOther, 28);
}

// Composes the message in table order, whatever order the boxes were clicked in, with the free
// text at the end. Both refusals return before m_strBoothMessage is set and leave the dialog open
// with the trader's entries in place.
void CBoothMessage::OnOK() {
  UpdateData(true); // the result is not consulted: every box reads as it is
  // Only the free text is tested, since the other pieces are constants from the table and a
  // formatted number.
  if (!IsRouterSafeText(m_strOther)) {
    MessageBox(kInvalid, "QEL", plat::kMbOk | plat::kMbIconError);
    Surface().SetFocus(kOther);
    return;
  }
  std::string message;
  for (size_t i = 0; i < Instructions().size(); ++i) {
    if (!m_checks[i])
      continue;
    message += Instructions()[i].text;
    if (Instructions()[i].id != kWith)
      continue;
    // Two cents give "WITH 2 CENTS DISC "; zero leaves the amount out and gives "WITH DISC ".
    const double cents = m_cents.GetValue();
    if (cents > 0)
      message += dov::FormatWholeNumber(cents, false) + " CENTS ";
    message += "DISC ";
  }
  message += m_strOther;
  // The blank at the end counts too: "STRICT SCALE " and "TRY TO SCALE " are 13 characters each,
  // so together they make 26 and are refused. The "//" is added afterwards and is not counted.
  if (message.size() > kMaxMessage) {
    MessageBox(kTooLong, "QEL", plat::kMbOk);
    return;
  }
  // With nothing checked or typed the result stays empty and carries no bare "//".
  m_strBoothMessage = message.empty() ? message : "//" + message;
  EndDialog(plat::kIdOk);
}

// ---- CLimitEntry

const plat::DialogTemplate &CLimitEntry::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Enter Limit Price";
    t.cx = 149;
    t.cy = 92;
    t.controls = {
        Ctl(-1, ControlKind::kGroup, "", 4, 2, 141, 50),
        Ctl(kPrompt, ControlKind::kStatic, "", 10, 10, 129, 18),
        Ctl(kPrice, ControlKind::kEdit, "", 10, 32, 80, 12, plat::kCsBorder | plat::kCsAutoScroll),
        Ctl(kMarket, ControlKind::kButton, "Market", 96, 31, 44, 14),
        Ctl(-1, ControlKind::kGroup, "", 4, 54, 141, 34),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 10, 66, 40, 14, plat::kCsDefault),
        Ctl(kSkip, ControlKind::kButton, "&Skip This Stock", 60, 66, 80, 14),
    };
    return t;
  }();
  return tmpl;
}

CLimitEntry::CLimitEntry(plat::WindowServices &services, std::string prompt)
    : CDialogModel(services, Template()), m_prompt(std::move(prompt)) {
  OnCommand(kMarket, [this] { OnMarket(); });
  OnCommand(kSkip, [this] { OnSkipThisStock(); });
}

bool CLimitEntry::OnInitDialog() {
  CDialogModel::OnInitDialog();
  // The caller supplies only the end of the sentence: "Ask for IBM" shows as "Enter the current
  // Ask for IBM".
  Surface().SetText(kPrompt, "Enter the current " + m_prompt);
  return true;
}

void CLimitEntry::DoDataExchange(plat::DataExchange &dx) { plat::DDX_Text(dx, kPrice, m_strLimitPrice); }

// Works as a toggle: the first click replaces whatever stands in the price box with "MKT", the
// next one empties it. On OK the word travels to the caller as the price text itself.
void CLimitEntry::OnMarket() {
  m_bMarket = !m_bMarket;
  Surface().SetText(kPrice, m_bMarket ? "MKT" : "");
}

// Ends with the same result as a plain cancel, so m_bSkip is what tells the caller to pass over
// this stock. The price is emptied in both the box and the member, so nothing typed before the
// click survives.
void CLimitEntry::OnSkipThisStock() {
  m_bSkip = 1;
  Surface().SetText(kPrice, "");
  m_strLimitPrice.clear();
  EndDialog(plat::kIdCancel);
}

// ---- CPegDiscretion

const plat::DialogTemplate &CPegDiscretion::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Pegging & Discretion";
    t.cx = 138;
    t.cy = 102;
    const uint32_t number = plat::kCsBorder | plat::kCsRight;
    t.controls = {
        Ctl(-1, ControlKind::kGroup, "Peg", 4, 2, 130, 46),
        Ctl(kBid, ControlKind::kRadio, "Bid", 10, 12, 30, 10, plat::kCsGroup),
        Ctl(kAsk, ControlKind::kRadio, "Ask", 10, 23, 30, 10),
        Ctl(kMidpoint, ControlKind::kRadio, "Midpoint", 10, 34, 40, 10),
        Ctl(-1, ControlKind::kGroup, "Modifiers", 54, 8, 76, 38),
        // Up and Down are checked by the dialog itself, each alone.
        Ctl(kUp, ControlKind::kRadio, "Up", 60, 17, 26, 10, plat::kCsGroup),
        Ctl(kDown, ControlKind::kRadio, "Down", 60, 30, 30, 10, plat::kCsGroup),
        Ctl(-1, ControlKind::kStatic, "Cents", 96, 17, 24, 8),
        Ctl(kPegCents, ControlKind::kEdit, "", 94, 28, 26, 12, number | plat::kCsGroup),
        plat::UpDownCtl(kPegCentsSpin, kPegCents, 120, 28, 8, 12),
        Ctl(-1, ControlKind::kGroup, "Discretion", 4, 50, 130, 32),
        Ctl(-1, ControlKind::kStatic, "Cents", 10, 62, 22, 8),
        Ctl(kDiscretionCents, ControlKind::kEdit, "", 32, 60, 28, 12, number),
        plat::UpDownCtl(kDiscretionCentsSpin, kDiscretionCents, 60, 60, 8, 12),
        Ctl(-1, ControlKind::kStatic, "Quantity", 72, 62, 30, 8),
        Ctl(kDiscretionQuantity, ControlKind::kEdit, "", 100, 60, 24, 12, number),
        plat::UpDownCtl(kQuantitySpin, kDiscretionQuantity, 124, 60, 8, 12),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 20, 86, 46, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 72, 86, 46, 14),
    };
    return t;
  }();
  return tmpl;
}

CPegDiscretion::CPegDiscretion(plat::WindowServices &services)
    : CDialogModel(services, Template()), m_pegCents(services), m_discretionCents(services),
      m_discretionQuantity(services), m_quantitySpin(services), m_pegCentsSpin(services),
      m_discretionCentsSpin(services) {
  OnCommand(kUp, [this] { OnUp(); });
  OnCommand(kDown, [this] { OnDown(); });
  // Bound to the edit's change notice, so the quantity is filled while the trader types and not
  // first on OK.
  OnCommand(
      kDiscretionCents, [this] { OnDiscretionCentsChange(); }, plat::kEnChange);
}

bool CPegDiscretion::OnInitDialog() {
  m_pegCents.Attach(*this, kPegCents);
  m_discretionCents.Attach(*this, kDiscretionCents);
  m_discretionQuantity.Attach(*this, kDiscretionQuantity);
  m_quantitySpin.Attach(*this, kQuantitySpin);
  m_pegCentsSpin.Attach(*this, kPegCentsSpin);
  m_discretionCentsSpin.Attach(*this, kDiscretionCentsSpin);
  // The two cents edits step by 1; the quantity edit keeps the step it was built with.
  m_pegCents.m_dStep = 1;
  m_discretionCents.m_dStep = 1;
  // The flags and the buttons start out clear together; OnUp and OnDown work from the flags and
  // then redraw both buttons from them.
  m_up = m_down = false;
  Surface().SetCheck(kUp, plat::kBstUnchecked);
  Surface().SetCheck(kDown, plat::kBstUnchecked);
  return CDialogModel::OnInitDialog();
}

// A second click on a checked button clears it, so neither may be set, but never both: switching
// one on drops the other.
void CPegDiscretion::OnUp() {
  m_up = !m_up;
  if (m_up)
    m_down = false;
  Surface().SetCheck(kUp, m_up ? plat::kBstChecked : plat::kBstUnchecked);
  Surface().SetCheck(kDown, m_down ? plat::kBstChecked : plat::kBstUnchecked);
}

void CPegDiscretion::OnDown() {
  m_down = !m_down;
  if (m_down)
    m_up = false;
  Surface().SetCheck(kUp, m_up ? plat::kBstChecked : plat::kBstUnchecked);
  Surface().SetCheck(kDown, m_down ? plat::kBstChecked : plat::kBstUnchecked);
}

void CPegDiscretion::OnDiscretionCentsChange() {
  // Cents are cut to a whole number first, so 0.5 fills nothing, while 2 with an empty quantity
  // puts in 100. A quantity of 1 or more is left alone.
  if (std::trunc(m_discretionCents.GetValue()) >= 1 && std::trunc(m_discretionQuantity.GetValue()) == 0)
    m_discretionQuantity.SetValue(100);
}

// Reads the controls directly and builds both strings from empty, so each is either complete or
// blank.
void CPegDiscretion::OnOK() {
  const plat::ControlSurface &s = Surface();
  m_strPeg.clear();
  const char base = s.GetCheck(kBid) == plat::kBstChecked        ? 'B'
                    : s.GetCheck(kAsk) == plat::kBstChecked      ? 'A'
                    : s.GetCheck(kMidpoint) == plat::kBstChecked ? 'M'
                                                                 : 0;
  // Without a base price the peg cents and the direction are ignored and the peg stays empty.
  if (base) {
    m_strPeg = std::string("P-") + base;
    const double cents = std::trunc(m_pegCents.GetValue());
    // Bid with Down and 2 gives "P-B-2"; Ask with 3 gives "P-A3" whether Up is checked or neither
    // is. Anything below one whole cent adds no offset, leaving just "P-M" for a midpoint.
    if (cents > 0)
      m_strPeg += (m_down ? "-" : "") + std::to_string(static_cast<int64_t>(cents));
  }
  m_strDiscretion.clear();
  const double discretion = m_discretionCents.GetValue();
  // Unlike the peg cents these keep their fraction: 1.5 with a quantity of 200 becomes
  // "I-1.50Q200". Zero cents drop the whole item, the quantity included.
  if (discretion > 0)
    m_strDiscretion =
        "I-" + dov::FormatPriceText(discretion) + "Q" + dov::FormatPriceText(m_discretionQuantity.GetValue());
  EndDialog(plat::kIdOk);
}

// Empties both results, so a caller that reads them after a cancel finds no item to add.
void CPegDiscretion::OnCancel() {
  m_strPeg.clear();
  m_strDiscretion.clear();
  EndDialog(plat::kIdCancel);
}

} // namespace qel
