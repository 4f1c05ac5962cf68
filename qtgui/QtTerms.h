// The terms the Qt faces and the engine speak in: Qt's strings as the engine's UTF-16 texts, and
// Qt's keys as the keyboard mark's keys. Qt GUI only, shared by the widget and the Qt Quick item.
#pragma once

#include "engine/TagFocus.h"

#include <QString>

#include <string>
#include <string_view>

class QKeyEvent;

namespace quoril {

/// The key as the mark names it, in list order: laid out right to left, Left and Right keep
/// their direction on screen, so each takes the other's step.
Key MarkKeyOf(const QKeyEvent* event, bool rightToLeft);
KeyModifiers MarkModifiersOf(const QKeyEvent* event);

QString ToQString(std::u16string_view text);
std::u16string FromQString(const QString& text);
/// Qt's text as the engine reads it, without a copy: valid while the text is.
std::u16string_view ViewOf(QStringView text);

}  // namespace quoril
