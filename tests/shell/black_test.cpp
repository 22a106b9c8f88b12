/*
 * Enters the black scene from the menu and checks that every 200 ms it prints one line and stacks
 * one more alert without buttons, while its own group stays empty.
 */
#include <gtest/gtest.h>

#include "shell_fixture.h"

namespace {

using shelltest::App;

TEST(Black, RepeatsItsAlertEvery200msAndDrawsNothing) {
  App a;
  a.toMenu();
  a.advance(100);
  ASSERT_TRUE(a.r().scenes().gotoScene("black"));
  auto* scene = a.r().scenes().current();
  ASSERT_NE(scene, nullptr);
  a.mark();
  a.advance(190);
  EXPECT_TRUE(a.since().empty());
  EXPECT_FALSE(a.r().alerts().any());
  a.advance(10);
  EXPECT_EQ(a.since(), (std::vector<std::string>{"listener called"}));
  ASSERT_EQ(a.r().alerts().open().size(), 1u);
  const auto& alert = a.r().alerts().open().back();
  EXPECT_EQ(alert.title, "Progress");
  EXPECT_EQ(alert.text, "Infecting your device with a trojan virus");
  EXPECT_TRUE(alert.buttons.empty());
  // No alert is closed in between, so they pile up: 1 + 800 / 200 = 5. The log is still counted
  // from mark().
  a.advance(800);
  EXPECT_EQ(a.since().size(), 5u);
  EXPECT_EQ(a.r().alerts().open().size(), 5u);

  // Its root group stays empty; the menu went with the change.
  auto root = a.r().scenes().root();
  ASSERT_EQ(root->numChildren(), 1u);
  auto* group = dynamic_cast<kv::Group*>(root->child(0).get());
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->numChildren(), 0u);
}

}  // namespace
