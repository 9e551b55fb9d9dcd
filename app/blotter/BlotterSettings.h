#pragma once
// The blotter's own settings rows: the 18 row colours of section "Input"
// and the extra fields of section "COrderListView", read once into the
// BlotterSettings value the registry receives.
#include <optional>
#include <string>

#include "app/blotter/BlotterPorts.h"
#include "app/blotter/olvItem.h"

namespace qel {

// The setting key of a colour class; "" for class 13, which has none.
const char *GetColorSettingKey(int colorClass);

// One "ExtraField%i" value: tag, header and type word split at "|"; nullopt
// unless it splits into exactly three parts.
std::optional<olvExtraField> ParseExtraField(const std::string &value);

// Reads the colours and extra fields into settings (the other members are
// left as they are). A colour that is no 32-bit colour value is refused with
// a log line and keeps its default; the extra fields stop at the first key
// that is missing, empty or malformed, and those past the sixteenth are
// logged and left out.
void ReadBlotterSettings(BlotterSettings &settings);

} // namespace qel
