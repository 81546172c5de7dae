/*
 * Moves peak and background parameters between the fit's numbers and a table of texts, and prints
 * them. LoadParamTable fills the table from FitParam; after editing, CheckParamTable has to pass
 * before ApplyParamTable, which would turn unreadable text into 0, writes the numbers back and
 * collects the refined ones in FitList. FitParam counts from 1: six parameters per peak up to 72,
 * four polynomial coefficients at 73 to 76, and the background scale at FitBkgScale. The table's
 * arrays count from 0, hence the shifts by one.
 */
#include "fitting/fit_parameters.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "shell/number_box.h"
#include "shell/numtext.h"

namespace torvel {

namespace {

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

// An empty box (a row without a peak) gives 0; CheckParamTable has refused
// every other text that is not one number.
float BoxValue(const std::string& text, std::string_view sep) {
  if (IsBlank(text)) return 0.0f;
  return static_cast<float>(ParseOneNumber(text, sep).value_or(0.0));
}

float SideArea(float I, float w, float eta) {
  const float sqrtPi = static_cast<float>(std::sqrt(3.14159265358979));
  const float sqrtLn2 = static_cast<float>(std::sqrt(std::log(2.0)));
  const float pi = 3.1415927f;
  const float g = static_cast<float>(static_cast<double>(eta) * sqrtPi * w / (4.0 * sqrtLn2));
  const float l = static_cast<float>((1.0 - eta) * pi * w / 4.0);
  return static_cast<float>(static_cast<double>(I) * (static_cast<double>(g) + l));
}

}  // namespace

float PeakArea(float I, float wLeft, float wRight, float etaLeft, float etaRight) {
  return SideArea(I, wLeft, etaLeft) + SideArea(I, wRight, etaRight);
}

ParamTable LoadParamTable(const FitState& fit, std::string_view sep) {
  ParamTable t;
  const int n = std::clamp<int>(fit.NFitPeaks, 0, MaxFitPeaks);
  // Six per peak plus the background's own: two peaks give 16 with the polynomial, 13 with the
  // scale factor.
  t.paramCount = IntText(fit.BkgIsPolynomial ? 6 * n + 4 : 6 * n + 1);
  const FitVector& p = fit.FitParam;
  for (int k = 1; k <= n; ++k) {
    const float area = PeakArea(p[PeakSlot(k, 2)], p[PeakSlot(k, 3)], p[PeakSlot(k, 4)],
                                p[PeakSlot(k, 5)], p[PeakSlot(k, 6)]);
    t.peakArea[k - 1] = RoundedSingleText(area, 3, sep);
    const float mean = (p[PeakSlot(k, 3)] + p[PeakSlot(k, 4)]) / 2.0f;
    t.meanFwhm[k - 1] = RoundedSingleText(mean, 4, sep);
    for (int what = 1; what <= 6; ++what) {
      const int i = PeakSlot(k, what) - 1;
      // These rounded texts are what ApplyParamTable reads back, so an unedited width of 0.1234567
      // returns as 0.12346.
      t.peakValues[i] = RoundedSingleText(p[i + 1], what == 2 ? 3 : 5, sep);
      t.peakRefined[i] = true;
    }
  }
  if (!fit.BkgIsPolynomial) {
    t.bkgScale = SingleText(p[FitBkgScale], sep);
    t.bkgScaleRefined = true;
  } else {
    for (int b = 1; b <= 4; ++b) {
      t.bkgValues[b - 1] = RoundedSingleText(p[72 + b], 5, sep);
      t.bkgRefined[b - 1] = !t.bkgValues[b - 1].empty();
    }
  }
  t.peakCount = IntText(n);
  return t;
}

bool CheckParamTable(const ParamTable& t, Ui& ui) {
  auto readable = [&ui](const std::string& text) {
    // Blank is accepted because rows beyond the last peak have no values; BoxValue reads it as 0.
    return IsBlank(text) || BoxNumber(ui, text).has_value();
  };
  for (const std::string& text : t.peakValues)
    if (!readable(text)) return false;
  for (const std::string& text : t.bkgValues)
    if (!readable(text)) return false;
  return readable(t.bkgScale);
}

int ApplyParamTable(ParamTable& t, FitState& fit, std::string_view sep) {
  int q = 0;
  for (int i = 1; i <= 72; ++i) {
    fit.FitParam[i] = BoxValue(t.peakValues[i - 1], sep);
    // The refined parameters are packed from FitList[1] on in table order: flags on slots 1 and 3
    // and on the second coefficient give 1, 3, 74 and NFit 3. Entries past NFit are left over and
    // must not be read.
    if (t.peakRefined[i - 1]) fit.FitList[++q] = i;
  }
  for (int b = 1; b <= 4; ++b) {
    fit.FitParam[72 + b] = BoxValue(t.bkgValues[b - 1], sep);
    if (t.bkgRefined[b - 1]) fit.FitList[++q] = 72 + b;
  }
  fit.FitParam[FitBkgScale] = BoxValue(t.bkgScale, sep);
  if (t.bkgScaleRefined) fit.FitList[++q] = FitBkgScale;
  fit.NFit = static_cast<std::int16_t>(q);
  t.paramCount = IntText(q);
  return q;
}

bool DeleteParamPeak(ParamTable& t, FitState& fit, int index, Ui& ui) {
  const int m = index + 1, n = fit.NFitPeaks;
  if (m < 1 || m > n || m > MaxFitPeaks) {
    ui.message("Unacceptable peak number", "Error", MsgButtons::Ok, MsgIcon::None);
    return false;
  }
  for (int r = m; r <= n; ++r) {
    for (int what = 1; what <= 6; ++what) {
      const int i = PeakSlot(r, what) - 1;
      // The last row the table can hold has none below it to copy, so it is emptied.
      if (r + 1 <= MaxFitPeaks) {
        t.peakValues[i] = t.peakValues[i + 6];
        t.peakRefined[i] = t.peakRefined[i + 6];
      } else {
        t.peakValues[i].clear();
        t.peakRefined[i] = false;
      }
      // The fit's numbers move up with the table, and the row freed at the end becomes 0: deleting
      // the first of three peaks moves 2 to 1 and 3 to 2 and zeroes 3. FitList keeps its old slots
      // until ApplyParamTable runs.
      fit.FitParam[i + 1] = r < n ? fit.FitParam[i + 7] : 0.0f;
    }
  }
  fit.NFitPeaks = static_cast<std::int16_t>(n - 1);
  t.peakCount = IntText(n - 1);
  return true;
}

bool ConfirmParamTable(Ui& ui) {
  return ui.message("Everything OK?", "Sure?", MsgButtons::YesNo, MsgIcon::None) ==
         MsgAnswer::Yes;
}

void PrintParamTable(Ui& ui, const FitState& fit) {
  std::unique_ptr<Canvas> page = ui.printDialog(PrintOrientation::Landscape);
  if (!page) return;
  PrintParamTable(*page, fit, ui.decimalSeparator());
}

void PrintParamTable(Canvas& page, const FitState& fit, std::string_view sep) {
  page.setFont(page.fontName(), 10);
  const double cw = page.textWidth("0");
  const double lh = page.textHeight("Ag");
  double y = 200.0 / 56.6929;  // 200 twips from the top
  auto at = [&](int column, const std::string& text) {
    // Columns count from 1 in widths of "0", and each cell is placed on its own, so a long value
    // cannot push the next ones aside.
    page.setCurrent((column - 1) * cw, y);
    page.print(text, false);
  };
  static const int cols[] = {1, 16, 31, 46, 61, 76, 91, 105};
  static const char* const heads[] = {"Position",     "Intensity", "   Area",     "FWHM (left)",
                                      "FWHM (right)", "FWHM  ",    "Eta (left)", "Eta (right)"};
  for (int j = 0; j < 8; ++j) at(cols[j], heads[j]);
  y += lh;
  const FitVector& p = fit.FitParam;
  const int n = std::clamp<int>(fit.NFitPeaks, 0, MaxFitPeaks);
  for (int k = 1; k <= n; ++k) {
    const float area = PeakArea(p[PeakSlot(k, 2)], p[PeakSlot(k, 3)], p[PeakSlot(k, 4)],
                                p[PeakSlot(k, 5)], p[PeakSlot(k, 6)]);
    const float mean = (p[PeakSlot(k, 3)] + p[PeakSlot(k, 4)]) / 2.0f;
    const std::string v[] = {RoundedSingleText(p[PeakSlot(k, 1)], 4, sep), RoundedSingleText(p[PeakSlot(k, 2)], 2, sep),
                             RoundedSingleText(area, 3, sep),              RoundedSingleText(p[PeakSlot(k, 3)], 4, sep),
                             RoundedSingleText(p[PeakSlot(k, 4)], 4, sep), RoundedSingleText(mean, 3, sep),
                             RoundedSingleText(p[PeakSlot(k, 5)], 4, sep), RoundedSingleText(p[PeakSlot(k, 6)], 4, sep)};
    for (int j = 0; j < 8; ++j) at(cols[j], v[j]);
    y += lh;
  }
  y += lh;  // the empty line
  if (fit.BkgIsPolynomial) {
    at(1, "Calculated background Y=A + BX + CX^2 + DX^3");
    y += lh;
    static const char* const names[] = {"A = ", "B = ", "C = ", "D = "};
    for (int b = 0; b < 4; ++b) at(1 + 20 * b, names[b] + RoundedSingleText(p[FitBkgA + b], 5, sep));
  } else {
    at(2, "Scale factor for background");
    y += lh;
    at(2, " SF = " + SingleText(p[FitBkgScale], sep));
  }
  // Ends the document, so the caller should print nothing more on this page.
  page.endDoc();
}

}  // namespace torvel
