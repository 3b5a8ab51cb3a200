/*
 * Checks when DeleteOnceDone deletes a dialog handed to it through watch() or drop(). Each data
 * row carries a function that takes a new dialog through one course of events; the test body runs
 * it, delivers pending deletions and then looks at a QPointer to the dialog. A picture parked in
 * QPixmapCache shows whether the cache was emptied along with the window.
 */
#include "widgets/deleteoncedone.h"

#include <QDialog>
#include <QPixmap>
#include <QPixmapCache>
#include <QPointer>
#include <QtTest>

#include <functional>

using kelva::widgets::DeleteOnceDone;

using Steps = std::function<void(QDialog *, DeleteOnceDone &)>;
Q_DECLARE_METATYPE(Steps)

class TestDeleteOnceDone : public QObject
{
    Q_OBJECT
private slots:
    void windowGoesOnceDone_data()
    {
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("shown, then hidden") << Steps([](QDialog *w, DeleteOnceDone &d) {
            d.watch(w);
            w->show();
            w->hide();
        }) << true;
        QTest::newRow("closed") << Steps([](QDialog *w, DeleteOnceDone &d) {
            d.watch(w);
            w->show();
            w->close();
        }) << true;
        QTest::newRow("on screen when watched, then hidden")
            << Steps([](QDialog *w, DeleteOnceDone &d) {
                   w->show();
                   // The dialog is already visible here, so no show event follows watch() and the
                   // deletion on hide cannot rest on having seen one.
                   d.watch(w);
                   w->hide();
               })
            << true;
        QTest::newRow("dropped") << Steps([](QDialog *w, DeleteOnceDone &d) { d.drop(w); }) << true;
        // As a change of window flags may do before the window was ever shown.
        QTest::newRow("hidden before it is shown") << Steps([](QDialog *w, DeleteOnceDone &d) {
            d.watch(w);
            QHideEvent hide;
            QCoreApplication::sendEvent(w, &hide);
        }) << false;
        QTest::newRow("still on screen") << Steps([](QDialog *w, DeleteOnceDone &d) {
            d.watch(w);
            w->show();
        }) << false;
    }

    void windowGoesOnceDone()
    {
        QFETCH(Steps, steps);
        QFETCH(bool, deleted);
        DeleteOnceDone done;
        QPointer<QDialog> window = new QDialog;
        QPixmap picture(64, 64);
        picture.fill(Qt::red);
        const QString key = QStringLiteral("picture no one shows");
        QPixmapCache::insert(key, picture);
        // Drops the test's own reference, so that the cache is the picture's only holder.
        picture = QPixmap();

        steps(window, done);
        // A deletion put off with deleteLater() waits as a posted event, which processEvents() may
        // leave queued outside a running event loop, so it is sent by type.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();

        QCOMPARE(window.isNull(), deleted);
        // What the window's pictures left in Qt's cache goes with it.
        QPixmap found;
        QCOMPARE(QPixmapCache::find(key, &found), !deleted);
        // Null in the rows where the dialog is gone, which delete accepts; in the others this
        // frees the survivor.
        delete window;
    }
};

QTEST_MAIN(TestDeleteOnceDone)
#include "tst_deleteoncedone.moc"
