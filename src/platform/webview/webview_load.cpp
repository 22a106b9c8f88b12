// Addresses and loading: file: pages from disk, http(s) through libcurl, on worker threads.
#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/resources/resources.h"
#include "platform/webview/webview.h"
#include "platform/webview/webview_internal.h"

namespace kv::web {
namespace {

// Turns addresses into absolute URLs and loads what they name. The parsing and resolving functions
// work on plain strings through split and join. Loader::start gives a list of addresses to one
// thread running runJob, which passes them in order to fetch; fetch picks disk, libcurl or the
// blank page by scheme. Results, failures included, gather in the Job under its lock until
// Job::take empties it. Worker and Loader share only the Job, whose atomic flags carry
// cancellation one way and completion the other.
std::atomic<long> gConnectMs{10000};
// Both limits are atomics because the workers read them while setTimeouts may write them. A
// transfer reads them once, while it is set up.
std::atomic<long> gTotalMs{30000};

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// bytes of UTF-8 text are where char is signed.
std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes in a single pass, so "%2541" gives "%41" and not "A". A '%' without two hex digits after
// it stays as it is, and '+' is not turned into a space.
std::string percentDecode(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Encodes the bytes of a path and leaves '/' as the separator. '%', '?' and '#' are escaped too,
// so a file name holding them is not later cut by split or decoded twice: "/a b#1" becomes
// "/a%20b%231".
std::string percentEncodePath(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || std::strchr("/-._~!$&'()*+,;=:@", c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// The flags tell a part that is absent from one that is there but empty: "page?" has an empty
// query, "page" has none. join needs them to write the address back, and resolveAddress to decide
// whether the base's query is kept.
struct Parts {
  std::string scheme, authority, path, query, fragment;
  bool hasAuthority = false, hasQuery = false, hasFragment = false;
};

// Cuts an address from the outside in. The fragment goes first, because a '?' after '#' belongs to
// the fragment; the query goes next, so that a '/' inside it cannot be taken for the end of the
// authority. Nothing is percent-decoded here.
Parts split(const std::string& url) {
  Parts p;
  std::string rest = url;
  size_t hash = rest.find('#');
  if (hash != std::string::npos) {
    p.hasFragment = true;
    p.fragment = rest.substr(hash + 1);
    rest.erase(hash);
  }
  size_t q = rest.find('?');
  if (q != std::string::npos) {
    p.hasQuery = true;
    p.query = rest.substr(q + 1);
    rest.erase(q);
  }
  p.scheme = schemeOf(rest);
  if (!p.scheme.empty()) rest.erase(0, p.scheme.size() + 1);
  if (rest.compare(0, 2, "//") == 0) {
    p.hasAuthority = true;
    size_t slash = rest.find('/', 2);
    p.authority = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
    rest = slash == std::string::npos ? "" : rest.substr(slash);
  }
  p.path = rest;
  return p;
}

std::string join(const Parts& p) {
  std::string out;
  if (!p.scheme.empty()) out += p.scheme + ":";
  if (p.hasAuthority) out += "//" + p.authority;
  out += p.path;
  if (p.hasQuery) out += "?" + p.query;
  if (p.hasFragment) out += "#" + p.fragment;
  return out;
}

// Keeps the kept segments as a stack: ".." pops one and does nothing at the top, so "/../a" gives
// "/a". The loop runs while i equals the size too, so that the empty segment after a last '/' is
// seen and "/a/" keeps its slash.
std::string removeDotSegments(const std::string& path) {
  std::vector<std::string> out;
  size_t i = 0;
  bool absolute = !path.empty() && path[0] == '/';
  // Set when the last segment was "." or "..", which name a directory: "/a/b/.." becomes "/a/" and
  // not "/a".
  bool trailing = false;
  while (i <= path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    std::string seg = path.substr(i, j - i);
    trailing = false;
    if (seg == "..") {
      if (!out.empty()) out.pop_back();
      trailing = true;
    } else if (seg == ".") {
      trailing = true;
    } else if (!seg.empty() || j == path.size()) {
      out.push_back(seg);
    }
    i = j + 1;
  }
  std::string r = absolute ? "/" : "";
  for (size_t k = 0; k < out.size(); ++k) {
    if (k) r += '/';
    r += out[k];
  }
  if (trailing && (r.empty() || r.back() != '/')) r += '/';
  return r;
}

// Goes by the ending alone, whatever its case. Names with no known ending count as HTML, so a page
// without an extension is still shown as a page.
std::string guessType(const std::string& path) {
  std::string p = lower(path);
  auto ends = [&](const char* e) {
    size_t n = std::strlen(e);
    return p.size() >= n && p.compare(p.size() - n, n, e) == 0;
  };
  if (ends(".png")) return "image/png";
  if (ends(".jpg") || ends(".jpeg")) return "image/jpeg";
  if (ends(".gif")) return "image/gif";
  if (ends(".bmp")) return "image/bmp";
  if (ends(".webp")) return "image/webp";
  if (ends(".svg")) return "image/svg+xml";
  if (ends(".css")) return "text/css";
  if (ends(".txt")) return "text/plain";
  return "text/html";
}

// Takes the result by value and returns it, so the addresses already filled in survive. The body
// is emptied, so a failure never hands on part of a page.
Fetched fail(Fetched f, int code, std::string message) {
  f.errorCode = code;
  f.errorMessage = std::move(message);
  f.body.clear();
  return f;
}

// Reads a whole regular file. A maxBytes of 0 means no limit.
Fetched fetchFile(Fetched f, const std::string& path, size_t maxBytes) {
  // Non-blocking, so that a FIFO in the file's place cannot hold the worker; only regular
  // files are read.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // Saved at once, since building the message may change errno before it is used.
    int e = errno;
    return fail(std::move(f), e == ENOENT || e == ENOTDIR ? kErrorNoSuchFile : kErrorUnknown,
                "Cannot open " + path + ": " + std::strerror(e));
  }
  // Closes the descriptor on each return path below.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  // Asks the open descriptor and not the path, so the checks hold for the very file that is read,
  // even if the path is replaced meanwhile.
  struct stat st;
  if (::fstat(fd, &st) != 0)
    return fail(std::move(f), kErrorUnknown, "Cannot open " + path + ": " + std::strerror(errno));
  if (S_ISDIR(st.st_mode))
    return fail(std::move(f), kErrorNoSuchFile, "Cannot open " + path + ": Is a directory");
  if (!S_ISREG(st.st_mode))
    return fail(std::move(f), kErrorUnsupported, "Cannot open " + path + ": not a regular file");
  if (maxBytes && static_cast<size_t>(st.st_size) > maxBytes)
    return fail(std::move(f), kErrorTooLarge, "Cannot open " + path + ": the file is too large");
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    // A signal interrupted the read before it got data; it is tried again and not reported as a
    // failure.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0)
      return fail(std::move(f), kErrorUnknown, "Cannot read " + path + ": " + std::strerror(errno));
    if (n == 0) break;
    f.body.append(buf, static_cast<size_t>(n));
    // It may have grown since it was looked at.
    if (maxBytes && f.body.size() > maxBytes)
      return fail(std::move(f), kErrorTooLarge, "Cannot open " + path + ": the file is too large");
  }
  f.contentType = guessType(path);
  return f;
}

// What the curl callbacks share during one transfer. body points into the Fetched that fetchHttp
// holds, so that object must stay in place until curl_easy_perform returns.
struct Transfer {
  std::string* body;
  size_t maxBytes;
  bool tooLarge = false;
  std::string statusLine;
  const std::atomic<bool>* cancelled;
};

size_t onData(char* data, size_t size, size_t n, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t len = size * n;
  // A body of exactly maxBytes still fits. Returning less than len makes curl stop with a write
  // error, and tooLarge lets fetchHttp tell this case from other failures.
  if (t->maxBytes && t->body->size() + len > t->maxBytes) {
    t->tooLarge = true;
    return 0;
  }
  t->body->append(data, len);
  return len;
}

// Curl calls this for the headers of each response, redirects included. Each status line
// overwrites the one before, so the last answer's line is left for the error message.
size_t onHeader(char* data, size_t size, size_t n, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t len = size * n;
  if (len > 5 && std::strncmp(data, "HTTP/", 5) == 0) {
    t->statusLine.assign(data, len);
    while (!t->statusLine.empty() && std::isspace(static_cast<unsigned char>(t->statusLine.back())))
      t->statusLine.pop_back();
  }
  return len;
}

// A nonzero return makes curl abort the transfer. The resulting error code does not matter, since
// runJob drops the result of a cancelled fetch.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  return t->cancelled && t->cancelled->load() ? 1 : 0;
}

// Folds curl's codes into the web view's few. An address curl cannot parse counts as unsupported,
// as does a redirect to a scheme outside http and https.
int codeOf(CURLcode rc) {
  switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return kErrorHostLookup;
    case CURLE_COULDNT_CONNECT:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
      return kErrorConnect;
    case CURLE_OPERATION_TIMEDOUT:
      return kErrorTimeout;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
      return kErrorTls;
    case CURLE_TOO_MANY_REDIRECTS:
      return kErrorRedirects;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return kErrorUnsupported;
    default:
      return kErrorUnknown;
  }
}

// Runs one blocking transfer on the calling thread. A curl failure is looked at before the HTTP
// status, because a transfer that broke off may already have received a status.
Fetched fetchHttp(Fetched f, size_t maxBytes, const std::atomic<bool>* cancelled) {
  CURL* c = curl_easy_init();
  if (!c) return fail(std::move(f), kErrorUnknown, "Cannot start a transfer");
  char errbuf[CURL_ERROR_SIZE] = {0};
  Transfer t{&f.body, maxBytes, false, {}, cancelled};
  curl_easy_setopt(c, CURLOPT_URL, f.url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // Set for redirects as well, so a server cannot send the transfer on to a file: address.
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, static_cast<long>(kMaxRedirects));
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, gConnectMs.load());
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, gTotalMs.load());
  // Keeps curl from using signals for its timeouts, which does not work in a process with several
  // threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(c, CURLOPT_USERAGENT, "Kelvora/1.0 (web view)");
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onData);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
  // Curl calls the progress function only when progress is not switched off; without this line
  // cancelling would not stop a transfer.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
  CURLcode rc = curl_easy_perform(c);
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  char* eff = nullptr;
  // The strings from curl_easy_getinfo belong to the handle, so they are copied before
  // curl_easy_cleanup frees them.
  if (curl_easy_getinfo(c, CURLINFO_EFFECTIVE_URL, &eff) == CURLE_OK && eff) f.finalUrl = eff;
  char* ct = nullptr;
  if (curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &ct) == CURLE_OK && ct) f.contentType = ct;
  curl_easy_cleanup(c);

  if (rc != CURLE_OK) {
    if (t.tooLarge) return fail(std::move(f), kErrorTooLarge, "The page is too large: " + f.url);
    std::string msg = errbuf[0] ? errbuf : curl_easy_strerror(rc);
    return fail(std::move(f), codeOf(rc), msg);
  }
  // Curl treats an error status as a successful transfer, so it is turned into a failure here and
  // the server's error page is dropped.
  if (status >= 400) {
    // "HTTP/1.1 404 Not Found" -> "404 Not Found"
    std::string line = t.statusLine;
    size_t sp = line.find(' ');
    // HTTP/2 has no reason phrase: "HTTP/2 404" leaves just "404". Without a space in the line,
    // the number itself is used.
    std::string what = sp == std::string::npos ? std::to_string(status) : line.substr(sp + 1);
    return fail(std::move(f), static_cast<int>(status), "The server answered " + what);
  }
  // Guesses from the address after redirects, and from its path only, so "/a.png?v=2" still counts
  // as a PNG.
  if (f.contentType.empty()) f.contentType = guessType(split(f.finalUrl).path);
  return f;
}

