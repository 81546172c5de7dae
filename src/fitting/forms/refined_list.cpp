/*
 * Builds the fixed-size window that carries peaks from a fit into a buffer's stored peak list, and
 * turns its buttons into calls on the list functions. Loading picks the buffer and fills list_
 * from the fit; the edits then work on store().Buf[b_], and Rebuild writes both text boxes anew
 * from the data. Form_Load has to run before the buttons are of use, since until then b_ and list_
 * hold only their defaults.
 */
#include "fitting/forms/refined_list.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "fitting/forms/peak_fit.h"

namespace torvel {

namespace {

// The parent owns the label, as Qt deletes children with their parent, so callers may drop the
// returned pointer.
QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, int x, int y, int w) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  l->setGeometry(x, y, w, 20);
  return l;
}

QLineEdit* MakeNumber(QWidget* parent, const char* name, int x, int y) {
  auto* t = new QLineEdit("0", parent);
  t->setObjectName(name);
  t->setGeometry(x, y, 40, 22);
  return t;
}

QPushButton* MakeOk(QWidget* parent, const char* name, int y) {
  auto* b = new QPushButton("OK", parent);
  b->setObjectName(name);
  b->setGeometry(10, y, 40, 24);
  return b;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

Form23::Form23(App& a) : Form(a) {
  setWindowTitle("Refined peak list");
  setFixedSize(620, 470);
  Label7 = MakeLabel(this, "Label7", "           Permanent List", 10, 8, 250);
  Text1 = new QPlainTextEdit(this);
  Text1->setObjectName("Text1");
  Text1->setGeometry(10, 30, 250, 250);
  Text1->setReadOnly(true);
  cmdBack = new QPushButton(" Quit", this);
  cmdBack->setObjectName("cmdBack");
  cmdBack->setGeometry(270, 140, 80, 28);
  Label6 = MakeLabel(this, "Label6", "          Temporary List", 360, 8, 250);
  Label2 = MakeLabel(this, "Label2", "           Refined peaks", 360, 26, 250);
  Text2 = new QPlainTextEdit(this);
  Text2->setObjectName("Text2");
  Text2->setGeometry(360, 48, 250, 232);
  Text2->setReadOnly(true);
  // Rows follow every 34 pixels from here: the last starts at 292 + 136 = 428 and its 24 pixel
  // button ends at 452, inside the window height of 470.
  const int y = 292;
  cmdOrder = MakeOk(this, "cmdOrder", y);
  MakeLabel(this, "Label9", "Order permanent list", 60, y + 2, 200);
  cmdSubs = MakeOk(this, "cmdSubs", y + 34);
  MakeLabel(this, "Label3", "Substitute peak nr.", 60, y + 36, 120);
  Text3 = MakeNumber(this, "Text3", 180, y + 35);
  MakeLabel(this, "Label5", " in permanent list with peak nr.", 224, y + 36, 200);
  Text4 = MakeNumber(this, "Text4", 424, y + 35);
  MakeLabel(this, "Label4", "in temporary list", 470, y + 36, 140);
  cmdInsert = MakeOk(this, "cmdInsert", y + 68);
  MakeLabel(this, "Label1", "         Add peak nr.", 60, y + 70, 120);
  Text5 = MakeNumber(this, "Text5", 180, y + 69);
  MakeLabel(this, "Label8", " in temporary list to peaks in permanent list", 224, y + 70, 300);
  cmdDelete = MakeOk(this, "cmdDelete", y + 102);
  MakeLabel(this, "Label11", "      Delete peak nr.", 60, y + 104, 120);
  Text6 = MakeNumber(this, "Text6", 180, y + 103);
  MakeLabel(this, "Label12", " in permanent list", 224, y + 104, 200);
  cmdSave = MakeOk(this, "cmdSave", y + 136);
  MakeLabel(this, "Label10", "Save permanent list on disk", 60, y + 138, 200);
  connect(cmdBack, &QPushButton::clicked, this, &Form23::cmdBack_Click);
  connect(cmdOrder, &QPushButton::clicked, this, &Form23::cmdOrder_Click);
  connect(cmdSubs, &QPushButton::clicked, this, &Form23::cmdSubs_Click);
  connect(cmdInsert, &QPushButton::clicked, this, &Form23::cmdInsert_Click);
  connect(cmdDelete, &QPushButton::clicked, this, &Form23::cmdDelete_Click);
  connect(cmdSave, &QPushButton::clicked, this, &Form23::cmdSave_Click);
}

// list_ is assigned only here, so peaks changed by later fit cycles need another load to appear.
void Form23::Form_Load() {
  if (Form19* fit = app.windows.find<Form19>()) {
    b_ = fit->buffer();
    const FitState& f = fit->model().fit;
    list_ = BuildRefinedList(f, f.FitNPoints, ui().decimalSeparator());
  } else {
    // Without a fit window the current buffer number is forced into 1..NBuffers, because the
    // handlers index store().Buf with b_; 0 would become 1.
    b_ = std::clamp<int>(store().CurBuf, 1, NBuffers);
    list_ = RefinedList{};
  }
  Rebuild();
}

void Form23::Rebuild() {
  Text1->setPlainText(Q(PermanentListText(store().Buf[b_])));
  Text2->setPlainText(Q(TemporaryListText(list_)));
}

// The typed number is passed on as text and the list function judges it; on false Rebuild is
// skipped and the boxes keep what they show.
void Form23::cmdInsert_Click() {
  if (AddRefinedPeak(store().Buf[b_], list_, Text5->text().toStdString(), ui())) Rebuild();
}

void Form23::cmdSubs_Click() {
  if (SubstituteRefinedPeak(store().Buf[b_], list_, Text3->text().toStdString(),
                            Text4->text().toStdString(), ui()))
    Rebuild();
}

// Works on the permanent list alone, so list_ is not passed and its peaks stay available for
// another Add.
void Form23::cmdDelete_Click() {
  if (DeletePermanentPeak(store().Buf[b_], Text6->text().toStdString(), ui())) Rebuild();
}

void Form23::cmdOrder_Click() {
  OrderPermanentList(store().Buf[b_], ui().decimalSeparator());
  Rebuild();
}

void Form23::cmdSave_Click() { SaveRefinedList(store(), ui(), b_); }

void Form23::cmdBack_Click() { app.windows.close<Form23>(); }

}  // namespace torvel
