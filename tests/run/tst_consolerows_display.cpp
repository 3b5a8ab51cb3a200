#include "chatpanel/ucchatbotview.h"
#include "mainwindow/mainwindow.h"
#include "run/errorconsole.h"
#include "runtestkit.h"
#include "support/fixturesettings.h"
#include "support/namedchild.h"
#include "support/testenv.h"

#include <QAction>
#include <QSplitter>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace kelva::run;

// In the real window: a wrapped explanation in the console keeps showing its whole text
// when its column gets narrower or wider after the fill.
class TestConsoleRows : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_folder = std::make_unique<kelva::test::ProgramFolder>();
        QVERIFY(kelva::runtest::installErrorTexts(m_folder->path()));
        m_settings = std::make_unique<kelva::test::FixtureSettings>();
        m_window = std::make_unique<kelva::mainwindow::MainWindow>(*m_settings);
        m_window->resize(1500, 800);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        kelva::test::namedChild<QSplitter>(*m_window, "splitterV")->setSizes({500, 214});
    }
    void cleanup()
    {
        m_window.reset();
        m_folder.reset();
    }

    void rowsRefitWhenTheColumnsChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("chat panel opens") << "chat";
        QTest::newRow("window narrows") << "window";
        QTest::newRow("splitter moves") << "splitter";
    }
    void rowsRefitWhenTheColumnsChange()
    {
        QFETCH(QString, change);
        QTableWidget *table = console()->tableWidget;
        Diagnostic record;
        record.file = "/home/ogrenci/liste.py";
        record.severity = Severity::RuntimeError;
        record.message =
            QString("Bu satırda listenin uzunluğunun bir fazlası olan bir sıra numarası "
                    "kullanıldı; listenin son elemanının sıra numarası uzunluğunun bir "
                    "eksiğidir. ")
                .repeated(2);
        record.range = {{3, 0}, {3, 0}};
        console()->add(makeDiagnosticList({record}), nullptr, false);
        QCOMPARE(table->rowCount(), 1);
        const int before = table->rowHeight(0);
        // A row shows its whole text when fitting it afresh at the current widths would
        // not change its height.
        const auto fitted = [table] {
            const int height = table->rowHeight(0);
            table->resizeRowToContents(0);
            return table->rowHeight(0) == height;
        };
        const QList<int> sizes = panels()->sizes();

        if (change == "chat") {
            QVERIFY(!chatPanel()->isVisible());
            m_window->command("chatPanel")->trigger();
            QVERIFY(chatPanel()->isVisible());
        } else if (change == "window") {
            m_window->resize(1250, 800); // its narrowest
        } else {
            // The snippet menu beside the editor widens.
            QList<int> wider = sizes;
            wider[0] += 350;
            wider[1] -= 350;
            panels()->setSizes(wider);
        }
        // Narrower column, more lines: the row grows to show them all.
        QTRY_VERIFY(table->rowHeight(0) > before);
        QVERIFY(fitted());

        // And shrinks back when the width returns.
        if (change == "chat")
            m_window->command("chatPanel")->trigger();
        else if (change == "window")
            m_window->resize(1500, 800);
        else
            panels()->setSizes(sizes);
        QTRY_COMPARE(table->rowHeight(0), before);
    }

private:
    ErrorConsole *console() const
    {
        return kelva::test::namedChild<ErrorConsole>(*m_window, "errorConsole");
    }
    // The panels side by side: snippet menu, editor and console, robot, chat.
    QSplitter *panels() const { return kelva::test::namedChild<QSplitter>(*m_window, "splitter"); }
    kelva::chatpanel::UcChatBotView *chatPanel() const
    {
        return kelva::test::namedChild<kelva::chatpanel::UcChatBotView>(*m_window, "Form");
    }

    std::unique_ptr<kelva::test::ProgramFolder> m_folder;
    std::unique_ptr<kelva::test::FixtureSettings> m_settings;
    std::unique_ptr<kelva::mainwindow::MainWindow> m_window;
};

QTEST_MAIN(TestConsoleRows)
#include "tst_consolerows_display.moc"