// Holds its own reference to the Job, so the Job lives as long as the thread. A failed address is
// handed over like a loaded one and the rest still follow.
void runJob(std::shared_ptr<Job> job) {
  for (const auto& url : job->urls) {
    if (job->cancelled) break;
    Fetched f = fetch(url, job->allowFile, job->maxBytes, &job->cancelled);
    // Checked again after the fetch, so that a result cut short by cancelling is not handed over.
    if (job->cancelled) break;
    std::lock_guard<std::mutex> g(job->lock);
    job->ready.push_back(std::move(f));
  }
  std::lock_guard<std::mutex> g(job->lock);
  // Set under the lock, so that Job::wait cannot miss the wake-up between testing finished and
  // going to sleep. Cancelled jobs get here too.
  job->finished = true;
  job->done.notify_all();
}

}  // namespace

std::string schemeOf(const std::string& url) {
  size_t i = 0;
  if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) return "";
  while (i < url.size() && (std::isalnum(static_cast<unsigned char>(url[i])) || url[i] == '+' ||
                            url[i] == '-' || url[i] == '.'))
    ++i;
  // A scheme needs its ':' directly after the allowed characters and at least two of them.
  if (i >= url.size() || url[i] != ':' || i < 2) return "";  // "C:" style drive letters aside
  return lower(url.substr(0, i));
}

