/*
 * Provides RC2, RSA key exchange, MD5 and random bytes on top of OpenSSL, with keys passed in and
 * out as little-endian blobs. A CryptProvider, got from Acquire, is tied by name to a container in
 * a process-wide, mutex-guarded map that holds the RSA key pair; the provider makes the CryptKey
 * and CryptHash objects that do the work. The algorithms come from one private library context
 * that Library() loads on first use. Key, hash and provider operations that can fail return 0 or
 * an error code.
 */
#include "platform/crypto/Crypt.h"

#include "platform/crypto/CryptSeams.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/provider.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <map>
#include <mutex>
#include <new>
#include <vector>

namespace plat {

namespace {

// ---- OpenSSL library context ------------------------------------------------

struct LibCtxDeleter {
  void operator()(OSSL_LIB_CTX *p) const { OSSL_LIB_CTX_free(p); }
};
struct ProviderDeleter {
  void operator()(OSSL_PROVIDER *p) const { OSSL_PROVIDER_unload(p); }
};
struct CipherDeleter {
  void operator()(EVP_CIPHER *p) const { EVP_CIPHER_free(p); }
};
struct MdDeleter {
  void operator()(EVP_MD *p) const { EVP_MD_free(p); }
};
struct PkeyDeleter {
  void operator()(EVP_PKEY *p) const { EVP_PKEY_free(p); }
};
struct PkeyCtxDeleter {
  void operator()(EVP_PKEY_CTX *p) const { EVP_PKEY_CTX_free(p); }
};
struct CipherCtxDeleter {
  void operator()(EVP_CIPHER_CTX *p) const { EVP_CIPHER_CTX_free(p); }
};
struct BnDeleter {
  void operator()(BIGNUM *p) const { BN_free(p); }
};
struct ParamBldDeleter {
  void operator()(OSSL_PARAM_BLD *p) const { OSSL_PARAM_BLD_free(p); }
};
struct ParamDeleter {
  void operator()(OSSL_PARAM *p) const { OSSL_PARAM_free(p); }
};

using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyDeleter>;
using PkeyCtxPtr = std::unique_ptr<EVP_PKEY_CTX, PkeyCtxDeleter>;
using BnPtr = std::unique_ptr<BIGNUM, BnDeleter>;

// Our own library context keeps the legacy algorithms out of the rest of the
// process (curl and anything else that uses OpenSSL see the defaults only).
struct CryptLibrary {
  // Members are destroyed in reverse order of declaration: the fetched algorithms go first, then
  // the providers, and last the context they belong to. Keep `ctx` at the top.
  std::unique_ptr<OSSL_LIB_CTX, LibCtxDeleter> ctx;
  std::unique_ptr<OSSL_PROVIDER, ProviderDeleter> default_provider;
  std::unique_ptr<OSSL_PROVIDER, ProviderDeleter> legacy_provider;
  std::unique_ptr<EVP_CIPHER, CipherDeleter> rc2;
  std::unique_ptr<EVP_MD, MdDeleter> md5;
  std::string error;

