#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kelva::chatpanel {

// The text side of the chat balloons: filling a balloon template, the two escapes and the
// letter count the panel's limits use. Pure functions; any thread.

// The template filled the way the balloon files are written: "{0}", "{1}" take the values
// by position, "{}" takes the next one, "{{" and "}}" are literal braces. Values are not
// read again. A placeholder beyond the values, a name or format spec inside the braces,
// a mix of "{}" with numbered fields or a lone brace gives no text and the reason in
// `error`.
std::optional<QString> formatTemplate(const QString &pattern, const QStringList &values,
                                      QString *error = nullptr);

// The light escape of a balloon text: a quoted "<" or "<=" becomes "&lt;"; for the
// learner's text (isUser) every other "<" as well. The robot's own markup passes.
QString htmlCharacterControl(QString words, bool isUser = false);

// All five HTML special characters replaced by entities, an entity already in the
// text included.
QString control(const QString &text);

// Every run of emoji outside tags wrapped in a span that draws it from the colour emoji font. For a
// text that is already escaped (the span is markup).
QString colourEmoji(const QString &html);

// The length in Unicode characters (an emoji is one, not two UTF-16 units).
int letterCount(const QString &text);

// A template file read as UTF-8 with undecodable bytes dropped; none when it cannot be
// opened, with the reason in `error`.
std::optional<QString> readTemplateFile(const QString &path, QString *error = nullptr);

} // namespace kelva::chatpanel
