#pragma once
// The positions file: each account's net position in each symbol written
// to a small comma-separated file ("qelpos_%Y%m%d.csv" by default), and
// such a file read back as the start-of-day positions of the accounts that
// have none from elsewhere. A file is read whole before anything of it is
// applied: a line that does not read stops the load with the line named,
// and the positions stay as they were.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class AccountSymbolIndex;
class CustomerPositionCollection;
class Securities;
class StartingPositions;

// One position of the file.
struct PositionFileLine {
  std::string account;
  std::string symbol;
  int32_t quantity = 0;
  size_t lineNumber = 0; // from 1
  bool operator==(const PositionFileLine &) const = default;
};

// The line that stopped a read: its number (from 1), the fields as far as
// they read, and why.
struct PositionFileFault {
  size_t lineNumber = 0;
  std::string account;
  std::string symbol;
  int32_t quantity = 0;
  std::string reason;
};

// Reads a whole file. The lines to apply come back in file order; marker
// lines ("*RESET*", "*RESETCOMMOD*") with quantity 0 and lines of accounts
// that are not the trader's (isMine false) are left out. False, with the
// fault and no lines, at the first line that does not read.
bool ReadPositionsFile(std::string_view text, const std::function<bool(const std::string &account)> &isMine,
                       std::vector<PositionFileLine> &lines, PositionFileFault &fault);

// The file's text: "account,symbol,quantity" and CR LF for every position
// of the trader's accounts whose net quantity (start of day, today's
// executions and manual adjustments) is not 0.
std::string FormatPositionsFile(CustomerPositionCollection &positions,
                                const std::function<bool(const std::string &account)> &isMine);

// The file name of a pattern at a local time (strftime rules); trailing
// white space cut, the default pattern when empty.
std::string ExpandPositionsFileName(const std::string &pattern, int year, int month, int day, int hour, int minute,
                                    int second);

class PositionFile {
public:
  static constexpr const char *kDefaultPattern = "qelpos_%Y%m%d.csv";

  // What the file asks of the rest of the document; each may stay empty.
  struct Services {
    // One of the trader's customers or allocation accounts.
    std::function<bool(const std::string &account)> isMine;
    // "PLWindow"/"PositionsOutputFile", read and written back.
    std::function<std::string()> outputPattern;
    // The credit-server gate of the load: the house desk, or a connected
    // credit-limit session.
    std::function<bool()> loadAllowed;
    std::function<void(const std::string &text)> reportTarv6Down;
    // The open-file dialog; nothing when cancelled.
    std::function<std::optional<std::string>()> chooseFile;
    std::function<void(const std::string &text, const std::string &title, bool error)> box;
    std::function<void(const std::string &account)> refreshProfitLoss;
  };
  // Each source is asked when used: the document may replace what it gives.
  struct Sources {
    std::function<CustomerPositionCollection &()> positions;
    std::function<StartingPositions &()> starting;
    std::function<AccountSymbolIndex &()> index;
    std::function<Securities *()> securities;
  };

  PositionFile(Sources sources, Services services) : m_sources(std::move(sources)), m_services(std::move(services)) {}

  // 0 when written; -1 when the file does not open (error: the system's
  // reason). An empty name takes the pattern and shows the result box; a
  // given name is used unchanged and shows nothing.
  int SavePositions(const std::string &name, std::string &error);
  // The load command: the gate, the dialog, then LoadPositions.
  int LoadPositionsFromFile();
  // 0 when applied (or nothing to apply); -1 when the file does not open or
  // a line does not read (nothing applied then).
  int LoadPositions(const std::string &path);

private:
  void Box(const std::string &text, const std::string &title, bool error) {
    if (m_services.box)
      m_services.box(text, title, error);
  }

  Sources m_sources;
  Services m_services;
};

} // namespace qel
