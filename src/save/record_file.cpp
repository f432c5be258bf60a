#include "save/record_file.h"

#include <fcntl.h>     // open flags
#include <sys/stat.h>  // mkdir, stat
#include <unistd.h>    // read, write, fsync, close, unlink

#include <cerrno>   // errno after failed calls
#include <cstdio>   // rename
#include <cstring>  // memcpy, memcmp

#include "save/gadget_file.h"
#include "save/sha256.h"

namespace qel {
namespace {

// ---- little-endian integers ----------------------------------------------------------------

void PutInt32(char* out, int32_t value) {
  const auto bits = uint32_t(value);
  for (int i = 0; i < 4; ++i) out[i] = char(uint8_t(bits >> (8 * i)));
}

int32_t GetInt32(const uint8_t in[4]) {
  return int32_t(uint32_t(in[0]) | (uint32_t(in[1]) << 8) | (uint32_t(in[2]) << 16) | (uint32_t(in[3]) << 24));
}

// ---- where the reader's bytes come from ----------------------------------------------------

// Sequential reads that report a short read as false (the bytes that did arrive stay in place,
// as they would with a plain file read).
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual bool Read(void* out, size_t count) = 0;
  virtual bool Failed() const { return false; }  // an I/O error, not just the end of the data
};

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool Read(void* out, size_t count) override {
    const size_t available = bytes_.size() - position_;
    const size_t take = count < available ? count : available;
    if (take > 0) std::memcpy(out, bytes_.data() + position_, take);
    position_ += take;
    return take == count;
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
};

class FileSource final : public ByteSource {
 public:
  explicit FileSource(int fd) : fd_(fd) {}
  bool Read(void* out, size_t count) override {
    auto* bytes = static_cast<uint8_t*>(out);
    while (count > 0) {
      const ssize_t got = ::read(fd_, bytes, count);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) failed_ = true;
      if (got <= 0) return false;
      bytes += got;
      count -= size_t(got);
    }
    return true;
  }
  bool Failed() const override { return failed_; }

 private:
  int fd_;
  bool failed_ = false;
};

// ---- reading -------------------------------------------------------------------------------

void SetInvalidFlag(void* record, int32_t length, bool invalid) {
  if (length > int32_t(kRecordInvalidOffset)) static_cast<uint8_t*>(record)[kRecordInvalidOffset] = invalid ? 1 : 0;
}

bool InvalidFlagSet(const void* record, int32_t length) {
  return length > int32_t(kRecordInvalidOffset) && static_cast<const uint8_t*>(record)[kRecordInvalidOffset] != 0;
}

bool DigestMatches(const void* record, int32_t length, const char* stored, int32_t storedLength) {
  if (storedLength != kRecordDigestLength) return false;
  const std::string digest = Sha256Hex(record, size_t(length));
  return std::memcmp(digest.data(), stored, size_t(kRecordDigestLength)) == 0;
}

// Reads the file in order and stops at the first thing that is wrong. The whole header is judged
// before the image is read, so a file of another kind, release or size never lands on the record;
// only an image whose digest or invalid flag is wrong has already been read over it.
RecordStatus ReadAndCheck(ByteSource& source, void* record, int32_t length, std::string_view magic) {
  std::string fileMagic(magic.size(), '\0');
  uint8_t number[4];
  char digest[kRecordDigestLength];
  const auto shortOrFailed = [&source] {
    return source.Failed() ? RecordStatus::kUnreadable : RecordStatus::kShortHeader;
  };

  if (!source.Read(fileMagic.data(), fileMagic.size())) return shortOrFailed();
  if (fileMagic != magic) return RecordStatus::kWrongMagic;
  if (!source.Read(number, 4)) return shortOrFailed();
  const int32_t digestLength = GetInt32(number);
  if (digestLength < 0 || digestLength > kRecordDigestLength) return RecordStatus::kBadDigestLength;
  if (!source.Read(digest, size_t(digestLength))) return shortOrFailed();
  if (!source.Read(number, 4)) return shortOrFailed();
  if (GetInt32(number) != length) return RecordStatus::kBadRecordLength;
  if (!source.Read(record, size_t(length))) {
    return source.Failed() ? RecordStatus::kUnreadable : RecordStatus::kShortRecord;
  }

  if (!DigestMatches(record, length, digest, digestLength)) return RecordStatus::kWrongDigest;
  // A written file always carries 0 here; anything else means the image was made invalid.
  if (InvalidFlagSet(record, length)) return RecordStatus::kFlaggedInvalid;
  return RecordStatus::kValid;
}

