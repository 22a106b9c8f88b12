// The system services: documents directory, platform, date, quit, URLs and system modes.
#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "platform/native/native.h"

namespace kv {

namespace {

std::string makeDocumentsDir(const std::string& wanted) {
  namespace fs = std::filesystem;
  if (!wanted.empty()) {
    std::error_code ec;
    fs::create_directories(wanted, ec);
    if (ec)
      std::cerr << "kelvora: cannot make the documents directory " << wanted << ": " << ec.message()
                << "\n";
    else if (::faccessat(AT_FDCWD, wanted.c_str(), R_OK | W_OK | X_OK, AT_EACCESS) != 0)
      // Scores are then neither shown nor kept: say so once rather than fail silently.
      std::cerr << "kelvora: the documents directory " << wanted
                << " cannot be read and written: " << std::strerror(errno) << "\n";
    return wanted;
  }
  // No directory given (tests): a fresh one of our own, so that runs never share files.
  const char* tmp = std::getenv("TMPDIR");
  std::string base = tmp && *tmp ? tmp : "/tmp";
  std::string templ = base + "/kelvora-docs-XXXXXX";
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) {
    // No directory of our own: files are then not written rather than landing in a shared one.
    std::cerr << "kelvora: cannot make a documents directory under " << base << ": "
              << std::strerror(errno) << "\n";
    return "";
  }
  return buf.data();
}

// Runs the desktop's opener on the address, without a shell and without waiting for it: the
// child forks the opener and exits at once, so there is nothing left to reap later.
void launchOpener(const std::string& url) {
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t child = fork();
  if (child < 0) return;
  if (child == 0) {
    pid_t opener = fork();
    if (opener == 0) {
      execvp(argv[0], const_cast<char* const*>(argv));
      _exit(127);
    }
    _exit(0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

System::System(Runtime& rt)
    : rt_(rt),
      docs_(makeDocumentsDir(rt.options().documentsDir)),
      ownsDocs_(rt.options().documentsDir.empty() && !docs_.empty()) {}

System::~System() {
  // A directory we made for this run alone goes with it.
  if (ownsDocs_) {
    std::error_code ec;
    std::filesystem::remove_all(docs_, ec);
  }
}

const std::string& System::platformName() const { return rt_.options().platformName; }
const std::string& System::platformVersion() const { return rt_.options().platformVersion; }

LocalDate System::localDate() const {
  if (rt_.options().date) return *rt_.options().date;
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return LocalDate{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

const std::string& System::documentsDir() const { return docs_; }

std::string System::documentsPath(const std::string& name) const {
  if (docs_.empty() || name.empty() || name.find('/') != std::string::npos ||
      name.find('\\') != std::string::npos || name.find("..") != std::string::npos)
    return "";
  return docs_ + "/" + name;
}

const std::string& System::resourceDir() const { return rt_.options().resourceDir; }

std::string System::resourcePath(const std::string& relative) const {
  const std::string& dir = resourceDir();
  if (dir.empty()) return relative;
  return dir + "/" + relative;
}

void System::quit() { rt_.quit(); }

bool System::quitRequested() const { return rt_.quitRequested(); }

void System::openURL(const std::string& url) {
  opened_.push_back(url);
  if (!rt_.options().window || url.empty()) return;
  // An address that starts with '-' would be read by the opener as an option.
  if (url[0] == '-') {
    rt_.print("openURL: refused " + url);
    return;
  }
  launchOpener(url);
}

void System::setStatusBar(const std::string& mode) {
  statusBar_ = mode;
  rt_.markDirty();
}

void System::setImmersive(const std::string& mode) {
  immersive_ = mode;
  rt_.markDirty();
}

System& Runtime::system() {
  return service<System>(ServiceSlot::System, [this] { return std::make_unique<System>(*this); });
}

}  // namespace kv
