#pragma once

#include <QMainWindow>
#include <QString>

class QPlainTextEdit;

namespace kelva::flowchart {

// The flowchart window of one program text: a top-level window, built unshown. While it
// is built it shows a modal loading box for a second and reads the program; isExcept then
// tells whether the chart could not be made (the window's status bar says so too).
//
// This first form checks that the program parses and lists it; the drawn chart comes with
// the flowchart converter.
class FlowchartMaker : public QMainWindow
{
    Q_OBJECT
public:
    explicit FlowchartMaker(const QString &source, QWidget *parent = nullptr);

    bool isExcept = false;

    // How long the loading box stays.
    static constexpr int kLoadingMs = 1000;

private:
    void showLoadingBox();

    QPlainTextEdit *m_view = nullptr;
};

} // namespace kelva::flowchart
