// Hit testing over a tag layout: what lies at a point, and where a dragged tag would be dropped.
// Pure queries over the geometry of the last layout; points are in content coordinates. Each
// query looks at no more than `limit` tags: an owner whose list shrank while an update of it
// was open may hold geometry of more tags than exist.
#pragma once

#include "engine/TagGeometry.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace quoril {

/// The hit code: what lies at a point. Bits 0-15 hold a tag index (0..$FFFD), EDITOR or
/// NOWHERE; bit 16 (PART_REMOVE_BUTTON) marks a tag's remove mark; bits 17-31 are 0.
using THitCode = uint32_t;
inline constexpr uint32_t EDITOR = 0xFFFE;
inline constexpr uint32_t NOWHERE = 0xFFFF;
inline constexpr uint32_t PART_REMOVE_BUTTON = 0x00010000;
/// The highest tag index a hit code can name.
inline constexpr uint32_t kMaxHitIndex = 0xFFFD;
/// The index field of a hit code: a tag index, EDITOR or NOWHERE.
inline constexpr uint32_t HitIndex(THitCode code) { return code & 0xFFFFu; }
/// The part of a hit code: 0 (a tag's body) or PART_REMOVE_BUTTON.
inline constexpr uint32_t HitPart(THitCode code) { return code & 0xFFFF0000u; }

/// What lies at (x, y). The editor's quarter-plane (right of and below EditPos) wins over every
/// tag; then the first tag whose box holds the point, edges included. A tag whose index a hit
/// code cannot name (above kMaxHitIndex) yields NOWHERE rather than a code that would read as
/// EDITOR, NOWHERE or another tag.
THitCode HitTestAt(const TagGeometry& g, int32_t x, int32_t y, size_t limit = SIZE_MAX);

/// True when tag index is the last of its row. Indexes with no following tag count as last.
bool IsLastOnRow(const TagGeometry& g, int32_t index, size_t limit = SIZE_MAX);

/// The list position (0..the tag count) at which a tag dropped at (x, y) would be inserted: points
/// belong to the band of the row at or above them (everything above the first row to the first
/// row); within a row, to the first tag whose right edge lies right of x, or after the row.
int32_t InsertionIndexAt(const TagGeometry& g, int32_t x, int32_t y, size_t limit = SIZE_MAX);

/// The tags whose boxes reach the rows top .. bottom - 1 (a painted band): [first, last) of
/// the first `limit` tags. A layout whose rows advance downwards (TopsAscend) is searched, so
/// that painting a screenful of a long list costs the screenful; any other layout gives all.
std::pair<size_t, size_t> TagsReaching(const TagGeometry& g, int32_t top, int32_t bottom, size_t limit = SIZE_MAX);

}  // namespace quoril
