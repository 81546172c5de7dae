#include "shell/forms/controls.h"

#include <QLineEdit>
#include <QPushButton>

namespace torvel {

QLineEdit* MakeBox(QWidget* parent, const char* name, int x, int y, int w) {
  return MakeBox(parent, name, "", x, y, w);
}

QLineEdit* MakeBox(QWidget* parent, const char* name, const char* text, int x, int y, int w) {
  auto* t = new QLineEdit(QString::fromUtf8(text), parent);
  t->setObjectName(name);
  t->setGeometry(x, y, w, 22);
  return t;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, int x, int y,
                        int w, int h, const char* tip) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setObjectName(name);
  b->setGeometry(x, y, w, h);
  if (tip) b->setToolTip(QString::fromUtf8(tip));
  return b;
}

}  // namespace torvel
