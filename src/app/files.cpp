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
  // Non-blocking, so that a FIFO in the file's place cannot hold the app; only regular files
  // are read.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // Not there yet is the usual state before a first test.
    if (errno != ENOENT) report(path, fileName + " cannot be read (" + std::strerror(errno) + ")");
    return std::nullopt;
  }
  struct stat st {};
  const char* why = nullptr;
  if (::fstat(fd, &st) != 0)
    why = std::strerror(errno);
  else if (!S_ISREG(st.st_mode))
    why = "not a regular file";
  else if (st.st_size > kMaxFileSize)
    why = "far too large";
  std::string text;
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
  if (why) {
    report(path, fileName + " cannot be read (" + why + ")");
    return std::nullopt;
  }
  return text;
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
  for (const Pending& p : pending) {
    if (p.inPlace) {
      if (!writeInPlace(p.path, p.text)) all = false;
    } else if (std::rename(p.tmp.c_str(), p.path.c_str()) != 0) {
      ::unlink(p.tmp.c_str());
      all = false;
    }
  }
  return all;
}

bool writeText(const std::string& fileName, const std::string& text) {
  return writeFiles({{fileName, text}});
}

bool writeScore(const std::string& fileName, double value) {
  return writeText(fileName, numberText(value));
}

}  // namespace kelvora
