// The files the document reads at start-up that a user or a copy may have
// altered: the currency ratio file and the stored hot-key structures of the
// settings file. Any bytes read without harm. A ratio file that passes its
// check holds only three-letter codes with positive finite ratios, and its
// ratios written again pass the check again. A structure that decodes
// encodes back to the same text (in upper case).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <fmt/printf.h>

#include "app/document/StartupTables.h"
#include "app/foundation/CurrencyRatioStore.h"

#include "fuzz/FuzzTarget.h"

namespace document_files_fuzz {
int TestOneInput(const uint8_t *data, size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);

  std::map<std::string, double> ratios;
  if (qel::ParseCurrencyRatioFile(text, ratios)) {
    std::string lines;
    for (const auto &[code, ratio] : ratios) {
      if (code.size() != 3 || !(ratio > 0) || !std::isfinite(ratio))
        __builtin_trap();
      lines += fmt::sprintf("%s|%lf\r\n", code, ratio);
    }
    std::map<std::string, double> again;
    if (!qel::ParseCurrencyRatioFile(lines + "#" + qel::CurrencyRatioCheck(lines), again) ||
        again.size() != ratios.size())
      __builtin_trap();
  } else if (!ratios.empty()) {
    __builtin_trap();
  }

  // The structure's size is the input's first byte, so short structures are
  // reached too.
  if (size > 0) {
    const size_t structSize = data[0];
    std::vector<uint8_t> bytes;
    const std::string stored = text.substr(1);
    if (qel::DecodeProfileStruct(stored, structSize, bytes)) {
      std::string upper = stored;
      for (char &c : upper)
        if (c >= 'a' && c <= 'f')
          c = static_cast<char>(c - 'a' + 'A');
      if (bytes.size() != structSize || qel::EncodeProfileStruct(bytes.data(), bytes.size()) != upper)
        __builtin_trap();
    }
  }
  return 0;
}

} // namespace document_files_fuzz

QEL_FUZZ_ENTRY(document_files_fuzz)
