// quoril::TagFieldView: the tags of a Qt Quick TagField, drawn by QPainter from the engine's
// layout, with the TextInput the user types into placed where the layout leaves room for it.
// TagField.qml wraps it in a Qt Quick Controls Control, which gives it the style's palette.
#pragma once

#include "engine/TagDrag.h"
#include "engine/TagEntry.h"
#include "engine/TagLayoutCache.h"
#include "engine/TagList.h"
#include "TagFieldAccessible.h"
#include "qtgui/FontTextMeasure.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QKeyEvent;

namespace quoril {

/// A refusal of the engine's numbered from 0, as TagFieldView::RejectReason numbers it.
constexpr int RefusalNumber(AcceptResult refusal) { return static_cast<int>(refusal) - 1; }

/// The item under TagField: the list, the rules of typing, the layout, the drag and the
/// keyboard's mark come from the engine; this item feeds it Qt Quick's events and draws what it
/// laid out. Only the rows in view are drawn, so that a frame costs the same with ten tags or
/// sixty thousand.
///
/// The user types into `editor` (a TextInput the QML side provides: the input method, the cursor
/// and the selection are its own); Enter or a delimiter key ends the tag by the rules of typing,
/// Backspace in the empty editor removes the last tag, Left or Home there puts the keyboard's
/// mark on a tag (Delete or Backspace removes the marked tag, Right past the last, End and Escape
/// go back). A click on a tag's remove mark removes it, a press on a tag dragged elsewhere moves
/// it there. Ctrl+C with nothing selected in the editor copies the tags as comma-delimited text,
/// and a paste that holds a delimiter or a line break adds its pieces by the rules of typing.
/// With `mirrored` the field is drawn right to left.
class TagFieldView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList tags READ tags WRITE setTags NOTIFY tagsChanged)
    Q_PROPERTY(int count READ count NOTIFY tagsChanged)
    Q_PROPERTY(bool readOnly READ readOnly WRITE setReadOnly NOTIFY readOnlyChanged)
    Q_PROPERTY(int maximumTagCount READ maximumTagCount WRITE setMaximumTagCount NOTIFY maximumTagCountChanged)
    Q_PROPERTY(int maximumTagLength READ maximumTagLength WRITE setMaximumTagLength NOTIFY maximumTagLengthChanged)
    Q_PROPERTY(bool duplicatesEnabled READ duplicatesEnabled WRITE setDuplicatesEnabled NOTIFY duplicatesEnabledChanged)
    Q_PROPERTY(bool trimInput READ trimInput WRITE setTrimInput NOTIFY trimInputChanged)
    Q_PROPERTY(Delimiters delimiters READ delimiters WRITE setDelimiters NOTIFY delimitersChanged)
    Q_PROPERTY(QQuickItem* editor READ editor WRITE setEditor NOTIFY editorChanged)
    Q_PROPERTY(bool mirrored READ mirrored WRITE setMirrored NOTIFY mirroredChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(int spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)
    Q_PROPERTY(int tagHeight READ tagHeight WRITE setTagHeight NOTIFY tagHeightChanged)
    Q_PROPERTY(QColor tagColor READ tagColor WRITE setTagColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor tagBorderColor READ tagBorderColor WRITE setTagBorderColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor tagTextColor READ tagTextColor WRITE setTagTextColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor markColor READ markColor WRITE setMarkColor NOTIFY colorsChanged)
    Q_PROPERTY(int markedIndex READ markedIndex NOTIFY markedIndexChanged)
    Q_PROPERTY(int contentHeight READ contentHeight NOTIFY contentHeightChanged)

public:
    /// The keys that end a tag besides Enter, as TagEdit names them.
    enum Delimiter {
        NoDelimiter = 0x0,
        Space = 0x1,
        Comma = 0x2,
        Semicolon = 0x4,
        AllDelimiters = Space | Comma | Semicolon,
    };
    Q_DECLARE_FLAGS(Delimiters, Delimiter)
    Q_FLAG(Delimiters)

    /// Why a text the user typed or pasted did not become a tag (tagRejected), named as TagEdit
    /// names it: the engine's refusals, numbered from 0.
    enum RejectReason {
        EmptyTag = RefusalNumber(AcceptResult::RefusedEmpty),
        DuplicateTag = RefusalNumber(AcceptResult::RefusedDuplicate),
        TagLimitReached = RefusalNumber(AcceptResult::RefusedFull),
        TagTooLong = RefusalNumber(AcceptResult::RefusedTooLong),
        InvalidTag = RefusalNumber(AcceptResult::RefusedInvalid),
        UnknownTag = RefusalNumber(AcceptResult::RefusedUnknown),
    };
    Q_ENUM(RejectReason)

    explicit TagFieldView(QQuickItem* parent = nullptr);
    ~TagFieldView() override;

    /// The tags in their order; reading costs nothing (kept beside the list change by change).
    QStringList tags() const { return mirror_; }
    /// Replaces the tags as the program's own list: no limit, no duplicate test, no trimming.
    void setTags(const QStringList& tags);
    int count() const;

    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly);
    /// The most tags the user may type or paste; 0: no limit.
    int maximumTagCount() const;
    void setMaximumTagCount(int count);
    /// The most UTF-16 code units a typed or pasted tag may have after trimming; 0: no limit.
    int maximumTagLength() const;
    void setMaximumTagLength(int length);
    bool duplicatesEnabled() const;
    void setDuplicatesEnabled(bool enabled);
    bool trimInput() const;
    void setTrimInput(bool trim);
    Delimiters delimiters() const { return delimiters_; }
    void setDelimiters(Delimiters delimiters);

    /// The TextInput the user types into; the item places it and takes its keys first.
    QQuickItem* editor() const { return editor_; }
    void setEditor(QQuickItem* editor);
    bool mirrored() const { return mirrored_; }
    void setMirrored(bool mirrored);
    QFont font() const { return font_; }
    void setFont(const QFont& font);
    int spacing() const { return spacing_; }
    void setSpacing(int spacing);
    /// The height of a tag box; 0: a little taller than a line of the font.
    int tagHeight() const { return tagHeight_; }
    void setTagHeight(int height);
    QColor tagColor() const { return tagColor_; }
    void setTagColor(const QColor& color);
    QColor tagBorderColor() const { return tagBorderColor_; }
    void setTagBorderColor(const QColor& color);
    QColor tagTextColor() const { return tagTextColor_; }
    void setTagTextColor(const QColor& color);
    /// The colour of the keyboard's mark and of a dragged tag's drop place.
    QColor markColor() const { return markColor_; }
    void setMarkColor(const QColor& color);

    /// The tag the keyboard marks, or -1.
    int markedIndex() const { return marked_; }
    /// The height every row and the editor's row need at the item's width.
    int contentHeight() const;

    /// Appends a tag on the terms of typing (trimmed, no duplicate, under maximumTagCount); the
    /// length is the user's rule and does not apply. False when it was not added.
    Q_INVOKABLE bool addTag(const QString& tag);
    /// Removes the tag at index; an index outside the list does nothing.
    Q_INVOKABLE void removeTag(int index);
    /// Moves the tag at `from` so that it ends at index `to`; indexes outside the list do nothing.
    Q_INVOKABLE void moveTag(int from, int to);
    /// The tag at a point of the item, or -1.
    Q_INVOKABLE int tagAt(qreal x, qreal y) const;
    /// Where tag index is drawn, in the item's coordinates; empty outside the list.
    Q_INVOKABLE QRectF tagRect(int index) const;
    /// Where tag index's remove mark is drawn; empty when the tags show no marks.
    Q_INVOKABLE QRectF removeMarkRect(int index) const;
    /// The tags to the clipboard as comma-delimited text.
    Q_INVOKABLE void copy() const;
    /// The clipboard's text added as the user's pasted input (unless readOnly).
    Q_INVOKABLE void paste();

    void paint(QPainter* painter) override;

