// ICDD card files: cell, space group, title, the reflection records, the
// wavelength asked for and d turned into 2-theta.
#include "formats/icdd.h"

#include <gtest/gtest.h>

#include <deque>

#include "instrument_fixture.h"

namespace torvel {
namespace {

using test::FormatData;

// The example card of the help text, its records 1 to 21 and its first three
// reflection records, then a record numbered 17, which ends the list.
const char* kHelpCard[] = {
      "26.91    16.62    26.23            91.4               N               PP451880M1",
      " 0.09     0.02     0.04             0.3              202  C-           P451880M2",
      "C2/c        15A        48             1.428                  11727.71  P451880M3",
      "C2/c        15A        48     1.60A   1.428         210.14   11727.71  P451880M4",
      " O P451880M5",
      "Trimesic acid                                                       P 1P451880M6",
      "benzene-1,3,5-tricarboxylic acid                                    C 2P451880M6",
      "C9 H6 O6                                                               P451880M7",
      "C9 H6 O6                                                               P451880M8",
      "mC1008.00                                                              P451880MA",
      "White                                                              CL  P451880MB",
      "1.00:  1.00  0.00  0.00 / 0.00  1.00  0.00 / 0.00  0.00  1.00          P451880MC",
      "  15.814  15.814  26.230  88.81  88.81  63.40  5863.86           10    P451880MD",
      "  26.910  16.620  26.230  90.00  91.40  90.00   1.6191  1.5782         P451880ME",
      "CuKa1 1.5406        M        DDN 17.7   D                              P451880MF",
      "D                      SI          3.0 0.027 30 373   2.1 0.98 0       P451880MG",
      "13.9300 10   1  1  0   13.4900 20   2  0  0   12.5000  1  -1  1  1    1P451880MI",
      "9.67000  6  -1  1  2   8.34000 35   0  2  0   7.60000 12  -3  1  1    2P451880MI",
      "7.04000 35   0  2  2   6.71000  5   3  1  2   6.31000 16  -2  2  2    3P451880MI",
      "1.74200  1   4  4 13   1.68600  1  15  3  2   1.62700  2   6  8  8   17P451880MI",
      "1.60000  1   4 10  2                                                 18P451880MI",
};

// One reflection group of 23 columns.
std::string Group(const char* d, const char* i, const char* h, const char* k, const char* l) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%-7s%3s %3s%3s%3s   ", d, i, h, k, l);
  return buf;
}
// A record of 80 columns: content, sequence in columns 70-71, type in 80.
std::string Record(const std::string& content, int seq, char type) {
  std::string r = content;
  r.resize(69, ' ');
  char s[12];  // room for any int; columns 70-71 take the first two characters
  std::snprintf(s, sizeof s, "%2d", seq);
  r += seq > 0 ? std::string(s, 2) : "  ";
  r += "ZZ90000";
  r += '1';
  r += type;
  return r;
}
// A card whose reflection records are `refl` (numbered from 1), followed by
// a record that ends the list.
std::string Card(const std::vector<std::string>& refl) {
  std::string out;
  for (int i = 1; i <= 6; ++i) out += Record(i == 1 ? "4.0000" : "", 0, '0' + i) + "\r\n";
  out += Record("", 0, 'F') + "\r\n";
  for (std::size_t i = 0; i < refl.size(); ++i)
    out += Record(refl[i], static_cast<int>(i) + 1, 'I') + "\r\n";
  out += Record("", 0, 'K') + "\r\n";
  return out;
}

class Icdd : public test::InstrumentFiles {
 protected:
  std::deque<std::optional<float>> answers;
  int asked = 0;
  AskWavelength Ask() {
    return [this]() -> std::optional<float> {
      ++asked;
      if (answers.empty()) return std::nullopt;
      auto v = answers.front();
      answers.pop_front();
      return v;
    };
  }
  int LoadCard(const std::string& path, std::initializer_list<std::optional<float>> a, int b = 1) {
    answers = a;
    asked = 0;
    return Load(path, [this](ReadContext& ctx) { return ReadIcddCardFile(ctx, Ask()); }, b);
  }
  int ReadCard(const std::string& bytes, std::initializer_list<std::optional<float>> a) {
    answers = a;
    asked = 0;
    return LoadText(bytes, [this](ReadContext& ctx) { return ReadIcddCardFile(ctx, Ask()); });
  }
};

TEST_F(Icdd, ExampleCardAtTwoWavelengths) {
  // Expected 2-theta: the examples' README (float steps of the conversion).
  const double at154056[] = {22.205609, 31.606504, 38.967708, 45.304864,
                             51.011379, 56.289296, 66.004452};
  const double at154184[] = {22.224294, 31.633450, 39.001388, 45.344600,
                             51.056804, 56.340238, 66.066299};
  const struct {
    float lambda;
    const double* two;
  } runs[] = {{1.54056f, at154056}, {1.54184f, at154184}};
  for (const auto& run : runs) {
    ASSERT_EQ(LoadCard(FormatData("card.aid"), {run.lambda}), 0);
    EXPECT_EQ(asked, 1);
    const ProfileBuffer& p = s.Buf[1];
    EXPECT_EQ(p.FileFormat, FileFormatCode(FileFormat::IcddCard));
    EXPECT_EQ(p.CardCell[1], 4.0f);
    for (int j = 2; j <= 6; ++j) EXPECT_EQ(p.CardCell[j], 0.0f);
    EXPECT_EQ(p.CardSpaceGroup, "Pm-3m");
    EXPECT_EQ(p.Title.size(), 80u);
    EXPECT_EQ(p.Title.substr(0, 25), "Invented cubic test phase");
    EXPECT_EQ(p.Title.substr(71), "ZZ9000016");
    EXPECT_EQ(p.Lambda, run.lambda);
    ASSERT_EQ(p.NPtsPerm, 7);
    for (int i = 1; i <= 7; ++i) EXPECT_NEAR(p.XPerm[i].v, run.two[i - 1], 2e-6) << i;
    EXPECT_EQ(p.CardD[2], 2.82843f);
    EXPECT_EQ(p.YPerm[2].v, 100.0);
    EXPECT_EQ(p.CardH[6], 2.0f);
    EXPECT_EQ(p.CardK[6], 1.0f);
    EXPECT_EQ(p.CardL[6], 1.0f);
    EXPECT_EQ(p.CardD[7], 1.41421f);
    EXPECT_EQ(p.XStart, p.XPerm[1].f());
    EXPECT_EQ(p.XEnd, p.XPerm[7].f());
    // Extents of the seven reflections; the two blank slots of the last
    // record do not count.
    EXPECT_EQ(p.YMinPerm.v, 8.0);
    EXPECT_EQ(p.YMaxPerm.v, 100.0);
    EXPECT_EQ(p.XStep, 0.0f);  // never the card's
    EXPECT_TRUE(ui.calls.empty());
  }
}

TEST_F(Icdd, HelpTextCard) {
  std::string bytes;
  for (const char* r : kHelpCard) bytes += std::string(r) + "\r\n";
  ASSERT_EQ(ReadCard(bytes, {1.54056f}), 0);
  const ProfileBuffer& p = s.Buf[1];
  const float cell[] = {0, 26.91f, 16.62f, 26.23f, 0, 91.4f, 0};
  for (int j = 1; j <= 6; ++j) EXPECT_EQ(p.CardCell[j], cell[j]) << j;
  EXPECT_EQ(p.CardSpaceGroup, "C2/c");
  EXPECT_EQ(p.Title.substr(0, 13), "Trimesic acid");
  // Three records of three reflections; the record numbered 17 ends the list.
  ASSERT_EQ(p.NPtsPerm, 9);
  EXPECT_EQ(p.CardD[1], 13.93f);
  EXPECT_EQ(p.CardD[2], 13.49f);
  EXPECT_EQ(p.CardD[3], 12.5f);
  EXPECT_EQ(p.YPerm[1].v, 10.0);
  EXPECT_EQ(p.YPerm[2].v, 20.0);
  EXPECT_EQ(p.YPerm[3].v, 1.0);
  EXPECT_EQ(p.CardH[2], 2.0f);
  EXPECT_EQ(p.CardH[3], -1.0f);
  EXPECT_EQ(p.CardK[3], 1.0f);
  EXPECT_EQ(p.CardL[3], 1.0f);
  EXPECT_EQ(p.CardD[9], 6.31f);
}

TEST_F(Icdd, SlotsAndSequence) {
  const std::string a = Group("3.3435", "50", "1", "0", "0");
  const std::string b = Group("2.0", "20", "1", "1", "0");
  const std::string blank(23, ' ');
  struct Case {
    const char* what;
    std::vector<std::string> records;
    std::vector<float> d;
  };
  const Case cases[] = {
      {"last record with one reflection", {a + b + b, a + blank + blank}, {3.3435f, 2, 2, 3.3435f}},
      {"blank middle slot of the last record ends it", {a + blank + b}, {3.3435f}},
      {"blank slot inside the list is skipped", {a + blank + b, b + b + b}, {3.3435f, 2, 2, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(ReadCard(Card(c.records), {1.54056f}), 0);
    const ProfileBuffer& p = s.Buf[1];
    ASSERT_EQ(p.NPtsPerm, static_cast<int>(c.d.size()));
    for (std::size_t i = 0; i < c.d.size(); ++i) EXPECT_EQ(p.CardD[i + 1], c.d[i]) << i;
  }
  // lambda 1.54056, d 3.3435: 2 asin(1.54056 / (2 x 3.3435)) = 26.639047°,
  // 26.63905 in single precision.
  EXPECT_NEAR(s.Buf[1].XPerm[1].v, 26.639050, 2e-6);

  // A record out of sequence ends the list even when it is of type "I".
  std::string bytes = Card({a + b + b});
  bytes.insert(bytes.rfind("\r\n", bytes.size() - 3) + 2,
               Record(b + b + b, 3, 'I') + "\r\n");  // numbered 3, where 2 was due
  ASSERT_EQ(ReadCard(bytes, {1.54056f}), 0);
  EXPECT_EQ(s.Buf[1].NPtsPerm, 3);
}

TEST_F(Icdd, DTooSmallForTheWavelength) {
  const std::string a = Group("3.3435", "50", "1", "0", "0");
  const std::string tiny = Group("0.77", "30", "9", "9", "9");
  ASSERT_EQ(ReadCard(Card({a + tiny + a}), {1.54056f}), 0);
  // x = 1.0004: that reflection and every later one are dropped.
  EXPECT_EQ(s.Buf[1].NPtsPerm, 1);
  EXPECT_EQ(s.Buf[1].XEnd, s.Buf[1].XStart);
  EXPECT_EQ(OnlyMessage(),
            "Warning|A value of \"d\" incompatible with the given wave length has been found.\n"
            "All successive diffraction peaks will be ignored.");

  // With the first reflection dropped there is nothing to show: refused.
  ui.clear();
  Occupy(1);
  ASSERT_EQ(ReadCard(Card({tiny + a + a}), {1.54056f}), 1);
  ASSERT_EQ(ui.callsOf("message").size(), 2u);
  EXPECT_EQ(ui.lastMessage()->title, "Error");
  ExpectUntouched(1);
}

TEST_F(Icdd, Wavelength) {
  const std::string card = Card({Group("3.3435", "50", "1", "0", "0")});
  // 0 (a text without a number) and a negative value are asked again.
  ASSERT_EQ(ReadCard(card, {0.0f, -1.0f, 1.54056f}), 0);
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(s.Buf[1].Lambda, 1.54056f);
  EXPECT_EQ(ui.callsOf("message").size(), 2u);
  EXPECT_EQ(ui.lastMessage()->title, "Warning");
  EXPECT_EQ(ui.lastMessage()->text, "The wave length must be a number above 0.");

  // Closed without a value: the buffer's wavelength serves when it has one.
  ui.clear();
  Occupy(1);
  ASSERT_EQ(ReadCard(card, {std::nullopt}), 0);
  EXPECT_EQ(s.Buf[1].Lambda, 1.25f);
  // Without one the load is abandoned, silently, and nothing changes.
  s.Buf[1] = ProfileStore().Buf[1];
  ASSERT_EQ(ReadCard(card, {std::nullopt}), 1);
  EXPECT_TRUE(ui.calls.empty());
  EXPECT_EQ(s.Buf[1].Title, EmptyTitleText);
  EXPECT_EQ(s.Buf[1].NPtsPerm, 0);
  EXPECT_EQ(s.Buf[1].FileFormat, FileFormatCode(FileFormat::None));
}

TEST_F(Icdd, Refusals) {
  const std::string a = Group("3.3435", "50", "1", "0", "0");
  std::string noF = Card({a});
  noF.replace(noF.find("ZZ90000" "1F"), 9, "ZZ900001G");
  std::string noI = Card({});
  std::string wrongFirst = Card({a, a});
  wrongFirst.replace(wrongFirst.find(" 1ZZ90000" "1I"), 2, " 2");
  const struct {
    const char* what;
    std::string file;
  } cases[] = {
      {"no F record", noF},
      {"no I record", noI},
      {"first reflection record numbered 2", wrongFirst},
      {"all d blank", Card({std::string(69, ' ')})},
      {"empty file", ""},
      {"six records", Card({}).substr(0, 82 * 6)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ui.clear();
    Occupy(1);
    ASSERT_EQ(ReadCard(c.file, {1.54056f}), 1);
    EXPECT_EQ(asked, 0);  // refused before the wavelength is asked
    EXPECT_EQ(OnlyMessage().substr(0, 6), "Error|");
    ExpectUntouched(1);
  }
}

}  // namespace
}  // namespace torvel
