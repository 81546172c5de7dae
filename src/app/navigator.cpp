/*
 * Carries out the requests that App's navigator interface makes of the program's windows, so that
 * callers need not name a window class. Requests go through the App's window registry in three
 * ways: some open a window, some load one to work on it, and the queries and redraws only look one
 * up and do nothing, or answer with an empty result, when it is not there. The profile to draw
 * goes to the window that RoadProfileWindow picks from the store. The navigator keeps no state
 * besides its reference to the App.
 */
#include "app/navigator.h"

#include "crystal/forms/calibration.h"
#include "crystal/forms/cell_refinement.h"
#include "display/forms/bitmap_window.h"
#include "display/forms/card_viewer.h"
#include "display/forms/display_and_work.h"
#include "display/forms/multiprofile.h"
#include "display/forms/picture_box.h"
#include "display/forms/print_colors.h"
#include "display/profile_drawing.h"
#include "fitting/forms/peak_fit.h"
#include "formats/format_choice.h"
#include "formats/forms/format_window.h"
#include "formats/forms/preview_window.h"
#include "processing/forms/arithmetic.h"
#include "processing/forms/profile_manipulation.h"
#include "shell/forms/wavelength_dialog.h"

namespace torvel {

namespace {

class WindowNavigator : public Navigator {
 public:
  // Only binds the reference: the App may still be under construction here, so its members must
  // not be touched yet.
  explicit WindowNavigator(App& app) : app_(app) {}

  void OpenDisplayAndWork() override { app_.windows.open<Form6>(); }
  void OpenCardViewer() override { app_.windows.open<Form34>(); }
  void OpenManipulation() override { app_.windows.open<Form12>(); }
  void OpenPeakFit() override { app_.windows.open<Form19>(); }
  void ClosePeakFit() override { app_.windows.close<Form19>(); }
  void OpenArithmetic() override { app_.windows.open<Form8>(); }

  // The display-and-work case leaves the switch for the common return, so a value outside the
  // enumerators ends there too. load gives a reference, so the figure can be drawn without testing
  // for a missing window first.
  int DrawProfileInWindow(int b) override {
    switch (RoadProfileWindow(app_.store)) {
      case ProfileWindow::Manipulation: return app_.windows.load<Form12>().DrawFigure(b);
      case ProfileWindow::Fit: return app_.windows.load<Form19>().DrawFigure(b);
      case ProfileWindow::DisplayAndWork: break;
    }
    return app_.windows.load<Form6>().DrawFigure(b);
  }
  // Makes the same choice as DrawProfileInWindow but only looks the window up, so the result can
  // be null.
  QWidget* RoadWindow() override {
    switch (RoadProfileWindow(app_.store)) {
      case ProfileWindow::Manipulation: return app_.windows.find<Form12>();
      case ProfileWindow::Fit: return app_.windows.find<Form19>();
      case ProfileWindow::DisplayAndWork: break;
    }
    return app_.windows.find<Form6>();
  }

  void ShowRetitled(int b) override { Form6::ShowRetitled(app_, b); }
  void ShowSelectedProfiles(bool fresh) override { Form2::ShowSelectedProfiles(app_, fresh); }
  std::optional<int> DisplayAndWorkBuffer() override {
    if (const Form6* f = app_.windows.find<Form6>()) return f->buffer();
    return std::nullopt;
  }
  void RedrawDisplayAndWork(int b) override {
    if (Form6* f = app_.windows.find<Form6>()) {
      // Clear, draw, then update: without the clearing, the new figure would lie over the old one.
      f->Picture1->cls();
      f->DrawFigure(b);
      f->Picture1->update();
    }
  }
  void RedrawMultiprofile() override {
    if (Form2* f = app_.windows.find<Form2>()) {
      f->Picture1->cls();
      Form2::ShowSelectedProfiles(app_, false);
    }
  }
  // xmin and xmax are written only when the result is true; a window that has no figure yet counts
  // as having no range.
  bool MultiprofileXWindow(double& xmin, double& xmax) override {
    const Form2* f = app_.windows.find<Form2>();
    if (f == nullptr || !(f->state().figure.figValid || f->state().figure.shown > 0)) return false;
    xmin = f->state().figure.fig.PlotXMin;
    xmax = f->state().figure.fig.PlotXMax;
    return true;
  }
  // Never makes the window: the lookup comes first, and false tells the caller that there was none
  // to return to.
  bool ReturnToMultiprofile() override {
    Form2* f = app_.windows.find<Form2>();
    if (f == nullptr) return false;
    app_.windows.open<Form2>();
    f->ZoomUndone();
    return true;
  }
  QWidget* DisplayAndWorkWindow() override { return app_.windows.find<Form6>(); }
  QWidget* MultiprofileWindow() override { return app_.windows.find<Form2>(); }
  void OpenBitmap() override { app_.windows.open<Form36>(); }
  bool ChoosePrintColors() override { return Form31::ChooseColors(app_); }

  int ReadChosenFile(int b) override {
    App& a = app_;
    // The wavelength dialog goes in as a callback, which keeps the reading code free of window
    // classes.
    return ReadFileIntoBuffer(a.store, a.ui, b, [&a] { return ShowWavelengthDialog(a); });
  }
  // The torvel:: prefix is needed here and in the next two methods: inside the class the plain
  // name would find the member, not the free function.
  bool ShowPreview() override { return torvel::ShowPreview(app_); }
  void AskCalibrationFile(int b) override { torvel::AskCalibrationFile(app_, b); }
  void OpenFormatWindow() override { torvel::OpenFormatWindow(app_); }
  void CloseFileWindows() override {
    app_.windows.close<Form4>();
    app_.windows.close<Form7>();
  }

  void LoadCalibration() override { app_.windows.load<Form24>(); }
  void LoadCellRefinement() override { app_.windows.load<Form26>(); }
  void CloseCellRefinement() override { app_.windows.close<Form26>(); }

  // The pointer leads into the canvas held by the window's picture box, so the caller must not
  // keep it beyond that window.
  const QImage* ManipulationPicture() override {
    const Form12* f = app_.windows.find<Form12>();
    if (f == nullptr || f->Picture1 == nullptr) return nullptr;
    return &f->Picture1->canvas().image();
  }

 private:
  App& app_;
};

}  // namespace

std::unique_ptr<Navigator> MakeNavigator(App& app) {
  return std::make_unique<WindowNavigator>(app);
}

}  // namespace torvel
