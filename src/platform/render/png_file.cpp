#include "platform/render/png_file.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace kv {
namespace {

// An SDL stream that appends what is written to a string: the encoder writes into memory and
// the file is written by hand, so that no failed write goes unseen.
size_t appendToString(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  auto* out = static_cast<std::string*>(rw->hidden.unknown.data1);
  out->append(static_cast<const char*>(data), size * count);
  return count;
}
Sint64 noSize(SDL_RWops*) { return -1; }
Sint64 noSeek(SDL_RWops*, Sint64, int) { return -1; }
size_t noRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
int closeStream(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

bool writeFile(const std::string& path, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = true;
  for (size_t done = 0; ok && done < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      ok = false;
    else
      done += static_cast<size_t>(n);
  }
  return ::close(fd) == 0 && ok;
}

}  // namespace

bool savePng(SDL_Surface* surface, const std::string& path) {
  std::string bytes;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return false;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->size = noSize;
  rw->seek = noSeek;
  rw->read = noRead;
  rw->write = appendToString;
  rw->close = closeStream;
  rw->hidden.unknown.data1 = &bytes;
  if (IMG_SavePNG_RW(surface, rw, 1) != 0 || bytes.empty()) return false;
  return writeFile(path, bytes);
}

}  // namespace kv
