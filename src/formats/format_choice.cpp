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

struct OptionInfo {
  const char* caption;
  const char* name;  // for messages
  int fileFormat;
  HelpTopic help;
  FormatReader reader;
  FormatWriter writer;
};

const std::array<OptionInfo, FormatOptions + 1>& Options() {
  static const std::array<OptionInfo, FormatOptions + 1> table{{
      {"", "", 0, HelpTopic::None, nullptr, nullptr},
      {"ITAL STRUCTURES     *.dat file    (One column) ", "ITAL STRUCTURES", 3,
       HelpTopic::ItalStructuresFormat, &ReadItalStructuresFile, &WriteItalStructuresFile},
      {"One column", "One column", 1, HelpTopic::OneColumnFormat, &ReadOneColumnFile,
       &WriteOneColumnFile},
      {"Two columns  ", "Two columns", 2, HelpTopic::TwoColumnsFormat, &ReadTwoColumnsFile,
       &WriteTwoColumnsFile},
      {"CPS-120 Detector  ( 4096 channels)  *.adf  file", "CPS-120", 4, HelpTopic::Cps120Format,
       &ReadCps120File, &WriteCps120File},
      {"PHILIPS    *.udf  file", "PHILIPS", 5, HelpTopic::PhilipsFormat, &ReadUdfFile,
       &WriteUdfFile},
      {"SIEMENS/BRUKER  *.uxd   file", "SIEMENS/BRUKER", 6, HelpTopic::SiemensBrukerFormat,
       &ReadUxdFile, &WriteUxdFile},
      {" Powder Diffraction File (from ICDD)     *.aid", "ICDD card", 7,
       HelpTopic::IcddCardFormat, nullptr, nullptr},
  }};
  return table;
}

const OptionInfo& Info(int option) {
  if (option < 1 || option > FormatOptions) return Options()[0];
  return Options()[option];
}

}  // namespace

const char* FormatOptionCaption(int option) { return Info(option).caption; }
HelpTopic FormatHelpTopic(int option) { return Info(option).help; }
int FileFormatOfOption(int option) { return Info(option).fileFormat; }
FormatReader ReaderForOption(int option) { return Info(option).reader; }
FormatWriter WriterForOption(int option) { return Info(option).writer; }

void ShowFormatNotAvailable(Ui& ui, int option, bool saving) {
  std::string what = Info(option).name;
  ui.message(what + (saving ? " files cannot be written" : " files cannot be read") +
                 " in this version of the program.",
             "Error", MsgButtons::Ok, MsgIcon::None);
}

bool CheckSaveOption(const ProfileStore& s, Ui& ui, int option, int b) {
  const ProfileBuffer& p = s.Buf[b];
  switch (option) {
    case 1:
      if (p.XStep == 0.0f) {
        ui.message(
            "Profile with variable step cannot be saved as an ITAL STRUCTURES data file.",
            "Variable step", MsgButtons::Ok, MsgIcon::None);
        return false;
      }
      return true;
    case 4:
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
    case 5:
      if (p.FileFormat != 5) {
        ui.message("Data files loaded with PHILIPS format ONLY be saved in this way.", "Warning",
                   MsgButtons::Ok, MsgIcon::Critical);
        return false;
      }
      return true;
    case 6:
      if (p.FileFormat != 6) {
        ui.message("Data files loaded with D0005 format ONLY be saved in this way.", "Warning",
                   MsgButtons::Ok, MsgIcon::Critical);
        return false;
      }
      return true;
    case 7:
      return false;  // cards are never written
    default:
      return true;
  }
}

int ReadFileIntoBuffer(ProfileStore& s, Ui& ui, int b, const AskWavelength& askWavelength) {
  const std::string file = s.FileName;
  // The reader works on a scratch record, so a failed allocation anywhere in
  // it leaves every buffer as it was.
  try {
    if (s.InpFormat == 7) {
      if (!askWavelength) {
        ShowFormatNotAvailable(ui, 7, false);
        return 1;
      }
      return ReadIntoBuffer(s, b, [&](ProfileBuffer& scratch) {
        ReadContext ctx{s, ui, file, scratch, b};
        return ReadIcddCardFile(ctx, askWavelength);
      });
    }
    FormatReader reader = ReaderForOption(s.InpFormat);
    if (!reader) {
      ShowFormatNotAvailable(ui, s.InpFormat, false);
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

}  // namespace torvel