  // Loads in steps and stops at the first that fails, leaving the reason in `error`. Without the
  // default provider nothing is available; without the legacy one only RC2 is missing and the rest
  // still works, which is why Acquire, CreateHash and Rc2Crypt test the pointer they need and not
  // `error`.
  explicit CryptLibrary(const char *module_folder) {
    ctx.reset(OSSL_LIB_CTX_new());
    if (!ctx) {
      error = "OpenSSL library context could not be made";
      return;
    }
    if (module_folder)
      OSSL_PROVIDER_set_default_search_path(ctx.get(), module_folder);
    // Loading any provider explicitly turns off OpenSSL's automatic loading of the default one, so
    // it has to be loaded by name as well.
    default_provider.reset(OSSL_PROVIDER_load(ctx.get(), "default"));
    if (!default_provider) {
      error = "OpenSSL provider \"default\" could not be loaded: no MD5, RSA or random bytes";
      // The error queue belongs to the thread, not to this context; an entry left behind could be
      // taken by other OpenSSL code as its own failure.
      ERR_clear_error();
      return;
    }
    md5.reset(EVP_MD_fetch(ctx.get(), "MD5", nullptr));
    legacy_provider.reset(OSSL_PROVIDER_load(ctx.get(), "legacy"));
    if (!legacy_provider) {
      error = "OpenSSL provider \"legacy\" could not be loaded (ossl-modules/legacy.so): RC2 is unavailable and "
              "quote server logons that use it will fail";
      ERR_clear_error();
      return;
    }
    rc2.reset(EVP_CIPHER_fetch(ctx.get(), "RC2-CBC", nullptr));
    if (!rc2) {
      error = "OpenSSL provider \"legacy\" has no RC2-CBC: RC2 is unavailable";
      ERR_clear_error();
    }
  }
};

const CryptLibrary &Library() {
  // A function-local static: the first caller builds it while callers on other threads wait, and
  // the warning about a missing provider is printed once.
  static const CryptLibrary library = [] {
    CryptLibrary lib(nullptr);
    if (!lib.error.empty())
      std::fprintf(stderr, "platform crypto: %s\n", lib.error.c_str());
    return lib;
  }();
  return library;
}

// ---- Little-endian helpers ---------------------------------------------------

void PutU32(std::string &out, uint32_t v) {
  // Lowest byte first: 1024 (0x400) goes out as 00 04 00 00.
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Reads from the top byte down to undo PutU32. There is no range check: the caller must already
// know that four bytes are present from `at` on.
uint32_t GetU32(std::string_view in, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i)
    v = (v << 8) | static_cast<uint8_t>(in[at + static_cast<size_t>(i)]);
  return v;
}

// Writes 8 bytes: type, version, two zero bytes, then the algorithm. ReadHeader therefore finds
// the algorithm at offset 4, and the importers read their own fields from offset 8.
void PutHeader(std::string &out, uint8_t type, uint32_t alg) {
  out.push_back(static_cast<char>(type));
  out.push_back(static_cast<char>(kBlobVersion));
  out.push_back('\0');
  out.push_back('\0');
  PutU32(out, alg);
}

// Checks the common header; the type is returned through type.
uint32_t ReadHeader(std::string_view blob, uint8_t &type, uint32_t &alg) {
  if (blob.size() < kBlobHeaderSize)
    return kCryptBadLen;
  type = static_cast<uint8_t>(blob[0]);
  if (static_cast<uint8_t>(blob[1]) != kBlobVersion)
    return kCryptBadVersion;
  alg = GetU32(blob, 4);
  return 0;
}

// ---- Key containers ----------------------------------------------------------

struct Container {
  // Empty until GenExchangeKey fills it; GetUserKey reports kCryptNoKey till then. Shared
  // ownership lets a CryptKey outlive the removal or replacement of its container's key.
  std::shared_ptr<EVP_PKEY> exchange;
};

// The named key containers live as long as the library context, as the
// provider's store outlives every handle acquired on it.
struct ContainerStore {
  std::mutex mutex;
  std::map<std::string, Container> containers;
};

ContainerStore &Store() {
  static ContainerStore *store = new ContainerStore; // never destroyed, like the library context
  return *store;
}

// The caller must hold Store().mutex for as long as it uses the reference.
std::map<std::string, Container> &Containers() { return Store().containers; }

// Returns 0 for a valid length, so callers pass any other value on as the error. Lengths are whole
// bytes within the two limits, and one below kRc2MaxBits also needs `allow_short`; without it
// kRc2MaxBits is the single length accepted.
uint32_t ValidRc2Bits(uint32_t bits, bool allow_short) {
  if (bits < kRc2MinBits || bits > kRc2MaxBits || bits % 8 != 0)
    return kCryptBadLen;
  if (bits < kRc2MaxBits && !allow_short)
    return kCryptBadLen;
  return 0;
}

} // namespace

// ---- Keys --------------------------------------------------------------------

struct CryptKey::Impl {
  // Says which fields are in use: `key`, `effective_bits` and `allow_short` for RC2, `rsa` and
  // `has_private` for RSA.
  uint32_t alg = 0;
  // RC2
  std::vector<uint8_t> key;
  // May differ from the length of `key`: RC2's key schedule is limited to this many bits, while
  // `key` keeps all its bytes.
  uint32_t effective_bits = 0;
  bool allow_short = false;
  // RSA
  std::shared_ptr<EVP_PKEY> rsa;
  bool has_private = false;