RecordStatus ReadWithInvalidFlag(ByteSource& source, void* record, int32_t length, std::string_view magic) {
  SetInvalidFlag(record, length, false);
  const RecordStatus status = ReadAndCheck(source, record, length, magic);
  if (status != RecordStatus::kValid) SetInvalidFlag(record, length, true);
  return status;
}

// ---- writing -------------------------------------------------------------------------------

bool WriteAll(int fd, const char* bytes, size_t count) {
  while (count > 0) {
    const ssize_t put = ::write(fd, bytes, count);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes += put;
    count -= size_t(put);
  }
  return true;
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes a rename or a new entry in `dir` durable. File systems that cannot sync a directory
// (EINVAL) have nothing more to make durable.
bool SyncDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
  return (::close(fd) == 0) && synced;
}

// The complete new file goes to the temporary name and reaches the disk before the rename. The
// temporary file is always a new file: a stale one is removed first, and a link planted under its
// name is removed, never followed, so the write cannot land anywhere but in the record folder.
bool WriteTemporaryFile(const std::string& temporary, std::string_view bytes) {
  ::unlink(temporary.c_str());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  return (::close(fd) == 0) && written;
}

bool EnsureDirectory(const std::string& dir) {
  if (::mkdir(dir.c_str(), 0755) == 0) return SyncDirectory(DirectoryOf(dir));
  struct stat info {};
  return errno == EEXIST && ::stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string JoinPath(std::string_view base, std::string_view name) {
  if (base.empty()) return std::string(name);
  std::string path(base);
  if (path.back() != '/') path += '/';
  path += name;
  return path;
}

void ShowWriteOutcome(Platform& platform, WriteOutcome outcome) {
  const std::string_view text = WriteOutcomeText(outcome);
  if (text.empty()) return;
  platform.MessageBox(platform.Utf8ToSjis(text), platform.Utf8ToSjis(kWriteFailedCaption), MessageButtons::kOk);
}

}  // namespace

bool WriteNewFile(const std::string& path, std::string_view bytes) { return WriteTemporaryFile(path, bytes); }

