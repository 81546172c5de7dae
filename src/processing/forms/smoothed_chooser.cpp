#include "processing/forms/smoothed_chooser.h"

#include <QRadioButton>

#include "processing/smoothed_store.h"
#include "shell/choosers.h"

namespace torvel {

Form18::Form18(App& a) : ChooserForm(a, "Select buffer (form18)") {}

void Form18::Form_Load() { ShowRows(ListChooserRows(store())); }

void Form18::opt_Click(int k) {
  ProfileStore& s = store();
  App& a = app;
  const bool byDft = byDft_;
  byDft_ = false;
  ChooseBuffer(s, k);
  a.windows.close<Form18>();
  s.SmoothedByDft = byDft ? True : False;
  CopySmoothedToBuffer(s);
}

void Form18::Abandon() {
  byDft_ = false;
  store().SmoothedByDft = False;
}

void StartSmoothedStore(App& app, int sourceBuf, bool byDft) {
  app.windows.close<Form18>();
  app.store.SourceBuf = static_cast<std::int16_t>(sourceBuf);
  Form18& f = app.windows.open<Form18>();
  f.SetByDft(byDft);
}

}  // namespace torvel
