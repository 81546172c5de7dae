#pragma once
// Display and Work: edit mode. A portion of the working profile, chosen
// with the rectangle selection, is listed (one line of x and y per point);
// the user edits the listing or sets every intensity to a constant, shows
// the changes over the figure, cancels them or accepts them into the
// working profile.
//
// Line k of the listing belongs to point EditFirst + k - 1 of the working
// profile, whatever x it shows.
#include <string>
#include <string_view>

#include "display/display_work.h"

namespace torvel {

class Canvas;
class Ui;

// The header of the listing and of the Change all listing.
inline constexpr const char* kEditHeader = "  X          Y ";
inline constexpr const char* kChangeAllHeader = " X        Y ";
// A listing stops growing once its text reaches this many characters.
inline constexpr std::size_t kEditTextLimit = 20000;

// One line of the listing: x with 3 decimals in 8 columns and y with 2 in 10,
// their decimal points aligned (columns 5 and 17), one blank between.
std::string EditListingLine(float x, float y, std::string_view sep);

// The portion of buffer b's first n working points that lies in
// [xmin, xmax]: it starts at the first point inside and ends before the
// first point beyond xmax (at a point equal to xmax), or at the last point.
// A selection holding no point gives count 0.
struct EditPortion {
  int first = 0, last = 0, count = 0;
};
EditPortion FindEditPortion(const ProfileBuffer& p, int n, float xmin, float xmax);

// Edit: arms the edit selection.
void WorkEdit(ProfileStore& s, WorkState& st);

// Lists the portion of buffer b in [xmin, xmax] into the edit listing and
// keeps its points in EditX, EditY and its lines in EditLines; the portion goes to
// EditFirst, EditLast, EditCount. A listing that reaches 20000 characters
// stops with a message, keeping the whole portion.
void ListEditPortion(ProfileStore& s, Ui& ui, WorkState& st, int b, int n, float xmin,
                     float xmax);

// Reads the listing back into EditLines and EditNewX, EditNewY: the header
// is dropped, a line ends at CR LF (a lone CR is dropped), text after the
// last CR LF is not a line. The first two numbers of line k are the new x
// and y of point k; a point without a line keeps its working values. A
// number may be written with "." or the system's separator.
void ReadEditListing(ProfileStore& s, Ui& ui, WorkState& st);

// What DrawEditChanges draws over the figure: the listing's values in
// magenta, the same in white (wiping them out), or the values from before
// the edit in black, after which the listing shows those values again.
enum class EditDraw { Listing, WipeListing, Original };

// Reads the listing back, then draws the portion over the figure as `what`
// says.
void DrawEditChanges(ProfileStore& s, Ui& ui, WorkState& st, Canvas& pic, EditDraw what);

// Writes EditNewX, EditNewY into the portion of the working profile and
// redraws the figure into `pic` (cleared first).
void ApplyEditChanges(ProfileStore& s, Ui& ui, WorkState& st, Canvas& pic);

// Change all: every point of the portion in [xmin, xmax] gets intensity K,
// in EditNewX, EditNewY and in a listing of its own.
void FillEditPortionConstant(ProfileStore& s, Ui& ui, WorkState& st, int b, int n, float xmin,
                             float xmax, float K);

// The commands of Frame1.
void WorkEditShowChanges(ProfileStore& s, Ui& ui, WorkState& st, Canvas& pic);  // cmdEditOK
void WorkEditCancel(ProfileStore& s, Ui& ui, WorkState& st, Canvas& pic);       // cmdEditNO
void WorkEditAccept(ProfileStore& s, Ui& ui, WorkState& st, Canvas& pic);       // cmdAccept
void WorkEditChangeAll(ProfileStore& s, Ui& ui, WorkState& st);                 // Command15
void WorkQuitEdit(ProfileStore& s, Ui& ui, WorkState& st);                      // cmdQuitEdit

}  // namespace torvel
