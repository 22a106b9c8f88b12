// Failures are reported, not passed off as success: screenshots that were not written, fonts
// and images that are there but cannot be used, a documents folder the app cannot use, and
// script words too long to echo.
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/resources/resources.h"
#include "platform/runtime/runtime.h"
#include "reliability/run.h"

namespace {

namespace fs = std::filesystem;

// A runtime over a resource folder of the test's own; what it prints is kept.
struct OwnResources : ::testing::Test {
  // Scratch folder that stands in for the app's resources. The destructor removes it, so nothing
  // else may be kept in it.
  fs::path res = kvrel::scratch("res");
  // The sink that start() installs writes here through this, so the vector is declared before rt
  // and outlives it.
  std::vector<std::string> console;
  // Null until start(), which lets a test lay out its files before the runtime exists.
  std::unique_ptr<kv::Runtime> rt;

  // Call it after write(). The sink goes in once the runtime is built, so a line printed during
  // construction is not in console.
  void start() {
    kv::RuntimeOptions o;
    o.resourceDir = res.string();
    rt = std::make_unique<kv::Runtime>(o);
    rt->setConsoleSink([this](const std::string& l) { console.push_back(l); });
  }
  void write(const std::string& name, const std::string& bytes) {
    fs::create_directories((res / name).parent_path());
    std::ofstream(res / name, std::ios::binary) << bytes;
  }
  // The runtime goes before the folder it reads from. The resource root is set by a free function,
  // not through rt, so it is reset separately.
  ~OwnResources() override {
    rt.reset();
    kv::setResourceRoot("");
    fs::remove_all(res);
  }
};

TEST_F(OwnResources, ACorruptSystemFontIsOneLineAndTheBuiltInFontDraws) {
  write("system-bold.ttf", std::string(4000, '\x5a'));
  start();
  for (int size : {12, 20, 40}) {
    kv::TextSize t = kv::measureText(kv::kSystemFontBold, size, "Peringatan");
    // Loose bounds that do not depend on the font's exact metrics: at size 20 the word must be
    // wider than 60 and taller than 10.
    EXPECT_GT(t.width, size * 3) << size;
    EXPECT_GT(t.height, size / 2) << size;
  }
  // A font of the app that is missing falls back to it too.
  EXPECT_GT(kv::measureText("nowhere.ttf", 20, "Ya").width, 0);
  // Three sizes of the corrupt font and one missing font give two lines, so a bad file is reported
  // once and not once per size.
  ASSERT_EQ(console.size(), 2u);
  EXPECT_EQ(
      console[0].rfind("System font cannot be read: " + (res / "system-bold.ttf").string(), 0), 0u)
      << console[0];
  EXPECT_NE(console[0].find("using the built-in font"), std::string::npos);
  EXPECT_EQ(console[1], "Font not found: nowhere.ttf (using the bold system font)");
}

TEST_F(OwnResources, ImagesAndFontsSayWhetherTheyAreMissingOrUnusable) {
  // The PNG signature is right and the rest is not, so a check of the first bytes alone would let
  // it through.
  write("image/garbage.png", "\x89PNG\r\n\x1a\n not really");
  write("bad.ttf", "not a font");
  fs::create_directories(res / "image");
  // Opening a FIFO to read blocks until a writer comes, and none does here: the loader has to look
  // at the file type before it opens, or this test hangs.
  ASSERT_EQ(::mkfifo((res / "image/fifo.png").c_str(), 0644), 0);
  fs::create_directories(res / "image/folder.png");
  start();
  // The order of this list fixes which console line belongs to which image below.
  for (const char* p :
       {"image/none.png", "image/garbage.png", "image/fifo.png", "image/folder.png"})
    EXPECT_FALSE(kv::imageInfo(p).found) << p;
  EXPECT_GT(kv::measureText("bad.ttf", 20, "Ya").width, 0) << "the system font stands in";
  ASSERT_EQ(console.size(), 5u);
  EXPECT_EQ(console[0], "Image not found: image/none.png");
  EXPECT_EQ(console[1].rfind("Image cannot be read: image/garbage.png (cannot be decoded", 0), 0u)
      << console[1];
  EXPECT_EQ(console[2], "Image cannot be read: image/fifo.png (not a regular file)");
  EXPECT_EQ(console[3], "Image cannot be read: image/folder.png (not a regular file)");
  EXPECT_EQ(console[4].rfind("Font cannot be read: bad.ttf (", 0), 0u) << console[4];
}

TEST(FontSizes, AFontTooLargeToOpenIsNotCalledMissing) {
  std::vector<std::string> console;
  kv::RuntimeOptions o;
  o.resourceDir = KELVORA_TEST_RESOURCES;
  kv::Runtime rt(o);
  rt.setConsoleSink([&](const std::string& l) { console.push_back(l); });
  // Whether so large a size opens depends on the font library; if it does, there is no failure to
  // report and the test is skipped.
  if (TTF_Font* f = kv::font("paragon.ttf", 70000)) {
    (void)f;
    GTEST_SKIP() << "this FreeType opens fonts at 70000 px";
  }
  ASSERT_EQ(console.size(), 1u);
  EXPECT_EQ(console[0],
            "Font cannot be opened at 70000 px: paragon.ttf (using the bold system font)");
}

TEST(Screenshots, AFailedWriteIsAScriptError) {
  // /dev/full opens normally and fails on writing with "no space left", so this covers the write's
  // result and not just the open.
  kvrel::Run full = kvrel::runApp("", "wait 100\nshot /dev/full\nstate\n");
  EXPECT_EQ(full.status, 2);
  EXPECT_NE(full.err.find("script line 2: cannot write the screenshot /dev/full"),
            std::string::npos)
      << full.err;
  EXPECT_EQ(full.out.find("@ {\"scene\""), std::string::npos) << "the script stops there";

  fs::path dir = kvrel::scratch("shot");
  kvrel::Run ok = kvrel::runApp("", "wait 100\nshot " + (dir / "a.png").string() + "\n");
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_GT(fs::file_size(dir / "a.png"), 1000u);
  fs::remove_all(dir);
}

TEST(DocumentsFolder, OneThatCannotBeReadOrWrittenIsOneLine) {
  fs::path dir = kvrel::scratch("docs");
  fs::path docs = dir / "locked";
  fs::create_directories(docs);
  fs::permissions(docs, fs::perms::owner_read | fs::perms::owner_exec);
  // Permissions do not hold the superuser back; a folder of the kernel's does.
  if (::geteuid() == 0) docs = "/proc/self";
  kvrel::Run r = kvrel::runApp({}, "wait 3000\nstate\n", docs);
  // An unusable folder is reported, yet the app still runs the script to its end.
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("kelvora: the documents directory " + docs.string() +
                       " cannot be read and written"),
            std::string::npos)
      << r.err;

