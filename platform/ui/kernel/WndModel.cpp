#include "platform/ui/kernel/WndModel.h"

#include <cctype>
#include <charconv>
#include <exception>
#include <stdexcept>

namespace plat {

CWndModel::CWndModel(WindowServices &services) : services_(services) {}

CWndModel::~CWndModel() {
  // A model that dies with its window open takes the window with it, as a
  // window object does; the host detaches what is left of the model.
  if (surface_) {
    auto_delete_ = false;
    destroy_pending_ = false;
    surface_->DestroyWindow();
  }
  if (window_ != 0) {
    services_.windows().Remove(window_);
    if (MessageLoop *loop = services_.loop())
      loop->DestroyWindow(window_);
  }
}

ControlSurface &CWndModel::Surface() const {
  if (!surface_)
    throw std::logic_error("window model used without its window");
  return *surface_;
}

void CWndModel::AttachSurface(ControlSurface *surface, WindowId parent) {
  surface_ = surface;
  parent_ = parent;
  destroy_pending_ = false;
  if (MessageLoop *loop = services_.loop())
    window_ =
        loop->CreateWindow([this](WindowId, uint32_t m, WParam w, LParam l) { return Dispatch(m, w, l); }, ClassName());
  if (window_ == 0)
    return;
  RegisteredWindow entry;
  entry.id = window_;
  entry.class_name = ClassName();
  entry.kind = Kind();
  entry.title = [this] { return surface_ ? surface_->GetTitle() : std::string(); };
  entry.visible = [this] { return surface_ && surface_->IsWindowVisible(); };
  entry.close = [this] { Dispatch(kWmClose, 0, 0); };
  entry.show = [this](int cmd) {
    if (surface_)
      surface_->ShowWindow(cmd);
  };
  services_.windows().Add(std::move(entry));
}

void CWndModel::DetachSurface() {
  if (!surface_)
    return;
  ++dispatch_depth_;
  try {
    OnDestroy();
  } catch (const std::exception &e) {
    services_.ReportError(std::string("OnDestroy: ") + e.what());
  }
  --dispatch_depth_;
  surface_ = nullptr;
  destroy_pending_ = false;
  if (window_ != 0) {
    services_.windows().Remove(window_);
    if (MessageLoop *loop = services_.loop())
      loop->DestroyWindow(window_);
    window_ = 0;
  }
  PostNcDestroy();
}

void CWndModel::PostNcDestroy() {
  if (auto_delete_)
    delete this;
}

void CWndModel::DestroyWindow() {
  if (!surface_)
    return;
  if (dispatch_depth_ > 0) {
    destroy_pending_ = true;
    return;
  }
  FinishDestroy();
}

void CWndModel::FinishDestroy() {
  destroy_pending_ = false;
  // The host detaches the model, which may delete it: nothing after this.
  surface_->DestroyWindow();
}

LResult CWndModel::Dispatch(uint32_t message, WParam wparam, LParam lparam) {
  if (!surface_)
    return 0;
  ++dispatch_depth_;
  LResult result = 0;
  try {
    result = DispatchNow(message, wparam, lparam);
  } catch (const std::exception &e) {
    services_.ReportError("window message 0x" + std::to_string(message) + ": " + e.what());
  } catch (...) {
    services_.ReportError("window message 0x" + std::to_string(message) + ": unknown exception");
  }
  if (--dispatch_depth_ == 0 && destroy_pending_ && surface_)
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
  const auto it = handlers_.find(key);
  if (it != handlers_.end())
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
  default:
    return 0;
  }
}

bool CWndModel::PreTranslateMessage(const KeyMessage &) { return false; }

void CWndModel::OnMessage(uint32_t message, Handler handler) { handlers_[{message, -1, -1}] = std::move(handler); }

void CWndModel::OnCommand(int id, std::function<void()> handler, int code) {
  handlers_[{kWmCommand, id, code}] = [h = std::move(handler)](WParam, LParam) {
    h();
    return LResult{0};
  };
}

void CWndModel::OnNotify(int id, int code, std::function<LResult(const NotifyHeader &, LParam)> handler) {
  handlers_[{kWmNotify, id, code}] = [h = std::move(handler)](WParam, LParam l) {
    return h(*reinterpret_cast<const NotifyHeader *>(l), l);
  };
}

bool CWndModel::SetTimer(uintptr_t timer_id, uint32_t period_ms) {
  MessageLoop *loop = services_.loop();
  return loop && window_ != 0 && loop->SetTimer(window_, timer_id, period_ms);
}

bool CWndModel::KillTimer(uintptr_t timer_id) {
  MessageLoop *loop = services_.loop();
  return loop && window_ != 0 && loop->KillTimer(window_, timer_id);
}

bool CWndModel::PostMessage(uint32_t message, WParam wparam, LParam lparam) {
  MessageLoop *loop = services_.loop();
  return loop && window_ != 0 && loop->PostMessage(window_, message, wparam, lparam);
}

int CWndModel::MessageBox(const std::string &text, const std::string &caption, uint32_t kind) {
  return services_.prompt().MessageBox(window_, text, caption, kind);
}

// ---- Data exchange.

void DataExchange::Fail(int id) {
  failed_ = true;
  surface_.SetFocus(id);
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
    : CWndModel(services), template_(tmpl) {}

int CDialogModel::DoModal(WindowId parent) {
  modal_ = true;
  ended_ = false;
  result_ = 0;
  return Services().dialogs().RunModal(*this, parent);
}

bool CDialogModel::Create(WindowId parent) {
  modal_ = false;
  ended_ = false;
  return Services().dialogs().CreateModeless(*this, parent);
}

void CDialogModel::RunInitDialog() {
  if (Dispatch(kWmInitDialog, 0, 0) == 0 || !HasSurface())
    return;
  for (const ControlTemplate &c : template_.controls) {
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

int CDialogModel::DefaultCommandId() const {
  for (const ControlTemplate &c : template_.controls)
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
  result_ = result;
  ended_ = true;
  if (!HasSurface())
    return;
  if (modal_)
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
