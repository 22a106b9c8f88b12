// Every file the app reads, in every bad form: read to a defined value with one clear line,
// and nothing hangs. The forms are those a hostile user (or a crash, or a full disk) leaves
// behind; an unreadable file is one only for a user other than the superuser.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/files.h"
#include "platform/native/native.h"
#include "platform/resources/resources.h"
#include "reliability/run.h"
#include "webview/webview_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

enum class Form { Missing, Empty, Garbage, Huge, Directory, Unreadable, Loop, Fifo };

const char* formName(Form f) {
  switch (f) {
    case Form::Missing:
      return "missing";
    case Form::Empty:
      return "empty";
    case Form::Garbage:
      return "garbage";
    case Form::Huge:
      return "huge";
    case Form::Directory:
      return "directory";
    case Form::Unreadable:
      return "unreadable";
    case Form::Loop:
      return "loop";
    case Form::Fifo:
      return "fifo";
  }
  return "";
}

const char kGarbageBytes[] = "\x01\xff\xfe garbage \x93\x00 not what it should be";
const std::string kGarbage(kGarbageBytes, sizeof kGarbageBytes - 1);

// Puts the bad form at the path (its folder is made).
void make(const fs::path& p, Form f) {
  fs::create_directories(p.parent_path());
  fs::remove_all(p);
  switch (f) {
    case Form::Missing:
      break;
    case Form::Empty:
      std::ofstream(p, std::ios::binary).flush();
      break;
    case Form::Garbage:
      std::ofstream(p, std::ios::binary) << kGarbage;
      break;
    case Form::Huge:
      std::ofstream(p, std::ios::binary) << kGarbage;
      fs::resize_file(p, 100u << 20);  // sparse: 100 MB that costs no disk
      break;
    case Form::Directory:
      fs::create_directories(p / "inside");
      break;
    case Form::Unreadable:
      std::ofstream(p, std::ios::binary) << "12";
      fs::permissions(p, fs::perms::none);
      break;
    case Form::Loop:
      fs::create_symlink(p.filename(), p);
      break;
    case Form::Fifo:
      ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0) << p;
      break;
  }
}

struct BadFile : kvtest::WebViewTest, ::testing::WithParamInterface<Form> {
  std::vector<std::string> console;
  fs::path dir() const { return dir_; }
  void SetUp() override {
    if (GetParam() == Form::Unreadable && ::geteuid() == 0)
      GTEST_SKIP() << "the superuser reads every file";
    kvtest::WebViewTest::SetUp();
    rt().setConsoleSink([this](const std::string& l) { console.push_back(l); });
  }
  // The lines printed by what runs in the call.
  template <class F>
  std::vector<std::string> lines(F&& f) {
    size_t from = console.size();
    auto t0 = std::chrono::steady_clock::now();
    f();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 5s) << "it hung";
    return {console.begin() + static_cast<long>(from), console.end()};
  }
  fs::path docs() { return rt().system().documentsDir(); }
};

// Only a missing file is quiet, and for a target file also an empty one (no target chosen)
// and any bytes at all (a target is a text).
TEST_P(BadFile, ScoreAndTargetFiles) {
  const Form f = GetParam();
  make(docs() / "tkdbenar1.data", f);
  double score = -1;
  auto said = lines([&] { score = kelvora::readNumber("tkdbenar1.data"); });
  EXPECT_EQ(score, 0);
  ASSERT_EQ(said.size(), f == Form::Missing ? 0u : 1u) << testing::PrintToString(said);
  if (!said.empty()) {
    EXPECT_EQ(said[0].rfind("Documents file tkdbenar1.data ", 0), 0u) << said[0];
  }
  // What a package screen shows: the text as it is.
  EXPECT_EQ(kelvora::loadScore("tkdbenar1.data"), f == Form::Empty     ? ""
                                                  : f == Form::Garbage ? kGarbage
                                                                       : "0");

  make(docs() / "univ1.data", f);
  std::optional<std::string> target;
  said = lines([&] { target = kelvora::readText("univ1.data"); });
  const bool text = f == Form::Empty || f == Form::Garbage;
  EXPECT_EQ(target.has_value(), text);
  if (f == Form::Garbage) {
    EXPECT_EQ(target, kGarbage) << "a target's bytes are kept";
  }
  const bool quiet = text || f == Form::Missing;
  ASSERT_EQ(said.size(), quiet ? 0u : 1u) << testing::PrintToString(said);
  if (!quiet) {
    EXPECT_EQ(said[0].rfind("Documents file univ1.data cannot be read (", 0), 0u) << said[0];
  }

  // The files are written over whatever is there, except a directory and a read-only file.
  EXPECT_EQ(kelvora::writeFiles({{"tkdbenar1.data", "7"}, {"univ1.data", "UI"}}),
            f != Form::Directory && f != Form::Unreadable);
  if (f != Form::Directory && f != Form::Unreadable) {
    EXPECT_EQ(kelvora::readNumber("tkdbenar1.data"), 7);
  }
}

