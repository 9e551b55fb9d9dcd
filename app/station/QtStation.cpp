/*
 * Gives CBarApp its Qt side by filling a table of services and callbacks that the application
 * calls when it needs a window, a splash or a menu change. One adapter passes those calls to the
 * frame host and keeps the rebar's band order and Qt's in step, in both directions. The frame
 * window with its menus, tool bars and shortcuts is built when the application calls for it, not
 * when the station is constructed. Apart from that, a start without a display can be checked
 * beforehand against the settings file and the environment.
 */
#include "app/station/QtStation.h"

#include <QApplication>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/ui/frame/MainFrame.h"
#include "app/ui/windows/StationSettingRows.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/UserFile.h"

namespace qel {

// The list is built anew at each call, and its order is part of the contract: Chrome finds a
// menu's position here by title and hands that number to the frame host. A title therefore has to
// match exactly, ampersand included.
std::vector<plat::FrameMenu> StationMenus() {
  // Each item greys by its command's enabler (a command no window serves
  // yet has none and stays grey). Ids and texts are the commands' own, as
  // the tool bars and the document's command tables give them; 0 is a
  // separator.
  return {
      {"&File", {{kCmdExit, "E&xit"}}},
      {"&Orders", {{kCmdSendOrder, "Send an order"}, {kCmdClearOrderInput, "Clear order input boxes"}}},
      // The pairs module serves these and enables them while it holds a pair.
      {"&Groups", {{20422, "&Stop All My Pairs"}, {20423, "Pause &All My Pairs"}, {20424, "&Unpause All My Pairs"}}},
      {"&Strategies",
       {{20228, "Strategy &Manager..."},
        {20379, "&Pause All Strategies"},
        {0, ""},
        {20221, "Strategy &Analysis..."},
        {20243, "Strategy &Commentary..."}}},
      {"&Baskets",
       {{20091, "Basket &Manager..."},
        {20025, "&Basket Order..."},
        {20324, "&Quick Basket Order..."},
        {20335, "Bas&ket Order Bar..."},
        {20044, "&Cancel Basket..."}}},
      {"&Lists",
       {{20058, "L&ist Manager..."},
        {20059, "&List Analysis..."},
        {20060, "Canc&el List..."},
        {20061, "Cha&nge List..."}}},
      {"&Quotes",
       {{20153, "Stoc&k Point-n-Click..."},
        {20128, "Optio&n Point-n-Click..."},
        {21102, "Option Point-n-Click Lite..."},
        {0, ""},
        {20143, "&Stock Quote Watch..."},
        {20131, "&Option Quote Watch..."},
        {20180, "Inde&x Quote Watch..."},
        {20399, "Currency Quote Watch..."},
        {0, ""},
        {255, "Time And Sa&les..."},
        {266, "C&harts..."},
        {20333, "Price Alerts..."},
        {20407, "Security Status Alerts..."}}},
      {"&Reports",
       {{20066, "Account &Detail..."},
        {21026, "QEL Risk Analysis..."},
        {21101, "Tarv6 Risk Analysis..."},
        {0, ""},
        {20121, "Sa&ve Executions..."},
        {20503, "&Save Positions"},
        {20504, "&Load Positions..."},
        {20227, "&Print Reports..."}}},
      // The recent customer P/L windows follow its own items.
      {"&P/L",
       {{20026, "&Customer P/L..."},
        {20095, "&Basket P/L..."},
        {20329, "&Flex P/L..."},
        {21001, "Index Position/P&L Summary..."}}},
      {"&View",
       {{20154, "&Sort Orders..."},
        {20145, "Clear All Filters"},
        {21071, "Save Current Filter"},
        {21072, "Restore Saved Filter"},
        {0, ""},
        {20035, "&Move an order to the other window\tCtrl+M"},
        {20076, "Mi&nimize All Windows"},
        {20261, "&Restore All Windows"}}},
      {"&Layout", {{kCmdWindowLayoutSave, "Save &Layout"}, {kCmdWindowManager, "&Window Manager..."}}},
      {"&Tools",
       {{kCmdServerConnectionDetail, "Server Connection &Detail..."},
        {kCmdDiagnostics, "Dia&gnostics..."},
        {0, ""},
        {kCmdRoutesSettings, "&Routes Settings..."},
        {kCmdRouterQuotesSettings, "Router/&Quotes Settings..."},
        {kCmdManualOrderSettings, "&Manual Order Settings..."},
        {kCmdNotificationsSettings, "&Notifications Settings..."},
        {kCmdMiscSettings, "M&isc Settings..."},
        {kCmdSymbolsSettings, "&Symbols Settings..."},
        {kCmdCustomerSettings, "&Customer Settings..."},
        {kCmdHotKeyButtonsSettings, "&HotKeys Settings..."},
        {kCmdDisplaySettings, "&Display Settings..."},
        {kCmdInputSettings, "&Input Settings..."},
        {kCmdStockPncSettings, "Stock &PNC Settings..."},
        {kCmdOptionPncSettings, "&Option PNC Settings..."},
        {0, ""},
        {20096, "Settin&gs..."},
        {20033, "Switch to Alternate Servers: A&ll"},
        {20218, "Switch to Alternate Servers: &Orders"},
        {20219, "Switch to Alternate Servers: &Quotes"}}},
      {"&Help", {{kCmdTipOfTheDay, "&Tip of the Day"}, {kCmdAbout, "&About QEL...\tCtrl+A"}}},
  };
}

// One object fills three entries of the platform: splash, chrome and skin. It owns nothing; the
// host and the rebar it refers to are members of QtStation declared before it, so they are built
// earlier and destroyed later.
class QtStation::Chrome : public FrameChrome, public SkinEngine, public SplashHost {
public:
  Chrome(plat::QtFrameHost &host, Rebar &rebar) : m_host(host), m_rebar(rebar) {}

