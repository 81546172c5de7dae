#include "shell/forms/help_window.h"

#include <QFont>
#include <QPalette>
#include <QPlainTextEdit>

#include "shell/help_texts.h"
#include "shell/numtext.h"

namespace torvel {

namespace {

constexpr const char* kBoxFontName = "MS Sans Serif";
constexpr double kBoxFontPoints = 9.75;

// The box's font is complete in itself, so that nothing of the window's font
// (the "Terminal" switch of the format buttons) reaches it.
QFont BoxFont() {
  QFont f;
  f.setFamily(kBoxFontName);
  f.setPointSizeF(kBoxFontPoints);
  f.setWeight(QFont::Normal);
  f.setItalic(false);
  f.setUnderline(false);
  f.setStrikeOut(false);
  f.setResolveMask(QFont::AllPropertiesResolved);
  return f;
}

// Help texts are Latin-1 and separate their lines with CR LF; the box takes LF.
QString HelpBoxText(const std::string& text) {
  QString t = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
  t.replace(QLatin1String(kCrLf), QStringLiteral("\n"));
  return t;
}

}  // namespace


Form5::Form5(App& a) : Form(a) {
  setWindowTitle("On line Help");
  SetFontName(kBoxFontName);
  // Inner area 9345 x 3150 twips; the box 120 twips in, 9015 x 2655 twips.
  resize(623, 210);

  Text1 = new QPlainTextEdit(this);
  Text1->setObjectName("Text1");
  Text1->setGeometry(8, 8, 601, 177);
  Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  QPalette p = Text1->palette();
  p.setColor(QPalette::Base, Qt::white);
  p.setColor(QPalette::Text, Qt::black);
  Text1->setPalette(p);
  Text1->setFont(BoxFont());
}

void Form5::SetFontName(const QString& name) {
  QFont f = font();
  f.setFamily(name);
  setFont(f);
}


void ShowHelp(App& app, HelpTopic topic, HelpFont font) {
  const int slot = HelpSlot(topic);
  if (slot < 1 || slot > NHelpTexts) return;
  Form5& help = app.windows.open<Form5>();
  if (font == HelpFont::Terminal) help.SetFontName("Terminal");
  help.Text1->setPlainText(HelpBoxText(app.store.HelpText[slot]));
  if (font == HelpFont::Terminal) help.SetFontName(kBoxFontName);
}

}  // namespace torvel
