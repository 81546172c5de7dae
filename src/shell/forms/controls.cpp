/*
 * Builds the controls that the windows place and connects their buttons to handlers. Each maker
 * creates the control as a child of the given parent, which then owns it, and sets its object
 * name. The three connecting functions all listen to the toggled signal and differ in which
 * changes they pass on and in what state they leave the button.
 */
#include "shell/forms/controls.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QSignalBlocker>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "shell/numtext.h"
#include "shell/symbol_text.h"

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

QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption, int x, int y, int w,
                  bool symbol) {
  const std::string text = symbol ? SymbolToGreek(caption) : std::string(caption);
  auto* l = new QLabel(QString::fromStdString(text), parent);
  l->setObjectName(name);
  l->setGeometry(x, y, w, 22);
  return l;
}

QString BoxText(const std::string& text) {
  return QString::fromStdString(text).replace(kCrLf, "\n");
}

// k must be 1..6, as it indexes the names directly past an empty entry 0: k = 3 gives "Buffer c"
// and optC.
QRadioButton* MakeBufferOption(QWidget* parent, int k) {
  const char* names[] = {"", "optA", "optB", "optC", "optD", "optE", "optF"};
  auto* o = new QRadioButton(QString("Buffer %1").arg(QChar('a' + k - 1)), parent);
  o->setObjectName(names[k]);
  // Qt keeps the checked button of an auto-exclusive group checked, so without this line a list
  // could not be shown with every option cleared.
  o->setAutoExclusive(false);
  return o;
}

QLineEdit* MakeTitleBox(QWidget* parent, int k) {
  auto* t = new QLineEdit(parent);
  t->setObjectName(QString("Text%1").arg(k));
  t->setReadOnly(true);  // what is typed there would never be read
  t->setMinimumWidth(420);
  return t;
}

void OnChecked(QAbstractButton* button, QObject* context, std::function<void()> handler) {
  QObject::connect(button, &QAbstractButton::toggled, context,
                   [h = std::move(handler)](bool on) {
                     if (on) h();
                   });
}

void OnToggled(QAbstractButton* button, QObject* context, std::function<void()> handler) {
  QObject::connect(button, &QAbstractButton::toggled, context,
                   [h = std::move(handler)](bool) { h(); });
}

void OnPressedOption(QAbstractButton* button, QObject* context, std::function<void()> handler) {
  QObject::connect(button, &QAbstractButton::toggled, context,
                   [button, h = std::move(handler)](bool on) {
                     if (!on) return;
                     // The handler may close the window and destroy the button with it, so the
                     // button is touched afterwards only if it still exists.
                     const QPointer<QAbstractButton> alive(button);
                     h();
                     if (alive && alive->isChecked()) {
                       // Signals are blocked so that this reset does not reach other listeners,
                       // such as an OnToggled handler, as a change made by the user.
                       const QSignalBlocker quiet(alive.data());
                       alive->setChecked(false);
                     }
                   });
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
