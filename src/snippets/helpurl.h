#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace kelva::snippets {

// The page of help id "<file>#<anchor>" in the help folder, scrolled to the anchor: the
// text between the first and the second "#" (no fragment without a "#"). Ids that lead
// outside the help folder, by "..", an absolute path or a symbolic link, give nothing.
std::optional<QUrl> helpPageUrl(const QString &helpFolder, const QString &helpId);

// True for a local file URL inside the help folder (the folder itself included).
bool isInsideHelpFolder(const QString &helpFolder, const QUrl &url);

} // namespace kelva::snippets
