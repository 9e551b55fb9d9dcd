#pragma once
// The support desk's files: the names the settings file, the trace logs and
// the diagnostics report are put under on the support server, where that
// server is, and the settings file as it may leave the station or come back
// to it: without its secrets, and checked before it replaces the local one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Clock.h"

namespace qel {

// The support server and its account (settings section "Upload": "Host", a
// host name or a URL beginning "https://" or "http://"; "User" and
// "Password"). A plain host name is reached over HTTPS; the transfers send
// the account only over HTTPS.
struct SupportServer {
  std::string host; // as configured, for the texts the user sees
  std::string baseUrl;
  std::string user;
  std::string password;
  bool Configured() const { return !baseUrl.empty(); }
};
SupportServer ReadSupportServer();
// The base URL of a "Host" text; empty for an empty text.
std::string SupportBaseUrl(const std::string &host);

// The files the support desk gets. Each remote name is a folder, '\', then
// "<branch>_<trader>_<base name + suffix>" and the local time stamp.
enum class SupportFile { kIni, kBug, kPriorBug, kDiagnostics };
// n is the number of an older log (1 to 9), unused otherwise.
std::string SupportRemoteName(SupportFile file, const std::string &branch, const std::string &trader,
                              const std::string &baseName, int n, const plat::SystemTime &localTime);
// The remote name's last part, as the local copy of a log is named in the
// working folder; a folder separator the branch or trader might hold becomes
// '_', so the copy stays in that folder.
std::string SupportLocalCopyName(const std::string &remoteName);
// The remote name under the base URL: '\' as '/', every part percent-encoded
// so no name can change the path it is sent to.
std::string SupportUrl(const std::string &baseUrl, const std::string &remoteName);

// Whether a key of the settings file holds a secret: all of section
// "Security" (the session key words, the scramblers' start words, the quote
// and credit logons), and in every section each key whose name holds
// "Password" or "KeyWord" ("Upload" "Password", "Debug" "Password"...).
bool IsSecretSetting(std::string_view section, std::string_view key);
// The settings text without its secret lines; every other line as it was.
std::string StripSecretSettings(std::string_view text);

// Why a settings file fetched back from the server is not taken.
struct IniFault {
  int line = 0; // 1-based; 0 for the file as a whole
  std::string reason;
  std::string Describe() const;
};
// The restored file must be text that reads as a settings file: not empty,
// at most kMaxRestoredIniBytes, no NUL or other control character apart from
// tab, CR and LF, and every line blank, a comment, a "[section]" header or a
// "key=value" entry, with at least one section. Nothing else is taken.
inline constexpr size_t kMaxRestoredIniBytes = 4u << 20;
std::optional<IniFault> ValidateRestoredIni(std::string_view text);
// The restored text with whatever secrets it carries dropped and the local
// file's secret lines put back (in their sections, added at the end of the
// section or of the file): a restore never changes the station's secrets.
std::string KeepLocalSecrets(std::string_view restored, std::string_view local);

} // namespace qel
