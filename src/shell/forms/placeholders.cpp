/*
 * Builds a small window with the given caption and a fixed notice, which Form_Load shows only when
 * the constructor was told so.
 */
#include "shell/forms/placeholders.h"

#include <QLabel>
#include <QVBoxLayout>

namespace torvel {

PlaceholderForm::PlaceholderForm(App& app, const char* caption, bool showsOnLoad)
    : Form(app), showsOnLoad_(showsOnLoad) {
  setWindowTitle(QString::fromUtf8(caption));
  Label1 = new QLabel(tr("This window is not available yet."), this);
  Label1->setObjectName("Label1");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  resize(360, 120);
}

void PlaceholderForm::Form_Load() {
  if (showsOnLoad_) show();
}

}  // namespace torvel
