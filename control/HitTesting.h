// Hit testing over a tag layout: what lies at a point, and where a dragged tag would be dropped.
// Pure queries over the geometry of the last layout; points are in content coordinates.
#pragma once

#include "platform/Types.h"

#include <algorithm>
#include <cstdint>
#include <span>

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

/// The geometry the queries read. The arrays hold one entry per tag in list order; a query
/// only looks at the first Count() entries, so it never reads past the shortest array.
struct HitGeometry {
    std::span<const int32_t> Lefts, Rights, Tops, Bottoms, CloseBtnLefts, CloseBtnTops;
    int32_t CloseBtnWidth = 0;
    int32_t ActualTagHeight = 0;
    bool Shrunk = false;
    TPoint EditPos;
    int32_t Spacing = 0;
    /// Tags that may be examined; owners can lower it below the arrays' length.
    size_t Limit = SIZE_MAX;
    /// The owner's promise that neither Tops nor Bottoms decrease along the list (as in every
    /// layout whose rows advance downwards): the queries then search for the rows that matter
    /// instead of passing every tag, with the same results.
    bool TopsAscend = false;

    size_t Count() const {
        return std::min({Lefts.size(), Rights.size(), Tops.size(), Bottoms.size(), CloseBtnLefts.size(),
                         CloseBtnTops.size(), Limit});
    }
};

/// What lies at (x, y). The editor's quarter-plane (right of and below EditPos) wins over every
/// tag; then the first tag whose box holds the point, edges included. A tag whose index a hit
/// code cannot name (above kMaxHitIndex) yields NOWHERE rather than a code that would read as
/// EDITOR, NOWHERE or another tag.
THitCode HitTestAt(const HitGeometry& g, int32_t x, int32_t y);

/// True when tag index is the last of its row. Indexes with no following tag count as last.
bool IsLastOnRow(const HitGeometry& g, int32_t index);

/// The list position (0..Count()) at which a tag dropped at (x, y) would be inserted: points
/// belong to the band of the row at or above them (everything above the first row to the first
/// row); within a row, to the first tag whose right edge lies right of x, or after the row.
int32_t InsertionIndexAt(const HitGeometry& g, int32_t x, int32_t y);

}  // namespace quoril