  // OPENSSL_cleanse is used because a compiler may drop a plain memset on memory that is about to
  // be freed.
  ~Impl() {
    if (!key.empty())
      OPENSSL_cleanse(key.data(), key.size());
  }
};

struct CryptHash::Impl {
  // A member type of its own: a file-local deleter would give Impl a member
  // of internal linkage.
  struct CtxDeleter {
    void operator()(EVP_MD_CTX *p) const { EVP_MD_CTX_free(p); }
  };
  std::unique_ptr<EVP_MD_CTX, CtxDeleter> ctx;
  bool finished = false;
};

namespace {

std::unique_ptr<CryptKey> MakeRc2Key(std::vector<uint8_t> bytes, bool allow_short) {
  auto impl = std::make_unique<CryptKey::Impl>();
  impl->alg = kAlgRc2;
  // Taken before the move below empties `bytes`. 16 bytes give 128 effective bits until
  // SetEffectiveKeyBits changes them.
  impl->effective_bits = static_cast<uint32_t>(bytes.size() * 8);
  impl->key = std::move(bytes);
  impl->allow_short = allow_short;
  return std::make_unique<CryptKey>(std::move(impl));
}

std::unique_ptr<CryptKey> MakeRsaKey(std::shared_ptr<EVP_PKEY> pkey, bool has_private) {
  auto impl = std::make_unique<CryptKey::Impl>();
  impl->alg = kAlgRsaKeyExchange;
  impl->rsa = std::move(pkey);
  impl->has_private = has_private;
  return std::make_unique<CryptKey>(std::move(impl));
}

// Rounds up to whole bytes: 1024 bits give 128, 1025 would give 129.
size_t ModulusBytes(EVP_PKEY *pkey) { return static_cast<size_t>((EVP_PKEY_get_bits(pkey) + 7) / 8); }

// Runs one complete RC2-CBC message with OpenSSL's default padding; nothing carries over to the
// next call. `out` is replaced by a swap only on success, so it keeps its old value after an error
// and `in` may be a view of it.
uint32_t Rc2Crypt(const CryptKey::Impl &key, bool encrypt, std::string_view in, std::string &out) {
  const CryptLibrary &lib = Library();
  if (!lib.rc2)
    return kCryptProviderMissing;
  if (in.size() > static_cast<size_t>(INT_MAX) - 16)
    return kCryptBadLen;
  std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter> ctx(EVP_CIPHER_CTX_new());
  if (!ctx)
    return kCryptNoMemory;
  if (!EVP_CipherInit_ex2(ctx.get(), lib.rc2.get(), nullptr, nullptr, encrypt ? 1 : 0, nullptr)) {
    ERR_clear_error();
    return kCryptFail;
  }
  // Key length and effective length go in before the key: the key schedule
  // is built from both when the key is set.
  size_t key_length = key.key.size();
  size_t effective_bits = key.effective_bits;
  OSSL_PARAM params[] = {OSSL_PARAM_construct_size_t(OSSL_CIPHER_PARAM_KEYLEN, &key_length),
                         OSSL_PARAM_construct_size_t(OSSL_CIPHER_PARAM_RC2_KEYBITS, &effective_bits),
                         OSSL_PARAM_construct_end()};
  const unsigned char iv[8] = {0};
  if (!EVP_CIPHER_CTX_set_params(ctx.get(), params) ||
      !EVP_CipherInit_ex2(ctx.get(), nullptr, key.key.data(), iv, encrypt ? 1 : 0, nullptr)) {
    ERR_clear_error();
    return kCryptFail;
  }
  // Room for one extra block: padding adds 1 to 8 bytes, so 13 bytes encrypt to 16 and 16 bytes to
  // 24.
  std::string result(in.size() + 8, '\0');
  int first = 0;
  int last = 0;
  auto *result_bytes = reinterpret_cast<unsigned char *>(result.data());
  if (!EVP_CipherUpdate(ctx.get(), result_bytes, &first, reinterpret_cast<const unsigned char *>(in.data()),
                        static_cast<int>(in.size())) ||
      !EVP_CipherFinal_ex(ctx.get(), result_bytes + first, &last)) {
    // When decrypting, bad padding from a wrong key or damaged data shows up here; the part
    // already decrypted is wiped.
    ERR_clear_error();
    OPENSSL_cleanse(result.data(), result.size());
    return kCryptBadData;
  }
  result.resize(static_cast<size_t>(first + last));
  out.swap(result);
  return 0;
}

// Builds a public-only RSA key from the layout ExportPublicKeyBlob writes: header, magic, modulus
// bits, exponent, then the modulus, lowest byte first. For 1024 bits that is 8 + 4 + 4 + 4 + 128 =
// 148 bytes, and a blob one byte longer or shorter is refused.
uint32_t ImportPublicKeyBlob(std::string_view blob, uint32_t alg, std::unique_ptr<CryptKey> &out) {
  constexpr size_t kFixed = kBlobHeaderSize + 12;
  if (alg != kAlgRsaKeyExchange)
    return kCryptBadAlgId;
  if (blob.size() < kFixed)
    return kCryptBadLen;
  if (GetU32(blob, 8) != kRsaPublicMagic)
    return kCryptBadPublicKey;
  const uint32_t bits = GetU32(blob, 12);
  const uint32_t exponent = GetU32(blob, 16);
  if (bits < 512 || bits > 16384 || bits % 8 != 0)
    return kCryptBadPublicKey;
  if (blob.size() != kFixed + bits / 8)
    return kCryptBadLen;
  if (exponent < 3 || exponent % 2 == 0)
    return kCryptBadPublicKey;

  const auto *modulus = reinterpret_cast<const unsigned char *>(blob.data() + kFixed);
  BnPtr n(BN_lebin2bn(modulus, static_cast<int>(bits / 8), nullptr));
  BnPtr e(BN_new());
  if (!n || !e || !BN_set_word(e.get(), exponent))
    return kCryptNoMemory;
  // The top bit must be set, so that the declared size is the true one, and a product of two odd
  // primes is odd.
  if (static_cast<uint32_t>(BN_num_bits(n.get())) != bits || !BN_is_odd(n.get()))
    return kCryptBadPublicKey;

  std::unique_ptr<OSSL_PARAM_BLD, ParamBldDeleter> build(OSSL_PARAM_BLD_new());
  if (!build || !OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) ||
      !OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_RSA_E, e.get())) {
    return kCryptNoMemory;
  }
  std::unique_ptr<OSSL_PARAM, ParamDeleter> params(OSSL_PARAM_BLD_to_param(build.get()));
  PkeyCtxPtr ctx(EVP_PKEY_CTX_new_from_name(Library().ctx.get(), "RSA", nullptr));
  EVP_PKEY *raw = nullptr;
  if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) <= 0 ||
      EVP_PKEY_fromdata(ctx.get(), &raw, EVP_PKEY_PUBLIC_KEY, params.get()) <= 0) {
    ERR_clear_error();
    return kCryptBadPublicKey;
  }
  out = MakeRsaKey(std::shared_ptr<EVP_PKEY>(raw, PkeyDeleter()), false);
  return 0;
}

