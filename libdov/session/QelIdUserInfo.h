#pragma once
// The station identification text "qelID={key=value|...}\r\n" that tells the
// servers which workstation, user and build stands behind a session, and the
// handling of the order router's reply, which may assign the station id.
#include <cstddef>
#include <cstdint>
#include <string>

namespace dov {

namespace QelID {

class UserInfo1 {
public:
  // settings_file: the profile to read Rir/PointNClick settings from; null or
  // empty means the program's base name with ".INI" in the working folder.
  explicit UserInfo1(const char *settings_file);
  virtual ~UserInfo1() = default;

  // Gathers every fact anew and writes the text into out, never longer than
  // size - 1 characters; items that do not fit are left out, in order, but
  // the text always ends with "}\r\n". Returns the text's length.
  size_t BuildIdText(const char *app_name, const char *user, std::string &out, size_t size, const char *branch);

  // The facts, as the text writes them (tests may set them before FormatText).
  std::string settings_file;
  std::string machine_guid;     // MG
  std::string station_id;       // SID
  std::string network_id;       // NI
  std::string addresses;        // IP
  std::string os_version;       // OS
  std::string computer_name;    // Cn
  std::string windows_user;     // Cu
  std::string branch;           // Br
  std::string queue_to_view;    // Q2v
  std::string quote_letters;    // QF
  std::string program_file;     // Vfn
  std::string registered_owner; // RU
  std::string product_name;     // Vpn
  std::string product_version;  // Vp
  std::string registered_org;   // RO

  // Writes the text from the fields above without gathering anything.
  size_t FormatText(const char *app_name, const char *user, std::string &out, size_t size) const;

private:
  void Gather(const char *branch_override);
};

// Builds a UserInfo1 on settings_file and returns its BuildIdText.
size_t MakeLogonIdText(const char *app_name, const char *user, std::string &out, size_t size, const char *settings_file,
                       const char *branch);

// A hardware address (at most 8 bytes, taken as a little-endian number) in
// the base-64 digit alphabet of the NI item, most significant digit first.
std::string FormatNetworkId(const uint8_t *bytes, size_t count);

} // namespace QelID

// QF: the user's quote entitlement letters from the settings file; empty
// unless Rir/QuoteAuthMsg is 1.
std::string GetQuoteEntitlementLetters(const std::string &settings_file);

// The server's "<QelID GUID=... SID=.../>" reply. 0 nothing to change or the
// station id was stored, -1 storing failed, -2 no GUID, -3 no SID, -4 not an
// element. OnQelIdMessage is the document's entry and never throws (-10).
int On_QelID_Msg(const char *text);
int OnQelIdMessage(const char *text);

} // namespace dov
