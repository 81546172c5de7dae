/*
 * Ties each choice of file format to its caption, help topic, reader and writer, and carries out
 * the load or save that the choice starts. BeginFormatRoad copies the save mode, buffer and file
 * name out of the store; ChooseFormatOption then either sends a load on to the buffer picker or
 * checks and writes a save at once. ReadFileIntoBuffer does the actual loading, from the option
 * and file name held in the store. SaveMode marks a save in progress and is cleared when a road is
 * completed or abandoned.
 */
#include "formats/format_choice.h"

#include <array>
#include <new>

#include "formats/columns.h"
#include "formats/cps120.h"
#include "formats/icdd.h"
#include "formats/ital.h"
#include "formats/udf.h"
#include "formats/uxd.h"
#include "platform/ui.h"
#include "shell/dispatch.h"

namespace torvel {

namespace {

// One row of the format table. A null reader or writer means that the option has none of the
// common kind, and the code that looks it up must test for that before calling.
struct OptionInfo {
  const char* caption;
  const char* name;  // for messages
  FileFormat fileFormat;
  HelpTopic help;
  bool helpInColumns;
  FormatReader reader;
  FormatWriter writer;
};

// The row number is the option code, so rows must stay in code order: CPS-120 is option 4 and sits
// in row 4. Row 0 is the empty answer for codes that match no option. The card row has no reader
// because reading a card also needs a way to ask for the wavelength, which the common reader
// signature cannot pass.
const std::array<OptionInfo, FormatOptions + 1>& Options() {
  static const std::array<OptionInfo, FormatOptions + 1> table{{
      {"", "", FileFormat::None, HelpTopic::None, false, nullptr, nullptr},
      {"ITAL STRUCTURES     *.dat file    (One column) ", "ITAL STRUCTURES",
       FileFormat::ItalStructures, HelpTopic::ItalStructuresFormat, true, &ReadItalStructuresFile,
       &WriteItalStructuresFile},
      {"One column", "One column", FileFormat::OneColumn, HelpTopic::OneColumnFormat, true,
       &ReadOneColumnFile, &WriteOneColumnFile},
      {"Two columns  ", "Two columns", FileFormat::TwoColumns, HelpTopic::TwoColumnsFormat, true,
       &ReadTwoColumnsFile, &WriteTwoColumnsFile},
      {"CPS-120 Detector  ( 4096 channels)  *.adf  file", "CPS-120", FileFormat::Cps120,
       HelpTopic::Cps120Format, true, &ReadCps120File, &WriteCps120File},
      {"PHILIPS    *.udf  file", "PHILIPS", FileFormat::Philips, HelpTopic::PhilipsFormat, false,
       &ReadUdfFile, &WriteUdfFile},
      {"SIEMENS/BRUKER  *.uxd   file", "SIEMENS/BRUKER", FileFormat::SiemensBruker,
       HelpTopic::SiemensBrukerFormat, false, &ReadUxdFile, &WriteUxdFile},
      {" Powder Diffraction File (from ICDD)     *.aid", "ICDD card", FileFormat::IcddCard,
       HelpTopic::IcddCardFormat, false, nullptr, nullptr},
  }};
  return table;
}

const OptionInfo& Info(FormatOption option) {
  const int k = FormatOptionCode(option);
  // An unknown code gets row 0, so callers see empty texts and null functions instead of an index
  // outside the table.
  if (k < 1 || k > FormatOptions) return Options()[0];
  return Options()[k];
}

}  // namespace

const char* FormatOptionCaption(FormatOption option) { return Info(option).caption; }
HelpTopic FormatHelpTopic(FormatOption option) { return Info(option).help; }
bool FormatHelpInColumns(FormatOption option) { return Info(option).helpInColumns; }
FileFormat FileFormatOfOption(FormatOption option) { return Info(option).fileFormat; }
FormatReader ReaderForOption(FormatOption option) { return Info(option).reader; }
FormatWriter WriterForOption(FormatOption option) { return Info(option).writer; }

void ShowFormatNotAvailable(Ui& ui, FormatOption option, bool saving) {
  std::string what = Info(option).name;
  ui.message(what + (saving ? " files cannot be written" : " files cannot be read") +
                 " in this version of the program.",
             "Error", MsgButtons::Ok, MsgIcon::None);
}

bool CheckSaveOption(const ProfileStore& s, Ui& ui, FormatOption option, int b) {
  // The buffer number is used as it comes, so b must be a valid index. When a save is refused the
  // user has been told why, except for the card option, which returns false silently.
  const ProfileBuffer& p = s.Buf[b];
  switch (option) {
    case FormatOption::ItalStructures:
      // A step of 0 stands for abscissae that are not evenly spaced.
      if (p.XStep == 0.0f) {
        ui.message(
            "Profile with variable step cannot be saved as an ITAL STRUCTURES data file.",
            "Variable step", MsgButtons::Ok, MsgIcon::None);
        return false;
      }
      return true;
    case FormatOption::Cps120:
      if (!IsChannelProfile(p)) {
        ui.message(
            "Files different from \"CPS-120 (4096 channels)\" cannot be saved in this format.",
            "Error", MsgButtons::Ok, MsgIcon::None);
        return false;
      }
      // The file holds no channel numbers: it must run from channel 1 to 4096.
      if (p.XMaxPerm.v - p.XMinPerm.v + 1 != 4096 || p.XMinPerm.v != 1) {
        ui.message(
            "Data files with CPS-120 format can ONLY be saved as '4096 channels' sized "
            "files.\nFiles organized in 'channels' but with different dimensions, can be saved "
            "in TWO COLUMNS format.",
            "Warning", MsgButtons::Ok, MsgIcon::Critical);
        return false;
      }
      return true;
    case FormatOption::Philips:
      if (!p.Is(FileFormat::Philips)) {
        ui.message("Data files loaded with PHILIPS format ONLY be saved in this way.", "Warning",
                   MsgButtons::Ok, MsgIcon::Critical);
        return false;
      }
      return true;
    case FormatOption::SiemensBruker:
      if (!p.Is(FileFormat::SiemensBruker)) {
        ui.message("Data files loaded with D0005 format ONLY be saved in this way.", "Warning",
                   MsgButtons::Ok, MsgIcon::Critical);
        return false;
      }
      return true;
    case FormatOption::IcddCard:
      return false;  // cards are never written
    // The two column formats have no condition here; what they cannot write is refused by their
    // own writers.
    default:
      return true;
  }
}

int ReadFileIntoBuffer(ProfileStore& s, Ui& ui, int b, const AskWavelength& askWavelength) {
  // A copy, so the path used for reading and for the message below stays the same even if the
  // store's FileName changes meanwhile.
  const std::string file = s.FileName;
  // The reader works on a scratch record, so a failed allocation anywhere in
  // it leaves every buffer as it was.
  try {
    const FormatOption option = s.InpFormatOption();
    // Cards are handled before the table lookup, since their row holds no reader and they would be
    // reported as not available. That report is still right when no wavelength callback was given.
    if (option == FormatOption::IcddCard) {
      if (!askWavelength) {
        ShowFormatNotAvailable(ui, option, false);
        return 1;
      }
      // The lambda adds the wavelength callback to a call that otherwise has the same form as the
      // common one below.
      return ReadIntoBuffer(s, b, [&](ProfileBuffer& scratch) {
        ReadContext ctx{s, ui, file, scratch, b};
        return ReadIcddCardFile(ctx, askWavelength);
      });
    }
    FormatReader reader = ReaderForOption(option);
    if (!reader) {
      ShowFormatNotAvailable(ui, option, false);
      return 1;
    }
    return ReadIntoBuffer(s, b, [&](ProfileBuffer& scratch) {
      ReadContext ctx{s, ui, file, scratch, b};
      return reader(ctx);
    });
  } catch (const std::bad_alloc&) {
    ShowFileError(ui, file, kOutOfMemory);
    return 1;
  }
}

FormatRoad BeginFormatRoad(const ProfileStore& s) {
  // These are copies, so later changes to the store do not affect a road already begun;
  // ChooseFormatOption writes the buffer and file name back when it needs them.
  return {s.SaveMode != False, s.CurBuf, s.FileName};
}

std::array<bool, FormatOptions + 1> FormatOptionsEnabled(const ProfileStore& s,
                                                         const FormatRoad& r) {
  std::array<bool, FormatOptions + 1> on{};
  for (int k = 1; k <= FormatOptions; ++k) on[k] = true;
  // Loading leaves every option on. Saving switches the card option off, and when the buffer
  // itself holds a card the other options go off too, so nothing can be chosen. Entry 0 stays
  // false because it is no option.
  if (r.save) {
    const int card = FormatOptionCode(FormatOption::IcddCard);
    on[card] = false;
    if (IsBuffer(r.buffer) && s.Buf[r.buffer].Is(FileFormat::IcddCard))
      for (int k = 1; k < card; ++k) on[k] = false;
  }
  return on;
}

Step ChooseFormatOption(ProfileStore& s, Ui& ui, const FormatRoad& r, FormatOption option,
                        const std::function<void()>& leaveWindow) {
  // The choice is stored before any check, so it remains set even when the road is refused below.
  s.SetInpFormat(option);
  if (!r.save) {
    // The card option has no reader in the table but is let through, because ReadFileIntoBuffer
    // has its own branch for it.
    if (option != FormatOption::IcddCard && !ReaderForOption(option)) {
      ShowFormatNotAvailable(ui, option, false);
      return {Next::Refused};
    }
    s.FileName = r.file;
    s.SaveMode = False;
    return {Next::BufferPicker};
  }
  // Both refusals come before the window is left and before SaveMode is cleared, so the save is
  // still pending and another format can be chosen.
  if (!CheckSaveOption(s, ui, option, r.buffer)) return {Next::Refused};
  FormatWriter writer = WriterForOption(option);
  if (!writer) {
    ShowFormatNotAvailable(ui, option, true);
    return {Next::Refused};
  }
  // The callback runs before the store is set, so whatever it does to SaveMode, CurBuf or FileName
  // is overwritten by the values of this road.
  if (leaveWindow) leaveWindow();
  s.SaveMode = False;
  // Writers receive only the store and take the buffer and path from CurBuf and FileName, so both
  // must be set before the call.
  s.CurBuf = static_cast<std::int16_t>(r.buffer);
  s.FileName = r.file;
  // The returned code is not needed: a writer reports its own failure to the user, and the road
  // ends either way.
  writer(s, ui);
  return {};
}

void AbandonFormatRoad(ProfileStore& s, const FormatRoad& r) {
  // If SaveMode stayed set, the next BeginFormatRoad would take a load for a save.
  if (r.save) s.SaveMode = False;
}

}  // namespace torvel