// Unwraps an RC2 key made by ExportSimpleBlob. `unwrap` must be an RSA key with its private part,
// and the blob must carry one RSA block exactly as long as that key's modulus.
uint32_t ImportSimpleBlob(std::string_view blob, uint32_t alg, const CryptKey *unwrap, bool allow_short,
                          std::unique_ptr<CryptKey> &out) {
  constexpr size_t kFixed = kBlobHeaderSize + 4;
  if (alg != kAlgRc2)
    return kCryptBadAlgId;
  if (!unwrap || unwrap->AlgId() != kAlgRsaKeyExchange || !unwrap->HasPrivatePart())
    return kCryptNoKey;
  if (blob.size() < kFixed)
    return kCryptBadLen;
  if (GetU32(blob, 8) != kAlgRsaKeyExchange)
    return kCryptBadAlgId;
  EVP_PKEY *pkey = unwrap->impl().rsa.get();
  const size_t size = ModulusBytes(pkey);
  if (blob.size() != kFixed + size)
    return kCryptBadLen;

  std::vector<unsigned char> wrapped(blob.begin() + kFixed, blob.end());
  // The blob stores the RSA block lowest byte first, while OpenSSL wants the highest first.
  std::reverse(wrapped.begin(), wrapped.end());
  PkeyCtxPtr ctx(EVP_PKEY_CTX_new_from_pkey(Library().ctx.get(), pkey, nullptr));
  std::vector<uint8_t> key(size);
  // Starts as the room available; EVP_PKEY_decrypt lowers it to the real length, for a 16-byte key
  // under 1024-bit RSA from 128 to 16.
  size_t key_size = key.size();
  const bool ok = ctx && EVP_PKEY_decrypt_init(ctx.get()) > 0 &&
                  EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) > 0 &&
                  EVP_PKEY_decrypt(ctx.get(), key.data(), &key_size, wrapped.data(), wrapped.size()) > 0;
  ERR_clear_error();
  if (!ok) {
    OPENSSL_cleanse(key.data(), key.size());
    return kCryptBadData;
  }
  key.resize(key_size);
  // The length is known only after unwrapping, and the sender chose it, so it has to meet the same
  // limits as a generated key.
  const uint32_t bad = ValidRc2Bits(static_cast<uint32_t>(key_size * 8), allow_short);
  if (bad) {
    OPENSSL_cleanse(key.data(), key.size());
    return bad;
  }
  out = MakeRc2Key(std::move(key), allow_short);
  return 0;
}

