#pragma once
// Makers of the plain controls the windows place in pixels.
class QLineEdit;
class QPushButton;
class QWidget;

namespace torvel {

// A one-line text box, 22 pixels high, empty or holding `text` (UTF-8).
QLineEdit* MakeBox(QWidget* parent, const char* name, int x, int y, int w);
QLineEdit* MakeBox(QWidget* parent, const char* name, const char* text, int x, int y, int w);

// A push button with its caption and, when given, its tooltip (UTF-8).
QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, int x, int y,
                        int w, int h, const char* tip = nullptr);

}  // namespace torvel
