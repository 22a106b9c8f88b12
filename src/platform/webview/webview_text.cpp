// Page text to UTF-8: the declared charset, else UTF-8 when valid, else Windows-1252.
#include <algorithm>
#include <cctype>
#include <cstdint>

#include "platform/resources/resources.h"
#include "platform/webview/webview_internal.h"

namespace kv::web {
namespace {

std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool charsetChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' ||
         c == '.';
}

// The value after "charset" at pos: optional blanks, '=', blanks and a quote, then the name.
std::string charsetValueAt(const std::string& s, size_t pos) {
  size_t i = pos + 7;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  if (i >= s.size() || s[i] != '=') return "";
  ++i;
  while (i < s.size() &&
         (std::isspace(static_cast<unsigned char>(s[i])) || s[i] == '"' || s[i] == '\''))
    ++i;
  size_t start = i;
  while (i < s.size() && charsetChar(s[i])) ++i;
  return s.substr(start, i - start);
}

bool isLatinFamily(const std::string& cs) {
  static const char* names[] = {"windows-1252", "cp1252", "x-cp1252",    "iso-8859-1",
                                "iso8859-1",    "latin1", "l1",          "iso_8859-1",
                                "us-ascii",     "ascii",  "iso-8859-15", "latin-1"};
  return std::find(std::begin(names), std::end(names), cs) != std::end(names);
}

}  // namespace

std::string charsetFromContentType(const std::string& contentType) {
  std::string ct = lower(contentType);
  size_t p = ct.find("charset");
  return p == std::string::npos ? "" : charsetValueAt(ct, p);
}

std::string charsetFromMeta(const std::string& html) {
  // Only the start of the page is looked at, as browsers do.
  std::string head = lower(html.substr(0, 4096));
  for (size_t p = head.find("<meta"); p != std::string::npos; p = head.find("<meta", p + 5)) {
    size_t end = head.find('>', p);
    std::string tag = head.substr(p, end == std::string::npos ? std::string::npos : end - p);
    size_t c = tag.find("charset");
    while (c != std::string::npos) {
      std::string v = charsetValueAt(tag, c);
      if (!v.empty()) return v;
      c = tag.find("charset", c + 7);
    }
  }
  return "";
}

std::string decodePage(const std::string& body, const std::string& contentType) {
  std::string text = body;
  std::string cs = charsetFromContentType(contentType);
  if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    text.erase(0, 3);
    cs = "utf-8";
  }
  if (cs.empty()) cs = charsetFromMeta(text);
  if (cs == "utf-8" || cs == "utf8") return isValidUtf8(text) ? text : kv::toUtf8(text);
  if (isLatinFamily(cs)) return cp1252ToUtf8(text);
  return isValidUtf8(text) ? text : cp1252ToUtf8(text);
}

}  // namespace kv::web
