// The hub and the target selection through the real binary, on the default 360 x 780 screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "app/content.h"
#include "app/form.h"
#include "app/scenes.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene.h"
#include "support/binary.h"

namespace {

namespace fs = std::filesystem;

std::string sceneOf(const std::string& state) {
  const std::string key = "{\"scene\":\"";
  if (state.rfind(key, 0) != 0) return "";
  return state.substr(key.size(), state.find('"', key.size()) - key.size());
}

bool registered(const std::string& scene) {
  kv::Runtime rt;
  kelvora::registerScenes(rt.scenes());
  return rt.scenes().registered(scene);
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(EntranceDriver, HubPanelsAndATargetThatOutlivesTheRun) {
  fs::path dir =
      fs::temp_directory_path() / ("kelvora-entrance-driver-" + std::to_string(getpid()));
  fs::path docs = dir / "docs";
  // The panels by place (the hub does not move with the screen), the rows from the list's top
  // at 3: university 1, then its third major.
  auto r = kvtest::runBinary(docs, "--scene menupil",
                             "wait 3100\n"
                             "tap 80 270\n"
                             "wait 100\n"
                             "state\n"
                             "goto menupil\n"
                             "wait 100\n"
                             "tap 240 150\n"
                             "wait 100\n"
                             "state\n"
                             "goto menupil\n"
                             "wait 100\n"
                             "tap 60 339\n"
                             "wait 100\n"
                             "state\n"
                             "tap 160 38\n"
                             "tap 160 98\n"
                             "tap-image image/back2.png\n"
                             "tap-image image/back2.png\n"
                             "wait 100\n"
                             "state\n");
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.answers.size(), 4u);
  EXPECT_EQ(sceneOf(r.answers[0]), "paket1");
  EXPECT_EQ(sceneOf(r.answers[1]), "paket2");
  EXPECT_EQ(sceneOf(r.answers[2]), "pig");
  EXPECT_EQ(sceneOf(r.answers[3]), "menupil");

  const auto& first = kelvora::content::universities()[0];
  const std::string univ = first.name, jur = first.majors[2].name,
                    grade = kelvora::numberText(first.majors[2].grade);
  EXPECT_EQ(slurp(docs / "univ1.data"), univ);
  EXPECT_EQ(slurp(docs / "jur1.data"), jur);
  EXPECT_EQ(slurp(docs / "pig1.data"), grade);

  // A new run on the same documents: the target is still there, and the first package screen
  // shows it once it exists.
  bool screen = registered("sbmptn1");
  auto again = kvtest::runBinary(
      docs, "--scene pig",
      std::string("wait 3100\nstate\n") + (screen ? "goto sbmptn1\nwait 100\ndump\n" : ""));
  ASSERT_EQ(again.status, 0);
  EXPECT_EQ(sceneOf(again.answers.at(0)), "pig");
  EXPECT_EQ(slurp(docs / "univ1.data"), univ);
  EXPECT_EQ(slurp(docs / "jur1.data"), jur);
  EXPECT_EQ(slurp(docs / "pig1.data"), grade);
  if (screen) {
    bool shown = false;
    for (const auto& a : again.answers) shown = shown || a.find(univ) != std::string::npos;
    EXPECT_TRUE(shown);
  }
  fs::remove_all(dir);
}

}  // namespace
