// Page text to UTF-8: the declared charset, else UTF-8 when valid, else Windows-1252.
#include <algorithm>
#include <cctype>
#include <cstdint>

#include "platform/native/webview_internal.h"
#include "platform/render/resources.h"

namespace kv::web {
namespace {

// Writes one to three bytes, enough for code points up to 0xFFFF; the callers here pass single
// bytes or kHigh entries. For example 0x20AC becomes E2 82 AC, and 0xE9 becomes C3 A9.
void putUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// 0x80..0x9F in Windows-1252; its five undefined bytes keep their Latin-1 value.
const uint16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::string lower(std::string s) {
  // The cast matters: tolower on a negative char, as bytes from 0x80 up can be, is undefined.
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool charsetChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' ||
         c == '.';
}

// The value after "charset" at pos: optional blanks, '=', blanks and a quote, then the name.
std::string charsetValueAt(const std::string& s, size_t pos) {
  // Skips the 7 letters of "charset". Without an '=' after the blanks the result is empty, which
  // callers take as no charset declared.
  size_t i = pos + 7;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  if (i >= s.size() || s[i] != '=') return "";
  ++i;
  while (i < s.size() && (std::isspace(static_cast<unsigned char>(s[i])) || s[i] == '"' ||
                          s[i] == '\''))
    ++i;
  // The name ends at the first character charsetChar rejects, such as a closing quote, a semicolon
  // or a blank.
  size_t start = i;
  while (i < s.size() && charsetChar(s[i])) ++i;
  return s.substr(start, i - start);
}

// Compares exactly, so the name must already be lower case, as both charset finders return it.
// ASCII can be listed because its bytes mean the same in Windows-1252.
bool isLatinFamily(const std::string& cs) {
  static const char* names[] = {"windows-1252", "cp1252", "x-cp1252", "iso-8859-1",
                                "iso8859-1",    "latin1", "l1",       "iso_8859-1",
                                "us-ascii",     "ascii",  "iso-8859-15", "latin-1"};
  return std::find(std::begin(names), std::end(names), cs) != std::end(names);
}

}  // namespace

bool isValidUtf8(const std::string& s) {
  size_t i = 0, n = s.size();
  // Also checks the index, so a sequence cut off by the end of the text is invalid instead of
  // being read past the end.
  auto cont = [&](size_t k) { return k < n && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; };
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
    } else if (c >= 0xC2 && c <= 0xDF) {
      if (!cont(i + 1)) return false;
      i += 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      if (!cont(i + 1) || !cont(i + 2)) return false;
      unsigned char c1 = static_cast<unsigned char>(s[i + 1]);
      // After E0 a second byte below A0 would be an overlong form; after ED one from A0 up would
      // encode a surrogate.
      if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0)) return false;
      i += 3;
    } else if (c >= 0xF0 && c <= 0xF4) {
      if (!cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return false;
      unsigned char c1 = static_cast<unsigned char>(s[i + 1]);
      // F0 needs at least 90 to reach U+10000, and F4 must stay below 90 to remain within
      // U+10FFFF.
      if ((c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 >= 0x90)) return false;
      i += 4;
    } else {
      return false;
    }
  }
  return true;
}

std::string cp1252ToUtf8(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  // Every byte maps to some code point, so this conversion cannot fail: 0x80 goes through the
  // table to the euro sign, while 0xE9 is used as it stands.
  for (unsigned char c : bytes) putUtf8(out, c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : c);
  return out;
}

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
    // A tag with no closing '>' in the searched part runs to the end of that part.
    std::string tag = head.substr(p, end == std::string::npos ? std::string::npos : end - p);
    size_t c = tag.find("charset");
    // A tag may hold the word more than once: in name="charset" content="text/html; charset=utf-8"
    // the first has no '=' after it, so the search goes on to the second.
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
  // A byte order mark overrides the header's charset and is removed from the text; the header in
  // turn comes before a meta tag.
  if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    text.erase(0, 3);
    cs = "utf-8";
  }
  if (cs.empty()) cs = charsetFromMeta(text);
  if (cs == "utf-8" || cs == "utf8") return isValidUtf8(text) ? text : kv::toUtf8(text);
  if (isLatinFamily(cs)) return cp1252ToUtf8(text);
  // Reached with no charset or one not recognised above, so the bytes themselves decide.
  return isValidUtf8(text) ? text : cp1252ToUtf8(text);
}

}  // namespace kv::web
