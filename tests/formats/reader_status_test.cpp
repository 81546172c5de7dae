// The readers on bytes: the statuses and details their path entries turn
// into messages, and the parser's "Truncated" notice, which a reader on
// bytes reports and its path entry shows once, before its own message.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "formats/columns.h"
#include "formats/cps120.h"
#include "formats/icdd.h"
#include "formats/ital.h"
#include "formats/udf.h"
#include "formats/uxd.h"
#include "instrument_fixture.h"

namespace torvel {
namespace {

using test::CrLf;

// 26 words in 52 columns: the parser keeps 24 of them.
const std::string kLongLine = [] {
  std::string l;
  for (int i = 0; i < 26; ++i) l += "w ";
  return l;
}();
const std::string kLongNumbers = [] {
  std::string l;
  for (int i = 0; i < 26; ++i) l += "7 ";
  return l;
}();

class ReaderStatus : public test::InstrumentFiles {
 protected:
  // The titles of the messages shown, in order.
  std::vector<std::string> Titles() const {
    std::vector<std::string> t;
    for (const auto& m : ui.callsOf("message")) t.push_back(m.title);
    return t;
  }
};

TEST_F(ReaderStatus, TruncatedNoticeOnceAndBeforeTheReadersOwnMessage) {
  const std::string cpsHead = CrLf({"4096", " 23/6/98  12:06:43", "620", "Op", "", "", "", "", ""});
  const std::string udfHead = CrLf({"DataAngleRange,10,12,/", "ScanStepSize,1,/", "RawScan"});
  struct Case {
    const char* what;
    std::function<int(ReadContext&)> read;
    std::string bytes;
    int rc;
    const char* then;  // the title of the message after it, if any
  };
  const Case cases[] = {
      {"ITAL: a wordy intensity line", ReadItalStructuresFile,
       CrLf({"T", "2", "1,2,1", "5 " + kLongLine, kLongLine + "6", "1,1", "1.5"}), 0, nullptr},
      {"ITAL: then a line short", ReadItalStructuresFile,
       CrLf({"T", "3", "1,2,1", "5 " + kLongLine, "6"}), 1, "Error"},
      {"one column: a wordy title", ReadOneColumnFile, CrLf({kLongLine, "5 1 1.5", "1", "2"}), 0,
       nullptr},
      {"one column: then one point", ReadOneColumnFile, CrLf({kLongLine, "5 1 1.5", "1"}), 1,
       "Error"},
      {"two columns: a wordy title", ReadTwoColumnsFile, CrLf({kLongLine, "1.5", "10 1", "11 2"}),
       0, nullptr},
      {"two columns: then data that stop early", ReadTwoColumnsFile,
       CrLf({kLongLine, "1.5", "10 1", "11 2", "12 3", "0 0", "13 4"}), 0, "Warning"},
      {"CPS-120: a data record of 26 numbers", ReadCps120File, cpsHead + CrLf({kLongNumbers}), 0,
       nullptr},
      {"CPS-120: a wordy date record", ReadCps120File,
       CrLf({"4096", kLongLine, "620", "Op", "", "", "", "", "", "1"}), 1, "Warning"},
      {"PHILIPS: a wordy title line", ReadUdfFile,
       CrLf({"Title1," + kLongLine + ",/"}) + udfHead + CrLf({"7,8,9,/"}), 0, nullptr},
      {"PHILIPS: then one count", ReadUdfFile,
       CrLf({"Title1," + kLongLine + ",/"}) + udfHead + CrLf({"7,/"}), 1, "Error"},
      {"SIEMENS/BRUKER: a data line of 26 numbers", ReadUxdFile,
       CrLf({"_SAMPLE=x", "_2THETACOUNTS", "10 5", kLongNumbers}), 1, "Warning"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.clear();
    ASSERT_EQ(LoadText(c.bytes, c.read, 2), c.rc);
    std::vector<std::string> expected = {"Truncated"};
    if (c.then) expected.emplace_back(c.then);
    ASSERT_EQ(Titles(), expected);
    EXPECT_EQ(ui.callsOf("message")[0].text, "More than 24 words found in input.");
  }
}

// The details the messages name, straight from the readers on bytes.
TEST(ReaderOnBytes, StatusesCarryWhatTheMessageNames) {
  auto b = std::make_unique<ProfileBuffer>();

  const TwoColumnsResult two =
      ReadTwoColumnsBytes(CrLf({"T", "1.5", "5 1", "6 2", "7 3", "0 0", "8 4"}), *b);
  EXPECT_EQ(two.status, TwoColumnsStatus::ReadStoppedEarly);
  EXPECT_EQ(b->NPtsPerm, 3);
  EXPECT_EQ(two.stop.points, 3);
  EXPECT_EQ(two.stop.firstLine, 3u);
  EXPECT_EQ(two.stop.lastLine, 5u);
  EXPECT_EQ(two.stop.endLine, 6u);
  EXPECT_FALSE(two.stop.noNumber);
  EXPECT_FALSE(two.truncated);
  // A closing "0 0" and blank lines lose nothing.
  EXPECT_EQ(ReadTwoColumnsBytes(CrLf({"T", "1.5", "5 1", "6 2", "0 0", ""}), *b).status,
            TwoColumnsStatus::Read);

  const ItalResult ital = ReadItalStructuresBytes(CrLf({"T", "2", "20,19,-1", "1", "2"}), *b);
  EXPECT_EQ(ital.status, ItalStatus::NotShowable);
  EXPECT_EQ(ital.show.why, Unshowable::Falls);
  EXPECT_EQ(ital.show.point, 2);
  EXPECT_EQ(ital.show.x.v, 19.0);
  EXPECT_EQ(ital.show.before.v, 20.0);

  const UdfResult udf = ReadUdfBytes(
      CrLf({"DataAngleRange,10,12,/", "ScanStepSize,1,/", "RawScan", "7,8,", "9,a9b,/"}), *b, ".");
  EXPECT_EQ(udf.status, UdfStatus::NotACount);
  EXPECT_EQ(udf.line, 5u);
  EXPECT_EQ(udf.text, "a9b");

  const std::string cpsHead = CrLf({"4096", " 23/6/98  12:06:43", "620", "Op", "", "", "", "", ""});
  const Cps120Result cps = ReadCps120Bytes(cpsHead + CrLf({"1 2", "3 four"}), *b, ".");
  EXPECT_EQ(cps.status, Cps120Status::TextRecord);
  EXPECT_EQ(cps.line, 11u);

  const UxdResult uxd = ReadUxdBytes(CrLf({"_SAMPLE=x", "_CPS=1", "_2THETACOUNTS"}), *b);
  EXPECT_EQ(uxd.status, UxdStatus::CountsBlock);
  EXPECT_EQ(uxd.text, "_CPS");
}

// A card is read once and placed at each wavelength asked; a d too small
// for the wavelength ends the reflections there.
TEST(ReaderOnBytes, CardPlacedAtAWavelength) {
  IcddCard card;
  card.reflections = {{4.0f, 100, 1, 0, 0}, {2.0f, 50, 2, 0, 0}, {0.5f, 10, 3, 0, 0}};
  auto b = std::make_unique<ProfileBuffer>();
  // lambda / (2 d) above 1 for d = 0.5 at 1.54: the third is dropped.
  IcddResult r = PlaceIcddCard(card, 1.54f, *b);
  EXPECT_EQ(r.status, IcddStatus::Read);
  EXPECT_TRUE(r.dTooSmall);
  EXPECT_EQ(b->NPtsPerm, 2);
  EXPECT_EQ(b->Lambda, 1.54f);
  r = PlaceIcddCard(card, 0.9f, *b);
  EXPECT_FALSE(r.dTooSmall);
  EXPECT_EQ(b->NPtsPerm, 3);
  // Beyond 2 d of the first reflection nothing can be placed.
  r = PlaceIcddCard(card, 9.0f, *b);
  EXPECT_EQ(r.status, IcddStatus::NonePlaced);
  EXPECT_TRUE(r.dTooSmall);
}

}  // namespace
}  // namespace torvel
