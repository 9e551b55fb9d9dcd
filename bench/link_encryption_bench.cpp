// Link encryption of the router sessions: every message of the trading day
// is cut from the stream and deciphered here, and every order is enciphered.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "libdov/crypto/QelEncryptionAlgorithms.h"
#include "libdov/crypto/StreamEncryption.h"
#include "libdov/settings/SessionKeys.h"

namespace {

// A link whose receive target only counts.
struct CountingLink {
  size_t bytes = 0;
  size_t frames = 0;
  dov::CStreamEncryption link{dov::kDefaultLinkKeyWords, [this](const char *frame, size_t length) {
                                benchmark::DoNotOptimize(frame);
                                bytes += length;
                                ++frames;
                              }};
};

// About 64 KB of frames of one payload size, as the router would send them.
std::string MakeStream(size_t payload_size, bool encrypted) {
  CountingLink sender;
  sender.link.EncryptLink("");
  std::string stream;
  int number = 1;
  while (stream.size() < 64 * 1024) {
    std::string payload = std::to_string(number++) + "\n";
    payload.resize(payload_size, 'q');
    std::string plain;
    dov::CStreamEncryption::FrameMessage(payload, plain, false);
    std::string frame;
    if (encrypted) {
      sender.link.EncryptFrame(plain, frame);
    } else {
      frame = plain;
    }
    stream += frame;
  }
  return stream;
}

// The transport reads at most 4095 bytes per event.
void Reassemble(benchmark::State &state, bool encrypted) {
  const std::string stream = MakeStream(static_cast<size_t>(state.range(0)), encrypted);
  CountingLink receiver;
  receiver.link.EncryptLink("");
  for (auto _ : state) {
    for (size_t at = 0; at < stream.size(); at += 4095) {
      const size_t n = std::min<size_t>(4095, stream.size() - at);
      if (!receiver.link.DecryptFrames(stream.data() + at, n))
        state.SkipWithError("frame refused");
    }
  }
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(stream.size()) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate, benchmark::Counter::kIs1024);
  state.counters["frames"] = benchmark::Counter(static_cast<double>(receiver.frames), benchmark::Counter::kIsRate);
}

void BM_ReassembleEncipheredFrames(benchmark::State &state) { Reassemble(state, true); }
void BM_ReassemblePlainFrames(benchmark::State &state) { Reassemble(state, false); }

dov::CQelEncryptionAlgorithms &Id3() {
  static dov::CQelEncryptionAlgorithms cipher;
  static const bool ready = cipher.SetAlgorithm(3, dov::kDefaultLinkKeyWords.a, dov::kDefaultLinkKeyWords.b);
  (void)ready;
  return cipher;
}

// 100 bytes goes through the key table; 4000 bytes is beyond it and makes
// its generator words per message.
void BM_Id3Encrypt(benchmark::State &state) {
  const std::string plain(static_cast<size_t>(state.range(0)), 'o');
  std::string cipher;
  for (auto _ : state) {
    if (!Id3().Encrypt(plain, cipher))
      state.SkipWithError("encrypt failed");
    benchmark::DoNotOptimize(cipher.data());
  }
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(plain.size()) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate, benchmark::Counter::kIs1024);
}

// Four journal records of a socket read (240 to 270 bytes), enciphered one
// after another (inTurn:1) or together (inTurn:0), as the journal does.
void BM_Id3EncryptFour(benchmark::State &state) {
  const bool in_turn = state.range(0) != 0;
  const std::vector<std::string> texts = {std::string(240, 'a'), std::string(250, 'b'), std::string(260, 'c'),
                                          std::string(270, 'd')};
  const std::vector<std::string_view> plains(texts.begin(), texts.end());
  std::vector<std::string> ciphers(texts.size());
  for (auto _ : state) {
    bool ok = true;
    if (in_turn) {
      for (size_t i = 0; i < plains.size(); ++i)
        ok = Id3().Encrypt(plains[i], ciphers[i]) && ok;
    } else {
      ok = Id3().EncryptEach(plains, ciphers);
    }
    if (!ok)
      state.SkipWithError("encrypt failed");
    benchmark::DoNotOptimize(ciphers.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}

void BM_Id3Decrypt(benchmark::State &state) {
  const std::string plain(static_cast<size_t>(state.range(0)), 'o');
  std::string cipher;
  Id3().Encrypt(plain, cipher);
  std::string back;
  for (auto _ : state) {
    if (!Id3().Decrypt(cipher, back))
      state.SkipWithError("decrypt failed");
    benchmark::DoNotOptimize(back.data());
  }
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(plain.size()) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate, benchmark::Counter::kIs1024);
}

} // namespace

BENCHMARK(BM_ReassembleEncipheredFrames)->Arg(100)->Arg(1000)->Arg(4000);
BENCHMARK(BM_ReassemblePlainFrames)->Arg(100)->Arg(1000)->Arg(4000);
BENCHMARK(BM_Id3Encrypt)->Arg(100)->Arg(4000);
BENCHMARK(BM_Id3EncryptFour)->ArgName("inTurn")->Arg(1)->Arg(0);
BENCHMARK(BM_Id3Decrypt)->Arg(100)->Arg(4000);
