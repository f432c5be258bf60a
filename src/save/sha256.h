// SHA-256 (FIPS 180-4) of the record bytes: the damage and tampering check of every record file.
//
// No key or salt enters it; it only proves that the record image was not changed since it was
// written. The hex digest is the eight state words, each printed as "%08x", which is the usual
// lowercase big-endian form of the digest.
#pragma once

#include <cstddef>  // size_t
#include <cstdint>  // fixed-width state words
#include <string>   // the hex digest

namespace qel {

class GflSHA256 {
 public:
  GflSHA256() { Reset(); }
  GflSHA256(const GflSHA256&) = default;
  GflSHA256& operator=(const GflSHA256&) = default;

  // The virtual operations keep this order: destroy, reset, add, finish, hex digest.
  virtual ~GflSHA256() = default;
  // Loads the standard initial hash values and forgets every byte added so far.
  virtual void Reset();
  // Feeds `length` more message bytes.
  virtual void Add(const void* data, size_t length);
  // Appends the padding and the 64-bit bit count; afterwards the state words are the digest.
  virtual void Finish();
  // The 64 lowercase hexadecimal characters of the eight state words (valid after Finish).
  virtual std::string HexDigest() const;

 private:
  void Compress(const uint8_t block[64]);

  uint32_t state_[8];
  uint8_t block_[64];
  size_t blockFill_ = 0;
  uint64_t totalBytes_ = 0;
};

// The hex digest of one buffer in a single call.
std::string Sha256Hex(const void* data, size_t length);

}  // namespace qel
