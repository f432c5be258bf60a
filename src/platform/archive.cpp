// Reader and writer of the packed data archives; the layout is described in archive.h.
#include "platform/archive.h"

#include <algorithm>   // sort of the packed names, equal, min
#include <array>       // fixed header bytes
#include <filesystem>  // walking the packed folder
#include <system_error>  // non-throwing file-system calls

namespace qel {
namespace {

// 64-bit FNV-1a over the key bytes, which turns the key into the keystream seed.
uint64_t Fnv1a64(std::string_view text) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 0x100000001b3ull;
  }
  return hash;
}

// The splitmix64 step, which yields one keystream word for each 8-byte block.
uint64_t Mix64(uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

// Low byte first. Example: 0x0102 in 2 bytes is written as 02 01.
void PutLittleEndian(std::vector<uint8_t>* out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(uint8_t(value >> (8 * i)));
}

// Reads exactly `bytes` bytes; callers check the bounds beforehand.
uint64_t GetLittleEndian(const uint8_t* p, int bytes) {
  uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) value |= uint64_t(p[i]) << (8 * i);
  return value;
}

// The size is taken at listing time, and AppendObscured copies exactly that many bytes.
struct PackedFile {
  std::filesystem::path path;
  std::string name;
  uint64_t size = 0;
};

// Regular files under `dir`, sorted by name; `skip` (the archive being written) is left out.
std::vector<PackedFile> ListPackedFiles(const std::string& dir, const std::string& skip, bool* ok) {
  std::vector<PackedFile> files;
  std::error_code error;
  // weakly_canonical also resolves an output file that does not exist yet, so an archive written
  // inside the packed folder is not packed into itself.
  const std::filesystem::path skipPath = std::filesystem::weakly_canonical(skip, error);
  std::filesystem::recursive_directory_iterator it(dir, error), end;
  if (error) {
    *ok = false;
    return files;
  }
  // increment(error) reports failure without throwing, and an error ends the walk.
  for (; it != end; it.increment(error)) {
    if (error) break;
    if (!it->is_regular_file(error)) continue;
    if (std::filesystem::weakly_canonical(it->path(), error) == skipPath) continue;
    PackedFile file;
    file.path = it->path();
    file.name = std::filesystem::relative(it->path(), dir, error).generic_string();
    file.size = it->file_size(error);
    files.push_back(std::move(file));
  }
  *ok = !error;
  // Sorting by name makes the directory order and the data layout independent of the order the
  // walk visits files in.
  std::sort(files.begin(), files.end(),
            [](const PackedFile& a, const PackedFile& b) { return a.name < b.name; });
  return files;
}

// Layout: the check word, then for each file a 2-byte name length, the name, an 8-byte offset and
// an 8-byte size. Data starts right after the header and directory. Example: files "a" (10 bytes)
// and "bc" take 19 and 20 directory bytes, so "a" sits at header + check word + 39 and "bc" at 10
// bytes later.
std::vector<uint8_t> BuildDirectory(const std::vector<PackedFile>& files) {
  size_t bytes = sizeof kArchiveCheckWord;
  for (const PackedFile& f : files) bytes += 2 + f.name.size() + 16;
  uint64_t offset = kArchiveHeaderSize + bytes;
  std::vector<uint8_t> directory;
  directory.reserve(bytes);
  directory.insert(directory.end(), kArchiveCheckWord, kArchiveCheckWord + sizeof kArchiveCheckWord);
  for (const PackedFile& f : files) {
    PutLittleEndian(&directory, f.name.size(), 2);
    directory.insert(directory.end(), f.name.begin(), f.name.end());
    PutLittleEndian(&directory, offset, 8);
    PutLittleEndian(&directory, f.size, 8);
    offset += f.size;
  }
  return directory;
}

// Copies one file into the archive in chunks, obscuring each at its final offset.
bool AppendObscured(std::ofstream& out, const PackedFile& file, uint64_t offset, std::string_view key) {
  std::ifstream in(file.path, std::ios::binary);
  if (!in) return false;
  std::vector<uint8_t> chunk(1 << 16);
  uint64_t left = file.size;
  while (left > 0) {
    size_t n = size_t(std::min<uint64_t>(left, chunk.size()));
    if (!in.read(reinterpret_cast<char*>(chunk.data()), std::streamsize(n))) return false;
    ObscureArchiveBytes(chunk.data(), n, offset, key);
    out.write(reinterpret_cast<const char*>(chunk.data()), std::streamsize(n));
    offset += n;
    left -= n;
  }
  return bool(out);
}

}  // namespace

// XOR, so the same call both hides and reveals. The mask of a byte depends only on its absolute
// position p: the word Mix64(seed + p/8) supplies byte p%8, and a non-empty key also XORs key[p %
// length]. Any slice can therefore be processed alone, given its offset. Example: p = 13 uses byte
// 5 of Mix64(seed + 1).
void ObscureArchiveBytes(uint8_t* data, size_t size, uint64_t offset, std::string_view key) {
  const uint64_t seed = Fnv1a64(key);
  // p/8 can never reach all ones, so the first byte always computes its word.
  uint64_t block = ~uint64_t(0);
  uint64_t stream = 0;
  for (size_t i = 0; i < size; ++i) {
    const uint64_t p = offset + i;
    if (p / 8 != block) {
      block = p / 8;
      stream = Mix64(seed + block);
    }
    uint8_t k = uint8_t(stream >> (8 * (p % 8)));
    if (!key.empty()) k ^= uint8_t(key[p % key.size()]);
    data[i] ^= k;
  }
}

// Maps backslashes to slashes and ASCII capitals to lower case, so lookups ignore case and
// separator style; other bytes are kept.
std::string FoldArchiveName(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) {
    if (c == '\\') c = '/';
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return folded;
}

