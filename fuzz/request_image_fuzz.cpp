// A hot-key template read from the settings file is a raw request image, and
// a script's or an order's customer-extra text is read into a request: none
// of them may crash the station, and whatever they hold, the customer extra
// written back carries nothing a router message may not hold and fits its
// 127 characters.
//
// Input: one byte of mode (0: an image, the rest its bytes padded or cut to
// the record's size; 1: a whole customer-extra text; 2: items only), then
// the data.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "fuzz/QuietTrace.h"

#include "fuzz/FuzzTarget.h"

namespace request_image_fuzz {
using namespace qel;

int TestOneInput(const uint8_t *data, size_t size) {
  fuzz::QuietTrace();
  if (size < 1)
    return 0;
  const uint8_t mode = data[0] % 3;
  ++data;
  --size;

  NewOrderRequest request;
  if (mode == 0) {
    std::vector<uint8_t> image(NewOrderRequest::kImageSize, 0);
    for (size_t i = 0; i < size && i < image.size(); ++i)
      image[i] = data[i];
    if (!request.FromImage(image.data(), image.size()) || !request.GetTextMember().empty())
      __builtin_trap();
  } else {
    const std::string text(reinterpret_cast<const char *>(data), size);
    if (mode == 1)
      request.ParseCustomerExtra(text);
    else
      request.zput_CustomerExtraOnly(text);
  }

  const std::string written = request.FormatCustomerExtra("ST1");
  if (written.size() > 127 || !IsRouterSafeText(written))
    __builtin_trap();
  (void)request.GetPriceText();
  (void)request.GetSecurityKey(nullptr);

  return 0;
}

} // namespace request_image_fuzz

QEL_FUZZ_ENTRY(request_image_fuzz)
