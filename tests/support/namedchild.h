#pragma once

// Reaching a window's parts from a test: the windows keep their widgets to themselves, so
// a test finds the one it presses or reads by its type and object name, as a style sheet
// names it.

#include <QList>
#include <QObject>
#include <QString>
#include <QtGlobal>

namespace kelva::test {

// The one descendant of `root` of type T whose object name is `name`. Stops the test with
// a message when there is none or more than one, so that a renamed or doubled widget
// fails as itself and not as a null pointer further on.
template <typename T>
T *namedChild(const QObject &root, const QString &name)
{
    const QList<T *> found = root.findChildren<T *>(name);
    if (found.size() != 1)
        qFatal("%d objects of type %s named \"%s\" under %s, not one", int(found.size()),
               T::staticMetaObject.className(), qPrintable(name), root.metaObject()->className());
    return found.first();
}

} // namespace kelva::test
