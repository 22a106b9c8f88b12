// The command line: options, their defaults and the usage.
#include "platform/host/command_line.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string_view>
#include <system_error>

namespace kv {
namespace {

// A whole decimal number in [lo, hi], nothing else in the text.
bool parseInt(std::string_view s, int lo, int hi, int& out) {
  // from_chars accepts a minus sign, so without this test "-0" would pass a range that starts at
  // 0.
  if (s.empty() || s.front() == '+' || s.front() == '-') return false;
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The end check refuses trailing text such as "12a", and a number too big for int comes back as
  // an error code, not as a wrapped value. out is written only on success.
  if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return false;
  out = v;
  return true;
}

// "A<sep>B" with both parts whole numbers in range.
bool parsePair(std::string_view s, char sep, int lo, int hi, int& a, int& b) {
  // The first separator splits the text, so "1x2x3" leaves "2x3" as the second part, which
  // parseInt refuses. A missing half is an empty string and is refused too.
  size_t at = s.find(sep);
  if (at == std::string_view::npos) return false;
  // a may already be written when b turns out bad, so callers can use the two results only after
  // true.
  return parseInt(s.substr(0, at), lo, hi, a) && parseInt(s.substr(at + 1), lo, hi, b);
}

// 2024 is a leap year, 1900 is not (divisible by 100), 2000 is (divisible by 400).
bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

bool parseDate(std::string_view s, LocalDate& d) {
  // The fixed length and dash positions keep the substr calls below in range and refuse short
  // forms such as "2024-1-5".
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
  int y, m, day;
  // The month has to be checked before the table lookup, because m - 1 is the index into kDays.
  if (!parseInt(s.substr(0, 4), 1, 9999, y) || !parseInt(s.substr(5, 2), 1, 12, m) ||
      !parseInt(s.substr(8, 2), 1, 31, day))
    return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // For 2023-02-29 last is 28 and the date is refused; for 2024-02-29 it is 28 + 1 and the date
  // passes.
  int last = kDays[m - 1] + (m == 2 && leapYear(y) ? 1 : 0);
  if (day > last) return false;
  d = LocalDate{y, m, day};
  return true;
}

std::string defaultDocumentsDir() {
  // XDG wants an absolute path; a relative one is ignored as the XDG base directory rules say.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/kelvora";
  const char* home = std::getenv("HOME");
  // An unset HOME and an empty one are treated alike, and the path then starts at the current
  // directory.
  std::string h = home && *home ? home : ".";
  return h + "/.local/share/kelvora";
}

std::string binaryDir() {
  std::error_code ec;
  // On Linux this link names the running executable, so the result does not depend on the
  // directory the program was started from. If it cannot be read, the current directory stands in.
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return ".";
  return exe.parent_path().string();
}

}  // namespace

std::string cutWord(std::string_view word) {
  constexpr size_t kShown = 64;
  // The margin of 16 keeps a cut from making a word longer: 81 bytes become 64 plus the 14 of "...
  // (81 bytes)", 78 in all. Words of up to 80 bytes are shown whole.
  if (word.size() <= kShown + 16) return std::string(word);
  size_t n = kShown;
  // Not inside a UTF-8 sequence.
  while (n > 0 && (static_cast<unsigned char>(word[n]) & 0xC0) == 0x80) --n;
  return std::string(word.substr(0, n)) + "... (" + std::to_string(word.size()) + " bytes)";
}

std::string usage() {
  // The defaults in this text are written by hand; those of --documents and --resources describe
  // defaultDocumentsDir and binaryDir and have to change with them.
  return "usage: kelvora [--headless] [--script FILE|-] [--screen WxH] [--safe-area TOP,BOTTOM]\n"
         "               [--platform NAME[:VERSION]] [--documents DIR] [--date YYYY-MM-DD]\n"
         "               [--resources DIR] [--second-ad-sdk] [--scene NAME] [--help]\n"
         "  --headless              run without a window on the virtual clock\n"
         "  --script FILE|-         driver commands from FILE, or standard input for -\n"
         "  --screen WxH            pixel size of the screen (default 360x780)\n"
         "  --safe-area TOP,BOTTOM  top and bottom insets in pixels (default 0,0)\n"
         "  --platform NAME[:VER]   platform the app is told it runs on (default the host)\n"
         "  --documents DIR         documents directory (default $XDG_DATA_HOME/kelvora)\n"
         "  --date YYYY-MM-DD       local date the app sees (default today)\n"
         "  --resources DIR         where image/ and the fonts are (default beside the binary)\n"
         "  --second-ad-sdk         a recording second ad SDK instead of none\n"
         "  --scene NAME            the scene start-up leads to instead of the main menu\n"
         "  --help                  this text\n";
}

std::optional<CommandLine> parseCommandLine(int argc, char** argv, std::ostream& err) {
  CommandLine cmd;
  RuntimeOptions& o = cmd.runtime;
  struct utsname host {};
  // The host's values go in before the options are read, so --platform can replace them. If uname
  // fails, the values RuntimeOptions starts with stay.
  if (uname(&host) == 0) {
    o.platformName = host.sysname;
    o.platformVersion = host.release;
  }
  o.documentsDir = defaultDocumentsDir();
  o.resourceDir = binaryDir();

  // Returning nullopt drops cmd, so options that were half filled before the error never reach the
  // caller.
  auto fail = [&](const std::string& line) -> std::optional<CommandLine> {
    err << "kelvora: " << line << "\n" << usage();
    return std::nullopt;
  };

  for (int i = 1; i < argc; ++i) {
    std::string opt = argv[i];
    // Moving i here keeps the loop from reading the value as an option. The next word is taken
    // whatever it looks like: in "--script --headless" the script is named "--headless".
    auto value = [&](std::string& v) {
      if (i + 1 >= argc) return false;
      v = argv[++i];
      return true;
    };
    std::string v;
    if (opt == "--headless") {
      cmd.headless = true;
    } else if (opt == "--second-ad-sdk") {
      o.secondAdSdk = true;
    } else if (opt == "--help") {
      // Parsing goes on after --help, so a bad option later in the line still fails.
      cmd.help = true;
    } else if (opt == "--script" || opt == "--screen" || opt == "--safe-area" ||
               opt == "--platform" || opt == "--documents" || opt == "--date" ||
               opt == "--resources" || opt == "--scene") {
      // An option that takes a value needs both a place in the condition above and a branch below.
      // The last else belongs to --resources and would catch one that has no branch.
      if (!value(v)) return fail(opt + " needs a value");
      if (opt == "--script") {
        if (v.empty()) return fail("--script needs a file name or -");
        cmd.script = v;
      } else if (opt == "--screen") {
        if (!parsePair(v, 'x', 1, 16384, o.pixelWidth, o.pixelHeight))
          return fail("--screen wants WIDTHxHEIGHT in pixels, e.g. 360x780, not '" + cutWord(v) +
                      "'");
      } else if (opt == "--safe-area") {
        int top, bottom;
        if (!parsePair(v, ',', 0, 16384, top, bottom))
          return fail("--safe-area wants TOP,BOTTOM in pixels, e.g. 24,0, not '" + cutWord(v) +
                      "'");
        o.safeTop = top;
        o.safeBottom = bottom;
      } else if (opt == "--platform") {
        size_t colon = v.find(':');
        // Without a colon, find gives npos and substr takes the whole value as the name. With
        // several, the first one splits.
        std::string name = v.substr(0, colon);
        if (name.empty()) return fail("--platform wants NAME[:VERSION], not '" + cutWord(v) + "'");
        o.platformName = name;
        // A name given without a version clears the version, so the host's release is not paired
        // with another platform's name.
        o.platformVersion = colon == std::string::npos ? "" : v.substr(colon + 1);
      } else if (opt == "--documents") {
        if (v.empty()) return fail("--documents needs a directory");
        o.documentsDir = v;
      } else if (opt == "--date") {
        LocalDate d;
        if (!parseDate(v, d))
          return fail("--date wants a real date as YYYY-MM-DD, not '" + cutWord(v) + "'");
        o.date = d;
      } else if (opt == "--scene") {
        if (v.empty()) return fail("--scene needs a scene name");
        cmd.scene = v;
      } else {
        if (v.empty()) return fail("--resources needs a directory");
        o.resourceDir = v;
      }
    } else if (opt.rfind("-", 0) == 0) {
      // Options are compared as whole words, so the form "--date=2024-01-01" ends up here, as does
      // a lone "-".
      return fail("unknown option " + cutWord(opt));
    } else {
      return fail("unexpected argument " + cutWord(opt));
    }
  }
  // The safe area lies inside the screen.
  if (o.safeTop + o.safeBottom >= o.pixelHeight)
    return fail("--safe-area leaves no room on a screen " + std::to_string(o.pixelHeight) +
                " pixels high");
  // This and the safe area check wait for the end of the loop because options come in any order:
  // --safe-area may stand before the --screen it has to fit.
  o.window = !cmd.headless;
  return cmd;
}

}  // namespace kv