uint32_t ImportPlainTextKeyBlob(std::string_view blob, uint32_t alg, bool allow_short, std::unique_ptr<CryptKey> &out) {
  constexpr size_t kFixed = kBlobHeaderSize + 4;
  if (alg != kAlgRc2)
    return kCryptBadAlgId;
  if (blob.size() < kFixed)
    return kCryptBadLen;
  const uint32_t size = GetU32(blob, 8);
  if (blob.size() != kFixed + size)
    return kCryptBadLen;
  const uint32_t bad = ValidRc2Bits(size * 8, allow_short);
  if (bad)
    return bad;
  out = MakeRc2Key(std::vector<uint8_t>(blob.begin() + kFixed, blob.end()), allow_short);
  return 0;
}

} // namespace

std::string CryptLibraryError() { return Library().error; }

bool CryptRc2Available() { return Library().rc2 != nullptr; }

uint32_t CryptRandomBytes(void *buffer, size_t count) {
  // Zero bytes succeed at once, before the provider check, so `buffer` may then be null.
  if (count == 0)
    return 0;
  const CryptLibrary &lib = Library();
  if (!lib.default_provider)
    return kCryptProviderMissing;
  if (RAND_bytes_ex(lib.ctx.get(), static_cast<unsigned char *>(buffer), count, 0) != 1) {
    ERR_clear_error();
    return kCryptFail;
  }
  return 0;
}

void CryptWipe(void *buffer, size_t count) { OPENSSL_cleanse(buffer, count); }

// ---- Provider ----------------------------------------------------------------

