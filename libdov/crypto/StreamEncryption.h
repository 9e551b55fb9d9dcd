#pragma once
// Link encryption of a FlipFlop session and the cutting of the received byte
// stream into frames. It sits between the socket and the session: the
// transport feeds it received bytes (DecryptFrames) and gets every complete
// frame back in plain form through OnReceive; before sending, it asks for a
// plain frame to be enciphered (EncryptFrame) once the link is encrypted.
//
// Frames: a marker, "#$FF" (plain payload) or "#$FE" (enciphered payload),
// four decimal digits of total length (header included, at most 9999), then
// the payload. Enciphered payloads use cipher id 3 under the link key
// (SessionKeys.h), which must equal the router's.
//
// Pure bytes in, bytes out: no socket, no timer. One thread, like the session.
// The cipher toolbox is a private base: the link's owners see frames, never
// the toolbox's own operations (LinkCipher is there for the rare caller that
// must reach the cipher itself).
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "libdov/crypto/QelEncryptionAlgorithms.h"
#include "libdov/settings/SessionKeys.h"

namespace dov {

class CStreamEncryption : private CQelEncryptionAlgorithms {
public:
  // Where complete plain frames go when the receive target is not
  // overridden; frame[length] is a zero byte.
  using FrameTarget = std::function<void(const char *frame, size_t length)>;

  static constexpr size_t kHeaderSize = 8;
  static constexpr size_t kMaxFrameSize = 9999;
  static constexpr size_t kMaxPayloadSize = kMaxFrameSize - kHeaderSize; // 9991
  // Id 3 adds a 4-byte salt and a check byte to every payload.
  static constexpr size_t kCipherOverhead = 5;
  static constexpr size_t kMaxEncipheredPayloadSize = kMaxPayloadSize - kCipherOverhead; // 9986
  static constexpr const char *kPlainMarker = "#$FF";
  static constexpr const char *kEncipheredMarker = "#$FE";

  // Plain link, empty buffer, id 3 under the link key from the settings.
  CStreamEncryption();
  explicit CStreamEncryption(KeyWords link_key);
  CStreamEncryption(KeyWords link_key, FrameTarget target);
  ~CStreamEncryption() override;

  // Whether a session payload of this many bytes fits one enciphered frame.
  // The session refuses longer messages before it queues them: an encrypted
  // link could never send them.
  static bool FitsEncipheredFrame(size_t payload_size);
  // Whether it fits a frame on this link as the link stands now.
  bool FitsFrame(size_t payload_size) const;

  // marker, "%04d" of payload size plus 8, payload. False for an empty
  // payload or one above 9991 bytes.
  static bool FrameMessage(std::string_view payload, std::string &out, bool enciphered);
  // The total length in a frame header: the four characters at offsets 4 to
  // 7 as a decimal number; 0 when they are not four digits or missing.
  static size_t ReadFrameLength(std::string_view frame);

  // Enciphers the payload of a plain frame into a "#$FE" frame. False when
  // the length field reads 8 or less or beyond the bytes given, when no
  // cipher is selected or it fails, or when the ciphertext would not fit.
  bool EncryptFrame(std::string_view plain_frame, std::string &out_frame);

  // Appends received bytes and delivers every complete frame, in order and
  // in plain form, to OnReceive. Bytes that start no frame (no marker, or a
  // length field that is not a number of at least 8) are skipped up to the
  // next marker with a log line. False on a frame that cannot be accepted
  // (an enciphered frame on a plain link, a payload that does not decipher);
  // the transport then drops the connection, and Reset empties the buffer.
  bool DecryptFrames(const char *bytes, size_t count);

  // Passes one plain frame on, as a zero-terminated copy.
  bool On_Receive(const char *frame, size_t length);

  // The session's version decision: every frame sent from now on is
  // enciphered, and enciphered frames are accepted.
  void EncryptLink(const std::string &remote_user_id);
  // Back to a plain link with an empty buffer (every connection reset).
  void Reset(const std::string &remote_user_id);

  bool IsLinkEncrypted() const { return m_linkEncrypted; }
  // True only while OnReceive runs with a frame that came as "#$FF" on an
  // encrypted link: the session decides what such a frame may carry (its
  // own control messages may, data may not).
  bool FrameArrivedInClear() const { return m_arrivedInClear; }
  // Received bytes not yet cut into a frame.
  size_t GetBufferedSize() const { return m_buffer.size() - m_readPos; }

  // The receive target: one complete plain frame; frame[length] is a zero
  // byte. It may call Reset or DecryptFrames again (a message box running the
  // loop); frames keep their order either way. The transport overrides it;
  // otherwise frames go to the target given at construction (none: dropped).
  virtual void OnReceive(const char *frame, size_t length);

  // The link's cipher (id 3 under the link key).
  dov::CQelEncryptionAlgorithms &LinkCipher() { return *this; }
  const dov::CQelEncryptionAlgorithms &LinkCipher() const { return *this; }

private:
  bool DeliverFrame(std::string frame, bool in_clear = false);
  bool Deliver(std::string &frame);
  // An enciphered frame on an encrypted link, read where it lies.
  bool DeliverEnciphered(std::string_view frame);
  bool Refuse(const char *why, size_t length);
  // Skips the bytes at the read position up to the next frame marker (or
  // all but a marker's first bytes when none is in yet), with a log line.
  void SkipToNextMarker(const char *why, size_t length);

  FrameTarget m_target;
  bool m_linkEncrypted = false;
  bool m_arrivedInClear = false;
  std::string m_buffer;
  size_t m_readPos = 0; // m_buffer before this offset is already delivered
};

} // namespace dov
