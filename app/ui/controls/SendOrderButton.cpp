/*
 * Draws the order window's small buttons and coloured texts, and handles the presses of toggles,
 * the drop-down and the price keypad. A painted control builds a complete draw list in its own
 * coordinates and hands it to the surface under its id, replacing the one before, so any change of
 * state means building the list again. Painting reads text, check state, focus and enabled state
 * from the surface at that moment, so these have to be set before the repaint. The keypad paints
 * nothing and edits the text of its target control instead.
 */
#include "app/ui/controls/SendOrderButton.h"

#include <algorithm>

#include "libdov/text/NumberText.h"
#include "platform/ui/controls/ButtonPictures.h"
#include "platform/ui/controls/Pictures.h"

namespace qel {

namespace {

using plat::DrawEdge;
using plat::DrawItem;
using plat::DrawList;
using plat::Rect;

enum : int { kFace = 1, kPicture = 2, kCaption = 3, kFocus = 4 };

// Moves the control's rectangle to the origin, because draw items are placed relative to the
// control: {10, 20, 110, 45} becomes {0, 0, 100, 25}.
Rect ClientRect(const plat::ControlSurface &surface, int id) {
  const Rect r = surface.GetControlRect(id);
  return {0, 0, r.Width(), r.Height()};
}

bool HasWord(const std::string &text, const char *word) { return text.find(word) != std::string::npos; }

} // namespace

DrawList ButtonPictureFace(const Rect &client, int bitmap, bool pressed) {
  DrawList list;
  DrawItem face;
  face.key = kFace;
  face.rect = client;
  face.edge = pressed ? DrawEdge::kSunken : DrawEdge::kRaised;
  list.items.push_back(face);
  if (bitmap != 0) {
    const plat::PictureSize size = plat::StripImageSize(bitmap);
    DrawItem picture;
    picture.key = kPicture;
    // Centred, and shifted one pixel right and down while pressed so that the picture moves with
    // the face. A picture 16 wide on a button 100 wide starts at 42, or at 43 when pressed.
    const int x = (client.Width() - size.cx) / 2 + (pressed ? 1 : 0);
    const int y = (client.Height() - size.cy) / 2 + (pressed ? 1 : 0);
    picture.rect = {x, y, x + size.cx, y + size.cy};
    picture.picture = {bitmap, 0};
    list.items.push_back(picture);
  }
  return list;
}

std::string ButtonCaption(const std::string &text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      // A doubled ampersand stands for a real one, so "A && B" shows "A & B". The extra step skips
      // the second, which would otherwise be taken as a marker. A single one is dropped, also at
      // the end of the text.
      if (i + 1 < text.size() && text[i + 1] == '&')
        out += '&', ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

// ---- Send button.

int CSendOrderButton::BitmapFor(int32_t side, bool has_focus) {
  // The codes are characters, not numbers: '1' is 49, and a plain 1 lands in the default. So does
  // the initial side 0, whose picture is the same with and without the focus.
  switch (side) {
  case '1':
  case '3':
    return has_focus ? plat::kPicSendBuyFocus : plat::kPicSendBuy;
  case '2':
  case '4':
  case '5':
  case '6':
    return has_focus ? plat::kPicSendSellFocus : plat::kPicSendSell;
  case '8':
  case '9':
  case 'H':
  case 'I':
  case 'J':
  case 'K':
    return has_focus ? plat::kPicSendOtherFocus : plat::kPicSendOther;
  default:
    return plat::kPicSendNone;
  }
}

void CSendOrderButton::SetSide(int32_t side) {
  m_nSide = side;
  // The side may be set before the control exists. The tests run from left to right, so the
  // surface is asked for the focus only once there is one; PreSubclassWindow paints the stored
  // side later.
  UpdateBitmap(IsAttached() && Window()->HasSurface() && Surface().GetFocus() == GetDlgCtrlID());
}

void CSendOrderButton::PreSubclassWindow() { UpdateBitmap(Surface().GetFocus() == GetDlgCtrlID()); }

void CSendOrderButton::UpdateBitmap(bool has_focus) {
  // Stored ahead of the early return, so Bitmap() answers correctly even while there is nothing to
  // paint on.
  m_nBitmap = BitmapFor(m_nSide, has_focus);
  if (!IsAttached() || !Window()->HasSurface())
    return;
  const int id = GetDlgCtrlID();
  const Rect client = ClientRect(Surface(), id);
  DrawList list;
  DrawItem face;
  face.key = kFace;
  face.rect = client;
  face.edge = DrawEdge::kRaised;
  list.items.push_back(face);
  DrawItem picture;
  picture.key = kPicture;
  // Centres the 16 pixel picture: a height of 24 gives a top of 4. The picture ends at x 20 and
  // the caption starts at 22.
  const int top = (client.Height() - 16) / 2;
  picture.rect = {4, top, 20, top + 16};
  picture.picture = {m_nBitmap, 0};
  list.items.push_back(picture);
  DrawItem caption;
  caption.key = kCaption;
  caption.rect = {22, 0, client.right - 2, client.bottom};
  caption.text = ButtonCaption(Surface().GetText(id));
  caption.font.bold = true;
  caption.align = plat::kDtCenter | plat::kDtVCenter;
  list.items.push_back(caption);
  if (has_focus) {
    DrawItem focus;
    focus.key = kFocus;
    focus.rect = {3, 3, client.right - 3, client.bottom - 3};
    focus.edge = DrawEdge::kFrame;
    list.items.push_back(focus);
  }
  Surface().SetDrawList(id, list);
}

// ---- Toggles.

void CBitmapToggle::ShowBitmap(int bitmap) {
  m_nBitmap = bitmap;
  const int id = GetDlgCtrlID();
  // The face is sunken when the surface reports the control as checked, so a caller that changes
  // the check state must do it before calling this.
  Surface().SetDrawList(
      id, ButtonPictureFace(ClientRect(Surface(), id), bitmap, Surface().GetCheck(id) == plat::kBstChecked));
}

void CBitmapToggle::PreSubclassWindow() { ShowBitmap(m_first); }

bool CBitmapToggle::OnReflectedCommand(int code) {
  if (code != plat::kBnClicked)
    return false;
  ShowBitmap(Surface().GetCheck(GetDlgCtrlID()) == plat::kBstChecked ? m_checked : m_unchecked);
  // Posted, not sent, so the window handles the command after this handler has returned and the
  // new picture is in place.
  if (m_posts)
    Window()->PostMessage(plat::kWmCommand, plat::MakeWParam(GetDlgCtrlID(), plat::kBnClicked), 0);
  return true;
}

void CPinButton::SetPinned(bool pinned) {
  // Check state first, since ShowBitmap reads it for the edge. The two pictures must match the
  // pair given to the constructor, or a click would show different ones.
  Surface().SetCheck(GetDlgCtrlID(), pinned ? plat::kBstChecked : plat::kBstUnchecked);
  ShowBitmap(pinned ? 227 : 228);
}

// ---- Menu button.

const std::vector<plat::PopupMenuItem> &CMenuButton::Menu() {
  static const std::vector<plat::PopupMenuItem> kMenuItems = {
      {kFromBid, "From Bid Prices"},    {kFromAsk, "From Ask Prices"},
      {kFromLast, "From Last Prices"},  {kFromPrevClose, "From Prev Day's Close Prices"},
      {kFromMidpoint, "From Midpoint"},
  };
  return kMenuItems;
}

DrawList CMenuButton::Face(const Rect &client, bool selected, bool disabled, bool focus) {
  DrawList face = ButtonPictureFace(client, disabled ? plat::kPicDropArrowInactive : plat::kPicDropArrow, selected);
  if (focus) {
    plat::DrawItem ring;
    ring.key = kFocus;
    ring.rect = {client.left + 3, client.top + 3, client.right - 3, client.bottom - 3};
    ring.edge = plat::DrawEdge::kFrame;
    face.items.push_back(ring);
  }
  return face;
}

void CMenuButton::DrawItem(bool selected) {
  plat::ControlSurface &surface = Surface();
  const int id = GetDlgCtrlID();
  surface.SetDrawList(id, Face(ClientRect(surface, id), selected, !surface.IsEnabled(id), surface.GetFocus() == id));
}

int CMenuButton::ShowMenu() {
  const int id = GetDlgCtrlID();
  // The button is painted pushed before the call, which returns only when the menu has closed.
  DrawItem(true);
  const int command =
      Services().menus().TrackPopupMenuBelow(Menu(), Surface().GetControlScreenRect(id), Window()->GetSafeHwnd());
  // The window may have gone while the menu was open.
  if (Window() && Window()->HasSurface())
    DrawItem(false);
  return command;
}

// ---- Region button.

void CRgnButton::PreSubclassWindow() { UpdateRegion(); }

// Repaints the face on each call but sets the region only when it differs from the last one set.
// Holes are in the button's coordinates: with the button at {100, 50, 200, 150}, an edit at {120,
// 60, 160, 80} has its centre at (140, 70), inside, and gives the hole {20, 10, 60, 30}.
void CRgnButton::UpdateRegion() {
  plat::ControlSurface &surface = Surface();
  const int id = GetDlgCtrlID();
  const Rect mine = surface.GetControlRect(id);
  const Rect bounds{-6, -6, mine.Width() + 6, mine.Height() + 6};
  std::vector<Rect> holes;
  // In a window that is not a dialog model there is no template to list the controls, and the
  // region gets no holes.
  if (const auto *dialog = dynamic_cast<const plat::CDialogModel *>(Window())) {
    for (const plat::ControlTemplate &c : dialog->Template().controls) {
      if (holes.size() >= kMaxHoles)
        break;
      if (c.id <= 0 || c.id == id || !surface.HasControl(c.id) || !surface.IsVisible(c.id))
        continue;
      const Rect r = surface.GetControlRect(c.id);
      const int cx = (r.left + r.right) / 2;
      const int cy = (r.top + r.bottom) / 2;
      // Left and top edges count as inside, right and bottom do not, so a centre on the border
      // between two adjoining buttons belongs to one of them only.
      if (cx < mine.left || cx >= mine.right || cy < mine.top || cy >= mine.bottom)
        continue;
      holes.push_back({r.left - mine.left, r.top - mine.top, r.right - mine.left, r.bottom - mine.top});
    }
  }
  DrawList face = ButtonPictureFace({0, 0, mine.Width(), mine.Height()}, 0, false);
  DrawItem caption;
  caption.key = kCaption;
  caption.rect = {0, 0, mine.Width(), mine.Height()};
  caption.text = ButtonCaption(surface.GetText(id));
  caption.align = plat::kDtCenter | plat::kDtVCenter;
  face.items.push_back(caption);
  surface.SetDrawList(id, face);
  // While the button is hidden nothing is remembered, so the first call after it is shown still
  // sets the region.
  if (!surface.IsVisible(id) || (m_hasRegion && bounds == m_bounds && holes == m_holes))
    return;
  m_hasRegion = true;
  m_bounds = bounds;
  m_holes = holes;
  surface.SetControlRegion(id, bounds, holes);
}

// ---- Coloured statics and edits.

void CCustomStatic::SetText(const std::string &text) {
  SetWindowText(text);
  // The text is painted from the draw list, so setting the window text alone would leave the old
  // words on show.
  Redraw();
}

void CCustomStatic::Redraw() {
  const int id = GetDlgCtrlID();
  const Rect client = ClientRect(Surface(), id);
  DrawList list;
  list.back_color = m_crBack;
  DrawItem text;
  text.key = kCaption;
  text.rect = client;
  text.text = ButtonCaption(Surface().GetText(id));
  text.text_color = m_crText;
  text.align = plat::kDtWordBreak;
  list.items.push_back(text);
  Surface().SetDrawList(id, list);
}

void CCustomColorEdit::Redraw() {
  Surface().SetTextColor(GetDlgCtrlID(), m_crText);
  Surface().SetControlBackColor(GetDlgCtrlID(), m_crBack);
}

// ---- Price keypad keys.

bool CPriceButton::OnReflectedCommand(int code) {
  if (code != plat::kBnClicked)
    return false;
  Press(m_services.keyboard().IsDown(plat::kVkControl));
  return true; // the button does not keep the focus
}

bool CPriceButton::OnRButtonDown() {
  Press(true);
  return false;
}

// With "12" in the target, the key "5" appends and gives 125. If either text has a point the two
// are added: 12.50 and .25 make 12.75. Subtracting stops at zero, so 12 less 15 gives 0. The keys
// "C" and "<=" do the same with or without subtract.
void CPriceButton::Press(bool subtract) {
  if (m_pTarget == 0 || !Surface().HasControl(m_pTarget))
    return;
  const std::string b = ButtonCaption(Surface().GetText(GetDlgCtrlID()));
  std::string t = Surface().GetText(m_pTarget);
  // Tested before the words below, so that "C" can clear a text such as "MKT". Any other key only
  // beeps on it and leaves the target as it was.
  if (b == "C") {
    t.clear();
  } else if (!t.empty() && (HasWord(t, "MKT") || HasWord(t, "CAB") || HasWord(t, "EXCZ") || HasWord(t, "SPREAD"))) {
    m_services.sound().MessageBeep(0);
    return;
  } else if (b == "<=") {
    if (!t.empty())
      t.pop_back();
  } else {
    const double bn = dov::ParsePriceText(b.c_str());
    const double tn = dov::ParsePriceText(t.c_str());
    if (subtract)
      t = dov::FormatPriceText(std::max(0.0, tn - bn));
    else if (HasWord(t, ".") || HasWord(b, "."))
      t = dov::FormatPriceText(tn + bn);
    else
      t = dov::FormatPriceText(dov::ParsePriceText((t + b).c_str()));
  }
  // Compared before the text is replaced, so the window is told only of real changes and not when,
  // say, "<=" is pressed on an empty edit.
  const bool changed = Surface().GetText(m_pTarget) != t;
  Surface().SetText(m_pTarget, t);
  if (changed)
    Window()->NotifyTextChanged(m_pTarget);
  // The window's handler for the change may have closed the window or removed the target, so both
  // are checked again before the focus moves.
  if (!Window()->HasSurface() || !Surface().HasControl(m_pTarget))
    return;
  Surface().SetFocus(m_pTarget);
  // Selects the whole text, so typing on the keyboard next replaces the price.
  Surface().SetSel(m_pTarget, 0, -1);
}

} // namespace qel
