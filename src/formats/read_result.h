#pragma once
// What a reader on a file's bytes gives back. The readers on bytes show
// nothing and touch no store: they fill a scratch record and return a
// status (each reader has its own enum, whose first value, Read, is a file
// read) with the details its message names. The reader's path entry reads
// the file, calls the reader on bytes and shows the message of the status.
// On any status that refuses the file the record's content is unspecified
// (the road throws the scratch record away).
#include <cstddef>
#include <cstdint>
#include <string>

#include "shell/cell.h"

namespace torvel {

// Why a read profile cannot be drawn; such a profile is refused at load.
enum class Unshowable : std::uint8_t {
  None,      // it can be drawn
  NoPoint,   // no point at all
  OnePoint,  // a single point
  Falls,     // the abscissa of `point` is below the one before it
  NoSpan,    // every point lies at one abscissa
};

struct ShowCheck {
  Unshowable why = Unshowable::None;
  int point = 0;  // Falls: the first point below the one before it
  Cell x;         // Falls: that point's abscissa; NoSpan: the one abscissa
  Cell before;    // Falls: the abscissa of the point before it
};

template <class Status>
struct ReadResult {
  Status status{};
  // A line held more than 24 words and was cut: the parser's "Truncated"
  // notice, shown before the status's own message.
  bool truncated = false;
  ShowCheck show;        // status NotShowable
  std::size_t line = 0;  // the line or record the message names
  std::string text;      // the word or key the message names
};

}  // namespace torvel
