/*
 * Puts parts of a view record on the controls of a figure window: the selection, the cursor line
 * and the text boxes. The functions hold no state of their own, so callers may repeat them with
 * the same record after each event.
 */
#include "display/forms/figure_view.h"

#include <QLineEdit>
#include <QRadioButton>

#include "display/forms/picture_box.h"

namespace torvel {

void MakeSelectionPair(PictureBox* pic, QRadioButton*& optOK, QRadioButton*& optNO) {
  optOK = new QRadioButton("OK", pic);
  optOK->setObjectName("optOK");
  optOK->setGeometry(392, 8, 66, 20);
  optOK->setStyleSheet("background-color: #00c000;");
  // Radio buttons under one parent exclude each other by default, and Qt then refuses to uncheck
  // the chosen one. Switching this off lets ShowSelection clear both.
  optOK->setAutoExclusive(false);
  optOK->hide();
  optNO = new QRadioButton("Cancel", pic);
  optNO->setObjectName("optNO");
  optNO->setGeometry(392, 32, 66, 20);
  optNO->setStyleSheet("background-color: #ff0000;");
  optNO->setAutoExclusive(false);
  optNO->hide();
}

void ShowSelection(PictureBox& pic, QRadioButton& optOK, QRadioButton& optNO, bool optVisible,
                   const RubberBand& band, Pointer pointer) {
  optOK.setVisible(optVisible);
  optNO.setVisible(optVisible);
  // Cleared at each call, so the next selection starts with neither option marked.
  optOK.setChecked(false);
  optNO.setChecked(false);
  if (band.visible)
    pic.showRubberBand(band.left, band.top, band.width, band.height);
  else
    pic.hideRubberBand();
  // Default removes the picture's own cursor, so it takes its parent's; Arrow sets one explicitly.
  switch (pointer) {
    case Pointer::Default: pic.unsetCursor(); break;
    case Pointer::Arrow: pic.setCursor(Qt::ArrowCursor); break;
    case Pointer::Cross: pic.setCursor(Qt::CrossCursor); break;
    case Pointer::Hourglass: pic.setCursor(Qt::WaitCursor); break;
  }
}

void ShowExplorerLine(PictureBox& pic, bool visible, double x) {
  // Both ends have the same x, which makes the line upright.
  if (visible)
    pic.showCursorLine(x, 15, x, 90, kBlue);
  else
    pic.hideCursorLine();
}

void SetText(QLineEdit* box, const QString& text) {
  if (box->text() != text) box->setText(text);
}

void SetText(QLineEdit* box, const std::string& text) { SetText(box, QString::fromStdString(text)); }

void ShowFigureInfo(const FigureInfoBoxes& boxes, const FigureInfo& info) {
  SetText(boxes.fileName, info.fileName);
  SetText(boxes.bufferName, info.bufferName);
  SetText(boxes.title, info.title);
  SetText(boxes.xmin, info.xmin);
  SetText(boxes.xmax, info.xmax);
  SetText(boxes.step, info.step);
}

}  // namespace torvel
