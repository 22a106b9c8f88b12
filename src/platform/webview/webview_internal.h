// Inside the web view: addresses, loading on worker threads, text decoding and the page
// (litehtml document with our own container). Not part of the platform's interface; the
// web view's tests use it too.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct SDL_Surface;

namespace kv::web {

// WebEvent::errorCode of a failed load. An HTTP error status is reported as the status itself
// (404, 500, ...).
enum ErrorCode : int {
  kErrorUnknown = -1,
  kErrorNoSuchFile = -2,
  kErrorHostLookup = -3,
  kErrorConnect = -4,
  kErrorTimeout = -5,
  kErrorTls = -6,
  kErrorRedirects = -7,
  kErrorUnsupported = -8,  // an address the view cannot load (scheme, or file: from the web)
  kErrorTooLarge = -9,
};

// --- addresses

// The address the view loads for what the app asked: an address with a scheme stays; an
// absolute path becomes a file: address; a relative path is taken in the resource root.
std::string normalizeAddress(const std::string& input);
// A reference resolved against a base address (RFC 3986), dot segments removed.
std::string resolveAddress(const std::string& base, const std::string& ref);
std::string schemeOf(const std::string& url);  // lower case, "" when none
std::string withoutFragment(const std::string& url);
std::string fragmentOf(const std::string& url);  // without '#'
// The local path of a file: address (percent-decoded), or nothing when it is not one.
std::optional<std::string> filePath(const std::string& url);
// file: address of a local path.
std::string fileAddress(const std::string& path);

// --- loading

struct Fetched {
  std::string url;       // as asked
  std::string finalUrl;  // after redirects
  std::string body;
  std::string contentType;  // header value, or guessed from the file name
  int errorCode = 0;        // 0 when it arrived
  std::string errorMessage;
};

// One worker's list of addresses. The worker fetches them in order and hands each result over
// under the lock; the event thread takes them in poll(). Cancelling stops the worker at its
// next check (a transfer in progress aborts within a fraction of a second).
struct Job {
  std::vector<std::string> urls;
  bool allowFile = true;  // false for what a page from the web asks for
  size_t maxBytes = 0;
  bool local = false;  // only file: (and about:) addresses: done in a moment
  std::atomic<bool> cancelled{false};
  std::atomic<bool> finished{false};
  std::mutex lock;
  std::condition_variable done;
  std::vector<Fetched> ready;  // guarded by lock

  std::vector<Fetched> take();
  // Waits until the worker finished, at most for the time given; true when it did.
  bool wait(std::chrono::milliseconds limit);
};

// Fetches one address now, on the calling thread.
Fetched fetch(const std::string& url, bool allowFile, size_t maxBytes,
              const std::atomic<bool>* cancelled = nullptr);

// Worker threads, one per job. Finished ones are joined in reap(); the destructor cancels
// the rest and joins them, so no worker outlives the state it writes to (its own Job).
class Loader {
 public:
  Loader();
  ~Loader();
  std::shared_ptr<Job> start(std::vector<std::string> urls, bool allowFile, size_t maxBytes);
  void reap();
  size_t running() const { return workers_.size(); }

 private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<Job> job;
  };
  std::vector<Worker> workers_;
};

// Time limits of http(s) transfers (tests shorten them). Defaults: 10 s to connect, 30 s in all.
void setTimeouts(long connectMs, long totalMs);
constexpr size_t kMaxPageBytes = 8u << 20;
constexpr size_t kMaxImageBytes = 8u << 20;
constexpr int kMaxRedirects = 5;

// --- text

// The charset named by a Content-Type value or by the page's meta tags, lower case, or "".
std::string charsetFromContentType(const std::string& contentType);
std::string charsetFromMeta(const std::string& html);
// The page's text as UTF-8: the declared charset (header first, then meta), else UTF-8 when it
// is valid UTF-8, else Windows-1252.
std::string decodePage(const std::string& body, const std::string& contentType);

// --- drawing text