  // A folder beneath a regular file cannot be made by anyone, the superuser included.
  fs::path file = dir / "a-file";
  std::ofstream(file) << "x";
  kvrel::Run f = kvrel::runApp({}, "wait 100\n", file / "docs");
  EXPECT_NE(f.err.find("kelvora: cannot make the documents directory"), std::string::npos) << f.err;
  // Named by its own path because docs may by now point into /proc.
  fs::permissions(dir / "locked", fs::perms::owner_all);
  fs::remove_all(dir);
}

TEST(ScriptWords, ALongBadWordIsCutInTheMessage) {
  const std::string huge(10'000'000, 'x');
  // The long word takes each place in turn: a coordinate, the command itself, a scene, an image
  // and a key.
  for (const std::string& line :
       {"tap " + huge + " 1", huge, "goto " + huge, "tap-image " + huge, "key " + huge}) {
    kvrel::Run r = kvrel::runApp("", line + "\n");
    EXPECT_EQ(r.status, 2);
    // The failure text is cut as well, so a regression does not pour 10 MB into the log.
    EXPECT_LT(r.err.size(), 2000u) << r.err.substr(0, 2000);
    EXPECT_NE(r.err.find("(10000000 bytes)"), std::string::npos) << r.err.substr(0, 400);
  }
}

}  // namespace
