/*
 * Offers the buffers as targets for a processed profile and carries the DFT flag from opening to
 * store.
 */
#include "processing/forms/smoothed_chooser.h"

#include <QRadioButton>

#include "processing/smoothed_store.h"

namespace torvel {

Form18::Form18(App& a) : ChooserForm(a, "Select buffer (form18)") {}

void Form18::Form_Load() { ShowRows(ListChooserRows(store())); }

void Form18::opt_Click(int k) {
  ProfileStore& s = store();
  App& a = app;
  // Copied and cleared before the close, so the choice still has its flag once the window is gone.
  const bool byDft = byDft_;
  byDft_ = false;
  a.windows.close<Form18>();
  StoreSmoothedIn(s, k, byDft);
}

void Form18::Abandon() {
  byDft_ = false;
  AbandonSmoothedStore(store());
}

void StartSmoothedStore(App& app, int sourceBuf, bool byDft) {
  app.windows.close<Form18>();
  BeginSmoothedStore(app.store, sourceBuf);
  Form18& f = app.windows.open<Form18>();
  f.SetByDft(byDft);
}

}  // namespace torvel