// Page text measured and drawn within a fixed budget, whatever size a page asks for: fonts
// open at most kMaxFontPx large (larger text is drawn from them scaled up), a long run is
// measured and drawn in pieces, only the pieces inside the clip are drawn, no rendered piece
// holds more than kMaxPiecePixels and the rendered pieces kept hold at most kMaxCachedBytes.
class TextRuns {
 public:
  static constexpr int kMaxFontPx = 256;
  static constexpr long kMaxPiecePixels = 1L << 21;
  static constexpr size_t kMaxCachedBytes = 32u << 20;
  static constexpr size_t kPieceBytes = 256;

  // A font file at a size in device pixels; bold and italic made up when the file lacks them.
  struct Face {
    std::string file;
    int px = 16;
    bool fakeBold = false, fakeItalic = false;
  };
  struct Metrics {
    double ascent = 0, descent = 0, xHeight = 0;  // device pixels
  };

  TextRuns() = default;
  ~TextRuns();
  TextRuns(const TextRuns&) = delete;
  TextRuns& operator=(const TextRuns&) = delete;

  // Nothing when the font cannot be opened at all.
  std::optional<Metrics> metrics(const Face& face);
  double width(const Face& face, const char* utf8);  // device pixels
  // Draws the run with its top-left at (x, y), inside the target's clip rectangle.
  void draw(SDL_Surface* target, const Face& face, const char* utf8, uint8_t r, uint8_t g,
            uint8_t b, uint8_t alpha, int x, int y);
  void clear();  // drops the rendered pieces
  size_t cachedBytes() const { return bytes_; }

 private:
  struct Piece {
    SDL_Surface* surface = nullptr;
    double factor = 1;  // device pixels per surface pixel
  };
  Piece piece(const Face& face, std::string_view text, uint8_t r, uint8_t g, uint8_t b);
  std::map<std::string, Piece> cache_;
  size_t bytes_ = 0;
};

// Stretches the part of the surface that lands inside the target's clip, the surface's
// top-left at (x, y) and each of its pixels fx by fy target pixels: what is drawn far larger
// than it is never exists at the size it is shown.
void blitVisible(SDL_Surface* s, double x, double y, double fx, double fy, SDL_Surface* target);

// --- the page

// A style sheet without its comments. litehtml's own removal of them loops for ever on some
// input (a sheet that starts with "*/*"), so every sheet it reads has none left.
std::string cssWithoutComments(const std::string& css);

// The page as the layout takes it: parsed and written again, the elements nested deeper than
// Page's limits unwrapped; one nested past any real page is shown as its text.
std::string boundedNesting(const std::string& html);

class Container;

// A page laid out by litehtml, drawn by our own container. Everything here runs on the event
// thread. Sizes are layout units (CSS pixels, one per content unit); drawing multiplies by
// the scale into a surface of device pixels.
class Page {
 public:
  // What the layout takes: elements nested deeper, or tables inside more tables, are
  // unwrapped (see boundedNesting).
  static constexpr int kMaxNesting = 512;
  static constexpr int kMaxTableNesting = 8;

  // html is UTF-8; url is the page's address (its base for relative references); fromWeb
  // pages may not load file: resources.
  Page(std::string url, std::string html, bool fromWeb, int width, double scale);
  ~Page();
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

  const std::string& url() const;
  const std::string& title() const;
  int width() const;  // of the laid-out document
  int height() const;

  // Style sheets and images the page names and has not got yet (absolute addresses, each
  // once). A style sheet that arrives (or fails: nothing) makes the document be parsed anew;
  // an image that arrives lays it out again.
  std::vector<std::string> wantedStyles();
  std::vector<std::string> wantedImages();
  void addStyle(const std::string& url, std::optional<std::string> css);
  void addImage(const std::string& url, const std::string& bytes);  // empty: failed
  void rebuild();  // parse again (after style sheets arrived)
  void relayout(int width, double scale);

  // Draws the part at (scrollX, scrollY), view width by view height in layout units, into the
  // surface (ARGB8888, the view's pixel size). The surface is painted white first.
  void draw(SDL_Surface* target, int scrollX, int scrollY, int viewW, int viewH);
  // The resolved address of the link at a document point, if any.
  std::optional<std::string> linkAt(int x, int y, int clientX, int clientY);
  // The document y of the element whose id (or an anchor's name) is the fragment.
  std::optional<int> anchorY(const std::string& fragment);

 private:
  std::unique_ptr<Container> c_;
};

}  // namespace kv::web