uint32_t CryptProvider::Acquire(const std::string &container, uint32_t flags, std::unique_ptr<CryptProvider> &out) {
  out.reset();
  if (flags & ~(kCryptNewKeyset | kCryptDeleteKeyset))
    return kCryptBadFlags;
  if ((flags & kCryptNewKeyset) && (flags & kCryptDeleteKeyset))
    return kCryptBadFlags;
  if (!Library().default_provider)
    return kCryptProviderMissing;

  std::lock_guard<std::mutex> lock(Store().mutex);
  auto &containers = Containers();
  auto it = containers.find(container);
  // Three ways in: delete removes the container and yields no provider, new requires that the name
  // is free, and no flag requires that it exists.
  if (flags & kCryptDeleteKeyset) {
    if (it == containers.end())
      return kCryptBadKeyset;
    // Keys already handed out share ownership of the RSA key and go on working; other providers on
    // this container get kCryptBadKeyset from GetUserKey.
    containers.erase(it);
    return 0;
  }
  if (flags & kCryptNewKeyset) {
    if (it != containers.end())
      return kCryptExists;
    containers.emplace(container, Container{});
  } else if (it == containers.end()) {
    return kCryptBadKeyset;
  }
  out.reset(new (std::nothrow) CryptProvider(container));
  return out ? 0 : kCryptNoMemory;
}

CryptProvider::~CryptProvider() = default;

uint32_t CryptProvider::GetUserKey(uint32_t key_spec, std::unique_ptr<CryptKey> &out) const {
  if (key_spec != kKeySpecExchange)
    return kCryptBadType;
  std::lock_guard<std::mutex> lock(Store().mutex);
  auto it = Containers().find(m_container);
  if (it == Containers().end())
    return kCryptBadKeyset;
  if (!it->second.exchange)
    return kCryptNoKey;
  out = MakeRsaKey(it->second.exchange, true);
  return 0;
}

uint32_t CryptProvider::GenExchangeKey(std::unique_ptr<CryptKey> &out, uint32_t bits) {
  if (bits < 1024 || bits > 16384 || bits % 8 != 0)
    return kCryptBadLen;
  const CryptLibrary &lib = Library();
  // Generation is slow, so it runs before the lock is taken and other threads can use their
  // containers meanwhile.
  EVP_PKEY *raw = EVP_PKEY_Q_keygen(lib.ctx.get(), nullptr, "RSA", static_cast<size_t>(bits));
  if (!raw) {
    ERR_clear_error();
    return kCryptFail;
  }
  std::shared_ptr<EVP_PKEY> pkey(raw, PkeyDeleter());
  std::lock_guard<std::mutex> lock(Store().mutex);
  auto it = Containers().find(m_container);
  // The container may have been deleted since Acquire; the new key is then freed and `out` is left
  // alone.
  if (it == Containers().end())
    return kCryptBadKeyset;
  it->second.exchange = pkey;
  out = MakeRsaKey(pkey, true);
  return 0;
}

uint32_t CryptProvider::GenRc2Key(uint32_t bits, std::unique_ptr<CryptKey> &out) const {
  const uint32_t bad = ValidRc2Bits(bits, m_allowShortRc2);
  if (bad)
    return bad;
  if (!CryptRc2Available())
    return kCryptProviderMissing;
  std::vector<uint8_t> key(bits / 8);
  const uint32_t rc = CryptRandomBytes(key.data(), key.size());
  if (rc)
    return rc;
  out = MakeRc2Key(std::move(key), m_allowShortRc2);
  return 0;
}

// Reads the common header, then picks the importer by the type byte. `unwrap` matters only for a
// simple blob. Both RC2 forms are turned down early when RC2 is unavailable; the public-key form
// does not need it.
uint32_t CryptProvider::ImportKey(std::string_view blob, const CryptKey *unwrap, std::unique_ptr<CryptKey> &out) const {
  uint8_t type = 0;
  uint32_t alg = 0;
  const uint32_t rc = ReadHeader(blob, type, alg);
  if (rc)
    return rc;
  switch (type) {
  case kPublicKeyBlob:
    return ImportPublicKeyBlob(blob, alg, out);
  case kSimpleBlob:
    if (!CryptRc2Available())
      return kCryptProviderMissing;
    return ImportSimpleBlob(blob, alg, unwrap, m_allowShortRc2, out);
  case kPlainTextKeyBlob:
    if (!CryptRc2Available())
      return kCryptProviderMissing;
    return ImportPlainTextKeyBlob(blob, alg, m_allowShortRc2, out);
  default:
    return kCryptBadType;
  }
}

