#include "app/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>

#include "app/form.h"
#include "platform/native/native.h"
#include "platform/runtime/runtime.h"

namespace kelvora {

namespace {

// Score and target files are a few bytes; anything far larger is not one of them.
constexpr off_t kMaxFileSize = 1 << 20;

bool writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// A name beside path that no one else uses; a stale one of an earlier crash never blocks it.
std::string freshTemporary(const std::string& path) {
  static std::mt19937_64 rng{std::random_device{}()};
  char tag[24];
  std::snprintf(tag, sizeof tag, ".%016llx.tmp", static_cast<unsigned long long>(rng()));
  return path + tag;
}

struct Pending {
  std::string path, tmp, text;
  bool inPlace = false;  // the directory takes no new file: the file itself is rewritten
};

// Writes the content beside the file (or, failing that, notes it for writing in place).
bool prepare(const std::string& path, const std::string& text, Pending& p) {
  p.path = path;
  p.text = text;
  for (int attempt = 0; attempt < 8; ++attempt) {
    p.tmp = freshTemporary(path);
    int fd = ::open(p.tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      // The folder is read-only but the file may not be: rewrite it in place at the end.
      p.tmp.clear();
      p.inPlace = true;
      return true;
    }
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok) ::unlink(p.tmp.c_str());
    return ok;
  }
  return false;
}

bool writeInPlace(const std::string& path, const std::string& text) {
  int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = writeAll(fd, text);
  return ::close(fd) == 0 && ok;
}

// Reads a regular file whole: nothing (null) when it went well, else why not (err is the
// errno, when there was one). Non-blocking, so that a FIFO in the file's place cannot hold
// the app; only regular files are read.
const char* readRegular(const std::string& path, std::string& text, int& err) {
  err = 0;
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    err = errno;
    return std::strerror(err);
  }
  struct stat st {};
  const char* why = nullptr;
  if (::fstat(fd, &st) != 0)
    why = std::strerror(errno);
  else if (!S_ISREG(st.st_mode))
    why = "not a regular file";
  else if (st.st_size > kMaxFileSize)
    why = "far too large";
  char buf[4096];
  while (!why) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) why = std::strerror(errno);
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
    if (static_cast<off_t>(text.size()) > kMaxFileSize) why = "far too large";
  }
  ::close(fd);
  return why;
}

// A set of files is replaced under a journal: once every new content is on disk, the journal
// lists each temporary file and the file it replaces, and only then are they renamed. A kill
// between two renames leaves the journal, and the next read or write of any documents file
// finishes the renames first, so a set is never seen half old and half new.
constexpr const char* kJournal = ".kelvora-set";

void finishInterruptedSet() {
  const std::string journal = kv::rt().system().documentsPath(kJournal);
  std::string text;
  int err = 0;
  if (journal.empty() || readRegular(journal, text, err)) return;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) break;  // a line is whole or not there
    std::string line = text.substr(start, end - start);
    start = end + 1;
    size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    std::string name = line.substr(tab + 1), tmp = line.substr(0, tab);
    // Only temporaries of the file they replace (no journal can rename other files).
    if (tmp.rfind(name + ".", 0) != 0 || tmp.size() < 4 || tmp.compare(tmp.size() - 4, 4, ".tmp"))
      continue;
    const std::string from = kv::rt().system().documentsPath(tmp);
    const std::string to = kv::rt().system().documentsPath(name);
    struct stat st {};
    if (!from.empty() && !to.empty() && ::lstat(from.c_str(), &st) == 0 && S_ISREG(st.st_mode))
      std::rename(from.c_str(), to.c_str());
  }
  ::unlink(journal.c_str());
}

