#include "platform/ui/kernel/WndModel.h"

#include "platform/ui/kernel/ControlModel.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <exception>
#include <stdexcept>

namespace plat {

CWndModel::CWndModel(WindowServices &services) : m_services(services) {}

CWndModel::~CWndModel() {
  // Control models that outlive the window let go of it.
  for (auto &[id, control] : m_controls)
    control->m_window = nullptr;
  m_controls.clear();
  // A model that dies with its window open takes the window with it, as a
  // window object does; the host detaches what is left of the model.
  if (m_surface) {
    m_autoDelete = false;
    m_destroyPending = false;
    m_surface->DestroyWindow();
  }
  if (m_window != 0) {
    m_services.windows().Remove(m_window);
    if (MessageLoop *loop = m_services.loop())
      loop->DestroyWindow(m_window);
  }
}

ControlSurface &CWndModel::Surface() const {
  if (!m_surface)
    throw std::logic_error("window model used without its window");
  return *m_surface;
}

void CWndModel::AttachSurface(ControlSurface *surface, WindowId parent) {
  m_surface = surface;
  m_parent = parent;
  m_destroyPending = false;
  if (MessageLoop *loop = m_services.loop())
    m_window =
        loop->CreateWindow([this](WindowId, uint32_t m, WParam w, LParam l) { return Dispatch(m, w, l); }, ClassName());
  if (m_window == 0)
    return;
  RegisteredWindow entry;
  entry.id = m_window;
  entry.class_name = ClassName();
  entry.kind = Kind();
  entry.model = this;
  entry.title = [this] { return m_surface ? m_surface->GetTitle() : std::string(); };
  entry.visible = [this] { return m_surface && m_surface->IsWindowVisible(); };
  entry.close = [this] { Dispatch(kWmClose, 0, 0); };
  entry.show = [this](int cmd) {
    if (m_surface)
      m_surface->ShowWindow(cmd);
  };
  entry.flash = [this] {
    if (m_surface)
      m_services.alert().FlashWindow(m_window, *m_surface);
  };
  entry.raise = [this] {
    if (m_surface)
      m_surface->BringToTop();
  };
  m_services.windows().Add(std::move(entry));
  for (auto &[id, control] : m_controls)
    if (m_surface && m_surface->HasControl(id))
      control->PreSubclassWindow();
}

void CWndModel::DetachSurface() {
  if (!m_surface)
    return;
  ++m_dispatchDepth;
  try {
    OnDestroy();
  } catch (const std::exception &e) {
    m_services.ReportError(std::string("OnDestroy: ") + e.what());
  }
  --m_dispatchDepth;
  m_surface = nullptr;
  m_destroyPending = false;
  if (m_window != 0) {
    m_services.windows().Remove(m_window);
    if (MessageLoop *loop = m_services.loop())
      loop->DestroyWindow(m_window);
    m_window = 0;
  }
  PostNcDestroy();
}

void CWndModel::PostNcDestroy() {
  if (m_autoDelete)
    delete this;
}

void CWndModel::DestroyWindow() {
  if (!m_surface)
    return;
  if (m_dispatchDepth > 0) {
    m_destroyPending = true;
    return;
  }
  FinishDestroy();
}

void CWndModel::FinishDestroy() {
  m_destroyPending = false;
  // The host detaches the model, which may delete it: nothing after this.
  m_surface->DestroyWindow();
}

LResult CWndModel::Dispatch(uint32_t message, WParam wparam, LParam lparam) {
  if (!m_surface)
    return 0;
  ++m_dispatchDepth;
  LResult result = 0;
  try {
    result = DispatchNow(message, wparam, lparam);
  } catch (const std::exception &e) {
    m_services.ReportError("window message 0x" + std::to_string(message) + ": " + e.what());
  } catch (...) {
    m_services.ReportError("window message 0x" + std::to_string(message) + ": unknown exception");
  }
  if (--m_dispatchDepth == 0 && m_destroyPending && m_surface)
    FinishDestroy();
  return result;
}

LResult CWndModel::DispatchNow(uint32_t message, WParam wparam, LParam lparam) {
  Key key{message, -1, -1};
  if (message == kWmCommand)
    key = {message, LoWord(wparam), HiWord(wparam)};
  else if (message == kWmNotify && lparam != 0) {
    const auto *header = reinterpret_cast<const NotifyHeader *>(lparam);
    key = {message, header->id, header->code};
  }
  if (key.id != -1) {
    // The control's own model sees its notification first.
    if (CControlModel *control = BoundControl(key.id)) {
      LResult result = 0;
      if (message == kWmCommand && lparam == kFromControl && control->OnReflectedCommand(key.code))
        return 0;
      if (message == kWmNotify &&
          control->OnReflectedNotify(*reinterpret_cast<const NotifyHeader *>(lparam), lparam, result))
        return result;
      if (!m_surface)
        return 0;
    }
  }
  const auto it = m_handlers.find(key);
  if (it != m_handlers.end())
    return it->second(wparam, lparam);
  switch (message) {
  case kWmCommand:
    return OnUnhandledCommand(LoWord(wparam), HiWord(wparam)) ? 1 : 0;
  case kWmTimer:
    OnTimer(wparam);
    return 0;
  case kWmSize:
    OnSize(static_cast<int>(wparam), LoWord(static_cast<WParam>(lparam)), HiWord(static_cast<WParam>(lparam)));
    return 0;
  case kWmClose:
    OnClose();
    return 0;
  case kWmInitDialog:
    return OnInitDialogMessage();
  case kWmPostedChar:
    DeliverPostedChar(static_cast<int>(wparam), static_cast<uint32_t>(static_cast<uint64_t>(lparam) & 0xFFFFFFFFu),
                      static_cast<uint32_t>(static_cast<uint64_t>(lparam) >> 32));
    return 0;
  default:
    return 0;
  }
}

bool CWndModel::PreTranslateMessage(const KeyMessage &) { return false; }

// ---- Control models.

void CWndModel::BindControl(int id, CControlModel *control) {
  const auto it = m_controls.find(id);
  if (it != m_controls.end() && it->second != control) {
    it->second->m_window = nullptr;
    it->second->m_id = 0;
  }
  m_controls[id] = control;
}

void CWndModel::UnbindControl(int id, CControlModel *control) {
  const auto it = m_controls.find(id);
  if (it != m_controls.end() && it->second == control)
    m_controls.erase(it);
}

CControlModel *CWndModel::BoundControl(int id) const {
  const auto it = m_controls.find(id);
  return it == m_controls.end() ? nullptr : it->second;
}

template <typename F> bool CWndModel::ToControl(int id, const char *what, F &&call, bool user_edit) {
  CControlModel *control = m_surface ? BoundControl(id) : nullptr;
  if (!control)
    return false;
  ++m_dispatchDepth;
  bool taken = true;
  try {
    // A text the model changes for the user's key or click is the user's
    // change: the window hears of it as of typing.
    const bool watch = user_edit && m_surface->HasControl(id);
    const std::string before = watch ? m_surface->GetText(id) : std::string();
    taken = call(*control);
    if (watch && m_surface && m_surface->HasControl(id) && m_surface->GetText(id) != before)
      NotifyTextChanged(id);
  } catch (const std::exception &e) {
    m_services.ReportError(std::string(what) + " at control " + std::to_string(id) + ": " + e.what());
  } catch (...) {
    m_services.ReportError(std::string(what) + " at control " + std::to_string(id) + ": unknown exception");
  }
  if (--m_dispatchDepth == 0 && m_destroyPending && m_surface)
    FinishDestroy();
  return taken;
}

bool CWndModel::ControlPreTranslateKey(int id, const ControlKey &key) {
  return ToControl(id, "key", [&](CControlModel &c) { return c.PreTranslateKey(key); });
}

bool CWndModel::ControlKeyDown(int id, const ControlKey &key) {
  return ToControl(id, "key", [&](CControlModel &c) { return c.OnKeyDown(key); });
}

bool CWndModel::ControlChar(int id, uint32_t ch, uint32_t key_data) {
  return ToControl(id, "character", [&](CControlModel &c) { return c.OnChar(ch, key_data); });
}

bool CWndModel::ControlMouse(int id, uint32_t message) {
  return ToControl(id, "mouse", [&](CControlModel &c) {
    switch (message) {
    case kWmLButtonDblClk:
      return c.OnLButtonDblClk();
    case kWmRButtonDown:
      return c.OnRButtonDown();
    case kWmRButtonDblClk:
      return c.OnRButtonDblClk();
    case kWmContextMenu:
      return c.OnContextMenu();
    default:
      return false;
    }
  });
}

bool CWndModel::ControlMouseAt(int id, uint32_t message, int x, int y) {
  return ToControl(id, "mouse", [&](CControlModel &c) {
    switch (message) {
    case kWmLButtonDown:
      return c.OnLButtonDown(x, y);
    case kWmLButtonUp:
      return c.OnLButtonUp(x, y);
    case kWmLButtonDblClk:
      return c.OnLButtonDblClkAt(x, y);
    case kWmMouseMove:
      return c.OnMouseMove(x, y);
    case kWmMouseLeave:
      return c.OnMouseLeave();
    default:
      return false;
    }
  });
}

void CWndModel::ControlFocus(int id, uint32_t message) {
  ToControl(
      id, "focus",
      [&](CControlModel &c) {
        if (message == kWmSetFocus)
          c.OnSetFocus();
        else if (message == kWmKillFocus)
          c.OnKillFocus();
        return true;
      },
      false);
}

void CWndModel::NotifyTextChanged(int id) {
  if (m_surface && m_surface->HasControl(id))
    Dispatch(kWmCommand, MakeWParam(id, TextChangeCode(id)), kFromControl);
}

bool CWndModel::PostChar(int id, uint32_t ch, uint32_t key_data) {
  static_assert(sizeof(LParam) >= 8, "a posted character packs two 32-bit values into lparam");
  const LParam packed = static_cast<LParam>((static_cast<uint64_t>(key_data) << 32) | ch);
  return id > 0 && PostMessage(kWmPostedChar, static_cast<WParam>(id), packed);
}

void CWndModel::DeliverPostedChar(int id, uint32_t ch, uint32_t key_data) {
  // The control may have gone meanwhile (a window that rebuilt its controls).
  if (!m_surface || !m_surface->HasControl(id))
    return;
  if (!ControlChar(id, ch, key_data) && m_surface)
    m_surface->TypeChar(id, ch);
}

void CWndModel::OnMessage(uint32_t message, Handler handler) { m_handlers[{message, -1, -1}] = std::move(handler); }

void CWndModel::OnCommand(int id, std::function<void()> handler, int code) {
  m_handlers[{kWmCommand, id, code}] = [h = std::move(handler)](WParam, LParam) {
    h();
    return LResult{0};
  };
}

void CWndModel::OnNotify(int id, int code, std::function<LResult(const NotifyHeader &, LParam)> handler) {
  m_handlers[{kWmNotify, id, code}] = [h = std::move(handler)](WParam, LParam l) {
    return h(*reinterpret_cast<const NotifyHeader *>(l), l);
  };
}

bool CWndModel::SetTimer(uintptr_t timer_id, uint32_t period_ms) {
  MessageLoop *loop = m_services.loop();
  return loop && m_window != 0 && loop->SetTimer(m_window, timer_id, period_ms);
}

bool CWndModel::KillTimer(uintptr_t timer_id) {
  MessageLoop *loop = m_services.loop();
  return loop && m_window != 0 && loop->KillTimer(m_window, timer_id);
}

bool CWndModel::PostMessage(uint32_t message, WParam wparam, LParam lparam) {
  MessageLoop *loop = m_services.loop();
  return loop && m_window != 0 && loop->PostMessage(m_window, message, wparam, lparam);
}

int CWndModel::MessageBox(const std::string &text, const std::string &caption, uint32_t kind) {
  return m_services.prompt().MessageBox(m_window, text, caption, kind);
}

// ---- Data exchange.

void DataExchange::Fail(int id) {
  m_failed = true;
  m_surface.SetFocus(id);
}

void DDX_Text(DataExchange &dx, int id, std::string &value) {
  if (dx.saving())
    value = dx.surface().GetText(id);
  else
    dx.surface().SetText(id, value);
}

void DDX_Text(DataExchange &dx, int id, int &value, PromptService &prompt) {
  if (!dx.saving()) {
    dx.surface().SetText(id, std::to_string(value));
    return;
  }
  std::string text = dx.surface().GetText(id);
  size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b])))
    ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1])))
    --e;
  int parsed = 0;
  const auto [end, ec] = std::from_chars(text.data() + b, text.data() + e, parsed);
  if (ec != std::errc() || end != text.data() + e || b == e) {
    prompt.MessageBox(0, "Please enter an integer.", "QEL", kMbOk | kMbIconWarning);
    dx.Fail(id);
    return;
  }
  value = parsed;
}

