// The view's parts on their own: addresses, page text decoding, layout width.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/resources/resources.h"
#include "platform/webview/webview_internal.h"

namespace kvtest {
namespace {

using namespace kv::web;

TEST(Address, ReferencesResolveAgainstTheirPage) {
  struct Case {
    const char* base;
    const char* ref;
    const char* want;
  } cases[] = {
      {"file:///r/doc/index.html", "bab1.html", "file:///r/doc/bab1.html"},
      {"file:///r/doc/index.html", "../img/a.png", "file:///r/img/a.png"},
      {"file:///r/doc/index.html", "./sub/../b.html#x", "file:///r/doc/b.html#x"},
      {"file:///r/doc/index.html", "#bagian", "file:///r/doc/index.html#bagian"},
      {"http://h:8080/a/b?q=1", "c", "http://h:8080/a/c"},
      {"http://h:8080/a/b?q=1", "?z", "http://h:8080/a/b?z"},
      {"http://h:8080/a/b", "/root", "http://h:8080/root"},
      {"http://h:8080", "x.html", "http://h:8080/x.html"},
      {"https://h/a/", "//other/p", "https://other/p"},
      {"https://h/a/", "HTTP://X/Y", "http://X/Y"},
      {"https://h/a/b/", "../../../up", "https://h/up"},
  };
  // The reference is printed on failure, because the rows share this one line.
  for (const auto& c : cases) EXPECT_EQ(resolveAddress(c.base, c.ref), c.want) << c.ref;
}

TEST(Address, WhatTheAppAsksForBecomesALoadableAddress) {
  // The space in the root shows that the root is escaped too, not only the name joined to it.
  // Absolute paths and full addresses do not take the root.
  kv::setResourceRoot("/res root");
  EXPECT_EQ(normalizeAddress("https://example.org/x"), "https://example.org/x");
  EXPECT_EQ(normalizeAddress("/tmp/a b.html"), "file:///tmp/a%20b.html");
  EXPECT_EQ(normalizeAddress("doc/index.html"), "file:///res%20root/doc/index.html");
  // The way back undoes the escapes and drops the fragment, which is no part of the file's name.
  EXPECT_EQ(filePath("file:///tmp/a%20b.html#top"), "/tmp/a b.html");
  EXPECT_EQ(filePath("file://localhost/tmp/x"), "/tmp/x");
  // Only a local file has a path: another host, or another scheme, yields none.
  EXPECT_FALSE(filePath("file://otherhost/tmp/x"));
  EXPECT_FALSE(filePath("http://h/x"));
  // The root outlives this test, so it is put back for the tests that follow.
  kv::setResourceRoot("");
}

// The bytes C3 A9 can be read in either charset, so the result tells which one was chosen: read as
// 1252 they become four bytes, C3 83 C2 A9. The quotes 93 and 94 are invalid as UTF-8, so they
// fall back to 1252 even when the meta tag claims utf-8.
TEST(PageText, CharsetFromHeaderThenMetaThenTheBytes) {
  const std::string quotes = "\x93ya\x94";                // Windows-1252 curly quotes
  const std::string utf8 = "\xE2\x80\x9Cya\xE2\x80\x9D";  // the same in UTF-8
  const std::string mojibake = "\xC3\xA9";                // valid UTF-8 "é", or "Ã©" in 1252
  struct Case {
    std::string body, contentType, want;
  } cases[] = {
      {quotes, "text/html", utf8},                                      // not UTF-8: 1252
      {utf8, "text/html", utf8},                                        // valid UTF-8 stays
      {"\xEF\xBB\xBF" + utf8, "", utf8},                                // BOM dropped
      {mojibake, "text/html; charset=ISO-8859-1", "\xC3\x83\xC2\xA9"},  // header wins
      {"<meta charset=\"windows-1252\">" + mojibake, "",
       "<meta charset=\"windows-1252\">\xC3\x83\xC2\xA9"},
      {"<META http-equiv='Content-Type' content='text/html; charset=utf-8'>" + quotes, "",
       "<META http-equiv='Content-Type' content='text/html; charset=utf-8'>" + utf8},
      {"<meta charset=utf-8>" + mojibake, "text/html; charset=windows-1252",
       "<meta charset=utf-8>\xC3\x83\xC2\xA9"},
  };
  for (const auto& c : cases) EXPECT_EQ(decodePage(c.body, c.contentType), c.want) << c.body;
}

TEST(PageLayout, TextWrapsToTheViewWidth) {
  std::string html = "<p>";
  for (int i = 0; i < 40; ++i) html += "kata ";
  html += "</p><table><tr><td>sel</td><td>lain</td></tr></table>";
  Page narrow("file:///x.html", html, false, 160, 1.0);
  Page wide("file:///x.html", html, false, 400, 1.0);
  EXPECT_LE(narrow.width(), 160);
  // Forty words need more lines at 160 than at 400; the 30 units ask for a real difference, not
  // rounding.
  EXPECT_GT(narrow.height(), wide.height() + 30);
  // Layout units do not depend on the screen's scale.
  Page scaled("file:///x.html", html, false, 160, 2.25);
  EXPECT_NEAR(scaled.height(), narrow.height(), narrow.height() / 10);
}

TEST(PageLayout, LinksAndAnchorsAreFoundWhereTheyAre) {
  Page p("file:///d/index.html",
         "<body style='margin:0'><div style='height:100px'></div>"
         "<a href='bab.html#s2' style='display:block;height:20px'>bab</a>"
         "<div style='height:300px'></div><h2 id='akhir'>Akhir</h2></body>",
         false, 300, 1.0);
  // The spacer takes y 0 to 100 and the link 100 to 120, so y 110 hits it and y 50 does not.
  EXPECT_EQ(p.linkAt(10, 110, 10, 110), "file:///d/bab.html#s2");
  EXPECT_FALSE(p.linkAt(10, 50, 10, 50));
  auto y = p.anchorY("akhir");
  ASSERT_TRUE(y);
  // The boxes above add up to 100 + 20 + 300 = 420; the heading's own margin may push it lower,
  // hence a lower bound.
  EXPECT_GE(*y, 420);
  EXPECT_FALSE(p.anchorY("nothing"));
}

}  // namespace
}  // namespace kvtest
