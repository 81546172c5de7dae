/*
 * Runs a window that shows several buffers in one figure. Mouse and button events are handed to
 * the Multi functions, which work on st_, and Push then copies the resulting view into the
 * read-outs, the buttons and the selection band. A figure enters through ShowSelectedProfiles,
 * which checks the selection before it opens the window, draws, and notes the generation of each
 * buffer shown. FollowBuffers later compares those generations with the store and either leaves
 * the figure alone, draws it again or closes the window.
 */
#include "display/forms/multiprofile.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "display/forms/bitmap_window.h"
#include "display/forms/figure_view.h"
#include "display/forms/picture_box.h"
#include "display/forms/zoom_window.h"
#include "shell/forms/choosers.h"
#include "shell/forms/controls.h"
#include "shell/forms/help_window.h"
#include "shell/forms/main_menu.h"

namespace torvel {

Form2::Form2(App& a) : Form(a) {
  setWindowTitle("Multiprofile");
  setFixedSize(800, 470);

  Picture1 = new PictureBox(kFigureScale, this);
  Picture1->setObjectName("Picture1");
  Picture1->move(8, 8);
  Picture2 = new PictureBox(kLegendScale, this);
  Picture2->setObjectName("Picture2");
  Picture2->move(8, 378);

  // optOK and optNO are null until this call, so it must come before OnPressedOption below and
  // before the first Push, which dereferences both.
  MakeSelectionPair(Picture1, optOK, optNO);

  const int bx = 486, qx = 610, w = 118, h = 26;
  // The read-out boxes hold unrounded doubles: "y = " and 15 digits.
  Text4 = MakeBox(this, "Text4", bx, 8, 162);
  Text7 = MakeBox(this, "Text7", bx + 168, 8, 138);
  Text3 = MakeBox(this, "Text3", bx, 34, 162);
  Text6 = MakeBox(this, "Text6", bx + 168, 34, 138);

  int y = 70;
  // Returns the top of the current row and moves y on by 34, so the six rows start at 70, 104,
  // 138, 172, 206 and 240. Call it once per row and reuse r for the "?" button, or the pair drifts
  // apart.
  auto next = [&y] { const int v = y; y += 34; return v; };
  int r = next();
  cmdZoom = MakeButton(this, "cmdZoom", "Zoom", bx, r, w, h, "Enlarge a part of the profile");
  cmdZoomGuide = MakeButton(this, "cmdZoomGuide", "?", qx, r, 24, h);
  r = next();
  cmdMod = MakeButton(this, "cmdMod", "Arithmetic", bx, r, w, h,
                      "Perform arithmetical operations on profiles");
  Command3 = MakeButton(this, "Command3", "?", qx, r, 24, h);
  r = next();
  Command1 = MakeButton(this, "Command1", "Print", bx, r, w, h, "Print profiles");
  Command2 = MakeButton(this, "Command2", "?", qx, r, 24, h);
  r = next();
  cmdBitMap = MakeButton(this, "cmdBitMap", "Bitmap", bx, r, w, h, "Save image in a bitmap file");
  Command4 = MakeButton(this, "Command4", "?", qx, r, 24, h);
  r = next();
  cmdSave = MakeButton(this, "cmdSave", "Save", bx, r, w, h,
                       "Save a selected profile on the permanent buffer");
  Command5 = MakeButton(this, "Command5", "?", qx, r, 24, h);
  r = next();
  cmdMain = MakeButton(this, "cmdMain", "Main Menu", bx, r, w, h, "Return to main menu");
  Command6 = MakeButton(this, "Command6", "?", qx, r, 24, h);

  connect(cmdZoom, &QPushButton::clicked, this, &Form2::cmdZoom_Click);
  connect(cmdMod, &QPushButton::clicked, this, &Form2::cmdMod_Click);
  connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);
  connect(cmdBitMap, &QPushButton::clicked, this, &Form2::cmdBitMap_Click);
  connect(cmdSave, &QPushButton::clicked, this, &Form2::cmdSave_Click);
  connect(cmdMain, &QPushButton::clicked, this, &Form2::cmdMain_Click);
  OnPressedOption(optOK, this, [this] { optOK_Click(); });
  OnPressedOption(optNO, this, [this] { optNO_Click(); });
  connect(cmdZoomGuide, &QPushButton::clicked, this, &Form2::cmdZoomGuide_Click);
  connect(Command3, &QPushButton::clicked, this, &Form2::Command3_Click);
  connect(Command2, &QPushButton::clicked, this, &Form2::Command2_Click);
  connect(Command4, &QPushButton::clicked, this, &Form2::Command4_Click);
  connect(Command5, &QPushButton::clicked, this, &Form2::Command5_Click);
  connect(Command6, &QPushButton::clicked, this, &Form2::Command6_Click);
  connect(Picture1, &PictureBox::MouseDown, this, &Form2::Picture1_MouseDown);
  connect(Picture1, &PictureBox::MouseMove, this, &Form2::Picture1_MouseMove);
  connect(Picture1, &PictureBox::MouseUp, this, &Form2::Picture1_MouseUp);
}