void DDX_Check(DataExchange &dx, int id, int &value) {
  if (dx.saving())
    value = dx.surface().GetCheck(id);
  else
    dx.surface().SetCheck(id, value);
}

void DDX_CBString(DataExchange &dx, int id, std::string &value) {
  if (dx.saving()) {
    value = dx.surface().GetText(id);
    return;
  }
  if (dx.surface().SelectString(id, value) < 0)
    dx.surface().SetText(id, value);
}

void DDX_CBIndex(DataExchange &dx, int id, int &index) {
  if (dx.saving())
    index = dx.surface().GetCurSel(id);
  else
    dx.surface().SetCurSel(id, index);
}

void DDV_MaxChars(DataExchange &dx, int id, int limit) {
  if (!dx.saving())
    dx.surface().SetLimitText(id, limit);
}

// ---- Dialogs.

CDialogModel::CDialogModel(WindowServices &services, const DialogTemplate &tmpl)
    : CWndModel(services), m_template(tmpl) {}

int CDialogModel::DoModal(WindowId parent) {
  m_modal = true;
  m_ended = false;
  m_result = 0;
  return Services().dialogs().RunModal(*this, parent);
}

bool CDialogModel::Create(WindowId parent) {
  m_modal = false;
  m_ended = false;
  return Services().dialogs().CreateModeless(*this, parent);
}