bool ReadRecordSizedFile(const std::string& path, int64_t size, std::string* bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size == size;
  if (ok) {
    bytes->assign(size_t(size), '\0');
    int64_t got = 0;
    while (got < size) {
      const ssize_t n = ::read(fd, bytes->data() + got, size_t(size - got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += n;
    }
    ok = got == size;
  }
  ::close(fd);
  return ok;
}

const char* RecordStatusText(RecordStatus status) {
  switch (status) {
    case RecordStatus::kValid: return "valid";
    case RecordStatus::kMissing: return "file not found";
    case RecordStatus::kNoFolder: return "no such file: a part of the save folder's path is a file, not a folder";
    case RecordStatus::kUnreadable: return "file cannot be read";
    case RecordStatus::kShortHeader: return "file ends inside its header";
    case RecordStatus::kBadDigestLength: return "digest length is negative or above 64";
    case RecordStatus::kBadRecordLength: return "record length is not the record's size";
    case RecordStatus::kShortRecord: return "file ends inside the record image";
    case RecordStatus::kWrongMagic: return "wrong magic";
    case RecordStatus::kWrongDigest: return "digest does not match the record";
    case RecordStatus::kFlaggedInvalid: return "record image is marked invalid";
  }
  return "unknown status";
}

RecordStatus ParseRecord(std::span<const uint8_t> file, void* record, int32_t length, std::string_view magic) {
  MemorySource source(file);
  return ReadWithInvalidFlag(source, record, length, magic);
}

int OpenRecordForReading(const std::string& path) {
  // Non-blocking, so that opening a FIFO without a writer returns at once instead of waiting.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

RecordStatus ReadRecordFile(const std::string& path, void* record, int32_t length, std::string_view magic) {
  SetInvalidFlag(record, length, true);
  const int fd = OpenRecordForReading(path);
  if (fd < 0) {
    if (errno == ENOENT) return RecordStatus::kMissing;
    return errno == ENOTDIR ? RecordStatus::kNoFolder : RecordStatus::kUnreadable;
  }
  FileSource source(fd);
  const RecordStatus status = ReadWithInvalidFlag(source, record, length, magic);
  ::close(fd);
  return status;
}

std::string EncodeRecordFile(const void* record, int32_t length, std::string_view magic) {
  const size_t header = size_t(RecordHeaderSize(magic));
  std::string file(header + size_t(length), '\0');
  std::memcpy(file.data(), magic.data(), magic.size());
  PutInt32(file.data() + magic.size(), kRecordDigestLength);
  PutInt32(file.data() + magic.size() + 4 + kRecordDigestLength, length);
  std::memcpy(file.data() + header, record, size_t(length));
  // Every written image says "valid", whatever the record in memory holds there.
  if (length > int32_t(kRecordInvalidOffset)) file[header + kRecordInvalidOffset] = 0;
  const std::string digest = Sha256Hex(file.data() + header, size_t(length));
  std::memcpy(file.data() + magic.size() + 4, digest.data(), digest.size());
  return file;
}

std::string_view WriteOutcomeText(WriteOutcome outcome) {
  switch (outcome) {
    case WriteOutcome::kWritten: return {};
    case WriteOutcome::kNotFlushed: return kWriteNotFlushedText;
    case WriteOutcome::kFailed: return kWriteFailedText;
  }
  return kWriteFailedText;
}

WriteOutcome WriteRecordFileOutcome(const std::string& path, const void* record, int32_t length,
                                    std::string_view magic) {
  if (!WriteRecordTemporaryFile(path, record, length, magic)) return WriteOutcome::kFailed;
  return CommitRecordTemporaryFile(path);
}

bool WriteRecordTemporaryFile(const std::string& path, const void* record, int32_t length, std::string_view magic) {
  const std::string temporary = TemporaryPathOf(path);
  if (WriteTemporaryFile(temporary, EncodeRecordFile(record, length, magic))) return true;
  ::unlink(temporary.c_str());
  return false;
}

WriteOutcome CommitRecordTemporaryFile(const std::string& path) {
  const std::string temporary = TemporaryPathOf(path);
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return WriteOutcome::kFailed;
  }
  // The rename has happened: the new file is what a reader sees now, flushed or not.
  return SyncDirectory(DirectoryOf(path)) ? WriteOutcome::kWritten : WriteOutcome::kNotFlushed;
}

bool WriteRecordFile(const std::string& path, const void* record, int32_t length, std::string_view magic) {
  return WriteRecordFileOutcome(path, record, length, magic) != WriteOutcome::kFailed;
}

namespace {

// The "save" directory is wherever the platform keeps the records; any other directory name is
// a folder of the game root.
std::string RecordDirectory(const Platform& platform, std::string_view dir) {
  return dir == kSaveDirectory ? platform.SaveFolder() : JoinPath(platform.GameRoot(), dir);
}

}  // namespace

std::string RecordPath(const Platform& platform, std::string_view dir, std::string_view name) {
  return JoinPath(RecordDirectory(platform, dir), name);
}

bool WriteRecord(Platform& platform, std::string_view dir, std::string_view name, const void* record,
                 int32_t length, std::string_view magic) {
  const std::string directory = RecordDirectory(platform, dir);
  const WriteOutcome outcome = EnsureDirectory(directory)
                                   ? WriteRecordFileOutcome(JoinPath(directory, name), record, length, magic)
                                   : WriteOutcome::kFailed;
  ShowWriteOutcome(platform, outcome);
  return outcome != WriteOutcome::kFailed;
}

std::string KeepDamagedRecordFile(const std::string& path) {
  for (int n = 1; n <= 999; ++n) {
    const std::string kept = path + ".damaged-" + std::to_string(n);
    // link() never replaces an existing name, so an earlier kept file is never overwritten.
    if (::link(path.c_str(), kept.c_str()) == 0) {
      ::unlink(path.c_str());
      SyncDirectory(DirectoryOf(path));
      return kept;
    }
    if (errno != EEXIST) break;
  }
  return {};
}

bool WriteRecordTemporary(Platform& platform, std::string_view dir, std::string_view name, const void* record,
                          int32_t length, std::string_view magic) {
  const std::string directory = RecordDirectory(platform, dir);
  if (EnsureDirectory(directory) && WriteRecordTemporaryFile(JoinPath(directory, name), record, length, magic)) {
    return true;
  }
  ShowWriteOutcome(platform, WriteOutcome::kFailed);
  return false;
}

bool CommitRecordTemporary(Platform& platform, std::string_view dir, std::string_view name) {
  const WriteOutcome outcome = CommitRecordTemporaryFile(RecordPath(platform, dir, name));
  ShowWriteOutcome(platform, outcome);
  return outcome != WriteOutcome::kFailed;
}

bool ReadRecord(Platform& platform, std::string_view dir, std::string_view name, void* record, int32_t length,
                std::string_view magic) {
  return ReadRecordFile(RecordPath(platform, dir, name), record, length, magic) == RecordStatus::kValid;
}

}  // namespace qel
