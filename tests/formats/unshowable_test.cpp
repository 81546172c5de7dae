// Files whose profile cannot be shown are refused at load, with an "Error"
// box naming the file and saying why, and the buffer stays as it was; a
// two-column file whose data stop early says where and why.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "formats/columns.h"
#include "formats/ital.h"
#include "formats/udf.h"
#include "formats/uxd.h"
#include "instrument_fixture.h"

namespace torvel {
namespace {

using test::CrLf;

struct Case {
  const char* what;
  std::function<int(ReadContext&)> read;
  std::string bytes;
  std::string reason;  // the second line of the box, from its start
};

class Unshowable : public test::InstrumentFiles {};

TEST_F(Unshowable, RefusedAtLoadWithTheReason) {
  const std::string noPoint = "The file holds no point: there is no profile to show.";
  const std::string onePoint =
      "The file holds only one point: a profile needs two at least to be shown.";
  const std::string udfHead = CrLf({"DataAngleRange,10,12,/", "ScanStepSize,1,/", "RawScan"});
  const Case cases[] = {
      {"two columns: no point", ReadTwoColumnsFile, CrLf({"T", "1.5"}), noPoint},
      {"two columns: one point", ReadTwoColumnsFile, CrLf({"T", "1.5", "10 5"}), onePoint},
      {"two columns: one abscissa", ReadTwoColumnsFile, CrLf({"T", "1.5", "10 5", "10 6", "10 7"}),
       "Every point lies at the abscissa 10: the profile has no span to show."},
      {"two columns: falling", ReadTwoColumnsFile, CrLf({"T", "1.5", "9 1", "8 2", "7 3"}),
       "The abscissae fall at point 2 (8 after 9): a profile must rise from its first point "
       "to its last."},
      {"two columns: rising then falling", ReadTwoColumnsFile,
       CrLf({"T", "1.5", "9 1", "10 2", "11 3", "10.5 4"}), "The abscissae fall at point 4"},
      // "!" comment lines: two junk points at 0, then the data end at line 5;
      // the box says that too.
      {"two columns: comment lines", ReadTwoColumnsFile,
       CrLf({"! scan of quartz", "! columns: angle, counts", "! measured by", "! the lab",
             "! end of comments", "10 5", "10.02 6"}),
       "Every point lies at the abscissa 0: the profile has no span to show.\n2 points were "
       "read, from lines 3 to 4. The data end at line 5: it holds no number"},
      {"one column: step 0", ReadOneColumnFile, CrLf({"T", "5 0 1.5", "1", "2", "3"}),
       "Every point lies at the abscissa 5:"},
      {"one column: negative step", ReadOneColumnFile, CrLf({"T", "5 -0.5 1.5", "1", "2"}),
       "The abscissae fall at point 2 (4.5 after 5)"},
      {"one column: one point", ReadOneColumnFile, CrLf({"T", "5 0.5 1.5", "1"}), onePoint},
      {"one column: no point", ReadOneColumnFile, CrLf({"T", "5 0.5 1.5"}), noPoint},
      {"ITAL: step 0", ReadItalStructuresFile, CrLf({"T", "3", "20,20,0", "1", "2", "3"}),
       "The step on line 3 is 0: every point would lie at the first abscissa."},
      {"ITAL: count 0", ReadItalStructuresFile, CrLf({"T", "0", "20,20,0.05", "1,1", "1.5"}),
       noPoint},
      {"ITAL: count 1", ReadItalStructuresFile, CrLf({"T", "1", "20,20,0.05", "7", "7,7", "1.5"}),
       onePoint},
      {"ITAL: negative step", ReadItalStructuresFile, CrLf({"T", "2", "20,19,-1", "1", "2"}),
       "The abscissae fall at point 2 (19 after 20)"},
      {"SIEMENS/BRUKER: no point", ReadUxdFile, CrLf({"_SAMPLE=x", "_2THETACOUNTS"}), noPoint},
      {"SIEMENS/BRUKER: one point", ReadUxdFile, CrLf({"_SAMPLE=x", "_2THETACOUNTS", "10 5"}),
       onePoint},
      {"SIEMENS/BRUKER: falling", ReadUxdFile,
       CrLf({"_SAMPLE=x", "_2THETACOUNTS", "10 5", "10.02 6", "10.01 6"}),
       "The abscissae fall at point 3"},
      {"PHILIPS: no count", ReadUdfFile, udfHead, noPoint},
      {"PHILIPS: one count", ReadUdfFile, udfHead + CrLf({"7,/"}), onePoint},
      {"PHILIPS: negative step", ReadUdfFile,
       CrLf({"DataAngleRange,10,9,/", "ScanStepSize,-1,/", "RawScan", "7,8,/"}),
       "The abscissae fall at point 2 (9 after 10)"},
      // Start and step that build abscissae beyond the single range: the
      // fifth point of 10 + 4 x 1e38 would be infinite.
      {"one column: abscissae beyond range", ReadOneColumnFile,
       CrLf({"T", "10 1e38 1.5", "1", "2", "3", "4", "5"}), "The file holds a number out of range."},
      {"ITAL: abscissae beyond range", ReadItalStructuresFile,
       CrLf({"T", "5", "10,20,1e38", "1", "2", "3", "4", "5", "5,1", "1.5"}),
       "The file holds a number out of range."},
      {"PHILIPS: abscissae beyond range", ReadUdfFile,
       CrLf({"DataAngleRange,10,20,/", "ScanStepSize,1e38,/", "RawScan", "1,2,3,4,5,/"}),
       "The file holds a number out of range."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.clear();
    Occupy(4);
    const std::string path = InName();
    ASSERT_EQ(LoadText(c.bytes, c.read, 4), 1);
    ASSERT_EQ(ui.callsOf("message").size(), 1u) << OnlyMessage();
    EXPECT_EQ(ui.lastMessage()->title, "Error");
    EXPECT_EQ(ui.lastMessage()->text.rfind(path + "\n" + c.reason, 0), 0u)
        << ui.lastMessage()->text;
    ExpectUntouched(4);
  }
}

// A scan from -1 to +1 degrees: the two-column end rule stops at its third
// point. It loads as two points and says so; so does a "0 0" line that has
// data after it. Blank lines and a closing "0 0" at the end say nothing.
TEST_F(Unshowable, TwoColumnDataThatStopEarlySaySo) {
  std::string scan = "Scan through zero\r\n1.5406\r\n";
  for (int i = 0; i <= 100; ++i) scan += std::to_string(-1.0 + 0.02 * i) + " 5\r\n";
  ASSERT_EQ(LoadText(scan, ReadTwoColumnsFile, 2), 0);
  EXPECT_EQ(s.Buf[2].NPtsPerm, 2);
  EXPECT_EQ(OnlyMessage(), "Warning|" + InName() +
                               "\n2 points were read, from lines 3 to 4. The data end at line "
                               "5: its abscissa -0.96 is below 0.0001, which ends the points of "
                               "a two-column file; it and the lines after it are not read.");

  ui.clear();
  ASSERT_EQ(LoadText(CrLf({"T", "1.5", "5 1", "6 2", "7 3", "0 0", "8 4"}), ReadTwoColumnsFile, 3),
            0);
  EXPECT_EQ(s.Buf[3].NPtsPerm, 3);
  EXPECT_NE(OnlyMessage().find("\n3 points were read, from lines 3 to 5. The data end at line 6: "
                               "its abscissa 0 is below 0.0001"),
            std::string::npos)
      << OnlyMessage();

  ui.clear();
  ASSERT_EQ(LoadText(CrLf({"T", "1.5", "5 1", "6 2", "0 0", "", "  "}), ReadTwoColumnsFile, 3), 0);
  EXPECT_TRUE(ui.calls.empty());
}

}  // namespace
}  // namespace torvel
