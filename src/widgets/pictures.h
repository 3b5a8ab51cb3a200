#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace kelva::widgets {

// A picture decoded no larger than it is shown: a side of at most `maxSide` pixels, the
// proportions kept, smoothly scaled. Many shipped pictures are far larger than where they
// appear, and a decoded picture costs four bytes a pixel for as long as it is shown. Kept
// once per file and size for the whole run.
QPixmap picture(const QString &path, int maxSide);

// An icon of such a picture that reads its file only when it is first drawn: the icons
// of a window that is not shown yet cost nothing.
QIcon pictureIcon(const QString &path, int maxSide);

} // namespace kelva::widgets
