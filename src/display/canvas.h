#pragma once
// The figures' side of the drawing surface (platform/canvas.h): the palette,
// the user scales of the pictures, and the fonts by name.
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas.h"

namespace torvel {

// Entry n (0..15) of the standard 16-colour palette.
VbColor QBColor(int n);

// The profile figures: 6975 x 5415 twips, top edge at 98 mm, y upward.
inline constexpr UserScale kFigureScale{0, 98, 56.6929, 56.6929, true, 6975 / 56.6929,
                                        5415 / 56.6929};
// The taller figures of the Zoom and arithmetic result windows: 6975 x 5535 twips.
inline constexpr UserScale kTallFigureScale{0, 98, 56.6929, 56.6929, true, 6975 / 56.6929,
                                            5535 / 56.6929};
// The small stick figures (card viewer, calibration, cell refinement):
// 8175 x 2895 twips, top edge at 45, y upward.
inline constexpr UserScale kSmallScale{0, 45, 69.4088, 63.0, true, 8175 / 69.4088,
                                       2895 / 63.0};
// The Multiprofile legend: 6615 x 1215 twips in millimetres, y downward.
inline constexpr UserScale kLegendScale{0, 0, 56.6929, 56.6929, false, 6615 / 56.6929,
                                        1215 / 56.6929};

// Screen pictures have 15 twips per pixel (96 dpi).
inline constexpr double kTwipsPerPixel = 15.0;

// The codes a picture passes to its mouse handlers, sets of bits: the
// buttons, and the keys held (shift).
inline constexpr int kLeftButton = 1, kRightButton = 2, kMiddleButton = 4;
inline constexpr int kShiftKey = 1, kCtrlKey = 2, kAltKey = 4;

// Whether a font name is the Symbol font (any case).
bool IsSymbolFont(std::string_view name);
// SymbolToGreek: shell/symbol_text.h.

// A font family as a font list names it, without the foundry that some
// lists add in brackets ("Nimbus Mono PS [urw]" is "Nimbus Mono PS").
std::string_view FamilyName(std::string_view listed);
// The installed family that shows a font name: the family of that name
// (case-insensitive, foundry ignored), else a metric-compatible stand-in
// for the classic faces (Times, Arial/Helvetica, Courier, Helvetica
// Narrow); empty when there is none. "Courier New" is not a stand-in for
// "Courier".
std::string MatchFamily(const std::vector<std::string>& families, std::string_view name);

}  // namespace torvel