// Writes the journal of the pending renames; false when it could not be (then the renames go
// ahead without it).
bool writeJournal(const std::vector<Pending>& pending) {
  std::string text;
  for (const Pending& p : pending)
    if (!p.inPlace) {
      auto base = [](const std::string& path) { return path.substr(path.rfind('/') + 1); };
      text += base(p.tmp) + "\t" + base(p.path) + "\n";
    }
  const std::string journal = kv::rt().system().documentsPath(kJournal);
  Pending j;
  if (journal.empty() || !prepare(journal, text, j) || j.inPlace) return false;
  if (std::rename(j.tmp.c_str(), journal.c_str()) != 0) {
    ::unlink(j.tmp.c_str());
    return false;
  }
  return true;
}

// One console line per file and run about a file that is there but cannot be used; a file
// read again and again (a package screen) says it once.
void report(const std::string& path, const std::string& what) {
  static std::set<std::string> told;
  if (told.insert(path).second) kv::rt().print("Documents file " + what);
}

}  // namespace

std::optional<std::string> readText(const std::string& fileName) {
  const std::string path = kv::rt().system().documentsPath(fileName);
  if (path.empty()) return std::nullopt;
  finishInterruptedSet();
  std::string text;
  int err = 0;
  const char* why = readRegular(path, text, err);
  if (!why) return text;
  // Not there yet is the usual state before a first test.
  if (err != ENOENT) report(path, fileName + " cannot be read (" + why + ")");
  return std::nullopt;
}

double readNumber(const std::string& fileName) {
  auto text = readText(fileName);
  if (!text) return 0;
  const char* begin = text->c_str();
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(begin, &end);
  bool number = end != begin && errno != ERANGE && std::isfinite(v);
  // Only blanks may follow the number, and the text holds no NUL before its end.
  for (const char* p = end; number && p < begin + text->size(); ++p)
    if (*p != ' ' && *p != '\n' && *p != '\r' && *p != '\t') number = false;
  // strtod reads hexadecimal too; a score file holds decimal text only.
  for (const char* p = begin; number && p < end; ++p)
    if (*p == 'x' || *p == 'X') number = false;
  if (number) return v;
  report(kv::rt().system().documentsPath(fileName), fileName + " holds no number (read as 0)");
  return 0;
}

std::string loadScore(const std::string& fileName) {
  auto text = readText(fileName);
  return text ? *text : "0";
}

bool writeFiles(const std::vector<std::pair<std::string, std::string>>& files) {
  finishInterruptedSet();
  std::vector<Pending> pending;
  bool all = true;
  for (const auto& [name, text] : files) {
    const std::string path = kv::rt().system().documentsPath(name);
    if (path.empty()) {
      all = false;
      continue;
    }
    // A file that is there but could not be opened for reading and writing (read-only) is
    // skipped, as a plain open would be: a rename would replace it all the same.
    if (::faccessat(AT_FDCWD, path.c_str(), R_OK | W_OK, AT_EACCESS) != 0 &&
        (errno == EACCES || errno == EPERM || errno == EROFS)) {
      all = false;
      continue;
    }
    Pending p;
    if (!prepare(path, text, p)) {
      all = false;
      continue;
    }
    pending.push_back(std::move(p));
  }
  // Every new content is on disk before the first file is replaced.
  size_t renames = 0;
  for (const Pending& p : pending) renames += p.inPlace ? 0 : 1;
  const bool journal = renames > 1 && writeJournal(pending);
  for (const Pending& p : pending) {
    if (p.inPlace) {
      if (!writeInPlace(p.path, p.text)) all = false;
    } else if (std::rename(p.tmp.c_str(), p.path.c_str()) != 0) {
      ::unlink(p.tmp.c_str());
      all = false;
    }
  }
  if (journal) ::unlink(kv::rt().system().documentsPath(kJournal).c_str());
  return all;
}

bool writeText(const std::string& fileName, const std::string& text) {
  return writeFiles({{fileName, text}});
}

bool writeScore(const std::string& fileName, double value) {
  return writeText(fileName, numberText(value));
}

}  // namespace kelvora
