/*
 * Asks for a wavelength in a modal dialog and hands the result back to the caller. The OK handler
 * lets TakeWavelength judge the text, and result_ is set only when a value comes back.
 */
#include "shell/forms/wavelength_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/dialogs.h"

namespace torvel {

QComboBox* MakeWavelengthBox(QWidget* parent, int count) {
  auto* box = new QComboBox(parent);
  box->setObjectName("Combo1");
  box->setEditable(true);
  // The count is capped at the size of the table; zero or less adds no choices.
  for (int i = 0; i < count && i < static_cast<int>(WavelengthChoices.size()); ++i)
    box->addItem(QString::fromLatin1(WavelengthChoices[static_cast<std::size_t>(i)].text));
  // Adding the first item to an empty combo box selects it, so the opening text must be set after
  // the items.
  box->setEditText(QString::fromLatin1(WavelengthOpeningText));
  return box;
}

Form33::Form33(App& a, QWidget* parent) : QDialog(parent), app_(a) {
  setObjectName(kName);
  setWindowTitle("Select wavelength");
  setModal(true);
  Label1 = new QLabel(
      "Give the value of the wave length   used for this experiment.             Chose among "
      "the given options or type your own value.",
      this);
  Label1->setObjectName("Label1");
  Label1->setWordWrap(true);
  Combo1 = MakeWavelengthBox(this);
  cmdComboOK = new QPushButton("OK", this);
  cmdComboOK->setObjectName("cmdComboOK");
  // Push buttons in a dialog are auto-default; without this, Enter typed in the box would press
  // OK.
  cmdComboOK->setAutoDefault(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(Combo1);
  layout->addWidget(cmdComboOK, 0, Qt::AlignHCenter);
  resize(420, 160);
  connect(cmdComboOK, &QPushButton::clicked, this, &Form33::cmdComboOK_Click);
}

void Form33::cmdComboOK_Click() {
  std::string text = Combo1->currentText().toLatin1().toStdString();
  const std::optional<float> lambda = TakeWavelength(text, app_.ui.decimalSeparator(), app_.ui);
  if (!lambda) return;  // refused: the question stays open for another value
  result_ = lambda;
  accept();
}

std::optional<float> ShowWavelengthDialog(App& app) {
  // The question waits for the user: no hourglass over it.
  const bool busy = app.ui.isBusy();
  if (busy) app.ui.setBusy(false);
  const Ui::DialogScope open(app.ui);
  Form33 dlg(app);
  dlg.exec();
  // The hourglass returns only if it was on before the question.
  if (busy) app.ui.setBusy(true);
  return dlg.result();
}

}  // namespace torvel
