/*
 * Stands in for a real canvas by appending a CanvasOp to ops for every drawing, font, colour and
 * page call. It also keeps the current point, font and fore colour, because print records its
 * position and look from them and then moves the point by the fixed text metrics. Moving the point
 * with setCurrent therefore leaves no entry of its own and shows up in the next print.
 */
#include "display/recording_canvas.h"

namespace torvel {

namespace {

// Characters of a UTF-8 text.
std::size_t CharCount(std::string_view s) {
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte theta counts as
  // one character.
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

CanvasOp MakeOp(CanvasOp::Kind kind, double x1 = 0, double y1 = 0, double x2 = 0,
               double y2 = 0) {
  CanvasOp op;
  op.kind = kind;
  op.x1 = x1;
  op.y1 = y1;
  op.x2 = x2;
  op.y2 = y2;
  return op;
}

}  // namespace

RecordingCanvas::RecordingCanvas(const UserScale& scale) : scale_(scale) {
  curX_ = scale_.left;
  curY_ = scale_.top;
}

std::vector<CanvasOp> RecordingCanvas::lines() const {
  std::vector<CanvasOp> out;
  for (const auto& op : ops)
    if (op.kind == CanvasOp::Line) out.push_back(op);
  return out;
}

std::vector<CanvasOp> RecordingCanvas::texts() const {
  std::vector<CanvasOp> out;
  for (const auto& op : ops)
    if (op.kind == CanvasOp::Print) out.push_back(op);
  return out;
}

// The pointer leads into ops, so the next recorded operation or clearOps may leave it dangling.
const CanvasOp* RecordingCanvas::findText(std::string_view text) const {
  for (const auto& op : ops)
    if (op.kind == CanvasOp::Print && op.text == text) return &op;
  return nullptr;
}

void RecordingCanvas::cls() {
  ops.push_back(MakeOp(CanvasOp::Cls));
  curX_ = scale_.left;
  curY_ = scale_.top;
}

void RecordingCanvas::line(double x1, double y1, double x2, double y2) {
  line(x1, y1, x2, y2, fore_);
}

void RecordingCanvas::line(double x1, double y1, double x2, double y2, VbColor c) {
  CanvasOp op = MakeOp(CanvasOp::Line, x1, y1, x2, y2);
  op.color = c;
  ops.push_back(std::move(op));
  curX_ = x2;
  curY_ = y2;
}

void RecordingCanvas::pset(double x, double y, VbColor c) {
  CanvasOp op = MakeOp(CanvasOp::PSet, x, y, x, y);
  op.color = c;
  ops.push_back(std::move(op));
  curX_ = x;
  curY_ = y;
}

void RecordingCanvas::setForeColor(VbColor c) {
  fore_ = c;
  CanvasOp op = MakeOp(CanvasOp::ForeColor);
  op.color = c;
  ops.push_back(std::move(op));
}

void RecordingCanvas::setFont(std::string_view name, double points) {
  font_ = std::string(name);
  size_ = points;
  CanvasOp op = MakeOp(CanvasOp::Font);
  op.font = font_;
  op.fontSize = size_;
  ops.push_back(std::move(op));
}

void RecordingCanvas::print(std::string_view text, bool lineBreak) {
  CanvasOp op = MakeOp(CanvasOp::Print, curX_, curY_, curX_, curY_);
  op.text = std::string(text);
  op.font = font_;
  op.fontSize = size_;
  op.color = fore_;
  op.lineBreak = lineBreak;
  ops.push_back(std::move(op));
  // A break returns to the left edge one line lower, which means a smaller y on a scale with y
  // upward. Without one the next text continues where this one ends.
  if (lineBreak) {
    curX_ = scale_.left;
    curY_ += scale_.yUp ? -textHeight(text) : textHeight(text);
  } else {
    curX_ += textWidth(text);
  }
}

double RecordingCanvas::textWidth(std::string_view text) const {
  // At 8 points a character takes 0.6 x 8 x 20 = 96 twips, so "2q" is 192 twips wide before the
  // division into user units.
  return 0.6 * size_ * 20.0 / scale_.twipsPerUnitX * static_cast<double>(CharCount(text));
}

double RecordingCanvas::textHeight(std::string_view) const {
  return 1.2 * size_ * 20.0 / scale_.twipsPerUnitY;
}

double RecordingCanvas::textAscent() const { return size_ * 20.0 / scale_.twipsPerUnitY; }

bool RecordingCanvas::fontAvailable(std::string_view name) const {
  if (!printerFonts) return true;
  return !MatchFamily(*printerFonts, name).empty();
}

void RecordingCanvas::newPage() {
  ops.push_back(MakeOp(CanvasOp::NewPage));
  curX_ = scale_.left;
  curY_ = scale_.top;
}

bool RecordingCanvas::endDoc() {
  ops.push_back(MakeOp(CanvasOp::EndDoc));
  return endDocResult;
}

void RecordingCanvas::paintPicture(const QImage&, double x, double y, double w, double h) {
  // The far corner is stored, not the size: 50 x 25 at (25, 12.5) becomes (25, 12.5) to (75,
  // 37.5).
  ops.push_back(MakeOp(CanvasOp::Picture, x, y, x + w, y + h));
}

}  // namespace torvel