std::string withoutFragment(const std::string& url) {
  size_t h = url.find('#');
  return h == std::string::npos ? url : url.substr(0, h);
}

// Decoded, so that it can be compared with an id as the page writes it: "#a%20b" gives "a b".
std::string fragmentOf(const std::string& url) {
  size_t h = url.find('#');
  return h == std::string::npos ? "" : percentDecode(url.substr(h + 1));
}

std::string fileAddress(const std::string& path) { return "file://" + percentEncodePath(path); }

// Accepts an empty host or localhost, and only an absolute path. Decoding comes after split, so an
// escaped '#' or '?' stays part of the file name, while a real query or fragment is ignored.
std::optional<std::string> filePath(const std::string& url) {
  if (schemeOf(url) != "file") return std::nullopt;
  Parts p = split(url);
  if (p.hasAuthority && !p.authority.empty() && lower(p.authority) != "localhost")
    return std::nullopt;
  std::string path = percentDecode(p.path);
  if (path.empty() || path[0] != '/') return std::nullopt;
  return path;
}

std::string normalizeAddress(const std::string& input) {
  std::string s = input;
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.erase(0, 1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  // The order matters: an absolute path is encoded whole, so a '#' in it is part of the name,
  // while a relative one is resolved as a reference, where '#' starts a fragment.
  if (!schemeOf(s).empty()) return s;
  if (!s.empty() && s[0] == '/') return fileAddress(s);
  std::string root = resourceRoot();
  if (root.empty()) root = ".";
  // Without the last slash, resolving would take the root's own name for a file and replace it.
  if (root.back() != '/') root += '/';
  return resolveAddress(fileAddress(root), s);
}

std::string resolveAddress(const std::string& base, const std::string& ref) {
  std::string r = ref;
  while (!r.empty() && std::isspace(static_cast<unsigned char>(r.front()))) r.erase(0, 1);
  while (!r.empty() && std::isspace(static_cast<unsigned char>(r.back()))) r.pop_back();
  Parts b = split(base), t = split(r), out;
  if (!t.scheme.empty()) {
    t.path = removeDotSegments(t.path);
    return join(t);
  }
  out.scheme = b.scheme;
  if (t.hasAuthority) {
    out.hasAuthority = true;
    out.authority = t.authority;
    out.path = removeDotSegments(t.path);
    out.hasQuery = t.hasQuery;
    out.query = t.query;
  } else {
    out.hasAuthority = b.hasAuthority;
    out.authority = b.authority;
    if (t.path.empty()) {
      out.path = b.path;
      out.hasQuery = t.hasQuery || b.hasQuery;
      out.query = t.hasQuery ? t.query : b.query;
    } else {
      if (t.path[0] == '/') {
        out.path = removeDotSegments(t.path);
      } else {
        std::string dir;
        if (b.hasAuthority && b.path.empty()) {
          dir = "/";
        } else {
          size_t slash = b.path.rfind('/');
          // Keeps everything up to and including the last slash: "/a/b.html" gives "/a/".
          dir = slash == std::string::npos ? "" : b.path.substr(0, slash + 1);
        }
        out.path = removeDotSegments(dir + t.path);
      }
      out.hasQuery = t.hasQuery;
      out.query = t.query;
    }
  }
  out.hasFragment = t.hasFragment;
  out.fragment = t.fragment;
  return join(out);
}

// Swaps the list out, so the lock is held only briefly and no result is delivered twice.
std::vector<Fetched> Job::take() {
  std::lock_guard<std::mutex> g(lock);
  std::vector<Fetched> out;
  out.swap(ready);
  return out;
}

bool Job::wait(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> g(lock);
  return done.wait_for(g, limit, [this] { return finished.load(); });
}

// Reports failures in the result's errorCode. Only http transfers watch the cancelled flag; a file
// is read to its end or its limit.
Fetched fetch(const std::string& url, bool allowFile, size_t maxBytes,
              const std::atomic<bool>* cancelled) {
  Fetched f;
  f.url = url;
  f.finalUrl = url;
  std::string scheme = schemeOf(url);
  if (scheme == "file") {
    if (!allowFile)
      return fail(std::move(f), kErrorUnsupported, "A page from the web cannot open " + url);
    auto path = filePath(url);
    if (!path) return fail(std::move(f), kErrorUnsupported, "Cannot open the address " + url);
    f.finalUrl = withoutFragment(url);
    return fetchFile(std::move(f), *path, maxBytes);
  }
  if (scheme == "http" || scheme == "https") {
    // The fragment is not part of a request, so it is removed for the transfer. The address as
    // asked is put back in url afterwards, so a caller can match the result to its request.
    std::string bare = withoutFragment(url);
    f.url = bare;
    f.finalUrl = bare;
    Fetched r = fetchHttp(std::move(f), maxBytes, cancelled);
    r.url = url;
    return r;
  }
  if (url == "about:blank") {
    f.contentType = "text/html";
    return f;
  }
  return fail(std::move(f), kErrorUnsupported, "Cannot open the address " + url);
}

void setTimeouts(long connectMs, long totalMs) {
  gConnectMs = connectMs;
  gTotalMs = totalMs;
}

Loader::Loader() {
  // Before any worker exists: curl's global set-up is not thread-safe.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

Loader::~Loader() {
  // Flags the whole set before waiting for the first, so the workers stop side by side and share
  // the one-second deadline.
  for (auto& w : workers_) w.job->cancelled = true;
  // A cancelled transfer stops within a moment. One that does not (a read that blocks in the
  // kernel) is let go rather than waited for: it holds its own Job and touches nothing else.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  for (auto& w : workers_) {
    if (!w.thread.joinable()) continue;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Once the deadline has passed the limit is 0, which still joins workers that have finished.
    if (w.job->wait(std::max(left, std::chrono::milliseconds(0))))
      w.thread.join();
    else
      w.thread.detach();
  }
}

std::shared_ptr<Job> Loader::start(std::vector<std::string> urls, bool allowFile, size_t maxBytes) {
  auto job = std::make_shared<Job>();
  job->urls = std::move(urls);
  job->allowFile = allowFile;
  job->maxBytes = maxBytes;
  // An empty list counts as local too, as all_of is true for it.
  job->local = std::all_of(job->urls.begin(), job->urls.end(), [](const std::string& u) {
    std::string s = schemeOf(u);
    return s == "file" || s == "about";
  });
  // Joins finished threads first, so workers_ does not grow with each load.
  reap();
  workers_.push_back({std::thread(runJob, job), job});
  return job;
}

// The join hardly waits, since setting finished is nearly the last thing a worker does. The index
// stays put after an erase, because the next worker moves into its place.
void Loader::reap() {
  for (size_t i = 0; i < workers_.size();) {
    if (workers_[i].job->finished) {
      workers_[i].thread.join();
      workers_.erase(workers_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
}

}  // namespace kv::web

namespace kv {
std::string fileURL(const std::string& absolutePath) { return web::fileAddress(absolutePath); }
}  // namespace kv
