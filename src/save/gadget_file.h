// The common base of the two records that live on disk, and the bytes every record image starts with.
//
// A record image starts with a 32-bit tag that the writer stores and the reader ignores, then the
// invalid flag: 0 in every written file, set by the reader while it checks a file and left set
// when the file is rejected.
#pragma once

#include <cstddef>  // size_t offsets

namespace qel {

inline constexpr size_t kRecordTagOffset = 0;
inline constexpr size_t kRecordInvalidOffset = 4;

class GadgetFileBase {
 public:
  virtual ~GadgetFileBase() = default;
  // Puts the record back to the defaults of a fresh start (each record says what it keeps).
  virtual void Reset() = 0;
};

}  // namespace qel
