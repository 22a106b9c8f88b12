// Web addresses: what the view loads for what it was asked, references resolved against a
// base, and the parts of an address. The input is a base and a reference, split at the first
// newline.
#include "fuzz/fuzz.h"
#include "platform/webview/webview_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string in = kvfuzz::text(data, size);
  size_t nl = in.find('\n');
  std::string base = in.substr(0, nl), ref = nl == std::string::npos ? "" : in.substr(nl + 1);
  std::string a = kv::web::normalizeAddress(base);
  std::string r = kv::web::resolveAddress(a, ref);
  kv::web::schemeOf(r);
  kv::web::withoutFragment(r);
  kv::web::fragmentOf(r);
  if (auto p = kv::web::filePath(r)) {
    // A local path and its address go back and forth.
    auto again = kv::web::filePath(kv::web::fileAddress(*p));
    if (!again || *again != *p) __builtin_trap();
  }
  kv::web::charsetFromContentType(in);
  kv::web::charsetFromMeta(in);
  return 0;
}
