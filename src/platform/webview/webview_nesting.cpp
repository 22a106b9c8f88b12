// Pages nested deeper than the layout can take: litehtml's time grows about threefold with
// each table inside a table, and the HTML parser's memory with the depth times the number of
// its parse errors, so a few kilobytes of unclosed tags could hold the app for minutes. The
// page is parsed once here and written again, the elements past the limits unwrapped (their
// text kept in place), before litehtml lays it out.
#include <gumbo.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "platform/webview/webview_internal.h"

namespace kv::web {
namespace {

bool tableTag(GumboTag t) {
  switch (t) {
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_CAPTION:
    case GUMBO_TAG_COLGROUP:
    case GUMBO_TAG_COL:
    case GUMBO_TAG_TBODY:
    case GUMBO_TAG_THEAD:
    case GUMBO_TAG_TFOOT:
    case GUMBO_TAG_TR:
    case GUMBO_TAG_TD:
    case GUMBO_TAG_TH:
      return true;
    default:
      return false;
  }
}

bool voidTag(GumboTag t) {
  switch (t) {
    case GUMBO_TAG_AREA:
    case GUMBO_TAG_BASE:
    case GUMBO_TAG_BR:
    case GUMBO_TAG_COL:
    case GUMBO_TAG_EMBED:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_IMG:
    case GUMBO_TAG_INPUT:
    case GUMBO_TAG_LINK:
    case GUMBO_TAG_META:
    case GUMBO_TAG_PARAM:
    case GUMBO_TAG_SOURCE:
    case GUMBO_TAG_TRACK:
    case GUMBO_TAG_WBR:
      return true;
    default:
      return false;
  }
}

void escaped(std::string& out, const char* s, bool attribute) {
  for (; *s; ++s) {
    switch (*s) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += attribute ? "&quot;" : "\"";
        break;
      default:
        out += *s;
    }
  }
}

std::string tagName(const GumboElement& e) {
  if (e.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(e.tag);
  GumboStringPiece p = e.original_tag;
  gumbo_tag_from_original_text(&p);
  std::string name(p.data ? p.data : "", p.length);
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-')) return "span";
  return name.empty() ? "span" : name;
}

// An upper bound of the depth at which elements open, read in one pass: every start tag but
// those of void elements and of elements that close themselves opens one, every end tag
// closes one.
constexpr size_t kMaxRoughDepth = 8192;
size_t roughDepth(const std::string& html) {
  static const char* kNotOpening[] = {
      "area",   "base",  "br",  "col", "embed", "hr", "img", "input", "link", "meta", "param",
      "source", "track", "wbr", "p",   "li",    "td", "th",  "tr",    "dt",   "dd",   "option"};
  size_t depth = 0, most = 0;
  for (size_t i = html.find('<'); i != std::string::npos; i = html.find('<', i + 1)) {
    if (i + 1 >= html.size()) break;
    char c = html[i + 1];
    if (c == '/') {
      if (depth > 0) --depth;
      continue;
    }
    if (!std::isalpha(static_cast<unsigned char>(c))) continue;
    size_t end = i + 1;
    while (end < html.size() && std::isalnum(static_cast<unsigned char>(html[end]))) ++end;
    std::string name = html.substr(i + 1, end - i - 1);
    for (auto& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    bool opens = true;
    for (const char* n : kNotOpening)
      if (name == n) opens = false;
    if (opens) most = std::max(most, ++depth);
  }
  return most;
}

struct Depths {
  int elements = 0, tables = 0;
};

// Writes the tree back as HTML, unwrapping what lies past the limits. Without recursion: a
// close tag is a step of its own.
std::string serialize(const GumboNode* root) {
  struct Step {
    const GumboNode* node;
    Depths depth;
    const char* rawParent;  // inside script or style: text as it is
    std::string close;      // a close tag to write, when node is null
  };
  std::string out;
  if (root->v.document.has_doctype) out += "<!DOCTYPE html>";
  std::vector<Step> todo;
  auto children = [&](const GumboVector& kids, Depths d, const char* raw) {
    for (unsigned i = kids.length; i-- > 0;)
      todo.push_back({static_cast<const GumboNode*>(kids.data[i]), d, raw, ""});
  };
  children(root->v.document.children, {}, nullptr);
  while (!todo.empty()) {
    Step s = std::move(todo.back());
    todo.pop_back();
    if (!s.node) {
      out += s.close;
      continue;
    }
    const GumboNode* n = s.node;
    switch (n->type) {
      case GUMBO_NODE_TEXT:
      case GUMBO_NODE_WHITESPACE:
      case GUMBO_NODE_CDATA:
        if (s.rawParent)
          out += std::string(s.rawParent) == "style" ? cssWithoutComments(n->v.text.text)
                                                     : n->v.text.text;
        else
          escaped(out, n->v.text.text, false);
        break;
      case GUMBO_NODE_ELEMENT:
      case GUMBO_NODE_TEMPLATE: {
        const GumboElement& e = n->v.element;
        Depths d = s.depth;
        ++d.elements;
        if (e.tag == GUMBO_TAG_TABLE) ++d.tables;
        const bool unwrap = d.elements > Page::kMaxNesting ||
                            (tableTag(e.tag) && d.tables > Page::kMaxTableNesting);
        const char* raw = e.tag == GUMBO_TAG_STYLE    ? "style"
                          : e.tag == GUMBO_TAG_SCRIPT ? "script"
                                                      : nullptr;
        if (!unwrap) {
          std::string name = tagName(e);
          out += "<" + name;
          for (unsigned i = 0; i < e.attributes.length; ++i) {
            auto* a = static_cast<const GumboAttribute*>(e.attributes.data[i]);
            out += " ";
            out += a->name;
            out += "=\"";
            escaped(out, a->value, true);
            out += "\"";
          }
          out += ">";
          if (voidTag(e.tag)) break;
          todo.push_back({nullptr, d, nullptr, "</" + name + ">"});
        } else if (raw) {
          break;  // a script or style sheet that deep is left out
        }
        children(e.children, d, raw);
        break;
      }
      default:
        break;  // comments, the document itself
    }
  }
  return out;
}

}  // namespace

std::string cssWithoutComments(const std::string& css) {
  std::string out;
  out.reserve(css.size());
  for (size_t i = 0; i < css.size();) {
    if (css.compare(i, 2, "/*") == 0) {
      size_t end = css.find("*/", i + 2);
      if (end == std::string::npos) break;  // open to the end
      out += ' ';
      i = end + 2;
    } else {
      out += css[i++];
    }
  }
  return out;
}

std::string boundedNesting(const std::string& html) {
  // Past a depth no page has, even the HTML parser takes quadratic time: such a page is shown
  // as its text.
  if (roughDepth(html) > kMaxRoughDepth) {
    std::string out = "<html><body><pre>";
    escaped(out, html.c_str(), false);
    return out + "</pre></body></html>";
  }
  // The parser keeps a copy of its stack of open elements with every parse error, unless told
  // to keep none; litehtml parses the clean page written here again.
  GumboOptions options = kGumboDefaultOptions;
  options.max_errors = 0;
  GumboOutput* parsed = gumbo_parse_with_options(&options, html.data(), html.size());
  if (!parsed) return "";
  std::string out = serialize(parsed->document);
  gumbo_destroy_output(&options, parsed);
  return out;
}

}  // namespace kv::web
