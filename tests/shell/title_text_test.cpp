// Titles as text: file bytes taken as UTF-8 with Latin-1 for the rest, and
// cuts that never split a character.
#include "shell/title_text.h"

#include <gtest/gtest.h>

#include "shell/store.h"

namespace torvel {
namespace {

TEST(TitleText, FileBytesBecomeUtf8) {
  const struct {
    const char* what;
    std::string bytes, text;
  } cases[] = {
      {"plain ASCII", "Quartz 12", "Quartz 12"},
      {"UTF-8 stays", "Cu K\xCE\xB1 \xC3\x85", "Cu K\xCE\xB1 \xC3\x85"},
      {"four-byte character stays", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      // Latin-1 "Ångström 2θ" of an old file: each byte its Latin-1 letter.
      {"Latin-1", "\xC5ngstr\xF6m", "\xC3\x85ngstr\xC3\xB6m"},
      {"Latin-1 beside UTF-8", "\xB0 \xCE\xB1", "\xC2\xB0 \xCE\xB1"},
      {"a character cut by the end", "ab\xCE", "ab\xC3\x8E"},
      {"overlong form", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
      {"surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TextFromFileBytes(c.bytes), c.text);
    EXPECT_EQ(TextFromFileBytes(c.text), c.text);  // decoding twice changes nothing
  }
}

TEST(TitleText, CutsFallBetweenCharacters) {
  const std::string alpha = "\xCE\xB1";  // 2 bytes
  const std::string a79(79, 'a');
  // The 80-byte cut would split alpha: it stops before it and pads.
  EXPECT_EQ(FixedTitle(a79 + alpha), a79 + " ");
  EXPECT_EQ(FixedTitle(std::string(78, 'a') + alpha + "z"), std::string(78, 'a') + alpha);
  EXPECT_EQ(FixedTitle("Cu K" + alpha), "Cu K" + alpha + std::string(74, ' '));
  EXPECT_EQ(FixedTitle("Cu K" + alpha).size(), 80u);
  // A stray byte counts as one character.
  EXPECT_EQ(CutAtCharacter(std::string(79, 'a') + "\xE9xyz", 80), std::string(79, 'a') + "\xE9");
  EXPECT_EQ(CutAtCharacter("ab\xE2\x82\xAC", 4), "ab");
  EXPECT_EQ(CutAtCharacter("ab\xE2\x82\xAC", 5), "ab\xE2\x82\xAC");
}

}  // namespace
}  // namespace torvel