  void EnableMenus(bool options_only) override {
    m_host.EnableMenus(options_only ? std::vector<int>{2, 3} : std::vector<int>{});
  }
  // The position counts from 0 in the same list the host got through SetMenus; "&Tools" comes out
  // as 11.
  void AppendToolsItem(int command, const std::string &text) override {
    const std::vector<plat::FrameMenu> menus = StationMenus();
    for (size_t i = 0; i < menus.size(); ++i)
      if (menus[i].title == "&Tools")
        m_host.AppendMenuItem(static_cast<int>(i), command, text);
  }
  // A title found in no menu changes nothing. "&P/L", for example, gives position 8, and an empty
  // items list hands the host an empty tail.
  void SetMenuTail(const std::string &title, const std::vector<std::pair<int, std::string>> &items) override {
    const std::vector<plat::FrameMenu> menus = StationMenus();
    std::vector<plat::FrameMenuItem> tail;
    for (const auto &[command, text] : items)
      tail.push_back({command, text});
    for (size_t i = 0; i < menus.size(); ++i)
      if (menus[i].title == title)
        m_host.SetMenuTail(static_cast<int>(i), tail);
  }
  void EnableToolBar(int band_id, bool enable) override { m_host.EnableToolBar(band_id, enable); }
  // Enabling or greying the order bar also shows it, while ShowOrderBar always passes false for
  // enabled. A bar that is to be shown and usable needs EnableOrderBar as the later call.
  void EnableOrderBar(bool enable) override { m_host.ShowOrderBar(true, enable); }
  void ShowOrderBar(bool show) override { m_host.ShowOrderBar(show, false); }
  plat::ControlSurface *MakeOrderBarSurface(plat::CWndModel &owner, const plat::DialogTemplate &tmpl) override {
    return m_host.MakeOrderBar(owner, tmpl);
  }
  // The whole arrangement goes to the host in rebar order, hidden bands included, so no separate
  // record of what changed is kept. The rebar's no_gripper travels as the frame band's locked
  // flag, and SyncRebar carries it back.
  void RebarChanged() override {
    std::vector<plat::FrameBand> bands;
    for (int i = 0; i < m_rebar.BandCount(); ++i) {
      BandInfo b = m_rebar.GetBand(i);
      bands.push_back({b.id, b.cx, b.line_break, b.hidden, b.no_gripper});
    }
    m_host.ApplyBands(bands);
  }
  // The user's moves in Qt become the rebar's arrangement.
  void SyncRebar() override {
    // Bands are put in place from the front. With the rebar at A B C and Qt at C A B, the first
    // step moves C to 0, and A and B then already stand at 1 and 2. The index is looked up by id
    // at each step because earlier moves shift the positions.
    std::vector<plat::FrameBand> bands = m_host.ReadBands();
    for (size_t i = 0; i < bands.size(); ++i) {
      int index = m_rebar.IdToIndex(bands[i].id);
      // A band the rebar does not know is passed over.
      if (index < 0)
        continue;
      m_rebar.MoveBand(index, static_cast<int>(i));
      // Read back after the move and changed field by field, so that whatever else the band holds
      // survives SetBand.
      BandInfo b = m_rebar.GetBand(static_cast<int>(i));
      b.line_break = bands[i].line_break;
      b.hidden = bands[i].hidden;
      b.no_gripper = bands[i].locked;
      // A width of zero or less is no measurement; the rebar keeps the one it had.
      if (bands[i].cx > 0)
        b.cx = bands[i].cx;
      m_rebar.SetBand(static_cast<int>(i), b);
    }
  }
  void PlaceTabs(bool on_top) override { m_host.PlaceTabs(on_top); }
  void ShowBlotter(bool) override {}
  void RepaintAll() override { m_host.RepaintAll(); }

