/*
 * Reads image dimensions straight from PNG or JPEG headers, and turns whole files into 32-bit
 * surfaces, either on the caller's thread or on a background one. A requested path moves from the
 * queue to the busy slot to the results map, all guarded by one mutex, while the decode itself
 * runs unlocked. Callers collect surfaces one path at a time, waiting if need be, or all finished
 * ones at once, and then own them.
 */
#include "platform/resources/decode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>

namespace kv::decode {
namespace {

uint32_t be16(const unsigned char* p) { return (uint32_t{p[0]} << 8) | p[1]; }
uint32_t be32(const unsigned char* p) { return (be16(p) << 16) | be16(p + 2); }

// The 24 bytes are the signature (8), the first chunk's length (4), its type at 12, then width at
// 16 and height at 20. A dimension with its top bit set turns negative here, and imageSize rejects
// it.
bool pngSize(FILE* f, int& w, int& h) {
  unsigned char b[24];
  if (std::fread(b, 1, 24, f) != 24) return false;
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (std::memcmp(b, sig, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0) return false;
  w = static_cast<int>(be32(b + 16));
  h = static_cast<int>(be32(b + 20));
  return true;
}

// Walks the JPEG's segments up to its frame header.
bool jpegSize(FILE* f, int& w, int& h) {
  unsigned char b[8];
  if (std::fread(b, 1, 2, f) != 2 || b[0] != 0xFF || b[1] != 0xD8) return false;
  for (int segments = 0; segments < 1000; ++segments) {
    int c = std::fgetc(f);
    if (c != 0xFF) return false;
    while (c == 0xFF) c = std::fgetc(f);  // fill bytes
    if (c == EOF) return false;
    if (c == 0x01 || (c >= 0xD0 && c <= 0xD7)) continue;  // markers without a length
    if (std::fread(b, 1, 2, f) != 2) return false;
    uint32_t len = be16(b);
    if (len < 2) return false;
    // C0 to CF are frame headers except C4, C8 and CC, which share the range but carry no
    // dimensions.
    bool frame = c >= 0xC0 && c <= 0xCF && c != 0xC4 && c != 0xC8 && c != 0xCC;
    if (frame) {
      if (len < 7 || std::fread(b, 1, 5, f) != 5) return false;
      // b[0] is the sample precision; height comes before width.
      h = static_cast<int>(be16(b + 1));
      w = static_cast<int>(be16(b + 3));
      return true;
    }
    // The length counts its own two bytes, already read: a segment of length 16 has 14 left to
    // skip. Seeking past the end can succeed, and the next fgetc then ends the walk.
    if (std::fseek(f, static_cast<long>(len - 2), SEEK_CUR) != 0) return false;
  }
  return false;
}

// Needs 32-bit pixels, which the ARGB8888 conversion in decodeFile provides.
bool noPixelLetsThrough(SDL_Surface* s) {
  const Uint32 mask = s->format->Amask;
  for (int y = 0; y < s->h; ++y) {
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & mask) != mask) return false;
  }
  return true;
}

}  // namespace

bool imageSize(const std::string& file, int& w, int& h) {
  FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return false;
  bool ok = pngSize(f, w, h);
  if (!ok) {
    std::rewind(f);
    ok = jpegSize(f, w, h);
  }
  std::fclose(f);
  return ok && w > 0 && h > 0;
}

SDL_Surface* decodeFile(const std::string& file) {
  SDL_Surface* raw = IMG_Load(file.c_str());
  if (!raw) return nullptr;
  bool seeThrough = raw->format->Amask || SDL_HasColorKey(raw);
  SDL_Surface* s = SDL_ConvertSurfaceFormat(
      raw, seeThrough ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888, 0);
  SDL_FreeSurface(raw);
  if (s && seeThrough && noPixelLetsThrough(s)) {
    // If this second conversion fails, the ARGB surface is still returned.
    SDL_Surface* opaque = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB888, 0);
    if (opaque) {
      SDL_FreeSurface(s);
      s = opaque;
    }
  }
  return s;
}

// The thread is joined before clear() so that no result can arrive after the map is emptied. A
// decode under way is waited for; queued ones are dropped.
Worker::~Worker() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  clear();
}

void Worker::request(const std::string& path, const std::string& file) {
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (busy_ == path || results_.count(path)) return;
    for (const auto& q : queue_)
      if (q.first == path) return;
    queue_.emplace_back(path, file);
    // The thread starts with the first request, and its run() blocks on mu_ until this scope
    // releases it.
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  }
  wake_.notify_one();
}

bool Worker::pending(const std::string& path) {
  std::lock_guard<std::mutex> lock(mu_);
  if (busy_ == path || results_.count(path)) return true;
  for (const auto& q : queue_)
    if (q.first == path) return true;
  return false;
}

bool Worker::take(const std::string& path, SDL_Surface*& surface) {
  std::unique_lock<std::mutex> lock(mu_);
  auto queued = [&] {
    for (const auto& q : queue_)
      if (q.first == path) return true;
    return false;
  };
  if (!queued() && busy_ != path && !results_.count(path)) return false;
  // Asked for and not done yet: the worker is nearer the end than a decode from scratch.
  done_.wait(lock, [&] { return results_.count(path) || (!queued() && busy_ != path); });
  auto it = results_.find(path);
  // The wait also ends when clear() has forgotten the path, leaving no result.
  if (it == results_.end()) return false;
  // May be null: a failed decode still counts as a result, and the call returns true.
  surface = it->second;
  results_.erase(it);
  return true;
}

std::vector<std::pair<std::string, SDL_Surface*>> Worker::takeFinished() {
  std::lock_guard<std::mutex> lock(mu_);
  std::vector<std::pair<std::string, SDL_Surface*>> done(results_.begin(), results_.end());
  results_.clear();
  return done;
}

void Worker::clear() {
  std::lock_guard<std::mutex> lock(mu_);
  queue_.clear();
  for (auto& [path, s] : results_)
    if (s) SDL_FreeSurface(s);
  results_.clear();
  ++epoch_;
  done_.notify_all();
}

void Worker::run() {
  std::unique_lock<std::mutex> lock(mu_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    auto [path, file] = queue_.front();
    queue_.pop_front();
    // Set before unlocking, so other threads never see the path as neither queued, busy nor done.
    busy_ = path;
    uint64_t epoch = epoch_;
    lock.unlock();
    SDL_Surface* s = decodeFile(file);
    lock.lock();
    busy_.clear();
    if (epoch == epoch_)
      results_[path] = s;
    else if (s)
      SDL_FreeSurface(s);
    // Wakes every waiter, since each may be waiting for a different path.
    done_.notify_all();
  }
}

}  // namespace kv::decode