TEST_P(BadFile, ImagesAndFonts) {
  const Form f = GetParam();
  make(dir() / "image/bad.png", f);
  kv::ImageInfo info;
  auto said = lines([&] { info = kv::imageInfo("image/bad.png"); });
  EXPECT_FALSE(info.found);
  ASSERT_EQ(said.size(), 1u) << testing::PrintToString(said);
  if (f == Form::Missing) {
    EXPECT_EQ(said[0], "Image not found: image/bad.png");
  } else {
    EXPECT_EQ(said[0].rfind("Image cannot be read: image/bad.png (", 0), 0u) << said[0];
  }
  said = lines([&] { kv::imageInfo("image/bad.png"); });
  EXPECT_TRUE(said.empty()) << "once a path";

  make(dir() / "bad.ttf", f);
  kv::TextSize size;
  said = lines([&] { size = kv::measureText("bad.ttf", 20, "Ya"); });
  EXPECT_GT(size.width, 0) << "the bold system font stands in";
  ASSERT_EQ(said.size(), 1u) << testing::PrintToString(said);
  EXPECT_EQ(
      said[0].rfind(f == Form::Missing ? "Font not found: bad.ttf (using the bold system font)"
                                       : "Font cannot be read: bad.ttf (",
                    0),
      0u)
      << said[0];
}

// The web view: the document itself and its style sheet. A page that cannot be read is an
// error event with one line of message; a style sheet that cannot be read leaves the page
// as it is.
TEST_P(BadFile, PagesAndStyleSheets) {
  const Form f = GetParam();
  make(dir() / "doc.html", f);
  auto t0 = std::chrono::steady_clock::now();
  open(0, 0, 320, 400, fileUrl("doc.html"));
  const bool page = f == Form::Empty || f == Form::Garbage;
  ASSERT_TRUE(eventCount(page ? 1 : 2));
  pollUntil([] { return false; }, 200);  // nothing more comes
  ASSERT_EQ(events().size(), page ? 1u : 2u);
  if (!page) {
    const kv::WebEvent& e = events()[1];
    ASSERT_TRUE(e.errorCode);
    EXPECT_NE(e.errorMessage.find((dir() / "doc.html").string()), std::string::npos)
        << e.errorMessage;
    EXPECT_EQ(e.errorMessage.find('\n'), std::string::npos);
  }

  make(dir() / "bad.css", f);
  write("styled.html",
        "<html><head><link rel='stylesheet' href='bad.css'></head><body style='margin:0'>"
        "<div style='height:60px;background:#ff0000'></div></body></html>");
  open(0, 0, 320, 400, fileUrl("styled.html"));
  EXPECT_TRUE(drawUntil(
      [&](const kvtest::Frame& fr) { return kvtest::near(colourAt(fr, 300, 20), kvtest::kRed); },
      3000));
  EXPECT_LT(std::chrono::steady_clock::now() - t0, 6s);
  views_.clear();
}

// The build's content checker: a key file or the university table in a bad form stops it
// with a line naming the file, at once.
TEST_P(BadFile, ContentChecker) {
  const Form f = GetParam();
  const fs::path tool = fs::path(KELVORA_BINARY).parent_path() / "tools/kvcontent";
  const fs::path content = fs::path(KELVORA_SOURCE_DIR) / "content";
  for (const char* which : {"keys/teknis.key", "universities.txt"}) {
    fs::path copy = kvrel::scratch("content");
    fs::copy(content / "keys", copy / "keys");
    fs::copy(content / "universities.txt", copy / "universities.txt");
    make(copy / which, f);
    pid_t pid = ::fork();
    if (pid == 0) {
      int out = ::open((copy / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(out, 2);
      ::execl(tool.c_str(), tool.c_str(), "--keys", (copy / "keys").c_str(), "--universities",
              (copy / "universities.txt").c_str(), "--out", (copy / "out.cpp").c_str(), nullptr);
      ::_exit(127);
    }
    kvrel::Run r;
    kvrel::finish(pid, r, 10s);
    std::string err = kvrel::slurp(copy / "err.txt");
    SCOPED_TRACE(which);
    EXPECT_FALSE(r.hung);
    EXPECT_EQ(r.status, 1) << err;
    EXPECT_NE(err.find("content error: "), std::string::npos) << err;
    EXPECT_NE(err.find(f == Form::Missing && std::string(which) == "keys/teknis.key"
                           ? "teknis"
                           : (copy / which).string()),
              std::string::npos)
        << err;
    EXPECT_FALSE(fs::exists(copy / "out.cpp"));
    fs::remove_all(copy);
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, BadFile,
                         ::testing::Values(Form::Missing, Form::Empty, Form::Garbage, Form::Huge,
                                           Form::Directory, Form::Unreadable, Form::Loop,
                                           Form::Fifo),
                         [](const auto& p) { return formName(p.param); });

}  // namespace
