// Tag layout: where every tag box, its remove mark and the inline editor go, and how tall the
// content is. A pure function over measured widths; the control supplies the measuring and
// keeps the results in its own fields.
#pragma once

#include "platform/Types.h"

#include <cstdint>
#include <vector>

namespace quoril {

/// Room kept free to the right of the last tag for the inline editor, in pixels.
inline constexpr int32_t kEditorRoom = 64;

/// The widths the layout needs, measured in one font. The control measures with its canvas;
/// tests answer from tables.
class TagWidthSource {
public:
    /// Width of the remove mark "×" alone.
    virtual int32_t MarkWidth() = 0;
    /// Width of tag index's caption, followed by " ×" when withMark is true.
    virtual int32_t CaptionWidth(int32_t index, bool withMark) = 0;

protected:
    ~TagWidthSource() = default;
};

/// Everything besides the captions that the layout depends on.
struct LayoutParams {
    int32_t TagCount = 0;
    int32_t Spacing = 8;
    int32_t TagHeight = 32;
    bool MultiLine = false;
    int32_t ClientWidth = 0;
    int32_t ClientHeight = 0;
    int32_t EditorHeight = 0;
};

/// Where a layout writes its results: the geometry fields of one owner. Content coordinates.
struct TagGeometryRefs {
    std::vector<int32_t>& Lefts;
    std::vector<int32_t>& Rights;
    std::vector<int32_t>& Widths;
    std::vector<int32_t>& Tops;
    std::vector<int32_t>& Bottoms;
    std::vector<int32_t>& CloseBtnLefts;
    std::vector<int32_t>& CloseBtnTops;
    int32_t& CloseBtnWidth;
    int32_t& ActualTagHeight;
    bool& Shrunk;
    TPoint& EditPos;
    int32_t& NumRows;
    int32_t& DesiredHeight;
};

/// A self-contained set of geometry fields, for callers that keep no fields of their own.
struct TagGeometry {
    std::vector<int32_t> Lefts, Rights, Widths, Tops, Bottoms, CloseBtnLefts, CloseBtnTops;
    int32_t CloseBtnWidth = 0;
    int32_t ActualTagHeight = 0;
    bool Shrunk = false;
    TPoint EditPos;
    int32_t NumRows = 0;
    int32_t DesiredHeight = 0;

    TagGeometryRefs Refs() {
        return {Lefts,         Rights,          Widths, Tops,    Bottoms, CloseBtnLefts, CloseBtnTops,
                CloseBtnWidth, ActualTagHeight, Shrunk, EditPos, NumRows, DesiredHeight};
    }
};

/// Lays out params.TagCount tags. Multi-line: rows of TagHeight that wrap when the next tag does
/// not fit. Single-line: one row filling the client height; when it is too long the remove marks
/// are dropped (Shrunk) and, if that is not enough, every tag is capped to an equal share.
/// The arrays are resized to TagCount and reused; nothing else is allocated.
void LayOutTags(const LayoutParams& params, TagWidthSource& widths, const TagGeometryRefs& out);

}  // namespace quoril