void CDialogModel::RunInitDialog() {
  if (Dispatch(kWmInitDialog, 0, 0) == 0 || !HasSurface())
    return;
  for (const ControlTemplate &c : m_template.controls) {
    if (c.id <= 0 || c.kind == ControlKind::kStatic || c.kind == ControlKind::kGroup || c.kind == ControlKind::kPicture)
      continue;
    if (Surface().IsVisible(c.id) && Surface().IsEnabled(c.id)) {
      Surface().SetFocus(c.id);
      break;
    }
  }
}

LResult CDialogModel::OnInitDialogMessage() { return OnInitDialog() ? 1 : 0; }

bool CDialogModel::OnInitDialog() {
  UpdateData(false);
  return true;
}

int CDialogModel::TextChangeCode(int id) const {
  const ControlTemplate *c = m_template.Find(id);
  return c && c->kind == ControlKind::kCombo ? kCbnEditChange : kEnChange;
}

int CDialogModel::GetNextTabStop(int id) const {
  if (!HasSurface())
    return 0;
  const auto takes_tab = [](ControlKind kind) {
    switch (kind) {
    case ControlKind::kEdit:
    case ControlKind::kButton:
    case ControlKind::kCheck:
    case ControlKind::kRadio:
    case ControlKind::kCombo:
    case ControlKind::kDropList:
    case ControlKind::kListBox:
    case ControlKind::kListView:
    case ControlKind::kLink:
      return true;
    default:
      return false;
    }
  };
  const auto &controls = m_template.controls;
  const auto at = std::find_if(controls.begin(), controls.end(), [id](const ControlTemplate &c) { return c.id == id; });
  if (at == controls.end())
    return 0;
  const size_t from = static_cast<size_t>(at - controls.begin());
  for (size_t step = 1; step < controls.size(); ++step) {
    const ControlTemplate &c = controls[(from + step) % controls.size()];
    if (c.id <= 0 || c.id == id || !takes_tab(c.kind) || !Surface().HasControl(c.id))
      continue;
    if (Surface().IsVisible(c.id) && Surface().IsEnabled(c.id))
      return c.id;
  }
  return 0;
}

int CDialogModel::DefaultCommandId() const {
  for (const ControlTemplate &c : m_template.controls)
    if (c.style & kCsDefault)
      return c.id;
  return kIdOk;
}

bool CDialogModel::UpdateData(bool save_and_validate) {
  if (!HasSurface())
    return false;
  DataExchange dx(Surface(), save_and_validate);
  DoDataExchange(dx);
  return !dx.failed();
}

void CDialogModel::EndDialog(int result) {
  m_result = result;
  m_ended = true;
  if (!HasSurface())
    return;
  if (m_modal)
    Surface().EndModal(result);
  else
    DestroyWindow();
}

void CDialogModel::OnOK() {
  if (!UpdateData(true))
    return;
  EndDialog(kIdOk);
}

void CDialogModel::OnCancel() { EndDialog(kIdCancel); }

bool CDialogModel::OnUnhandledCommand(int id, int code) {
  if (code != kBnClicked)
    return false;
  if (id == kIdOk) {
    OnOK();
    return true;
  }
  if (id == kIdCancel) {
    OnCancel();
    return true;
  }
  return false;
}

} // namespace plat
