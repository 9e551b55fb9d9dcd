#pragma once
// Colours kept in the settings file as the decimal text of their 0x00BBGGRR
// value, and the maker's customer web page the logon legend and the About
// box open.
#include <string>

#include "platform/ui/kernel/Geometry.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

// The stored colour under the key; the fallback when the key is missing or
// empty or holds the default marker (0xFF000000, written -16777216). Text
// that is no colour (not a number, a sign, past 32 bits) is refused with a
// log line and gives the fallback too: never some other colour.
plat::ColorRef ReadColorSetting(const std::string &section, const std::string &key, plat::ColorRef fallback);
// Writes the colour as unsigned ("%lu") or signed ("%i") decimal text.
bool WriteColorSetting(const std::string &section, const std::string &key, plat::ColorRef color, bool signedText);

// Whether the address is one the shell may open for us: http or https.
bool IsWebPageAddress(const std::string &address);
// Opens the maker's customer web page ("Rir" / "CustomerWebPage"; nothing
// when it is not set) in the desktop's browser; an address that is no web
// page is refused (logged and told), a shell failure is told.
void OpenCustomerWebPage(plat::WindowServices &services, plat::WindowId owner);

} // namespace qel
