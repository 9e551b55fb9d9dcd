#pragma once
// Secrets of the station's sessions with outside services (today the quote
// gateway's password) live beside the station identity in the registry,
// under the trader's own hive, never in the settings file: that file is
// copied between stations and sent to support. The values are never logged.
//
// Key: HKEY_CURRENT_USER\SOFTWARE\Dov Securities\Qel2000\Secrets
//   ActivPassword   the quote gateway's password
#include <string>

namespace dov {

extern const char *const kSessionSecretsKeyPath;
inline constexpr char kActivPasswordName[] = "ActivPassword";

// The named secret; empty when none is stored.
std::string ReadSessionSecret(const std::string &name);
// Stores the named secret; true when it was written.
bool StoreSessionSecret(const std::string &name, const std::string &value);

// The quote gateway's password from the secrets. A station still holding
// one in [Router] ActivPassword of the settings file gets that value, read
// this once, and a level-1 line saying where it belongs (never the value).
std::string ReadActivPassword();

} // namespace dov
