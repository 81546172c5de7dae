#pragma once
// What a window asks of the windows of another subsystem, by intent: open
// the display window, open arithmetic, draw buffer b in the road's window.
// app/ implements it over the windows themselves, so that no forms folder
// includes another subsystem's forms. Each call does what the window it
// names would do when opened or used from its own menu.
#include <optional>

class QImage;
class QWidget;

namespace torvel {

class Navigator {
 public:
  virtual ~Navigator() = default;

  // The windows of the roads (loaded when needed, shown modeless).
  virtual void OpenDisplayAndWork() = 0;   // Form6
  virtual void OpenCardViewer() = 0;       // Form34
  virtual void OpenManipulation() = 0;     // Form12
  virtual void OpenPeakFit() = 0;          // Form19
  virtual void ClosePeakFit() = 0;
  virtual void OpenArithmetic() = 0;       // Form8
  // Draws buffer b's working profile into the window of the current road:
  // Profile manipulation while ManipMode is set, else Peak fit while
  // FitMode is set, else Display and Work. Returns 1 when the figure was
  // refused, else 0.
  virtual int DrawProfileInWindow(int b) = 0;
  // The window DrawProfileInWindow draws into, when it is loaded.
  virtual QWidget* RoadWindow() = 0;
  // Display and Work after the title of buffer b was given: brought to the
  // front with the new title, or opened anew on b when it was closed; left
  // alone when it has moved on to another buffer.
  virtual void ShowRetitled(int b) = 0;
  // The Multiprofile window on the selected buffers; `fresh`: a new common
  // figure.
  virtual void ShowSelectedProfiles(bool fresh) = 0;
  // The buffer Display and Work works on, when it is loaded.
  virtual std::optional<int> DisplayAndWorkBuffer() = 0;
  // Display and Work, when loaded, draws buffer b's figure afresh.
  virtual void RedrawDisplayAndWork(int b) = 0;
  // The Multiprofile window, when loaded, draws its figure afresh from the
  // working profiles.
  virtual void RedrawMultiprofile() = 0;
  // The x window of the Multiprofile figure, when one is drawn.
  virtual bool MultiprofileXWindow(double& xmin, double& xmax) = 0;
  // Multiprofile, when loaded, shown again with its own figure's scales
  // (true), else false.
  virtual bool ReturnToMultiprofile() = 0;
  // Display and Work and Multiprofile when they are loaded, else nullptr.
  virtual QWidget* DisplayAndWorkWindow() = 0;
  virtual QWidget* MultiprofileWindow() = 0;
  // The Bitmap window on the store's BitmapSource, and the print colours.
  virtual void OpenBitmap() = 0;           // Form36
  virtual bool ChoosePrintColors() = 0;    // Form31

  // Reads FileName into buffer b with the reader of InpFormat (a card asks
  // for its wavelength): 0 when read, 1 when refused (the user was told).
  virtual int ReadChosenFile(int b) = 0;

  // The file windows of the load and save roads.
  virtual bool ShowPreview() = 0;          // Form4 on the chosen file
  // The calibration file's preview; its OK reads the coefficients into b.
  virtual void AskCalibrationFile(int b) = 0;
  virtual void OpenFormatWindow() = 0;     // Form7
  virtual void CloseFileWindows() = 0;     // Form4 and Form7

  // Calibration and cell refinement, loaded on the chosen buffer.
  virtual void LoadCalibration() = 0;      // Form24
  virtual void LoadCellRefinement() = 0;   // Form26
  virtual void CloseCellRefinement() = 0;

  // The picture of the manipulation window for the Bitmap window, or
  // nullptr when it is not loaded.
  virtual const QImage* ManipulationPicture() = 0;
};

}  // namespace torvel