uint32_t CryptProvider::CreateHash(uint32_t alg, std::unique_ptr<CryptHash> &out) const {
  if (alg != kAlgMd5)
    return kCryptBadAlgId;
  const CryptLibrary &lib = Library();
  if (!lib.md5)
    return kCryptProviderMissing;
  auto impl = std::make_unique<CryptHash::Impl>();
  impl->ctx.reset(EVP_MD_CTX_new());
  if (!impl->ctx)
    return kCryptNoMemory;
  if (!EVP_DigestInit_ex2(impl->ctx.get(), lib.md5.get(), nullptr)) {
    ERR_clear_error();
    return kCryptFail;
  }
  out = std::make_unique<CryptHash>(std::move(impl));
  return 0;
}

uint32_t CryptProvider::GenRandom(size_t count, std::string &out) const {
  std::string bytes(count, '\0');
  const uint32_t rc = CryptRandomBytes(bytes.data(), count);
  if (rc)
    return rc;
  out.swap(bytes);
  return 0;
}

// ---- Key operations ----------------------------------------------------------

CryptKey::CryptKey(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
CryptKey::~CryptKey() = default;

uint32_t CryptKey::AlgId() const { return m_impl->alg; }

uint32_t CryptKey::KeyBits() const {
  if (m_impl->alg == kAlgRc2)
    return static_cast<uint32_t>(m_impl->key.size() * 8);
  return static_cast<uint32_t>(EVP_PKEY_get_bits(m_impl->rsa.get()));
}

uint32_t CryptKey::EffectiveKeyBits() const { return m_impl->alg == kAlgRc2 ? m_impl->effective_bits : 0; }

bool CryptKey::HasPrivatePart() const { return m_impl->alg == kAlgRsaKeyExchange && m_impl->has_private; }

// The key bytes stay as they are; the new value takes effect when the next Encrypt or Decrypt
// builds its key schedule. The upper limit here is 1024 rather than kRc2MaxBits, and unlike in
// ValidRc2Bits the number need not be a multiple of 8.
uint32_t CryptKey::SetEffectiveKeyBits(uint32_t bits) {
  if (m_impl->alg != kAlgRc2)
    return kCryptBadType;
  if (bits < kRc2MinBits || bits > 1024)
    return kCryptBadData;
  if (bits < kRc2MaxBits && !m_impl->allow_short)
    return kCryptBadData;
  m_impl->effective_bits = bits;
  return 0;
}

uint32_t CryptKey::Encrypt(std::string_view plain, std::string &out) const {
  if (m_impl->alg != kAlgRc2)
    return kCryptBadType;
  return Rc2Crypt(*m_impl, true, plain, out);
}

uint32_t CryptKey::Decrypt(std::string_view cipher, std::string &out) const {
  if (m_impl->alg != kAlgRc2)
    return kCryptBadType;
  // Padded ciphertext is never empty and fills whole 8-byte blocks, so other lengths are refused
  // before OpenSSL sees them.
  if (cipher.empty() || cipher.size() % 8 != 0)
    return kCryptBadLen;
  return Rc2Crypt(*m_impl, false, cipher, out);
}

uint32_t CryptKey::ExportPublicKeyBlob(std::string &out) const {
  if (m_impl->alg != kAlgRsaKeyExchange)
    return kCryptBadType;
  EVP_PKEY *pkey = m_impl->rsa.get();
  BIGNUM *raw_n = nullptr;
  BIGNUM *raw_e = nullptr;
  const bool got = EVP_PKEY_get_bn_param(pkey, OSSL_PKEY_PARAM_RSA_N, &raw_n) &&
                   EVP_PKEY_get_bn_param(pkey, OSSL_PKEY_PARAM_RSA_E, &raw_e);
  // Both pointers are taken over before `got` is tested, so the first number is freed even when
  // the second could not be read.
  BnPtr n(raw_n);
  BnPtr e(raw_e);
  ERR_clear_error();
  if (!got)
    return kCryptFail;
  // The blob has 32 bits for the exponent, so a larger one cannot be written; the common 65537
  // needs 17.
  if (BN_num_bits(e.get()) > 32)
    return kCryptBadKey;
  const uint32_t bits = static_cast<uint32_t>(EVP_PKEY_get_bits(pkey));
  const size_t size = ModulusBytes(pkey);
  std::string blob;
  PutHeader(blob, kPublicKeyBlob, kAlgRsaKeyExchange);
  PutU32(blob, kRsaPublicMagic);
  PutU32(blob, bits);
  PutU32(blob, static_cast<uint32_t>(BN_get_word(e.get())));
  const size_t at = blob.size();
  blob.resize(at + size);
  if (BN_bn2lebinpad(n.get(), reinterpret_cast<unsigned char *>(blob.data() + at), static_cast<int>(size)) < 0) {
    return kCryptFail;
  }
  out.swap(blob);
  return 0;
}

// Wraps this RC2 key for the holder of the private part of `exchange`; the public part is enough
// here. The effective bits do not travel in the blob: ImportSimpleBlob derives them from the key's
// length, so a different value must be set again on the other side.
uint32_t CryptKey::ExportSimpleBlob(const CryptKey &exchange, std::string &out) const {
  if (m_impl->alg != kAlgRc2 || exchange.AlgId() != kAlgRsaKeyExchange)
    return kCryptBadKey;
  EVP_PKEY *pkey = exchange.impl().rsa.get();
  PkeyCtxPtr ctx(EVP_PKEY_CTX_new_from_pkey(Library().ctx.get(), pkey, nullptr));
  std::vector<unsigned char> wrapped(ModulusBytes(pkey));
  size_t wrapped_size = wrapped.size();
  const bool ok =
      ctx && EVP_PKEY_encrypt_init(ctx.get()) > 0 && EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) > 0 &&
      EVP_PKEY_encrypt(ctx.get(), wrapped.data(), &wrapped_size, m_impl->key.data(), m_impl->key.size()) > 0;
  ERR_clear_error();
  if (!ok || wrapped_size != wrapped.size())
    return kCryptFail;
  std::reverse(wrapped.begin(), wrapped.end());
  std::string blob;
  PutHeader(blob, kSimpleBlob, kAlgRc2);
  PutU32(blob, kAlgRsaKeyExchange);
  blob.append(reinterpret_cast<const char *>(wrapped.data()), wrapped.size());
  out.swap(blob);
  return 0;
}

