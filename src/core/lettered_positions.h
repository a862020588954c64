#pragma once
// The readers of positions in files (point lists, course-over-ground lists):
// the text of CMQuorvel1::ParseLatitude / ParseLongitude with its hemisphere
// letter required. A file cut inside its last longitude ("001.33.0") has
// lost the letter, and reading it as north or east would put the point on
// the wrong side of the meridian without a word.
#include "core/position_text.h"

namespace CMQuorvel1 {

ParsedCoordinate ParseLetteredLatitude(const QString& text);
ParsedCoordinate ParseLetteredLongitude(const QString& text);

}  // namespace CMQuorvel1