bool Form2::ShowSelectedProfiles(App& app, bool clearFirst) {
  return ShowSelectedProfiles(app, StoreSelection(app.store), clearFirst);
}

bool Form2::ShowSelectedProfiles(App& app, const ProfileSelection& sel, bool clearFirst) {
  if (!PrepareSelectedProfiles(app.store, app.ui, sel)) return false;
  Form2& f = app.windows.open<Form2>();
  if (clearFirst) {
    f.Picture1->cls();
    f.Picture2->cls();
  }
  const MultiFigure fig =
      DrawPreparedProfiles(app.store, app.ui, f.Picture1->canvas(), f.Picture2->canvas(), sel);
  // st_ must know the new figure before Push, which shows only what st_.view holds.
  MultiFigureDrawn(f.st_, fig);
  f.NoteShownBuffers();
  f.Push();
  return true;
}

// Rebuilds the record from DispList as the drawing left it. Entries that are no buffer number are
// skipped, which also keeps the index inside the arrays; slot 0 stays unused. With 2 and 5 listed,
// only shown_[2] and shown_[5] become true.
void Form2::NoteShownBuffers() {
  shown_.fill(false);
  shownGeneration_.fill(0);
  for (int k = 1; k <= NBuffers; ++k) {
    const int b = store().DispList[k];
    if (!IsBuffer(b)) continue;
    shown_[b] = true;
    shownGeneration_[b] = store().Buf[b].Generation;
  }
}

// Does nothing while the noted generations still match. After a redraw ShowSelectedProfiles notes
// the new ones, so the same change is not handled twice.
void Form2::FollowBuffers() {
  ProfileStore& s = store();
  bool changed = false, erased = false;
  int n = 0;
  // The loop doesn't stop at the first change: n has to count all shown buffers for the redraw,
  // and a later buffer may turn out to be erased.
  for (int b = 1; b <= NBuffers; ++b) {
    if (!shown_[b]) continue;
    ++n;
    if (s.Buf[b].Generation == shownGeneration_[b]) continue;
    changed = true;
    if (s.Buf[b].IsEmpty() || s.Buf[b].NPtsPerm < 1) erased = true;
  }
  if (!changed) return;
  App& a = app;
  if (!erased) {
    // The figure is drawn again from the permanent profiles of the same
    // buffers, and they are the selection again: the arithmetic window on
    // the figure reads it.
    if (RedrawShownSelection(s, shown_, n, [&a](const ProfileSelection& sel) {
          return ShowSelectedProfiles(a, sel, true);
        }))
      return;
  }
  // Reached when a changed buffer is empty or has no permanent points, and also when the redraw is
  // refused. The steps are those of the Main Menu button, except that Form1 is not opened.
  Picture1->cls();
  MultiMainMenu(s);
  a.windows.close<Form2>();
}

// Push dereferences the result unchecked, so a new MultiButton value below kMultiButtons needs its
// case here.
QPushButton* Form2::button(MultiButton k) const {
  switch (k) {
    case MultiButton::Zoom: return cmdZoom;
    case MultiButton::Mod: return cmdMod;
    case MultiButton::Print: return Command1;
    case MultiButton::Bitmap: return cmdBitMap;
    case MultiButton::Save: return cmdSave;
    case MultiButton::Main: return cmdMain;
  }
  return nullptr;
}

