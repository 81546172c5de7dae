#pragma once
// The Cell refinement window: the observed peaks of one buffer as a stick
// figure with its read-out, the wavelength frame (Frame3), the crystal
// system and trial cell (Frame1), the generated reflections (Frame2), the
// indexing by hand (Frame4) and the refinement with its report (Frame5).
//
// The window works on the buffer CurBuf named at its load. Its fields
// (CellRefinementState) live for the whole run; an opening resets only the
// accepted reflections and the indexing switch.
#include "crystal/cell_refinement.h"
#include "shell/forms/app.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace torvel {

class PictureBox;

class Form26 : public Form {
  Q_OBJECT
 public:
  static constexpr const char* kName = "Form26";
  explicit Form26(App& app);

  void Form_Load() override;
  // The peak list under refinement belongs to what the buffer held when the
  // window opened: new content or an erase closes the window.
  void FollowBuffers() override;
  // Draws the peak figure of the window's buffer and shows the window.
  void DrawPeakFigure();

  int buffer() const { return b_; }
  CellRefinementState& state();

  void cmdComboOK_Click();
  void Command2_Click();  // system OK
  void Command1_Click();  // cell OK ("Quit")
  void Command3_Click();  // "Main menu"
  void cmdPeakGeneration_Click();
  void Picture1_MouseDown(int button, int shift, double x, double y);
  void Picture1_MouseMove(int button, int shift, double x, double y);
  void Command4_Click();  // evaluate the triplet
  void cmdAccept_Click();
  void cmdRefuse_Click();
  void Command5_Click();  // end of indexing
  void cmdOptimize_Click();
  void Triplet_Changed();

  PictureBox* Picture1 = nullptr;
  QLineEdit* Text1 = nullptr;
  QLineEdit* Text2 = nullptr;
  QLineEdit* Text3 = nullptr;
  QLineEdit* Text4 = nullptr;
  QLineEdit* Text5 = nullptr;
  QLineEdit* Text13 = nullptr;
  QLineEdit* Text12 = nullptr;

  QGroupBox* Frame3 = nullptr;
  QLabel* Label3 = nullptr;
  QComboBox* Combo1 = nullptr;
  QPushButton* cmdComboOK = nullptr;

  QGroupBox* Frame1 = nullptr;
  QLabel* Label9 = nullptr;
  QComboBox* Combo2 = nullptr;
  QPushButton* Command2 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* Label8 = nullptr;
  QLineEdit* Text6 = nullptr;
  QLineEdit* Text7 = nullptr;
  QLineEdit* Text8 = nullptr;
  QLineEdit* Text9 = nullptr;
  QLineEdit* Text10 = nullptr;
  QLineEdit* Text11 = nullptr;
  QPushButton* Command1 = nullptr;

  QGroupBox* Frame2 = nullptr;
  QLabel* Label10 = nullptr;
  QLabel* Label12 = nullptr;
  QLabel* Label13 = nullptr;
  QLineEdit* Text16 = nullptr;
  QLineEdit* Text17 = nullptr;
  QPushButton* cmdPeakGeneration = nullptr;
  QPlainTextEdit* Text14 = nullptr;

  QGroupBox* Frame4 = nullptr;
  QLabel* Label11 = nullptr;
  QLabel* Label14 = nullptr;
  QLabel* Label15 = nullptr;
  QLineEdit* Text15 = nullptr;
  QLabel* Label16 = nullptr;
  QLabel* Label17 = nullptr;
  QLabel* Label18 = nullptr;
  QLineEdit* Text18 = nullptr;
  QLineEdit* Text19 = nullptr;
  QLineEdit* Text20 = nullptr;
  QPushButton* Command4 = nullptr;
  QLabel* Label20 = nullptr;
  QLineEdit* Text21 = nullptr;
  QPushButton* cmdAccept = nullptr;
  QPushButton* cmdRefuse = nullptr;
  QLabel* Label21 = nullptr;
  QLineEdit* Text22 = nullptr;
  QPushButton* Command5 = nullptr;

  QGroupBox* Frame5 = nullptr;
  QPushButton* cmdOptimize = nullptr;
  QPlainTextEdit* Text23 = nullptr;

  QPushButton* Command3 = nullptr;

 private:
  void BackOut();
  std::array<QLineEdit*, 6> cellBoxes() const;
  int b_ = 0;
  std::uint64_t generation_ = 0;
};

}  // namespace torvel