  // The skin's name plays no part here; the style sheet's path alone decides.
  void LoadSkin(const std::string &, const std::string &sheet_path) override { m_host.LoadSkin(sheet_path); }

  bool Create(int bitmap_id, plat::Size &size) override { return m_host.ShowSplash(bitmap_id, size); }
  bool CanFade() const override { return m_host.CanFadeSplash(); }
  bool SetOpacity(int alpha) override { return m_host.SetSplashOpacity(alpha); }
  void Destroy() override { m_host.CloseSplash(); }

private:
  plat::QtFrameHost &m_host;
  Rebar &m_rebar;
};

// The platform ends up with raw pointers to this object's members, and the frame callback captures
// this, so the platform's entries are good only while the station lives. Nothing is shown yet.
QtStation::QtStation(plat::QtLoop &loop, plat::QtWindowHost &host)
    : m_chrome(std::make_unique<Chrome>(m_frameHost, m_rebar)), m_instance(MakePlatformSingleInstance()),
      m_sound(plat::MakeQtMultimediaSound()) {
  plat::WindowServices &services = host.services();
  services.SetSound(m_sound.get());
  m_platform.services = &services;
  m_platform.loop = &loop;
  m_platform.splash = m_chrome.get();
  m_platform.instance = m_instance.get();
  m_platform.chrome = m_chrome.get();
  m_platform.skin = m_chrome.get();
  m_platform.rebar = &m_rebar;
  m_platform.fallback_styles_folder = QEL_STYLES_DIR;
  // The frame comes first, since menus, bars and shortcuts are attached to it; if it cannot be
  // created, false is returned and none of them is tried.
  m_platform.create_frame_window = [this](CMainFrame &frame) {
    if (!m_frameHost.CreateFrame(frame, CMainFrame::Template(), StatusPaneBarOrder()))
      return false;
    // The enabler holds the frame by reference, so the frame has to live as long as the host may
    // ask about its menu items.
    m_frameHost.SetMenus(StationMenus(), [&frame](int id) { return frame.IsCommandEnabled(id); });
    std::vector<plat::FrameToolBar> bars;
    for (const ToolBarSpec &spec : ToolBarSpecs()) {
      plat::FrameToolBar bar{spec.band_id, spec.text, {}};
      for (const ToolButton &button : spec.buttons)
        bar.buttons.push_back({button.command, button.label});
      bars.push_back(std::move(bar));
    }
    m_frameHost.SetToolBars(bars);
    const std::pair<const char *, int> keys[] = {{"Return", kCmdSendOrder},         {"Ctrl+Return", kCmdQuickGtc},
                                                 {"Alt+Return", kCmdQuickOpg},      {"Shift+Return", kCmdQuickNh},
                                                 {"F10", kCmdClearOrderInput},      {"F11", kCmdFocusInstruction},
                                                 {"Ctrl+Alt+F", kCmdFilterBySymbol}};
    for (const auto &[sequence, command] : keys)
      m_frameHost.AddShortcut(sequence, command);
    // The Help menu's About box, as its item says.
    m_frameHost.AddShortcut("Ctrl+A", kCmdAbout);
    return true;
  };
  // The condition is asked before each round of events: if it is false at the start, nothing is
  // processed. The limit of 50 ms brings the question back even when events keep arriving.
  m_platform.pump_while = [](const std::function<bool()> &busy) {
    while (busy())
      QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
  };
  m_platform.init_from_debug_file = [](CBarDoc &doc, const std::string &file) { doc.InitFromDebugFile(file); };
  m_platform.restore_windows = [](CBarDoc &doc) { doc.RestoreWindows(false, true); };
  // A null pointer must not reach std::string, so an unset variable becomes an empty password.
  m_platform.logon_password_from_environment = [] {
    const char *password = std::getenv("QEL_LOGON_PASSWORD");
    return std::string(password ? password : "");
  };
}

// Defined here because Chrome is complete only in this source file, and unique_ptr needs the
// complete type to delete it.
QtStation::~QtStation() = default;

std::string UnattendedStartProblem() {
  const std::string path = dov::GetIniPath();
  // The settings file: a few hundred sections at most.
  static constexpr plat::UserFileBounds kSettingsFile{
      .kind = "settings file", .maxBytes = 16 << 20, .maxItems = 500'000};
  // The limit of 16 << 20 bytes is 16 MiB, or 16,777,216.
  const plat::UserFileText file = plat::ReadUserFile(path, kSettingsFile);
  // A file that does not exist gets its own wording; other failures pass on the reader's refusal
  // text.
  if (!file)
    return file.error == ENOENT ? "the settings file " + path + " is missing or cannot be read" : file.refusal;
  std::istringstream in(*file.text);
  std::string line;
  bool any_text = false;
  bool any_section = false;
  while (std::getline(in, line)) {
    // Carriage returns count as blank, so a file of " \r\n\n" is still reported as empty.
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos)
      continue;
    any_text = true;
    // A section is recognised by its opening bracket alone, as the first character that is not
    // blank. Text such as "Trader=DEMO" with no such line before or after it makes the file
    // damaged.
    any_section = any_section || line[first] == '[';
  }
  if (!any_text)
    return "the settings file " + path + " is empty";
  if (!any_section)
    return "the settings file " + path + " is damaged: it holds no section";
  // From here on the problems are collected instead of returned singly, so one start attempt names
  // all the settings still to be made.
  std::vector<std::string> missing;
  if (ReadSetting(kTraderRow).empty())
    missing.push_back("\"Trader\" of section \"Debug\" is not set");
  if (ReadSetting(kNewUserSettingsShownRow) != 1)
    missing.push_back("\"NewUserSettingsShown\" of section \"Rir\" is not 1");
  if (!std::getenv("QEL_LOGON_PASSWORD"))
    missing.push_back("QEL_LOGON_PASSWORD is not set");
  std::string problem;
  // The separator goes only between entries: two problems read "A; B", one reads "A", and none
  // leaves the empty string that means the start can go ahead.
  for (const std::string &m : missing)
    problem += (problem.empty() ? "" : "; ") + m;
  return problem;
}

} // namespace qel