// State is reset first so a failed reopen leaves no old entries behind. The header is 4 magic
// bytes followed by the version, the entry count and the directory length, each 4 bytes
// little-endian.
bool ArchiveReader::Open(const std::string& file, std::string_view key) {
  file_.close();
  entries_.clear();
  byName_.clear();
  key_ = std::string(key);
  file_.open(file, std::ios::binary);
  if (!file_) return false;
  file_.seekg(0, std::ios::end);
  fileSize_ = uint64_t(file_.tellg());
  file_.seekg(0);
  std::array<uint8_t, kArchiveHeaderSize> header{};
  const bool ok = file_.read(reinterpret_cast<char*>(header.data()), header.size()) &&
                  std::equal(header.begin(), header.begin() + 4, kArchiveMagic) &&
                  GetLittleEndian(&header[4], 4) == kArchiveVersion &&
                  ReadDirectory(uint32_t(GetLittleEndian(&header[8], 4)),
                                uint32_t(GetLittleEndian(&header[12], 4)));
  // After a failure Find returns nullptr for every name.
  if (!ok) {
    file_.close();
    entries_.clear();
    byName_.clear();
  }
  return ok;
}

bool ArchiveReader::ReadDirectory(uint32_t count, uint32_t bytes) {
  // The stream already stands at kArchiveHeaderSize after the header read, so the directory is
  // read from there.
  if (kArchiveHeaderSize + uint64_t(bytes) > fileSize_) return false;
  std::vector<uint8_t> directory(bytes);
  if (!file_.read(reinterpret_cast<char*>(directory.data()), bytes)) return false;
  // Unmasked at offset kArchiveHeaderSize, the same offset WriteArchive masks it with.
  ObscureArchiveBytes(directory.data(), directory.size(), kArchiveHeaderSize, key_);
  // A wrong key leaves the check word scrambled.
  if (directory.size() < sizeof kArchiveCheckWord ||
      !std::equal(directory.begin(), directory.begin() + 4, kArchiveCheckWord)) {
    return false;  // wrong key
  }
  size_t at = sizeof kArchiveCheckWord;
  for (uint32_t i = 0; i < count; ++i) {
    if (at + 2 > directory.size()) return false;
    const size_t nameLength = size_t(GetLittleEndian(&directory[at], 2));
    at += 2;
    if (at + nameLength + 16 > directory.size()) return false;
    Entry entry;
    entry.name.assign(reinterpret_cast<const char*>(&directory[at]), nameLength);
    at += nameLength;
    entry.offset = GetLittleEndian(&directory[at], 8);
    entry.size = GetLittleEndian(&directory[at + 8], 8);
    at += 16;
    // The subtraction form checks offset + size against the file size without overflowing.
    if (entry.offset > fileSize_ || entry.size > fileSize_ - entry.offset) return false;
    // With duplicate folded names the later entry wins lookups, but both stay in entries_ and
    // EntryNames.
    byName_[FoldArchiveName(entry.name)] = entries_.size();
    entries_.push_back(std::move(entry));
  }
  return true;
}

const ArchiveReader::Entry* ArchiveReader::Find(std::string_view name) const {
  auto it = byName_.find(FoldArchiveName(name));
  return it == byName_.end() ? nullptr : &entries_[it->second];
}

long long ArchiveReader::EntrySize(std::string_view name) const {
  const Entry* entry = Find(name);
  // -1 for an absent name keeps it apart from an empty entry of size 0.
  return entry ? static_cast<long long>(entry->size) : -1;
}

bool ArchiveReader::ReadEntry(std::string_view name, std::vector<uint8_t>* out) {
  const Entry* entry = Find(name);
  if (!entry || !file_.is_open()) return false;
  std::vector<uint8_t> content(entry->size);
  // Clears eof or fail flags left by an earlier read so that the seek works; `out` is untouched on
  // failure.
  file_.clear();
  file_.seekg(std::streamoff(entry->offset));
  if (!file_.read(reinterpret_cast<char*>(content.data()), std::streamsize(content.size()))) return false;
  ObscureArchiveBytes(content.data(), content.size(), entry->offset, key_);
  *out = std::move(content);
  return true;
}

std::vector<std::string> ArchiveReader::EntryNames() const {
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (const Entry& e : entries_) names.push_back(e.name);
  return names;
}

bool WriteArchive(const std::string& dir, const std::string& outFile, std::string_view key) {
  bool listed = false;
  const std::vector<PackedFile> files = ListPackedFiles(dir, outFile, &listed);
  if (!listed) return false;
  std::vector<uint8_t> directory = BuildDirectory(files);
  std::vector<uint8_t> header;
  header.insert(header.end(), kArchiveMagic, kArchiveMagic + 4);
  PutLittleEndian(&header, kArchiveVersion, 4);
  PutLittleEndian(&header, files.size(), 4);
  PutLittleEndian(&header, directory.size(), 4);
  // The directory is masked in memory; the header stays plain so Open can read the counts before
  // it knows whether the key is right.
  ObscureArchiveBytes(directory.data(), directory.size(), kArchiveHeaderSize, key);

  std::ofstream out(outFile, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(header.data()), std::streamsize(header.size()));
  out.write(reinterpret_cast<const char*>(directory.data()), std::streamsize(directory.size()));
  // Data offsets start where BuildDirectory started them, so each file is masked at the offset
  // stored in its entry.
  uint64_t offset = kArchiveHeaderSize + directory.size();
  for (const PackedFile& f : files) {
    if (!AppendObscured(out, f, offset, key)) return false;
    offset += f.size;
  }
  // Closing flushes the stream, so a failing last write shows in the returned state.
  out.close();
  return bool(out);
}

}  // namespace qel
