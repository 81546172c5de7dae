#include "processing/forms/result_store.h"

#include "processing/arithmetic.h"
#include "processing/forms/arithmetic_result.h"
#include "shell/choosers.h"
#include "shell/forms/title_dialogs.h"

namespace torvel {

Form29::Form29(App& a) : ChooserForm(a, "Select buffer (Form29)") {}

void Form29::Form_Load() { ShowRows(ListChooserRows(store())); }

void Form29::opt_Click(int k) {
  ProfileStore& s = store();
  App& a = app;
  ChooseBuffer(s, k);
  a.windows.close<Form29>();
  ArithResultFields& f = a.formState<ArithResultFields>();
  if (!StoreResultInBuffer(s, a.ui, TwoOpTitle(f.op))) return;
  // The read-out now uses the stored copy's calibration and wavelength.
  f.b = k;
  if (Form30* r = a.windows.find<Form30>()) r->ResultStored(k);
  // A title window left open by an earlier store would still title that
  // buffer: it starts afresh on this one.
  a.windows.close<Form14>();
  a.windows.open<Form14>();
}

}  // namespace torvel