signals:
    void tagsChanged();
    void tagAdded(const QString& tag);
    void tagRemoved(const QString& tag);
    void tagMoved(int from, int to);
    void tagClicked(int index);
    void tagRejected(const QString& text, quoril::TagFieldView::RejectReason reason);
    void readOnlyChanged();
    void maximumTagCountChanged();
    void maximumTagLengthChanged();
    void duplicatesEnabledChanged();
    void trimInputChanged();
    void delimitersChanged();
    void editorChanged();
    void mirroredChanged();
    void fontChanged();
    void spacingChanged();
    void tagHeightChanged();
    void colorsChanged();
    void markedIndexChanged();
    void contentHeightChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void wheelEvent(QWheelEvent* event) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    friend class AccessibleTagField;
    friend class TagFieldTags;

    void SetColor(QColor& slot, const QColor& color);

    // Assistive technology (TagFieldAccessible.cpp): the source of the item's accessible list,
    // none once the item is being destroyed.
    static AccessibleTagSource* AccessibleSourceOf(QObject* object);

    // The list (TagFieldList.cpp)
    void ListChanged();
    void ReplayChange();
    void Reject(const std::u16string& text, AcceptResult reason);
    void TellRefusals(const PasteResult& result);

    // Keys and the clipboard (TagFieldInput.cpp)
    bool EditorKeyPress(QKeyEvent* event);
    bool Accept();
    bool PasteIntoEditor();
    /// Puts the keyboard's mark on tag index (-1: none), telling assistive technology unless `tell` is false.
    void MarkTag(int index, bool tell = true);
    /// Keeps the mark on its tag after a change, or on a neighbour; true when it went to another tag.
    bool FollowMark();
    bool KeyOfTheMark(QKeyEvent* event, int marked);
    void RemoveTagAsUser(int index);
    QString EditorText() const;
    void SetEditorText(const QString& text);

    // Geometry (TagFieldGeometry.cpp)
    LayoutParams Params() const;
    int EffectiveTagHeight() const;
    int EditorHeight() const;
    void Relayout();
    void PlaceEditor();
    void ScrollTo(int y);
    void ScrollEditorIntoView();
    size_t LaidOutCount() const;
    const TagGeometry& Geometry() const { return layout_.Geometry(); }
    QRectF Shown(int64_t x, int64_t y, int64_t width, int64_t height) const;
    QPoint ContentPoint(const QPointF& point) const;
    THitCode HitAt(const QPointF& point) const;

    TagList list_;
    TagEntry entry_{list_};
    TagLayoutCache layout_;
    std::unique_ptr<FontTextMeasure> measure_;
    TagDrag drag_;
    int dropIndex_ = -1;

    QStringList mirror_;
    uint64_t mirrorRevision_ = 0;
    int marked_ = -1;
    uint64_t markRevision_ = 0;

    QPointer<QQuickItem> editor_;
    bool readOnly_ = false;
    bool mirrored_ = false;
    Delimiters delimiters_ = AllDelimiters;
    QFont font_;
    int spacing_ = 4;
    int tagHeight_ = 0;
    int scrollY_ = 0;
    int contentHeight_ = 0;
    QColor tagColor_{0x30, 0x8c, 0xc6};
    QColor tagBorderColor_{0x26, 0x70, 0x9e};
    QColor tagTextColor_{Qt::white};
    QColor markColor_{Qt::black};

    TagFieldTags accessibleTags_{*this};
    bool destroying_ = false;
};

}  // namespace quoril

Q_DECLARE_OPERATORS_FOR_FLAGS(quoril::TagFieldView::Delimiters)
