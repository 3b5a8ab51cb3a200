#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace kelva::exam {

// The texts and names of an exam that do not need a window: the countdown format, the
// names of the exam log and of an unnamed answer, and the question page.
// Pure functions, callable from any thread.

// Seconds as hours, minutes and seconds joined by ":", each at least two digits
// (a longer number keeps its digits, a negative one its sign without padding).
QString secs_to_minsec(int secs);

// The exam's length in whole minutes from a record's `exam_time` (a number or decimal
// digits in text); nothing when it is missing or not a whole number.
std::optional<int> examMinutes(const QJsonObject &record);

// A portal text made safe as one part of a file name: path separators become "_", so
// the file always lies directly in the folder it is written to, and control characters
// (line breaks included) are removed.
QString fileNamePart(const QString &text);

// The exam log's file name: the exam name, "-", the start time to the millisecond, ".json".
QString examLogFileName(const QString &lesson, const QDateTime &start);

// The file name of an answer that has no file yet: the exam name up to its first ".",
// "_", the date and time, ".py", with every ":" turned into "-".
QString answerFileName(const QString &lesson, const QDateTime &now);

// The question page: the template with "images" replaced by one <img> element per
// image body and "metin" by the red "Soru: " heading and the teacher's question, its
// formatting kept through the allow-list of sanitizeQuestionHtml (pictures below the
// media address of `serverAddress` allowed). Every script element of the template gets
// `nonce`, and the page carries the Content-Security-Policy that lets only those scripts
// and the images' own click handlers run.
QString questionPage(const QString &templ, const QList<QByteArray> &images, const QString &question,
                     const QString &serverAddress, const QString &nonce);

// The address path of one question image: the portal's file name appended as it is.
// Nothing for a name that is empty, holds a control character, or has a "." or ".."
// segment (also percent-encoded), which could reach another address.
std::optional<QString> mediaPath(const QString &fileName);

} // namespace kelva::exam
