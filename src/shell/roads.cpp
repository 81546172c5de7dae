/*
 * Moves the user's choices through the program as a state machine without windows: a call updates
 * flags and buffer numbers in the store, and those with a next step return it for the caller to
 * open. A menu command clears the road flags and sets its own. The buffer picker and the preview
 * copy what they need from the store when they open and act on that copy later, because another
 * command may change the store meanwhile. Buffer choices to be shown end in the dispatcher, which
 * refreshes the working copy and picks the window from the flags.
 */
#include "shell/roads.h"

#include "platform/ui.h"
#include "shell/dispatch.h"

namespace torvel {

Step StartMenuRoad(ProfileStore& s, Ui& ui, MenuRoad road,
                   const std::function<void()>& closeRoadWindows) {
  if (ui.dialogOpen()) return {};
  if (closeRoadWindows) closeRoadWindows();
  s.ClearRoadFlags();
  switch (road) {
    case MenuRoad::Load: {
      // Set before the question, so a cancelled dialog still leaves NSelected at 1 with the road
      // flags cleared, while FileName keeps its old value.
      s.NSelected = 1;
      FileDialogRequest req;
      req.filter = kLoadFilter;
      req.filterIndex = 2;
      std::optional<std::string> name = ui.openFileDialog(req);
      if (!name) return {};
      s.FileName = *name;
      if (s.FileName.empty()) return {};
      return {Next::Preview};
    }
    case MenuRoad::Save: s.SaveMode = True; return {Next::BufferPicker};
    case MenuRoad::Display: s.DispMode = True; return {Next::DisplayPicker};
    case MenuRoad::Manipulation: s.ManipMode = True; return {Next::BufferPicker};
    case MenuRoad::Fit: s.FitMode = True; return {Next::BufferPicker};
    case MenuRoad::Erase: return {Next::EraseChooser};
    case MenuRoad::Calibration: {
      s.CalibMode = True;
      // With no buffer to choose from, calibration starts at once.
      ApplyAllEmptyRule(s, ListChooserRows(s), true);
      // CalibNoBuffer is used up here, so it cannot make a later calibration skip its chooser.
      if (s.CalibNoBuffer) {
        s.CalibNoBuffer = False;
        return {Next::Calibration};
      }
      return {Next::CalibrationChooser};
    }
    case MenuRoad::RefineCell: s.CellMode = True; return {Next::CellChooser};
  }
  return {};
}

BufferPickerRoad BeginBufferPicker(const ProfileStore& s) {
  BufferPickerRoad r;
  // The order decides when several flags are set: save, then manipulation, then fit. A load has no
  // flag of its own and is what remains.
  if (s.SaveMode)
    r.road = PickerRoad::Save;
  else if (s.ManipMode)
    r.road = PickerRoad::Manip;
  else if (s.FitMode)
    r.road = PickerRoad::Fit;
  else
    r.road = PickerRoad::Load;
  r.file = s.FileName;
  r.format = s.InpFormatOption();
  return r;
}

Step PickBuffer(ProfileStore& s, Ui& ui, const BufferPickerRoad& r, int k) {
  if (!IsChooserRow(k)) return {};
  s.CurBuf = static_cast<std::int16_t>(k);
  if (r.road == PickerRoad::Save) {
    if (s.Buf[k].Is(FileFormat::IcddCard)) {
      ui.message("PDS files (*.aid) cannot be saved", "Warning", MsgButtons::Ok, MsgIcon::None);
      s.SaveMode = False;
      return {};
    }
    if (ChooseSaveFile(s, ui)) return {Next::FormatWindow};
    return {};
  }
  s.SaveMode = False;
  s.DispMode = False;
  // DispatchProfile reads a file only when both of these are False, so they are rewritten from r:
  // a stale flag would make a load skip its reading, and a missing one would make a fit read a
  // file over the buffer.
  s.ManipMode = r.road == PickerRoad::Manip ? True : False;
  s.FitMode = r.road == PickerRoad::Fit ? True : False;
  if (r.road == PickerRoad::Load) {
    s.FileName = r.file;
    s.SetInpFormat(r.format);
  }
  return {Next::LoadProfile, k};
}

Step ProfileShown(ProfileStore& s, int err) {
  s.DispMode = s.ManipMode = s.FitMode = False;
  return {err == 1 ? Next::ProfileNotShown : Next::Nothing};
}

void AbandonBufferPicker(ProfileStore& s, PickerRoad road) {
  switch (road) {
    case PickerRoad::Save: s.SaveMode = False; break;
    case PickerRoad::Manip: s.ManipMode = False; break;
    case PickerRoad::Fit: s.FitMode = False; break;
    case PickerRoad::Load: break;
  }
}

ChooserRows ListDisplayPickerRows(ProfileStore& s) {
  ChooserRows rows;
  for (int k = 1; k <= NBuffers; ++k) {
    s.Buf[k].BufSelected = 0;
    rows.text[k] = PickerRowText(s.Buf[k]);
    rows.enabled[k] = !s.Buf[k].IsEmpty();
    if (!rows.enabled[k]) ++rows.emptyCount;
  }
  return rows;
}

Step PickDisplayBuffers(ProfileStore& s, const BufferMask& ticked) {
  // With 2 and 5 ticked, n is 2 and the common figure opens; with only 5 ticked, n is 1 and last
  // is 5, which becomes CurBuf.
  int n = 0, last = 0;
  for (int k = 1; k <= NBuffers; ++k) {
    s.Buf[k].BufSelected = ticked[k] ? 1 : 0;
    if (ticked[k]) {
      ++n;
      last = k;
    }
  }
  s.NSelected = static_cast<std::int16_t>(n);
  // Nothing on the way reads DispMode: the dispatcher is told not to read.
  s.DispMode = False;
  if (n == 1) {
    s.CurBuf = static_cast<std::int16_t>(last);
    // DispatchProfile looks at ManipMode and FitMode even when told not to read, so a leftover
    // flag would open that road's window instead of the display.
    s.ManipMode = s.FitMode = s.SaveMode = False;
    return {Next::ShowProfile, last};
  }
  if (n >= 2) return {Next::Multiprofile};
  return {};
}

void AbandonDisplayPicker(ProfileStore& s) { s.DispMode = False; }

Step DispatchProfile(ProfileStore& s, int b, bool displayOnly, const ReadChosenFile& read) {
  if (!IsBuffer(b)) return {Next::Refused, b};
  if (!displayOnly && !s.ManipMode && !s.FitMode) {
    // A missing reader counts as a refusal. Leaving here comes before the copy below, so the
    // working profile is kept.
    if (!read || read(b) != 0) return {Next::Refused, b};
  }
  Step st{Next::DisplayAndWork, b};
  // Must be asked before CopyPermToTemp overwrites the working profile, or the difference would be
  // lost.
  st.workingCopyReset = WorkingCopyDiffers(s.Buf[b]);
  CopyPermToTemp(s.Buf[b]);
  // The flags go before the format: a card opens its viewer only when neither manipulation nor fit
  // is under way.
  if (s.ManipMode)
    st.next = Next::Manipulation;
  else if (s.FitMode)
    st.next = Next::PeakFit;
  else if (s.Buf[b].Is(FileFormat::IcddCard))
    st.next = Next::CardViewer;
  return st;
}

Step PickCalibrationOrBkgBuffer(ProfileStore& s, Ui& ui, bool calibration, int k) {
  if (calibration) {
    ChooseBuffer(s, k);
    s.CalibMode = False;
    return {Next::Calibration};
  }
  ChooseBkgTarget(s, ui, k);  // CurBuf = k, then the store
  return {};
}

void AbandonCalibrationOrBkgChooser(ProfileStore& s, bool calibration) {
  if (calibration) {
    s.CalibMode = s.CalibNoBuffer = False;
  } else if (IsChooserRow(s.SourceBuf)) {
    s.CurBuf = s.SourceBuf;  // nothing stored: the source stays current
  }
}

void BeginBkgStore(ProfileStore& s, int sourceBuf) {
  s.CalibMode = s.CalibNoBuffer = False;
  // Kept apart from CurBuf, which changes when a target is chosen; closing the chooser without a
  // choice restores CurBuf from it.
  s.SourceBuf = static_cast<std::int16_t>(sourceBuf);
  s.CurBuf = static_cast<std::int16_t>(sourceBuf);
}

Step PickCellBuffer(ProfileStore& s, int k, bool cellMode) {
  if (!ChooseCellBuffer(s, k, cellMode)) return {};
  return {Next::CellRefinement};
}

void AbandonCellChooser(ProfileStore& s, bool cellMode) {
  if (cellMode) s.CellMode = False;
}

PreviewRoad BeginPreview(const ProfileStore& s) {
  return {s.FileName, s.CalFileMode != False, s.CurBuf};
}

Step AcceptPreview(ProfileStore& s, const PreviewRoad& r,
                   const std::function<void(int b)>& readCalibration) {
  // Decided by the copy taken at opening, not by CalFileMode as it stands now.
  if (r.calibration) {
    s.CalFileMode = False;
    if (IsChooserRow(r.calBuffer) && readCalibration) readCalibration(r.calBuffer);
    return {};
  }
  s.FileName = r.file;
  // A save reaches the Format window too, through PickBuffer, so its flag must not linger on a
  // load.
  s.SaveMode = False;
  return {Next::FormatWindow};
}

Step CancelPreview(ProfileStore& s, const PreviewRoad& r) {
  if (r.calibration) {
    s.CalFileMode = False;
    return {};
  }
  return {Next::MainMenu};
}

void AbandonPreview(ProfileStore& s, const PreviewRoad& r) {
  if (r.calibration) s.CalFileMode = False;
}

void CalibrationPreviewFailed(ProfileStore& s) {
  s.CalFileMode = False;
  s.AbortFlag = 1;
}

}  // namespace torvel
