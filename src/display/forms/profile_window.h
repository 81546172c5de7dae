#pragma once
// Drawing one buffer's working profile into the window of the current road.
namespace torvel {

class App;

// Draws the temporary profile of buffer b into Picture1 of the window of the
// current mode: Profile manipulation (Form12) while ManipMode is set, else
// Peak fit (Form19) while FitMode is set, else Display and Work (Form6).
// Clears nothing: a caller that wants a fresh figure clears the picture
// first. Fills that window's Text6, Text7, Text9, Text1, Text2 and Text5;
// in Display and Work also prints the axis captions and, when Lambda(b) is
// 0, opens the wavelength frame; Peak fit is made visible. The window is
// loaded when it is not (callers normally open it first); Display and Work
// then works on buffer b.
// Returns 1 when the figure was refused (a window narrower than 0.00001;
// nothing drawn, no box touched), else 0.
int DrawProfileInWindow(App& app, int b);

}  // namespace torvel
