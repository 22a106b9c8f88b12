// Decoding images off the event thread, and reading their size without decoding them.
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SDL_Surface;

namespace kv::decode {

// Width and height from a PNG's or a baseline/progressive JPEG's header; false for anything
// else or a file it cannot read.
bool imageSize(const std::string& file, int& w, int& h);

// The file decoded into the screen's channel order: ARGB8888, or RGB888 when no pixel lets
// anything through; null when it cannot be read. Safe on any thread.
SDL_Surface* decodeFile(const std::string& file);

// One worker thread that decodes what it is asked for, in order, and keeps the results until
// the event thread takes them.
class Worker {
 public:
  ~Worker();
  // Queues a decode; nothing when the path is queued, under way or done.
  void request(const std::string& path, const std::string& file);
  // True when the path is queued, under way or done but not yet taken.
  bool pending(const std::string& path);
  // Takes the result for a path, waiting while it is under way or queued. False when the
  // path was never asked for (or was taken already); then surface is untouched.
  bool take(const std::string& path, SDL_Surface*& surface);
  // Takes every result finished so far.
  std::vector<std::pair<std::string, SDL_Surface*>> takeFinished();
  // Forgets everything asked for and frees the results not taken.
  void clear();

 private:
  void run();

  std::mutex mu_;
  std::condition_variable wake_, done_;
  std::deque<std::pair<std::string, std::string>> queue_;  // path, file
  std::string busy_;                                       // the path being decoded
  std::map<std::string, SDL_Surface*> results_;
  uint64_t epoch_ = 0;  // bumped by clear(), so a decode under way then is thrown away
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace kv::decode
