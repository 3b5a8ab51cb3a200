#pragma once

#include <QString>

namespace kelva::exam {

// The teacher's question HTML made safe to show: an allow-list of formatting elements
// (text styles, paragraphs and headings, lists, tables, pre/code, line breaks, images)
// with a few harmless attributes each. Everything else goes:
// - script, style, frames, objects, forms and their controls, SVG and MathML are removed
//   with their content;
// - other unknown elements lose their tags and keep their text;
// - event attributes and every attribute not on the list are dropped;
// - links keep their text but no address, so nothing navigates the question page away;
// - an image keeps its source only when it is a Base64 data address of a picture or an
//   address below `mediaBase` (the portal's media address); otherwise it is dropped;
// - a style attribute is kept only when it cannot load anything (no url(), @import,
//   expression() or escapes).
// Text is re-escaped, entities are kept, comments dropped, and every element left open is
// closed at the end, so the question cannot reach into the page around it.
// A question longer than MaxQuestionBytes (in UTF-8) is not cleaned at all: the result
// is then the notice questionTooLargeText() as one paragraph.
QString sanitizeQuestionHtml(const QString &html, const QString &mediaBase = QString());

// The most a question may hold; no teacher's question comes near it.
constexpr int MaxQuestionBytes = 4 * 1024 * 1024;
// What the learner reads in place of a longer question.
QString questionTooLargeText();

// The page's Content-Security-Policy: scripts only with `nonce`, plus the inline image
// handlers func_img0() to func_img<handlerCount - 1>() by their hashes; pictures only as
// data addresses or from `mediaOrigin`; styles inline; nothing else loads or submits.
QString questionPagePolicy(const QString &nonce, int handlerCount, const QString &mediaOrigin);

} // namespace kelva::exam
