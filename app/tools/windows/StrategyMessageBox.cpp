/*
 * Opens modeless alert boxes, sizes each to its text and ties it to a strategy by id. The
 * registered open hook creates a box and lists it; OnInitDialog lays it out and marks it as the
 * strategy's open dialog. Closing runs through OnDestroy, which clears that mark, and deletion
 * takes the box off the list. When a strategy goes, the notify hook finds its boxes in the list
 * and closes them with the id already dropped, so the mark is left alone.
 */
#include "app/tools/windows/StrategyMessageBox.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <vector>

#include "app/ui/context/WindowKinds.h"
#include "libdov/log/BugOut.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

constexpr const char *kMessageBoxSource = "StrategyMessageBox.cpp";

} // namespace

// Built once, on the first call. The places of the text and the button are only a start:
// OnInitDialog moves both and resizes the box.
const plat::DialogTemplate &CStrategyMessageBox::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "QEL";
    t.cx = 201;
    t.cy = 110;
    t.style = plat::kDsSetForeground;
    t.controls = {
        Ctl(-1, ControlKind::kPicture, "", 7, 7, 20, 20, 0, 0, kIcon),
        Ctl(kText, ControlKind::kStatic, "", 34, 7, 160, 64),
        Ctl(plat::kIdCancel, ControlKind::kButton, "OK", 75, 86, 50, 14, plat::kCsDefault),
    };
    return t;
  }();
  return tmpl;
}

CStrategyMessageBox::CStrategyMessageBox(plat::WindowServices &services, StrategyOpenDialogs &strategies,
                                         StrategyMessageBoxRequest request)
    : CDialogModel(services, Template()), m_strategies(strategies), m_Text(std::move(request.text)),
      m_Caption(std::move(request.caption)), m_strategyId(request.strategyId) {}

bool CStrategyMessageBox::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  if (!m_Caption.empty())
    s.SetTitle(m_Caption);
  s.SetFont(kText, plat::FontSpec{.face = {}, .height = kTextFontHeight, .bold = false});
  // Wrapped at the text's own width, growing downwards; the box then fits
  // the measured text (it opens at the screen's corner, so the text's place
  // on the screen is its offset within the box).
  const plat::Rect text = s.GetControlRect(kText);
  // The text control's width is the wrapping limit, so a long text grows in height.
  const plat::Size measured = s.MeasureText(kText, m_Text, text.Width());
  s.MoveControl(kText, {text.left, text.top, text.left + measured.cx, text.top + measured.cy});
  s.SetText(kText, m_Text);
  const plat::Rect box = s.GetWindowRect();
  const plat::Rect onScreen = s.GetControlScreenRect(kText);
  const plat::Rect button = s.GetControlRect(plat::kIdCancel);
  const int width = measured.cx + 2 * plat::GetSystemMetrics(plat::kSmCxBorder) +
                    plat::GetSystemMetrics(plat::kSmCxIcon) + (onScreen.left - box.left);
  // With a text 60 high, a caption of 20, a text offset of 30 and a button of 20, the height is 60
  // + 20 + 30 + 40 = 150 and the button's top is 150 - 60 = 90.
  const int height =
      measured.cy + plat::GetSystemMetrics(plat::kSmCyCaption) + (onScreen.top - box.top) + 2 * button.Height();
  const int buttonLeft = (width - button.Width()) / 2;
  const int buttonTop = height - 3 * button.Height();
  s.MoveControl(plat::kIdCancel, {buttonLeft, buttonTop, buttonLeft + button.Width(), buttonTop + button.Height()});
  s.MoveWindow({box.left, box.top, box.left + width, box.top + height});
  s.SetTopMost(true);
  // Needs the window's handle, so it waits until the window exists. A refused mark zeroes the id,
  // and Release and OnStrategyGone then have nothing to act on.
  if (m_strategyId != 0 && !m_strategies.SetOpenDialog(m_strategyId, GetSafeHwnd()))
    m_strategyId = 0;
  return true;
}

// Zeroing the id makes a second call do nothing.
void CStrategyMessageBox::Release() {
  if (m_strategyId != 0)
    m_strategies.ClearOpenDialog(m_strategyId, GetSafeHwnd());
  m_strategyId = 0;
}

CStrategyMessageBox::~CStrategyMessageBox() {
  if (m_onGone)
    m_onGone();
}

// The box is opened with Create and not run modally, so it ends by destroying its window.
void CStrategyMessageBox::OnCancel() {
  BugOutLog(4, kMessageBoxSource, __LINE__, "%s", kCancelLine);
  DestroyWindow();
}

void CStrategyMessageBox::OnClose() { DestroyWindow(); }

// However the window goes, its strategy is let go first.
void CStrategyMessageBox::OnDestroy() { Release(); }

void CStrategyMessageBox::OnStrategyGone(int32_t strategyId) {
  if (strategyId == 0 || strategyId != m_strategyId)
    return;
  // Cleared before closing: OnDestroy calls Release, which would otherwise ask for the mark of a
  // strategy that is gone.
  m_strategyId = 0;
  OnClose();
}

namespace {

// The open boxes, for the strategies' notes; a box leaves the list when it
// is deleted. User-interface thread only.
class StrategyMessageBoxList {
public:
  WindowAnswer<> Open(const std::shared_ptr<StrategyMessageBoxList> &self, WindowContext &context,
                      const StrategyMessageBoxRequest &asked) {
    auto *box = new CStrategyMessageBox(context.services, *context.Find<StrategyOpenDialogs>(), asked);
    box->SetAutoDelete(true);
    // A weak pointer, so that a box neither keeps the list alive nor touches it after its end.
    std::weak_ptr<StrategyMessageBoxList> list = self;
    box->SetOnGone([list, box] {
      if (auto alive = list.lock())
        alive->m_boxes.erase(std::remove(alive->m_boxes.begin(), alive->m_boxes.end(), box), alive->m_boxes.end());
    });
    // Listed before Create, because a box deleted by a failed creation takes itself off through
    // its gone hook.
    m_boxes.push_back(box);
    // Over the desktop; a failed creation deletes the box.
    if (!box->Create(0))
      return {};
    box->ShowWindow(plat::kSwShowNormal);
    return {.opened = true};
  }

  void Notify(WindowNote note, const std::string &argument) {
    if (note != WindowNote::kStrategyGone)
      return;
    int32_t id = 0;
    const char *end = argument.data() + argument.size();
    // The whole argument must be a number that fits: "8x" stops before the end, "" and
    // "99999999999" give an error, and 0 stands for no strategy.
    const auto read = std::from_chars(argument.data(), end, id);
    if (read.ec != std::errc() || read.ptr != end || id == 0)
      return;
    // A box that closes leaves the list: walk a copy.
    const std::vector<CStrategyMessageBox *> boxes = m_boxes;
    for (CStrategyMessageBox *box : boxes)
      box->OnStrategyGone(id);
  }

private:
  std::vector<CStrategyMessageBox *> m_boxes;
};

} // namespace

void RegisterStrategyMessageBoxWindows(WindowKinds &kinds) {
  // Both hooks share this list and keep it alive for as long as either is registered.
  auto boxes = std::make_shared<StrategyMessageBoxList>();
  kinds.Add(kStrategyMessageBoxKind,
            {.open = [boxes](WindowContext &context,
                             const StrategyMessageBoxRequest &request) { return boxes->Open(boxes, context, request); },
             .needs = NeedsViews<StrategyOpenDialogs>(),
             .notify = [boxes](WindowContext &, WindowNote note,
                               const std::string &argument) { boxes->Notify(note, argument); }});
}

} // namespace qel
