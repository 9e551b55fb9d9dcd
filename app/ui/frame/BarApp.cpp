#include "app/ui/frame/BarApp.h"

#include <algorithm>
#include <cctype>

#include "app/document/BarDoc.h"
#include "app/document/DocumentRouter.h"
#include "app/document/QuoteDisplaySettings.h"
#include "app/document/RouterIntake.h"
#include "app/document/UserSession.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/ProgramUtil.h"
#include "app/foundation/windows/DialogPosition.h"
#include "app/foundation/windows/NewUserSettings.h"
#include "app/orders/DotNoticeCollection.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "app/ui/windows/QELLogon.h"
#include "app/ui/windows/StartupDialog.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/StationId.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NumberReaders.h"
#include "platform/core/Process.h"

namespace qel {

namespace {

const char kGateCode[] = "4K,7P#W6";
// The product's line after the dashes of the title.
const char kSlogan[] = "Trading at the speed of thought";

std::string Trim(const std::string &text) {
  size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return {};
  size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

std::string Upper(std::string text) {
  for (char &c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string Lower(std::string text) {
  for (char &c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// What the logon dialog asks of the document.
class DocLogonHost : public LogonHost {
public:
  explicit DocLogonHost(CBarDoc &doc) : doc_(doc) {}
  bool IsOptionsOnly() const override { return doc_.IsOptionsOnly(); }
  bool PointNClickEnabled() const override {
    const QuoteDisplaySettings &q = doc_.QuoteDisplay();
    return q.IsEntitled(QuoteDisplaySettings::kEntPointNClick) && q.IsShown(QuoteDisplaySettings::kShowPointNClick);
  }
  bool OptionQuotesEnabled() const override {
    const QuoteDisplaySettings &q = doc_.QuoteDisplay();
    return q.IsEntitled(QuoteDisplaySettings::kEntOptionQuotes) && q.IsShown(QuoteDisplaySettings::kShowOptionQuotes);
  }

private:
  CBarDoc &doc_;
};

} // namespace

bool IsAcceptedInstanceRecord(uint32_t message, uint32_t wparam, uint32_t lparam) {
  if (message >= kMsgTypeInstruction && message <= kMsgTypeExtraInfo)
    return true;
  return message == kWmSysCommand && wparam == kScRestore && lparam == 0;
}

CBarApp::CBarApp(AppPlatform platform) : platform_(std::move(platform)) {}

CBarApp::~CBarApp() {
  if (platform_.instance && listening_)
    platform_.instance->Close();
  SetActiveDocumentSource(nullptr);
  if (frame_)
    frame_->SetDocument(nullptr);
  doc_.reset();
  ports_.reset();
  frame_.reset();
}

bool CBarApp::IsComSwitch(const std::string &arg) {
  if (arg.size() < 2 || (arg[0] != '/' && arg[0] != '-'))
    return false;
  std::string word = Lower(arg.substr(1));
  return word == "embedding" || word == "automation" || word == "regserver" || word == "unregserver" ||
         word == "unregister" || word == "register";
}

int CBarApp::ChooseSplashBitmap() {
  int bitmap = dov::GetIniInt("Rir", "Splash_ID", 0);
  if (bitmap == 0)
    bitmap = 152;
  dov::WriteIniInt("Rir", "Splash_ID", bitmap);
  if (dov::GetIniString("Rir", "ShowCustomerPopup", "") == kGateCode) {
    const std::string label = dov::GetIniString("Rir", "PrivateLabel", "");
    if (label == "PEQ")
      bitmap = 21022;
    else if (label == "DUV")
      bitmap = 20320;
    else if (label == "TELVORA")
      bitmap = 20414;
    else if (label == "GENERICLBL")
      bitmap = 20521;
    else if (label == "MORDALEX")
      bitmap = 21249;
  }
  return bitmap;
}

std::string CBarApp::ToUtf8Title(const std::string &text) {
  std::string out;
  for (char c : text) {
    if (static_cast<unsigned char>(c) == 0x97)
      out += "\xE2\x80\x94";
    else
      out += c;
  }
  return out;
}

std::string CBarApp::MainTitle() {
  return ToUtf8Title(std::string("QEL \x97\x97>") + kSlogan + " v" + GetFileVersionText() + " (x64)");
}

bool CBarApp::InitInstance(const std::vector<std::string> &args) {
  dov::SetBugOutTraceLevel(2);
  plat::WindowServices &services = *platform_.services;

  // One copy per user: a second start always brings the running copy back.
  int allow_multi = dov::GetIniInt("Admin", "AllowMulti", 0);
  bool other_copy = platform_.instance && platform_.instance->ActivatePreviousInstance();
  if (other_copy && allow_multi == 0) {
    services.prompt().MessageBox(0, "QEL is already running.", "QEL", plat::kMbOk);
    exit_code_ = 0;
    return false;
  }
  SetTaskbarGroupIcon(services.shell());
  dov::WriteIniInt("Admin", "AllowMulti", allow_multi);

  for (const std::string &arg : args) {
    if (IsComSwitch(arg)) {
      // The station serves no COM clients on this platform.
      BugOutLog(2, "QEL", __LINE__, "CBarApp::InitInstance() switch %s has no meaning here; ending", arg.c_str());
      exit_code_ = 0;
      return false;
    }
    if (Lower(arg.substr(0, 12)) == "-optionsonly")
      options_only_ = true;
  }

  dov::CreateBugFileIfMissing();
  int debug_level = dov::GetIniInt("Debug", "DebugAppEx", 3);
  BugOutLog(2, "QEL", __LINE__, "CBarApp::InitInstance(): DebugLevel %d", debug_level);
  if (debug_level != 0)
    dov::SetBugOutTraceLevel(debug_level);
  dov::WriteIniInt("Debug", "DebugAppEx", debug_level);

  // Only a copy of its own serves the channel; with "AllowMulti" a second
  // copy runs without one.
  if (platform_.instance && !other_copy)
    listening_ = platform_.instance->Listen(
        [this](uint32_t message, uint32_t wparam, uint32_t lparam) { OnInstanceRecord(message, wparam, lparam); });

  splash_bitmap_ = ChooseSplashBitmap();
  int delay = dov::GetIniInt("Rir", "Splash_Delay", 4);
  if (platform_.splash) {
    splash_ = std::make_unique<CSplashWnd>(*platform_.splash, splash_bitmap_, delay, &splash_showing_, platform_.loop);
    splash_->LoadBitmapResource();
  }

  BugOutLog(4, "QEL", __LINE__, "CBarApp::InitInstance() creating the new document");
  doc_ = std::make_unique<CBarDoc>();
  doc_->UseCreditLimitProcessor();
  if (!CreateFrame()) {
    exit_code_ = 1;
    return false;
  }
  BugOutLog(4, "QEL", __LINE__, "CBarApp::InitInstance() new document created");

  if (platform_.pump_while)
    platform_.pump_while([this] { return splash_showing_; });
  splash_.reset();

  std::string trader = dov::GetIniString("Debug", "Trader", "").substr(0, 31);
  if (!dov::GetIniString("Debug", "Password", "").empty())
    BugOutLog(1, "QEL", __LINE__, "CBarApp::InitInstance() \"Password\" of section \"Debug\" is ignored");
  std::string password;
  if (platform_.logon_password_from_environment)
    password = platform_.logon_password_from_environment().substr(0, 31);
  int hide = dov::GetIniInt("Reporter", "Hide", 0);
  int on_top = dov::GetIniInt("Reporter", "AlwaysOnTop", 0);
  frame_->SetReporterFlags(hide > 0, on_top > 0);
  dov::WriteIniInt("Reporter", "Hide", hide > 0 ? 1 : 0);
  dov::WriteIniInt("Reporter", "AlwaysOnTop", on_top > 0 ? 1 : 0);

  int new_user_shown = dov::GetIniInt("Rir", "NewUserSettingsShown", 0);

  std::string station = Upper(Trim(dov::GetIniString("Rir", "StationID", "")));
  std::string stored;
  dov::GetStationId(stored);
  std::string server_station = dov::GetServerStationId();
  if (!server_station.empty() && station != server_station)
    dov::WriteIniString("Rir", "StationID", server_station);

  if (new_user_shown != 1) {
    CNewUserSettings settings(services);
    if (settings.DoModal(frame_->GetSafeHwnd()) != plat::kIdOk) {
      exit_code_ = 0;
      return false;
    }
    dov::WriteIniInt("Rir", "NewUserSettingsShown", 1);
    dov::WriteIniString("Rir", "QelVersionTC", GetFileVersionText());
  }

  DocLogonHost logon_host(*doc_);
  while (Trim(trader).empty() || Trim(password).empty()) {
    CQELLogon logon(services, &logon_host);
    logon.SetTrader(trader);
    if (logon.DoModal(frame_->GetSafeHwnd()) != plat::kIdOk) {
      exit_code_ = 0;
      return false;
    }
    trader = logon.trader();
    password = logon.password();
  }
  BugOutLog(4, "QEL", __LINE__, "Signed on with: Trader=%s Password=%s", trader.c_str(), "****");
  doc_->Session().SetTraderName(Upper(Trim(trader)).substr(0, 9));
  doc_->SetLogonPassword(Trim(password).substr(0, 37));
  password.assign(password.size(), '\0');

  if (dov::GetIniInt("Router", "UseActiv", 0) != 0)
    BugOutLog(2, "QEL", __LINE__, "CBarApp::InitInstance() the outside quote gateway is not in this build");

  dov::GetIniInt("Rir", "CreateQelShortcut", -1);
  RestoreMainWindowPlacement();

  if (frame_->HasSurface())
    frame_->Surface().SetTitle(MainTitle());
  BugOutLog(2, "QEL", __LINE__, "-");
  BugOutLog(2, "QEL", __LINE__, "CBarApp::InitInstance() Version %s, File %s", GetFileVersionText().c_str(),
            plat::GetModuleFileName().c_str());
  doc_->SetOptionsOnly(options_only_);

  std::string debug_file = dov::GetIniString("Debug", "DebugFile", "");
  if (debug_file.empty()) {
    doc_->Init();
  } else if (platform_.init_from_debug_file) {
    platform_.init_from_debug_file(*doc_, debug_file);
  } else {
    BugOutLog(1, "QEL", __LINE__, "CBarApp::InitInstance() no replay of %s in this build; logging on",
              debug_file.c_str());
    doc_->Init();
  }
  frame_->StartTimers();
  return true;
}

bool CBarApp::CreateFrame() {
  plat::WindowServices &services = *platform_.services;
  frame_doc_ = std::make_unique<BarDocFrame>(*doc_);
  if (platform_.restore_windows)
    frame_doc_->SetRestoreWindowsHook([this] { platform_.restore_windows(*doc_); });
  order_bar_ = std::make_unique<CEmptyOrderBar>();
  rebar_ = std::make_unique<MemoryRebar>();
  blotter_ = std::make_unique<StandInOrderView>(&doc_->Desk().MainOrders());
  notices_ = std::make_unique<StandInNoticesView>(&doc_->Desk().Notices());
  CMainFrame::Parts parts;
  parts.document = frame_doc_.get();
  parts.order_bar = platform_.order_bar ? platform_.order_bar : order_bar_.get();
  parts.rebar = platform_.rebar ? platform_.rebar : rebar_.get();
  parts.chrome = platform_.chrome;
  parts.skin = platform_.skin;
  parts.blotter = blotter_.get();
  parts.notices = notices_.get();
  parts.fallback_styles_folder = platform_.fallback_styles_folder;
  frame_ = std::make_unique<CMainFrame>(services, parts);
  if (!platform_.create_frame_window || !platform_.create_frame_window(*frame_) || !frame_->OnCreate()) {
    BugOutLog(1, "QEL", __LINE__, "CBarApp::InitInstance() the main frame could not be created");
    return false;
  }
  frame_->SetOnClosed([this] {
    if (platform_.loop)
      platform_.loop->Quit(0);
  });
  // The session layer's windows: diagnostics and the server connection
  // detail, over the document's links. The commands open them the way the
  // document asks for a window: through the window port, which gives each
  // what it needs.
  diagnostics_host_ = std::make_unique<DocDiagnosticsHost>(*doc_);
  probe_ = std::make_unique<PlatformNetworkProbe>();
  frame_->SetCommandHandler(kCmdDiagnostics, [this] { ports_->OpenByKind("Diagnostics", ""); });
  frame_->SetCommandHandler(kCmdServerConnectionDetail, [this] { ports_->OpenByKind("ServerConnectionDetail", ""); });
  frame_->SetCommandHandler(kCmdWindowLayoutSave, [this] { doc_->OnWindowLayoutSave(); });
  for (CBarDoc::CommandEntry &entry : doc_->OrderCommandEntries())
    frame_->SetCommandHandler(entry.id, std::move(entry.handler), std::move(entry.enabled));
  if (platform_.register_commands)
    platform_.register_commands(*frame_, *doc_);
  notifier_ = std::make_unique<WindowNotifier>(services);
  notifier_->SetOwner(frame_->GetSafeHwnd());
  ports_ = std::make_unique<FramePorts>(services, *frame_);
  link_views_ = std::make_unique<DocLinkViews>(*doc_);
  ports_->SetLinkViews(link_views_.get());
  ports_->SetDiagnostics(diagnostics_host_.get(), probe_.get());
  ports_->SetStartupDialogFactory([this]() -> plat::CDialogModel * {
    auto *box = new CStartupDialog(*platform_.services, [this]() -> std::optional<MessageClock> {
      if (!doc_ || !doc_->IsStartupMode())
        return std::nullopt;
      const dov::RouterMessageHeader &header = doc_->Router().Intake().CurrentHeader();
      return MessageClock{header.hour, header.minute, header.second};
    });
    return box;
  });
  doc_->SetPorts(DocumentPorts{notifier_.get(), ports_.get(), ports_.get()});
  CBarDoc *doc = doc_.get();
  CMainFrame *frame = frame_.get();
  // The document is reached through the main frame while its window lives.
  SetActiveDocumentSource([doc, frame]() -> FoundationHost * { return frame->GetSafeHwnd() ? doc : nullptr; });
  return true;
}

void CBarApp::RestoreMainWindowPlacement() {
  if (!frame_->HasSurface())
    return;
  plat::ControlSurface &s = frame_->Surface();
  plat::WindowPlacement placement;
  s.GetPlacement(placement);
  // An edge that is no whole number leaves the window where it is.
  auto edge = [](const char *key, int &value) {
    std::string text = dov::GetIniString("Input", key, "");
    if (text.empty())
      return;
    const dov::NumberOr<int32_t> read = dov::ReadInt32(text, key);
    if (!read) {
      BugOutLog(1, "QEL", __LINE__, "CBarApp::RestoreMainWindowPlacement() [Input] %s",
                read.error().Describe().c_str());
      return;
    }
    value = *read;
  };
  edge("WndLeft", placement.normal.left);
  edge("WndTop", placement.normal.top);
  edge("WndWidth", placement.normal.right);
  edge("WndHeight", placement.normal.bottom);
  placement.show_cmd = dov::GetIniInt("Input", "WndMaximize", 0) == 1 ? plat::kSwShowMaximized : plat::kSwShowNormal;
  s.SetPlacement(placement);
  s.SetTopMost(dov::GetIniInt("Rir", "AlwaysOnTop", 0) > 0);
  s.ShowWindow(placement.show_cmd);
}

void CBarApp::OnInstanceRecord(uint32_t message, uint32_t wparam, uint32_t lparam) {
  if (!frame_ || !IsAcceptedInstanceRecord(message, wparam, lparam)) {
    BugOutLog(3, "QEL", __LINE__, "CBarApp::OnInstanceRecord() refused 0x%X", message);
    return;
  }
  plat::LParam l = message == kMsgSetQuantity ? static_cast<plat::LParam>(static_cast<int32_t>(lparam))
                                              : static_cast<plat::LParam>(lparam);
  frame_->PostMessage(message, wparam, l);
}

int CBarApp::ExitInstance() {
  BugOutLog(4, "QEL", __LINE__, "CBarApp::ExitInstance() called..");
  if (platform_.instance && listening_) {
    platform_.instance->Close();
    listening_ = false;
  }
  SetActiveDocumentSource(nullptr);
  // The document goes while the frame object still answers its ports (its
  // window is gone, so posts find nobody).
  if (frame_)
    frame_->SetDocument(nullptr);
  doc_.reset();
  ports_.reset();
  link_views_.reset();
  frame_.reset();
  diagnostics_host_.reset();
  return exit_code_;
}

} // namespace qel
