#pragma once

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QsciScintilla;

namespace kelva::config {
class Settings;
}

namespace kelva::files {

// The find and replace dialog: a "Bul" page and a "Değiştir" page over one editor, fixed
// for the dialog's life. It is a top-level window of its own that does not block the main
// window: the learner goes on typing and the dialog follows the editor's selection.
//
// Every search goes through QScintilla's findFirst. The two pages keep the same
// direction, case setting and (on a page change) search text; both find buttons and both
// search fields always show the outcome of the last search. Replace all is one undo step
// and always ends. The dialog closes itself when its editor is destroyed or leaves the
// editor tabs. Escape does not close it; the title bar's close button does. GUI thread only.
class FindReplaceDialog : public QDialog
{
    Q_OBJECT

public:
    // Builds the dialog over `textPad` and shows it, centred on the screen. `tabs`, when
    // given, is watched so that the dialog closes once the editor is no longer in it.
    // `font`: the interface font (the settings' editor font and size); the outcome boxes
    // are in the font of `settings`, which outlive the dialog.
    FindReplaceDialog(const config::Settings &settings, QWidget *mainWindow, QsciScintilla *textPad,
                      QTabWidget *tabs = nullptr, const QFont &font = QFont());

    // The top-left corner that centres a dialog of `dialog` size on a `screen` size.
    static QPoint centredCorner(const QSize &screen, const QSize &dialog);

    // The search state.
    bool isFind = false;
    bool firstSearch = true;
    int line = -1;
    int index = -1;

    QTabWidget *tabWidget = nullptr;
    QWidget *findDialog = nullptr;
    QWidget *replaceDialog = nullptr;

    QLineEdit *find_findText = nullptr;
    QPushButton *find_findButton = nullptr;
    QRadioButton *find_downButton = nullptr;
    QRadioButton *find_upButton = nullptr;
    QCheckBox *find_matchCase = nullptr;
    QLabel *find_labelSearch = nullptr;
    QLabel *find_labelDirect = nullptr;

    QPushButton *replace_findButton = nullptr;
    QLabel *replace_labelDirect = nullptr;
    QLabel *replace_labelSearch = nullptr;
    QLineEdit *replace_findText = nullptr;
    QRadioButton *replace_upButton = nullptr;
    QRadioButton *replace_downButton = nullptr;
    QCheckBox *replace_matchCase = nullptr;
    QLineEdit *replace_replaceText = nullptr;
    QLabel *replace_labelReplace = nullptr;
    QPushButton *replaceButton = nullptr;
    QPushButton *replaceAllButton = nullptr;

    // The handlers, as the controls call them.
    void tabWidgetChanged(int index);
    void btnstate(QRadioButton *btn);
    void find_btnClick();
    void replace_findbtnClick();
    void replace_btnClick();
    void replaceAll_btnClick();
    void findTextChange();
    void textPadClicked();
    void messageBoxShow(int i, const QString &find_text, const QString &replace_text);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void initUI(const QFont &font);
    void buildFindPage(const QFont &font);
    void buildReplacePage(const QFont &font);
    void connectSignals();
    void retranslateUi();
    void center();

    bool down() const;
    bool caseFlag() const;
    void findOnPage(QLineEdit *field);
    void setOutcome(bool notFound);
    bool selectionIsSearchText(const QString &text, bool cs) const;
    void replaceSelection(const QString &replacement);
    void closeWhenEditorLeft();

    const config::Settings &m_settings;
    QWidget *m_mainWindow;
    QPointer<QsciScintilla> m_textPad;
    QPointer<QTabWidget> m_tabs;
};

} // namespace kelva::files
