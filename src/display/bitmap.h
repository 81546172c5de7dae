#pragma once
// The Bitmap window's save and print, and the names of the print colours.
//
// The save: the save dialog, the overwrite question, the picture encoded as
// a BMP in memory and written through a temporary file, then the saved file
// loaded back as the preview. The print: a scale factor, the print dialog
// and the bitmap fitted to the page.
#include <QImage>
#include <array>
#include <string>
#include <string_view>

#include "shell/store.h"

namespace torvel {

class Ui;

// The save dialog's filter (its trailing bar and blank included) and the
// entry it opens on, the bmp files.
inline constexpr const char* kBitmapFilter = "All Files (*.*)|*.*| bmp Files (*.bmp)|*.bmp| ";
inline constexpr int kBitmapFilterIndex = 2;

// The picture encoded as a Windows bitmap. False when it cannot be encoded.
bool EncodeBmp(const QImage& picture, std::string& bytes);

enum class BitmapSaveStatus {
  Saved,      // written and loaded back as the preview
  NoFigure,   // no picture to save; the user was told
  Cancelled,  // the dialog was cancelled or the overwrite declined
  Failed,     // the file could not be written or read back; the user was told
};

struct BitmapSaveResult {
  BitmapSaveStatus status = BitmapSaveStatus::Cancelled;
  std::string path;  // the chosen name (empty when none was chosen)
  QImage preview;    // the saved file as read back (Saved only)
};

// The save of the Bitmap window. `picture` is the persistent image of the
// figure that BitmapSource names, or nullptr when that window is not open.
// Only a completed save sets BitmapSource to None; otherwise it keeps what the
// opener set. An existing file is replaced only after Yes, and a failed
// write leaves it as it was.
BitmapSaveResult SaveBitmap(ProfileStore& s, Ui& ui, const QImage* picture);

// The text of the "no figure" refusal.
inline constexpr const char* kNoFigureText =
    "There is no figure to save: the window that shows it is not open.";

// The prompt, title and default of the scale factor's input box.
inline constexpr const char* kScalePrompt = "give a scale factor, 0 < scale factor < 1";
inline constexpr const char* kScaleTitle = "Scale factor";
inline constexpr float kDefaultScale = 0.5f;
inline constexpr const char* kBadScaleText = "The scale factor must be a number above 0.";

// The scale factor typed into the input box ("." or the system separator
// `sep` as the decimal point). Nothing for an empty answer (the box was
// cancelled); 0 or less, or no number, is refused with kBadScaleText.
// A factor of 1 or more is taken as typed.
enum class ScaleAnswer { Ok, Empty, Refused };
ScaleAnswer ReadScaleFactor(std::string_view answer, std::string_view sep, float& scale);

// The print of the Bitmap window: asks for the scale factor, shows the
// print dialog (turned to suit the bitmap) and prints the bitmap fitted to
// the page, scaled and centred. A cancelled input box or print dialog
// prints nothing. True when a page was printed.
bool PrintBitmapFile(Ui& ui, const QImage& bitmap);

// The print colours' names, in the order of both lists (Profile
// manipulation's print turns them into colours).
inline constexpr std::array<const char*, 5> kPrintColorNames{"Black", "Red", "Cyano", "Blue",
                                                             "Green"};
// The entries the lists open on: "Black" for the profile, "Red" for the
// background.
inline constexpr int kDefaultProfileColor = 0;
inline constexpr int kDefaultBkgColor = 1;

// What the colour dialog's OK stores.
void StorePrintColors(ProfileStore& s, std::string_view profile, std::string_view background);

}  // namespace torvel