// The one place where st_.view reaches the widgets; a handler that changes st_ calls it
// afterwards. The loop casts 0 to kMultiButtons - 1 to MultiButton, so the enumerators must run
// from 0 without gaps and in the order of v.enabled.
void Form2::Push() {
  const MultiView& v = st_.view;
  SetText(Text3, v.xReadout);
  SetText(Text4, v.yReadout);
  SetText(Text6, v.xmin);
  SetText(Text7, v.xmax);
  for (int k = 0; k < kMultiButtons; ++k)
    button(static_cast<MultiButton>(k))->setEnabled(v.enabled[k]);
  ShowSelection(*Picture1, *optOK, *optNO, v.selectionConfirmVisible, v.shape, v.pointer);
}

void Form2::Form_Load() {
  MultiLoad(store(), st_);
  Push();
}

// Called by Form15::Finish once ZoomUndo has run on the store and this window has been opened
// again.
void Form2::ZoomUndone() {
  MultiZoomUndone(store(), st_, ui().decimalSeparator());
  Push();
}

void Form2::cmdZoom_Click() {
  MultiZoom(store(), st_);
  Push();
}

void Form2::cmdMod_Click() { app.nav().OpenArithmetic(); }

void Form2::Command1_Click() { MultiPrint(store(), ui(), st_); }

void Form2::cmdBitMap_Click() {
  // Set before Form36 is opened, so that the store already names this figure as the source when
  // the bitmap window starts.
  store().BitmapSource = BitmapSourceCode(BitmapSource::Multiprofile);
  app.windows.open<Form36>();
}

void Form2::cmdSave_Click() {
  // Only a profile of the figure can be chosen; closing the chooser saves
  // nothing.
  const std::optional<int> b = Form32::ChooseTarget(app, MultiprofileSaveTargets(store()));
  // Noting the new generation marks the save as already known. If it went from 4 to 5 and 4 stayed
  // noted, FollowBuffers would take the window's own save for foreign content and redraw. An empty
  // b ends the test before it is dereferenced.
  if (b && MultiSave(store(), ui(), *b) && IsBuffer(*b))
    shownGeneration_[*b] = store().Buf[*b].Generation;
}

void Form2::cmdMain_Click() {
  Picture1->cls();
  MultiMainMenu(store());
  app.windows.close<Form2>();
  app.windows.open<Form1>();
}

// A refused selection leaves the widgets and the Zoom window untouched. This window has to stay
// open here, because ShowMultiprofileZoom looks it up and reads the figure from its state.
void Form2::optOK_Click() {
  if (!MultiSelectionOk(store(), st_)) return;
  Push();
  Form15::ShowMultiprofileZoom(app, st_.SelXmin, st_.SelXmax, st_.SelYtop);
}

void Form2::optNO_Click() {
  MultiSelectionCancel(store(), st_);
  Push();
}

void Form2::Picture1_MouseDown(int button, int /*shift*/, double x, double y) {
  MultiMouseDown(store(), st_, button, x, y);
  Push();
}

// Also runs with no button held, since the picture tracks the mouse. Here button is a sum of the
// held buttons, 3 for left and right together, whereas a press or release carries a single one.
void Form2::Picture1_MouseMove(int button, int /*shift*/, double x, double y) {
  MultiMouseMove(store(), st_, ui().decimalSeparator(), button, x, y);
  Push();
}

void Form2::Picture1_MouseUp(int button, int /*shift*/, double x, double y) {
  MultiMouseUp(store(), st_, ui().decimalSeparator(), button, x, y);
  Push();
}

void Form2::cmdZoomGuide_Click() { ShowHelp(app, HelpTopic::Zoom); }
void Form2::Command3_Click() { ShowHelp(app, HelpTopic::Arithmetic); }
// The "?" beside Print has no text of its own.
void Form2::Command2_Click() {}
void Form2::Command4_Click() { ShowHelp(app, HelpTopic::SaveBitmap); }
void Form2::Command5_Click() { ShowHelp(app, HelpTopic::SaveSelectedProfile); }
void Form2::Command6_Click() { ShowHelp(app, HelpTopic::MainMenu); }

}  // namespace torvel
