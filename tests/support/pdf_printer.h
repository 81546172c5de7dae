#pragma once
// A print dialog answered with a PDF file, and the check that such a file
// was written whole (for the window tests).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QPageLayout>
#include <QPdfWriter>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "display/painter_canvas.h"

namespace torvel::test {

// For ScriptedUi::printer: every print dialog gives a page canvas writing to
// `path` in the orientation asked for; the orientations asked go to *asked.
inline std::function<std::unique_ptr<Canvas>(PrintOrientation)> PdfPrinter(
    const QString& path, std::vector<PrintOrientation>* asked = nullptr) {
  return [path, asked](PrintOrientation o) -> std::unique_ptr<Canvas> {
    if (asked) asked->push_back(o);
    auto pdf = std::make_unique<QPdfWriter>(path);
    pdf->setPageOrientation(o == PrintOrientation::Landscape ? QPageLayout::Landscape
                                                             : QPageLayout::Portrait);
    return std::make_unique<PageCanvas>(std::move(pdf));
  };
}

// The file at `path` reads, starts with "%PDF-" and holds "%%EOF"; its bytes
// go to *bytes.
inline ::testing::AssertionResult IsWholePdf(const QString& path, QByteArray* bytes = nullptr) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return ::testing::AssertionFailure() << path.toStdString() << " cannot be read";
  const QByteArray b = file.readAll();
  if (bytes) *bytes = b;
  if (!b.startsWith("%PDF-")) return ::testing::AssertionFailure() << "no %PDF- header";
  if (!b.contains("%%EOF")) return ::testing::AssertionFailure() << "no %%EOF";
  return ::testing::AssertionSuccess();
}

}  // namespace torvel::test
