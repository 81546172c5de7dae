#pragma once
// Makers of the plain controls the windows place in pixels.
#include <functional>
#include <string>

class QAbstractButton;
class QLabel;
class QObject;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QString;
class QWidget;

namespace torvel {

// A one-line text box, 22 pixels high, empty or holding `text` (UTF-8).
QLineEdit* MakeBox(QWidget* parent, const char* name, int x, int y, int w);
QLineEdit* MakeBox(QWidget* parent, const char* name, const char* text, int x, int y, int w);

// A label 22 pixels high; `symbol`: its Latin letters read as Greek ones
// (the Symbol font).
QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption, int x, int y, int w,
                  bool symbol = false);

// A listing's text with CR LF line ends as a text box shows it.
QString BoxText(const std::string& text);

// Row k (1..6) of a buffer list: its button "Buffer a".."Buffer f" (optA..
// optF, not exclusive) and its read-only title box (Text1..Text6, at least
// 420 pixels wide).
QRadioButton* MakeBufferOption(QWidget* parent, int k);
QLineEdit* MakeTitleBox(QWidget* parent, int k);

// Option buttons and check boxes act on a change of state, whatever made it:
// a click, a key, an assistive tool's toggle action (which sends no click).
// OnChecked runs `handler` once each time `button` becomes checked;
// OnToggled once at every change of its state. `context` owns the connection.
void OnChecked(QAbstractButton* button, QObject* context, std::function<void()> handler);
void OnToggled(QAbstractButton* button, QObject* context, std::function<void()> handler);
// An option button used as a push button (the OK and Cancel drawn on a
// figure): `handler` runs each time it becomes checked, and the button is
// unchecked again afterwards, so that the next press acts again even when
// the handler left it as it was.
void OnPressedOption(QAbstractButton* button, QObject* context, std::function<void()> handler);

// A push button with its caption and, when given, its tooltip (UTF-8).
QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, int x, int y,
                        int w, int h, const char* tip = nullptr);

}  // namespace torvel
