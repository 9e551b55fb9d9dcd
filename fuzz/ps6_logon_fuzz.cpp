// The logon block reaches the credit server (and our test server) from the
// network: deciphering and splitting it must take any bytes, and what we
// encipher must come back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "libdov/pubsub/ps6/Ps6LogonCipher.h"

#include "fuzz/FuzzTarget.h"

namespace ps6_logon_fuzz {
int TestOneInput(const uint8_t *data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char *>(data), size);
  const dov::ps6LogonCipher cipher(dov::CreditLogonConstants{}, 202612141u);
  std::string block;
  if (cipher.Decrypt(bytes, block)) {
    if (block.size() + 5 != bytes.size())
      __builtin_trap();
    std::string user, id;
    uint64_t digest = 0;
    dov::ParseLogonBlock(block, user, digest, id);
  }
  // A peer may send a length in a wider form than we write, so the check is
  // that what was read is read again from what we write.
  std::string user, id;
  uint64_t digest = 0;
  if (dov::ParseLogonBlock(bytes, user, digest, id)) {
    std::string user2, id2;
    uint64_t digest2 = 0;
    if (!dov::ParseLogonBlock(dov::BuildLogonBlock(user, digest, id), user2, digest2, id2) || user2 != user ||
        digest2 != digest || id2 != id)
      __builtin_trap();
  }
  std::string enciphered, back;
  if (!bytes.empty()) {
    if (!cipher.Encrypt(bytes.substr(0, 4096), enciphered) || !cipher.Decrypt(enciphered, back) ||
        back != bytes.substr(0, 4096))
      __builtin_trap();
  }
  dov::MakeLogonDigest(cipher, bytes.substr(0, 4096));
  return 0;
}

} // namespace ps6_logon_fuzz

QEL_FUZZ_ENTRY(ps6_logon_fuzz)
