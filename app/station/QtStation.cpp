#include "app/station/QtStation.h"

#include <QApplication>

#include <cstdlib>
#include <utility>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/ui/frame/MainFrame.h"

namespace qel {

namespace {

// The menus of the main window; the frame greys what no subsystem serves.
std::vector<plat::FrameMenu> MainMenus() {
  return {
      {"&File", {{kCmdExit, "E&xit"}}},
      {"&Orders", {{kCmdSendOrder, "Send an order"}, {kCmdClearOrderInput, "Clear order input boxes"}}},
      {"&Groups", {}},
      {"&Strategies", {}},
      {"&Baskets", {}},
      {"&Lists", {}},
      {"&Quotes", {}},
      {"&Reports", {}},
      {"&View", {}},
      {"&Layout", {{kCmdWindowLayoutSave, "Save &Layout"}}},
      {"&Tools", {{kCmdServerConnectionDetail, "Server Connection &Detail..."}, {kCmdDiagnostics, "Dia&gnostics..."}}},
      {"&Help", {}},
  };
}

} // namespace

class QtStation::Chrome : public FrameChrome, public SkinEngine, public SplashHost {
public:
  Chrome(plat::QtFrameHost &host, Rebar &rebar) : host_(host), rebar_(rebar) {}

  void EnableMenus(bool options_only) override {
    host_.EnableMenus(options_only ? std::vector<int>{2, 3} : std::vector<int>{});
  }
  void AppendToolsItem(int command, const std::string &text) override { host_.AppendMenuItem(9, command, text); }
  void EnableToolBar(int band_id, bool enable) override { host_.EnableToolBar(band_id, enable); }
  void EnableOrderBar(bool enable) override { host_.ShowOrderBar(true, enable); }
  void ShowOrderBar(bool show) override { host_.ShowOrderBar(show, false); }
  void RebarChanged() override {
    std::vector<plat::FrameBand> bands;
    for (int i = 0; i < rebar_.BandCount(); ++i) {
      BandInfo b = rebar_.GetBand(i);
      bands.push_back({b.id, b.cx, b.line_break, b.hidden, b.no_gripper});
    }
    host_.ApplyBands(bands);
  }
  // The user's moves in Qt become the rebar's arrangement.
  void SyncRebar() override {
    std::vector<plat::FrameBand> bands = host_.ReadBands();
    for (size_t i = 0; i < bands.size(); ++i) {
      int index = rebar_.IdToIndex(bands[i].id);
      if (index < 0)
        continue;
      rebar_.MoveBand(index, static_cast<int>(i));
      BandInfo b = rebar_.GetBand(static_cast<int>(i));
      b.line_break = bands[i].line_break;
      b.hidden = bands[i].hidden;
      b.no_gripper = bands[i].locked;
      if (bands[i].cx > 0)
        b.cx = bands[i].cx;
      rebar_.SetBand(static_cast<int>(i), b);
    }
  }
  void PlaceTabs(bool on_top) override { host_.PlaceTabs(on_top); }
  void ShowBlotter(bool) override {}
  void RepaintAll() override { host_.RepaintAll(); }

  void LoadSkin(const std::string &, const std::string &sheet_path) override { host_.LoadSkin(sheet_path); }

  bool Create(int bitmap_id, plat::Size &size) override { return host_.ShowSplash(bitmap_id, size); }
  bool CanFade() const override { return host_.CanFadeSplash(); }
  bool SetOpacity(int alpha) override { return host_.SetSplashOpacity(alpha); }
  void Destroy() override { host_.CloseSplash(); }

private:
  plat::QtFrameHost &host_;
  Rebar &rebar_;
};

QtStation::QtStation(plat::QtLoop &loop, plat::QtWindowHost &host)
    : chrome_(std::make_unique<Chrome>(frame_host_, rebar_)), instance_(MakePlatformSingleInstance()),
      sound_(plat::MakeQtMultimediaSound()) {
  plat::WindowServices &services = host.services();
  services.SetSound(sound_.get());
  platform_.services = &services;
  platform_.loop = &loop;
  platform_.splash = chrome_.get();
  platform_.instance = instance_.get();
  platform_.chrome = chrome_.get();
  platform_.skin = chrome_.get();
  platform_.rebar = &rebar_;
  platform_.fallback_styles_folder = QEL_STYLES_DIR;
  platform_.create_frame_window = [this](CMainFrame &frame) {
    if (!frame_host_.CreateFrame(frame, CMainFrame::Template(), StatusPaneBarOrder()))
      return false;
    frame_host_.SetMenus(MainMenus(), [&frame](int id) { return frame.IsCommandEnabled(id); });
    std::vector<plat::FrameToolBar> bars;
    for (const ToolBarSpec &spec : ToolBarSpecs()) {
      plat::FrameToolBar bar{spec.band_id, spec.text, {}};
      for (const ToolButton &button : spec.buttons)
        bar.buttons.push_back({button.command, button.label});
      bars.push_back(std::move(bar));
    }
    frame_host_.SetToolBars(bars);
    const std::pair<const char *, int> keys[] = {{"Return", kCmdSendOrder},         {"Ctrl+Return", kCmdQuickGtc},
                                                 {"Alt+Return", kCmdQuickOpg},      {"Shift+Return", kCmdQuickNh},
                                                 {"F10", kCmdClearOrderInput},      {"F11", kCmdFocusInstruction},
                                                 {"Ctrl+Alt+F", kCmdFilterBySymbol}};
    for (const auto &[sequence, command] : keys)
      frame_host_.AddShortcut(sequence, command);
    return true;
  };
  platform_.pump_while = [](const std::function<bool()> &busy) {
    while (busy())
      QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
  };
  platform_.init_from_debug_file = [](CBarDoc &doc, const std::string &file) { doc.InitFromDebugFile(file); };
  platform_.restore_windows = [](CBarDoc &doc) { doc.RestoreWindows(false, true); };
  platform_.logon_password_from_environment = [] {
    const char *password = std::getenv("QEL_LOGON_PASSWORD");
    return std::string(password ? password : "");
  };
}

QtStation::~QtStation() = default;

} // namespace qel
