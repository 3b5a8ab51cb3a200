// A help link in a chat balloon opens the snippet help dialog, run modally.
#include "chatpanel/ucchatbotview.h"
#include "panelfixture.h"
#include "support/fixturesettings.h"
#include "support/modalanswer.h"

#include <QApplication>
#include <QDialog>
#include <QtTest>

using kelva::chatpanel::UcChatBotView;

class TestHelpLink : public QObject
{
    Q_OBJECT

private slots:
    void linkOpensTheHelpDialogModally();
};

void TestHelpLink::linkOpensTheHelpDialogModally()
{
    kelva::test::ProgramFolder folder;
    const kelva::test::FixtureSettings settings;
    kelva::test::RecordingTones tones;
    kelva::chatpanel::PanelServices services;
    // The panel gets a bare pointer, so tones is declared before it and is destroyed after it.
    services.tones = &tones;
    // Each pause runs its step at once, so no timer has to be waited for.
    services.pause = [](QObject *, int, std::function<void()> step) { step(); };
    UcChatBotView panel(settings, nullptr, services);

    // Both flags start at the opposite of what is expected, so the test fails if no dialog comes
    // up.
    bool modal = false;
    bool contextHelp = true;
    QSize minimum;
    QString title;
    // The handler has to be in place before the click, because a modal dialog holds up the call
    // that opens it. Closing the window is what lets that call return.
    kelva::widgets::testing::onNextModal([&](QWidget *window) {
        modal = window->isModal();
        contextHelp = window->windowFlags().testFlag(Qt::WindowContextHelpButtonHint);
        minimum = window->minimumSize();
        title = window->windowTitle();
        window->close();
    });
    // %23 is an encoded "#", so QUrl takes the anchor as part of the path, not as a fragment.
    panel.HelpLinkClicked(QUrl(QStringLiteral("print.html%23print")));
    QVERIFY(modal);
    QVERIFY(!contextHelp);
    QCOMPARE(minimum, QSize(800, 500));
    QCOMPARE(title, QStringLiteral("Yardım Menüsü"));
}

int main(int argc, char **argv)
{
    // Help pages are web views, which share one GL context and cannot sandbox as root.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    TestHelpLink test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_helplink_display.moc"
