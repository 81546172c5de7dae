/*
 * Carries out the program's requests for dialogs, settings, the wait cursor and facts about the
 * system with Qt. Each dialog is a local object: a DialogScope is opened, the dialog is placed
 * over the active window and run with exec(), and its result is translated into the program's own
 * answer, with cancelling as a distinct case where the return type allows it. Text crosses the
 * border as UTF-8 through qs and ss. Calls share the busy_ flag, which mirrors the wait cursor,
 * and makePage_, which turns a chosen printer into a Canvas.
 */
#include "platform/qt/qt_ui.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>
#include <QWindow>
#include <charconv>
#include <cmath>

#include "platform/canvas.h"
#include "platform/qt/xrandr_modes.h"

namespace torvel {

namespace {

// The length is passed along because a string_view need not end in a null character.
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }
std::string ss(const QString& s) { return s.toStdString(); }

// The program's texts break lines with CR LF; Qt's labels want LF.
QString lines(std::string_view s) {
  QString t = qs(s);
  // The pairs must go first: replacing single CRs first would turn "a\r\nb" into "a\n\nb", with an
  // empty line between.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t;
}

// Width a small dialog needs so that the window manager's title bar shows the
// whole title next to its icon and buttons.
int TitleRoom(const QString& title) {
  return QFontMetrics(QApplication::font()).horizontalAdvance(title) + 140;
}

// The window a dialog opens over, for the window manager only. A dialog is
// never that window's child: the window may be closed while the dialog is
// open, and a child would be deleted with it under the exec() that runs it.
void PlaceOver(QWidget& dialog) {
  QWidget* over = QApplication::activeWindow();
  // With no active window the dialog simply opens on its own.
  if (!over || over == &dialog) return;
  over = over->window();
  // Asking for the id forces the native window into being; before that windowHandle() would be
  // null and the next line would do nothing.
  dialog.winId();  // the dialog's own native window, to mark transient
  if (QWindow* w = dialog.windowHandle()) w->setTransientParent(over->windowHandle());
}

QString programName() {
  QString n = QCoreApplication::applicationName();
  return n.isEmpty() ? QStringLiteral("TORVEL") : n;
}

// Keeps empty parts, so descriptions and patterns stay in step: "a||b" gives "a", "" and "b", and
// an empty text gives one empty part.
std::vector<std::string> splitBars(std::string_view s) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t bar = s.find('|', start);
    parts.emplace_back(s.substr(start, bar == std::string_view::npos ? bar : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return parts;
}

std::string trimmed(const std::string& s) {
  std::size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  std::size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

}  // namespace

// Takes description and pattern in pairs and joins each into one Qt filter: "Peaks|*.pks;*.dat"
// becomes "Peaks (*.pks *.dat)". A last description without a pattern, or with a blank one, gets
// "*".
std::vector<std::string> QtNameFilters(std::string_view classic) {
  std::vector<std::string> out;
  // Without this, the single empty part from splitBars would become a nameless filter " (*)".
  if (classic.empty()) return out;
  std::vector<std::string> parts = splitBars(classic);
  for (std::size_t i = 0; i < parts.size(); i += 2) {
    std::string description = parts[i];
    std::string pattern = i + 1 < parts.size() ? parts[i + 1] : "*";
    for (char& c : pattern)
      if (c == ';') c = ' ';
    pattern = trimmed(pattern);
    if (pattern.empty()) pattern = "*";
    std::string entry = std::move(description);
    entry.append(" (").append(pattern).append(")");
    out.push_back(std::move(entry));
  }
  return out;
}

std::string QtNameFilterString(std::string_view classic) {
  std::string joined;
  for (const std::string& f : QtNameFilters(classic)) {
    // Two semicolons are what Qt expects between filters in one string.
    if (!joined.empty()) joined += ";;";
    joined += f;
  }
  return joined;
}

QtUi::~QtUi() {
  // The override cursor belongs to the application, not to this object, and would stay on after
  // it.
  if (busy_) QApplication::restoreOverrideCursor();
}

MsgAnswer QtUi::message(std::string_view text, std::string_view title, MsgButtons buttons,
                        MsgIcon icon) {
  // Declared before the box, so it is destroyed after it and spans the dialog's whole life.
  const DialogScope open(*this);
  QMessageBox box;
  PlaceOver(box);
  box.setWindowTitle(title.empty() ? programName() : qs(title));
  // Qt would otherwise guess the format, and a text holding something like "<b>" could be shown as
  // markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(lines(text));
  switch (icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
  }
  QMessageBox::StandardButtons b;
  // The button that Escape or closing the window stands for: Cancel where there is one, No for a
  // plain yes or no question, Ok when it is the only button.
  QMessageBox::StandardButton escape = QMessageBox::Ok;
  switch (buttons) {
    case MsgButtons::Ok: b = QMessageBox::Ok; escape = QMessageBox::Ok; break;
    case MsgButtons::OkCancel: b = QMessageBox::Ok | QMessageBox::Cancel; escape = QMessageBox::Cancel; break;
    case MsgButtons::YesNo: b = QMessageBox::Yes | QMessageBox::No; escape = QMessageBox::No; break;
    case MsgButtons::YesNoCancel:
      b = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
      escape = QMessageBox::Cancel;
      break;
    case MsgButtons::RetryCancel: b = QMessageBox::Retry | QMessageBox::Cancel; escape = QMessageBox::Cancel; break;
  }
  box.setStandardButtons(b);
  box.setEscapeButton(escape);
  // The box sizes itself from its layout, which the icon and the buttons
  // rebuild: a spacer added last keeps the title readable.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(TitleRoom(box.windowTitle()), 0, QSizePolicy::Minimum,
                                  QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
  switch (box.exec()) {
    case QMessageBox::Ok: return MsgAnswer::Ok;
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    case QMessageBox::Retry: return MsgAnswer::Retry;
    case QMessageBox::Cancel: return MsgAnswer::Cancel;
    default: break;
  }
  // Closed otherwise: the negative answer.
  if (buttons == MsgButtons::Ok) return MsgAnswer::Ok;
  // Yes or No is the one remaining set without a Cancel button, so its negative answer is No.
  return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Cancel;
}

// Cancelling returns an empty string, the same as accepting an empty field, so a caller cannot
// tell the two apart.
std::string QtUi::inputBox(std::string_view prompt, std::string_view title,
                           std::string_view defaultText) {
  const DialogScope open(*this);
  QInputDialog d;
  PlaceOver(d);
  d.setWindowTitle(title.empty() ? programName() : qs(title));
  d.setInputMode(QInputDialog::TextInput);
  d.setLabelText(lines(prompt));
  d.setTextEchoMode(QLineEdit::Normal);
  d.setTextValue(qs(defaultText));
  // The dialog's layout sets its minimum size from its children: widen the
  // text field so that the title stays readable.
  if (auto* field = d.findChild<QLineEdit*>()) field->setMinimumWidth(TitleRoom(d.windowTitle()));
  if (d.exec() != QDialog::Accepted) return std::string();
  return ss(d.textValue());
}

// Serves both opening and saving. Returns nothing when the user cancels or no name comes back.
std::optional<std::string> QtUi::fileDialog(const FileDialogRequest& req, bool save) {
  const DialogScope open(*this);
  QFileDialog dlg;
  PlaceOver(dlg);
  if (!req.title.empty()) dlg.setWindowTitle(qs(req.title));
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving must accept a name that does not exist yet; opening must not.
  dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // The program asks about overwriting itself. A pattern is shown only once:
  // the description already names it.
  dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
  dlg.setOption(QFileDialog::HideNameFilterDetails, true);
  QStringList filters;
  for (const std::string& f : QtNameFilters(req.filter)) filters << qs(f);
  if (!filters.isEmpty()) {
    dlg.setNameFilters(filters);
    // filterIndex counts from 1 and the list from 0, so 2 selects filters[1]. An index of 0 or
    // beyond the list falls back to the first filter.
    int i = req.filterIndex >= 1 && req.filterIndex <= filters.size() ? req.filterIndex - 1 : 0;
    dlg.selectNameFilter(filters[i]);
  }
  // A preset name that is only a pattern ("*.pks") is no name.
  if (!req.fileName.empty() && req.fileName.find('*') == std::string::npos &&
      req.fileName.find('?') == std::string::npos)
    dlg.selectFile(qs(req.fileName));
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  QStringList chosen = dlg.selectedFiles();
  if (chosen.isEmpty() || chosen.front().isEmpty()) return std::nullopt;
  return ss(chosen.front());
}

std::optional<std::string> QtUi::openFileDialog(const FileDialogRequest& req) {
  return fileDialog(req, false);
}

std::optional<std::string> QtUi::saveFileDialog(const FileDialogRequest& req) {
  return fileDialog(req, true);
}

// Returns null when the user cancels or when no makePage_ is set. The orientation is set before
// the dialog is built, so the dialog starts from it.
std::unique_ptr<Canvas> QtUi::printDialog(PrintOrientation orientation) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setPageOrientation(orientation == PrintOrientation::Landscape
                                  ? QPageLayout::Landscape
                                  : QPageLayout::Portrait);
  const DialogScope open(*this);
  QPrintDialog dlg(printer.get());
  PlaceOver(dlg);
  if (dlg.exec() != QDialog::Accepted) return nullptr;
  if (!makePage_) return nullptr;
  // The printer lives on the heap because its ownership passes to the page made here, which is
  // used after this call has ended.
  return makePage_(std::move(printer));
}

void QtUi::setBusy(bool busy) {
  // Qt stacks override cursors. Ignoring a repeated state keeps at most one on the stack from
  // here, so setBusy(true) twice is undone by a single setBusy(false).
  if (busy == busy_) return;
  busy_ = busy;
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

std::string QtUi::getSetting(std::string_view app, std::string_view section,
                             std::string_view key, std::string_view def) {
  // Organisation and application are both app, and the entry is "section/key"; saveSetting must
  // build the same names or the value would not be found.
  QSettings s(QSettings::IniFormat, QSettings::UserScope, qs(app), qs(app));
  QVariant v = s.value(qs(section) + "/" + qs(key));
  // Only a missing entry gives the default; one stored as an empty string comes back empty.
  if (!v.isValid()) return std::string(def);
  return ss(v.toString());
}

void QtUi::saveSetting(std::string_view app, std::string_view section, std::string_view key,
                       std::string_view value) {
  QSettings s(QSettings::IniFormat, QSettings::UserScope, qs(app), qs(app));
  s.setValue(qs(section) + "/" + qs(key), qs(value));
  // Writes the value out before returning.
  s.sync();
}

std::optional<std::string> QtUi::computerName() {
  QString n = QSysInfo::machineHostName();
  if (n.isEmpty()) return std::nullopt;
  return ss(n);
}

// Reads up to three numbers separated by dots and stops at the first thing that does not fit:
// "6.8.0-45-generic" gives major 6, minor 8, build 0. Fields not reached keep the values OsVersion
// starts with.
OsVersion OsVersionFromKernel(std::string_view release, std::string productName) {
  OsVersion v;
  v.platformId = 0;
  v.hasCsd = true;
  v.csd = std::move(productName);
  std::int32_t* fields[3] = {&v.major, &v.minor, &v.build};
  const char* p = release.data();
  const char* end = p + release.size();
  for (int i = 0; i < 3 && p < end; ++i) {
    std::int32_t value = 0;
    auto [next, ec] = std::from_chars(p, end, value);
    // Text without leading digits, or a number too large for 32 bits, ends the reading; the fields
    // already set stay.
    if (ec != std::errc()) break;
    *fields[i] = value;
    p = next;
    if (p >= end || *p != '.') break;
    ++p;
  }
  return v;
}

OsVersion QtUi::osVersion() {
  return OsVersionFromKernel(ss(QSysInfo::kernelVersion()), ss(QSysInfo::prettyProductName()));
}

ScreenCaps QtUi::screenCaps() {
  ScreenCaps c;
  QScreen* s = QGuiApplication::primaryScreen();
  // Without a screen the defaults of ScreenCaps are returned.
  if (!s) return c;
  c.bitsPerPixel = s->depth();
  double dpr = s->devicePixelRatio();
  // Qt reports the size in scaled units, so the ratio brings it back to device pixels: 1280 at 1.5
  // gives 1920. Rounding matters because the product can fall just below a whole number, which a
  // plain cast would cut down.
  c.width = static_cast<int>(std::lround(s->size().width() * dpr));
  c.height = static_cast<int>(std::lround(s->size().height() * dpr));
  return c;
}

// "xcb" is the name of Qt's X11 platform plugin. The display mode calls below go through XRandR
// and are tried only there; elsewhere the list is empty and a change is refused.
static bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

std::vector<DisplayMode> QtUi::displayModes() {
  if (!onX11()) return {};
  return XrandrModes();
}

int QtUi::changeDisplayMode(const DisplayMode& mode) {
  if (!onX11()) return DISP_CHANGE_BADMODE;
  return XrandrChangeMode(mode);
}

std::string QtUi::decimalSeparator() {
  // 0.8 has no thousands to group, so a point or comma in the result can only be the decimal sign;
  // "0,8" gives ",". Other signs come from the locale itself.
  QString t = QLocale::system().toString(0.8);
  if (t.contains('.')) return ".";
  if (t.contains(',')) return ",";
  return ss(QLocale::system().decimalPoint());
}

bool QtUi::startProgram(const std::string& program, const std::vector<std::string>& args) {
  QString path = QStandardPaths::findExecutable(qs(program));
  // A program that cannot be found is reported as false before a start is tried.
  if (path.isEmpty()) return false;
  QStringList a;
  for (const std::string& s : args) a << qs(s);
  // The arguments go over as a list, without a shell, so one with blanks stays whole. The program
  // runs on independently, and true means only that it started.
  return QProcess::startDetached(path, a);
}

}  // namespace torvel
