#pragma once
// The Format window's logic: what each of its seven options reads and
// writes, the checks an option must pass before a buffer is saved in its
// format, and reading a file into a buffer with the chosen format.
//
// Options (InpFormat) are numbered as enum FormatOption, in the window's
// order; the format a buffer was read from (FileFormat) numbers them
// differently.
#include <array>
#include <functional>
#include <string>

#include "formats/icdd.h"
#include "formats/textfile.h"
#include "shell/help_texts.h"
#include "shell/roads.h"

namespace torvel {

class Ui;

inline constexpr int FormatOptions = 7;
// The option numbered k (1..FormatOptions), as the window numbers its
// controls Option(k).
constexpr FormatOption FormatOptionAt(int k) { return static_cast<FormatOption>(k); }

using FormatReader = int (*)(ReadContext&);
using FormatWriter = int (*)(ProfileStore&, Ui&);

// The option's caption, exactly as the window shows it.
const char* FormatOptionCaption(FormatOption option);
// The help text of the "?" button beside the option.
HelpTopic FormatHelpTopic(FormatOption option);
// Whether that help text is laid out in columns (shown in a fixed-width
// font): the texts of the first four options are.
bool FormatHelpInColumns(FormatOption option);
// The format code the option's reader stores.
FileFormat FileFormatOfOption(FormatOption option);
// The option's reader and writer; nullptr where there is none (the card
// reader, option 7, also needs the wavelength dialog: see ReadFileIntoBuffer).
FormatReader ReaderForOption(FormatOption option);
FormatWriter WriterForOption(FormatOption option);

// Tells the user that the option's format cannot be read (or written) in
// this version; the option then changes nothing.
void ShowFormatNotAvailable(Ui& ui, FormatOption option, bool saving);

// The check of a save option against buffer b. Shows the option's refusal
// and returns false when the buffer cannot be saved in that format.
bool CheckSaveOption(const ProfileStore& s, Ui& ui, FormatOption option, int b);

// Reads FileName into buffer b with the reader of InpFormat. The reader
// works on a scratch copy; buffer b takes it only when the file was read.
// An ICDD card asks for its wavelength through `askWavelength`.
// Returns 0 when read, 1 when the file was refused (the user was told).
int ReadFileIntoBuffer(ProfileStore& s, Ui& ui, int b, const AskWavelength& askWavelength = {});

// The Format window's road: the direction, the buffer (CurBuf) and the file
// (FileName) the window was opened with (SaveMode says the direction).
struct FormatRoad {
  bool save = false;
  int buffer = 0;
  std::string file;
};
FormatRoad BeginFormatRoad(const ProfileStore& s);
// Which options can be clicked, [1..7]: every one for a load; saving
// disables the card option, and every option for a card buffer.
std::array<bool, FormatOptions + 1> FormatOptionsEnabled(const ProfileStore& s,
                                                         const FormatRoad& r);
// Option `option` clicked: InpFormat = option. A load goes on to the
// one-buffer picker with the window's file (Next::BufferPicker), unless the
// option cannot be read in this version (told; Next::Refused). A save
// checks the option against the window's buffer and has a writer (a
// refusal is told, SaveMode stays: Next::Refused); then leaveWindow closes
// the window and brings the main menu forward, SaveMode ends and the
// writer writes the window's buffer to the window's file, whatever CurBuf
// and FileName have become meanwhile (Next::Nothing).
Step ChooseFormatOption(ProfileStore& s, Ui& ui, const FormatRoad& r, FormatOption option,
                        const std::function<void()>& leaveWindow);
// The window's close box: a save is given up, nothing is written.
void AbandonFormatRoad(ProfileStore& s, const FormatRoad& r);

}  // namespace torvel
