#pragma once
// The card viewer's model: what the "Peaks" window shows for a buffer that
// holds an ICDD card (FileFormat 7): the crystal data, the reflections as
// red sticks over 2-theta in the small frame, the cursor read-out of
// 2-theta and d, the list of reflections and the portrait printout.
//
// Everything works on one buffer, the one the window was opened on, given
// by the caller; numbers shown as text use the system's decimal separator.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "display/canvas.h"
#include "display/plot_frame.h"
#include "platform/ui.h"
#include "shell/store.h"

namespace torvel {

// The header line of the reflection list and of the printed table.
inline constexpr std::string_view kCardListHeader = "  H   K   L  Intens.  2Theta     d ";
inline constexpr std::string_view kCardPrintHeader =
    "   H   K   L  Int.  d      2theta     H   K   L  Int.  d      2theta     H   K   L  "
    "Int.  d      2theta";
inline constexpr std::string_view kCardNoReflection =
    "The card holds no reflection: there is nothing to draw or to list.";

// The cell and space group of Frame1 and the title box.
struct CardCrystalTexts {
  // a, b, c, alpha, beta, gamma for Text6 .. Text11; "" for a value of 0.
  std::array<std::string, 6> cell;
  std::string spaceGroup;  // Label3
  std::string title;       // Text13, all 80 characters
};
CardCrystalTexts CardCrystalData(const ProfileBuffer& p, std::string_view sep);

// The figure's window and the scales the small frame leaves.
struct CardFigure {
  float xmin = 0, xmax = 0, ymin = 0, ymax = 120;
  SmallFrameScales scales;
  bool drawn = false;  // the window was set and the frame drawn
  // Whether the scales can turn a mouse position into data.
  bool hasScale() const;
};

// How the stick figure went: drawn, not drawn for a card without
// reflections, or its frame refused for a window of zero width.
enum class CardFigureStatus { Drawn, NoReflection, NullWindow };

// The texts the stick figure fills.
struct CardFigureTexts {
  std::string xmin, xmax;   // "xmin = ...", "xmax = ..." (Text1, Text2)
  std::string wavelength;   // "  l = ..." (Text3, Symbol font), "" when Lambda is 0
  CardFigureStatus status = CardFigureStatus::Drawn;
};

// Draws the stick figure of buffer p on a picture with the small scale:
// the window XMinPerm - 5 .. XMaxPerm + 5 by 0 .. 120, the small frame,
// and a red stick from the plot bottom for each reflection in the window.
// A card without reflections draws nothing and leaves `fig` undrawn
// (NoReflection); a refused frame still gets the sticks (NullWindow).
// Shows nothing; numbers use `sep`.
CardFigureTexts DrawCardPeaks(std::string_view sep, Canvas& pic, const ProfileBuffer& p,
                              CardFigure& fig);
// The window's figure: DrawCardPeaks with the system's separator, then
// what the window tells of a figure that was not drawn whole: "Warning"
// kCardNoReflection, or "Error" kNullWindowMessage; nothing when Drawn.
CardFigureTexts DrawCardFigure(Ui& ui, Canvas& pic, const ProfileBuffer& p, CardFigure& fig);

// The cursor read-out at (X, Y) in the picture's units.
struct CardReadout {
  std::string xReadout;  // "x = " 2-theta, 4 decimals (Text4)
  std::string yReadout;  // "y = " intensity, 1 decimal (Text5)
  std::string dReadout;  // "d = " d-spacing, 4 decimals, 0 where sin(theta) <= 0 (Text12)
};
// Nothing when the figure has no usable scale (never drawn or refused).
std::optional<CardReadout> CardCursorReadout(const ProfileBuffer& p, const CardFigure& fig,
                                             double X, double Y, std::string_view sep);

// The list of Text14: the header and one line per reflection, each ending
// in CR LF.
std::string CardReflectionLine(const ProfileBuffer& p, int i, std::string_view sep);
std::string CardReflectionList(const ProfileBuffer& p, std::string_view sep);

// One printed row of the table: up to three reflections from `first`.
std::string CardPrintRow(const ProfileBuffer& p, int first, int count, std::string_view sep);
// The crystal-data lines of the printout, from y = 40 on (the space group
// and the wavelength lines only when given).
struct CardPrintLine {
  double y = 0;
  std::string text;
};
std::vector<CardPrintLine> CardPrintCrystalData(const ProfileBuffer& p, std::string_view sep);

// The printout of buffer b on a page canvas in millimetres (portrait): the
// title, the frame at (20, 30), the black sticks (those above the plot top
// left out), the crystal data and the table of reflections. Changes nothing
// in the store, shows nothing, and does not end the document. NullWindow
// when the frame was refused (the rest of the page is printed all the same).
FrameStatus PrintCardPage(const ProfileStore& s, std::string_view sep, Canvas& prn, int b,
                          const CardFigure& fig);
// The print command: the print dialog (a cancel ends it with nothing
// printed), the page (a refused frame told with kNullWindowMessageReurn),
// the end of the document. Refuses, with a message, a buffer that no
// longer holds a card with reflections. False when nothing was printed.
bool PrintCard(ProfileStore& s, Ui& ui, int b, const CardFigure& fig);

}  // namespace torvel