// ---- Hash --------------------------------------------------------------------

CryptHash::CryptHash(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
CryptHash::~CryptHash() = default;

// May be called repeatedly; the pieces form one stream, so "ab" followed by "c" hashes like "abc".
uint32_t CryptHash::HashData(std::string_view data) {
  if (m_impl->finished)
    return kCryptBadHashState;
  if (!EVP_DigestUpdate(m_impl->ctx.get(), data.data(), data.size())) {
    ERR_clear_error();
    return kCryptFail;
  }
  return 0;
}

// Closes the hash for good: a second call, or HashData after it, returns kCryptBadHashState. For
// MD5 `out` gets 16 raw bytes, not hex digits.
uint32_t CryptHash::GetHashValue(std::string &out) {
  if (m_impl->finished)
    return kCryptBadHashState;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (!EVP_DigestFinal_ex(m_impl->ctx.get(), digest, &size)) {
    ERR_clear_error();
    return kCryptFail;
  }
  m_impl->finished = true;
  out.assign(reinterpret_cast<const char *>(digest), size);
  return 0;
}

// ---- Test seams (platform/crypto/testing) -----------------------------------

void ForgetCryptContainers() {
  std::lock_guard<std::mutex> lock(Store().mutex);
  Containers().clear();
}

std::string ProbeCryptProviders(const std::string &module_folder) {
  // Has a context of its own, so a folder without the legacy module can be tried without
  // disturbing the one Library() holds.
  const CryptLibrary probe(module_folder.c_str());
  return probe.error;
}

} // namespace plat
