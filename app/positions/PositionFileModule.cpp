/*
 * Connects the positions file to the rest of the document. Connect looks up the roles it needs,
 * wraps them in small callbacks and builds the PositionFile that does the work; it then adds the
 * save and load commands and offers itself to other modules. The callbacks ask the roles anew at
 * each use, so a replaced session, notifier or securities object is picked up without a new
 * Connect. Until Connect has succeeded, saving and loading answer -1.
 */
#include "app/positions/PositionFileModule.h"

#include "app/foundation/DocAccess.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/UserNotifier.h"
#include "app/positions/AccountSymbolIndex.h"
#include "app/positions/CreditLimitSession.h"
#include "app/positions/CreditServerState.h"
#include "app/positions/CreditSessionLink.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/KnownAccounts.h"
#include "app/positions/PositionFile.h"
#include "app/positions/PositionHost.h"
#include "app/positions/StartingPositions.h"
#include "libdov/log/QelAssert.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

constexpr uint32_t kPlainBox = plat::kMbOk;
constexpr uint32_t kErrorBox = plat::kMbOk | plat::kMbIconError;

// "PLWindow"/"PositionsOutputFile": read at every save (the settings pages
// change it), trailing white space cut, the default when empty, written back.
std::string ReadPositionsOutputPattern() {
  std::string pattern =
      ReadSettingValue("PLWindow", "PositionsOutputFile", SettingType::kText, PositionFile::kDefaultPattern).text;
  // Only spaces and tabs at the end go: "pos.csv \t" becomes "pos.csv", and a value of blanks
  // alone ends up empty and so takes the default below.
  while (!pattern.empty() && (pattern.back() == ' ' || pattern.back() == '\t'))
    pattern.pop_back();
  if (pattern.empty())
    pattern = PositionFile::kDefaultPattern;
  // Written even when nothing was cut, so the setting holds the very pattern this save uses.
  WriteSettingText("PLWindow", "PositionsOutputFile", pattern);
  return pattern;
}

} // namespace

PositionFileModule::PositionFileModule() = default;
// Defined here because the header only forward-declares PositionFile, and unique_ptr needs the
// complete type to delete it.
PositionFileModule::~PositionFileModule() = default;

// Must agree with Connect: what it looks up is listed under needs, and what it provides under
// offers.
ModuleDeclaration PositionFileModule::Declare() const {
  return {.needs = Interfaces<SendRole, StationRole, StartingPositionsSource, AccountSymbolIndex, CreditSessionLink,
                              KnownAccounts, CreditServerState>(),
          .optional = {},
          .offers = Interfaces<PositionFileModule, PositionsFileSave>()};
}

void PositionFileModule::Connect(ModuleContext &context) {
  auto *send = context.Find<SendRole>();
  auto *station = context.Find<StationRole>();
  auto *starting = context.Find<StartingPositionsSource>();
  auto *index = context.Find<AccountSymbolIndex>();
  auto *credit = context.Find<CreditSessionLink>();
  auto *known = context.Find<KnownAccounts>();
  auto *services = context.Find<CreditServerState>();
  // Leaving here keeps m_file null and adds no command or interface. The callbacks below use these
  // pointers unchecked, and the pointers must stay valid as long as m_file is used.
  QEL_ASSERT(send && station && starting && index && credit && known && services, return );
  m_file = std::make_unique<PositionFile>(
      PositionFile::Sources{
          .positions = [send]() -> CustomerPositionCollection & { return send->Positions(); },
          .starting = [starting]() -> StartingPositions & { return starting->Starting(); },
          .index = [index]() -> AccountSymbolIndex & { return *index; },
          .securities = [station] { return station->GetSecurities(); },
      },
      PositionFile::Services{
          .isMine = [known](const std::string &account) { return known->IsKnownAccount(account); },
          .outputPattern = ReadPositionsOutputPattern,
          .loadAllowed =
              [station, credit] {
                // The session can be null; then only a house desk branch may load.
                CreditLimitSession *session = credit->Session();
                return IsHouseDeskBranch(station->Branch()) || (session && session->IsServerConnected());
              },
          .reportTarv6Down = [services](const std::string &text) { services->ReportTarv6Down(text); },
          .chooseFile = [station]() -> std::optional<std::string> {
            UserNotifier *notifier = station->Notifier();
            // Without a notifier the answer is the same as for a cancelled dialog.
            return notifier ? notifier->AskOpenFile("*.csv", "Comma delimited (*.csv)|*.csv") : std::nullopt;
          },
          .box =
              [station](const std::string &text, const std::string &title, bool error) {
                if (UserNotifier *notifier = station->Notifier())
                  notifier->MessageBox(text, title, error ? kErrorBox : kPlainBox);
              },
          .refreshProfitLoss =
              [send](const std::string &account) { send->Positions().Host().RefreshProfitLossWindows(account, 0); },
      });
  context.AddCommand(
      kCmdSavePositions,
      [this] {
        // Dropped on purpose: with an empty name SavePositions shows the result itself, failures
        // included.
        std::string error;
        SavePositions("", error);
      },
      nullptr);
  context.AddCommand(
      kCmdLoadPositions, [this] { LoadPositionsFromFile(); }, nullptr);
  context.Provide<PositionFileModule>(*this);
  context.Provide<PositionsFileSave>(*this);
}

int PositionFileModule::SavePositions(const std::string &name, std::string &error) {
  if (!m_file) {
    error = "The positions are not ready.";
    return -1;
  }
  return m_file->SavePositions(name, error);
}

int PositionFileModule::LoadPositionsFromFile() { return m_file ? m_file->LoadPositionsFromFile() : -1; }

} // namespace qel
