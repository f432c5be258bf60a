/*
 * Tests the SHA-256 code against NIST test vectors, both through the one-call Sha256Hex and
 * through the incremental GflSHA256 object. With the object, Add may be called any number of
 * times, Finish closes the message, and HexDigest then yields the lowercase hex digest.
 */
#include "save/sha256.h"

#include <gtest/gtest.h>

#include <algorithm>  // std::min for piece sizes
#include <string>     // messages and digests

namespace qel {
namespace {

struct Vector {
  const char* name;
  std::string message;
  const char* digest;
};

const Vector kNistVectors[] = {
    {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"448 bits", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"million a", std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
};

TEST(GflSHA256, NistVectorsInOneCall) {
  for (const Vector& v : kNistVectors) {
    EXPECT_EQ(Sha256Hex(v.message.data(), v.message.size()), v.digest) << v.name;
  }
}

// Feeding the message in pieces that straddle block boundaries must not change the digest.
TEST(GflSHA256, NistVectorsInPieces) {
  // Piece sizes sit around the 64-byte block: 55 is the longest tail that still fits the padding
  // byte and 8-byte length (64 - 1 - 8), while 63, 64 and 65 straddle the boundary.
  for (const size_t piece : {size_t(1), size_t(55), size_t(63), size_t(64), size_t(65), size_t(1000)}) {
    for (const Vector& v : kNistVectors) {
      GflSHA256 sha;
      for (size_t at = 0; at < v.message.size(); at += piece) {
        sha.Add(v.message.data() + at, std::min(piece, v.message.size() - at));
      }
      sha.Finish();
      EXPECT_EQ(sha.HexDigest(), v.digest) << v.name << " in pieces of " << piece;
    }
  }
}

TEST(GflSHA256, ResetForgetsEarlierBytes) {
  GflSHA256 sha;
  sha.Add("xyz", 3);
  sha.Reset();
  sha.Add("abc", 3);
  sha.Finish();
  // This matches the digest of "abc" alone, so nothing of "xyz" survived Reset.
  EXPECT_EQ(sha.HexDigest(), kNistVectors[1].digest);
}

}  // namespace
}  // namespace qel
