// Feeds arbitrary bytes to the zip extraction: as an archive file when the first byte is even, else
// as a list of entries (kind, name, bytes) that libzip packs first, so mutations reach the entry
// checks and not only the archive parser. The target folder holds a link to a folder outside it and
// a link to a file outside it. Whatever the archive holds, nothing outside the target changes, no
// temporary is left, every file written is an entry's bytes under that entry's own name, and the
// count returned covers them.
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/Log.h"
#include "platform/Zip.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kKept = "kept outside";

// Read in blocks: GCC 12 at -O2 warns of a null dereference inside istreambuf_iterator.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes;
  char block[4096];
  while (in.read(block, sizeof block) || in.gcount() > 0) bytes.append(block, static_cast<size_t>(in.gcount()));
  return bytes;
}

void WriteAll(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// What a change in a folder or file would alter: a created or removed name moves the folder's
// modification time, a write the file's; a replacement gives another inode.
struct Stamp {
  ino_t inode;
  off_t size;
  timespec modified;
  bool operator==(const Stamp& other) const {
    return inode == other.inode && size == other.size && modified.tv_sec == other.modified.tv_sec &&
           modified.tv_nsec == other.modified.tv_nsec;
  }
};

Stamp StampOf(const fs::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return {};
  return {st.st_ino, st.st_size, st.st_mtim};
}

struct Sandbox {
  fs::path root, archive, target, outside;
  Stamp outsideAtStart, keptAtStart;
};

const Sandbox& TheSandbox() {
  static const Sandbox sandbox = [] {
    fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path root = base / ("mandala-fuzz-zip-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "outside");
    fs::create_directories(root / "target");
    WriteAll(root / "outside" / "kept.txt", kKept);
    std::atexit([] { fs::remove_all(TheSandbox().root); });
    Stamp outside = StampOf(root / "outside"), kept = StampOf(root / "outside" / "kept.txt");
    return Sandbox{root, root / "archive.zip", root / "target", root / "outside", outside, kept};
  }();
  return sandbox;
}

// Entries are '\0'-separated: a kind byte (its low bits pick file, folder, link or device, whether a
// folder is added as one, whether a Unix mode is recorded), then the name up to a tab, then the
// bytes. They are stored, not deflated: the archive seeds bring deflated entries.
void PackEntries(std::string_view list, const fs::path& path) {
  fs::remove(path);  // an archive libzip refuses to write must not leave the last one in place
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) std::abort();
  std::deque<std::string> held;  // libzip reads the bytes when it closes the archive: they must not move
  while (!list.empty()) {
    size_t end = list.find('\0');
    std::string_view record = list.substr(0, end);
    list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    if (record.empty()) continue;
    unsigned kind = static_cast<unsigned char>(record[0]);
    record.remove_prefix(1);
    size_t tab = record.find('\t');
    std::string name(record.substr(0, tab));
    held.emplace_back(tab == std::string_view::npos ? std::string_view() : record.substr(tab + 1));
    static constexpr mode_t kTypes[] = {S_IFREG, S_IFDIR, S_IFLNK, S_IFCHR};
    mode_t type = kTypes[kind % 4];
    zip_int64_t index = -1;
    if (type == S_IFDIR && kind & 8) {
      index = zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_RAW);
    } else if (zip_source_t* source = zip_source_buffer(archive, held.back().data(), held.back().size(), 0)) {
      index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE);
      if (index < 0) zip_source_free(source);
    }
    if (index < 0) continue;
    auto at = static_cast<zip_uint64_t>(index);
    zip_set_file_compression(archive, at, ZIP_CM_STORE, 0);  // deflating here costs more than extracting
    if (!(kind & 16))
      zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX, static_cast<zip_uint32_t>(type | 0644) << 16);
  }
  if (zip_close(archive) != 0) zip_discard(archive);
}

// An entry name as the path it names below the target, '/' or '\' separated, empty and "."
// parts dropped; ".." is kept, so a file that climbed out of its entry's place matches nothing.
std::string PathOf(std::string_view name) {
  std::string path, part;
  for (size_t i = 0; i <= name.size(); ++i) {
    if (i < name.size() && name[i] != '/' && name[i] != '\\') {
      part += name[i];
      continue;
    }
    if (!part.empty() && part != ".") path += (path.empty() ? "" : "/") + part;
    part.clear();
  }
  return path;
}

// Every entry's bytes by the path it names, as libzip reads them.
std::map<std::string, std::set<std::string>> EntriesOf(const fs::path& path) {
  std::map<std::string, std::set<std::string>> entries;
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (!archive) return entries;
  zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    auto index = static_cast<zip_uint64_t>(i);
    const char* name = zip_get_name(archive, index, 0);  // as the extraction names it: CP437 or UTF-8
    zip_file_t* file = name ? zip_fopen_index(archive, index, 0) : nullptr;
    if (!file) continue;
    std::string bytes;
    char buffer[4096];
    zip_int64_t n;
    while ((n = zip_fread(file, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(n));
    if (zip_fclose(file) == 0 && n == 0) entries[PathOf(name)].insert(bytes);
  }
  zip_discard(archive);
  return entries;
}

bool Planted(const fs::directory_entry& entry) {
  std::string name = entry.path().filename().string();
  return (name == "linked" || name == "kept.txt") && entry.is_symlink();
}

// Empties the target but for its two links, and puts back a link an entry replaced.
void Tidy(const Sandbox& box) {
  for (const auto& entry : fs::directory_iterator(box.target))
    if (!Planted(entry)) fs::remove_all(entry.path());
  if (!fs::is_symlink(box.target / "linked")) fs::create_directory_symlink(box.outside, box.target / "linked");
  if (!fs::is_symlink(box.target / "kept.txt")) fs::create_symlink(box.outside / "kept.txt", box.target / "kept.txt");
}

void CheckOutsideUnchanged(const Sandbox& box) {
  if (!(StampOf(box.outside) == box.outsideAtStart) || !(StampOf(box.outside / "kept.txt") == box.keptAtStart))
    std::abort();
  for (const auto& entry : fs::directory_iterator(box.root)) {
    std::string name = entry.path().filename().string();
    if (name != "archive.zip" && name != "target" && name != "outside") std::abort();
  }
}

void CheckWritten(const Sandbox& box, int written) {
  std::optional<std::map<std::string, std::set<std::string>>> entries;  // read once a file is found
  const size_t prefix = box.target.generic_string().size() + 1;
  int files = 0;
  for (auto it = fs::recursive_directory_iterator(box.target); it != fs::recursive_directory_iterator(); ++it) {
    fs::file_status status = it->symlink_status();
    std::string name = it->path().filename().string();
    if (name.starts_with(".unzipping-")) std::abort();
    if (fs::is_symlink(status) || fs::is_directory(status)) continue;
    if (!fs::is_regular_file(status)) std::abort();
    ++files;
    if (!entries) entries = EntriesOf(box.archive);
    auto found = entries->find(it->path().generic_string().substr(prefix));
    if (found == entries->end() || !found->second.contains(ReadAll(it->path()))) std::abort();
  }
  if (written < 0 ? files != 0 : files > written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (eng::Log::SetStderr(false), true);
  (void)quiet;
  if (size == 0) return 0;
  const Sandbox& box = TheSandbox();
  std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0) WriteAll(box.archive, bytes);
  else PackEntries(bytes, box.archive);
  Tidy(box);
  int written = eng::ExtractZip(box.archive.string(), box.target.string());
  CheckOutsideUnchanged(box);
  CheckWritten(box, written);
  return 0;
}
