/*
 * Gives Qt widgets a fixed object name at construction, so that a style sheet can address them
 * without each caller naming them. Every constructor forwards its arguments to the base and sets
 * the name afterwards; the classes with scroll bars or a tab bar name those parts too. No other
 * behaviour is added, and the names must agree with the selectors in the style sheet.
 */
#pragma once

#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

#include <utility>

namespace kelva::widgets {

// Thin subclasses that behave exactly like their Qt base and only carry fixed object
// names, the hooks by which qssfiles/style.qss styles them. Each takes the constructor
// arguments of its base; a caller may rename the widget afterwards.

class MessageBox : public QMessageBox
{
    Q_OBJECT
public:
    // Pass nullptr, not 0, for a missing parent: a forwarded 0 arrives as an int and no longer
    // converts to a pointer. The boxes built in messagebox.cpp are plain QMessageBox objects and
    // do not bear this name.
    template <typename... Args>
    explicit MessageBox(Args &&...args)
        : QMessageBox(std::forward<Args>(args)...)
    {
        setObjectName(QStringLiteral("widgetMessageBox"));
    }
};

class Label : public QLabel
{
    Q_OBJECT
public:
    template <typename... Args>
    explicit Label(Args &&...args)
        : QLabel(std::forward<Args>(args)...)
    {
        setObjectName(QStringLiteral("widgetLabel"));
    }
};

// Differs from Label in its object name alone, which lets the style sheet give the two different
// looks.
class WhiteLabel : public QLabel
{
    Q_OBJECT
public:
    template <typename... Args>
    explicit WhiteLabel(Args &&...args)
        : QLabel(std::forward<Args>(args)...)
    {
        setObjectName(QStringLiteral("widgetWhiteLabel"));
    }
};

class PushButton : public QPushButton
{
    Q_OBJECT
public:
    // A braced list cannot be deduced as a forwarded argument, so callers have to spell out the
    // type, such as QIcon().
    template <typename... Args>
    explicit PushButton(Args &&...args)
        : QPushButton(std::forward<Args>(args)...)
    {
        setObjectName(QStringLiteral("widgetPushButton"));
    }
};

class RadioButton : public QRadioButton
{
    Q_OBJECT
public:
    template <typename... Args>
    explicit RadioButton(Args &&...args)
        : QRadioButton(std::forward<Args>(args)...)
    {
        setObjectName(QStringLiteral("widgetRadioButton"));
    }
};

class ListWidget : public QListWidget
{
    Q_OBJECT
public:
    template <typename... Args>
    explicit ListWidget(Args &&...args)
        : QListWidget(std::forward<Args>(args)...)
    {
        setObjectName(QStringLiteral("widgetListWidget"));
        // The base constructor has already created both bars. The names belong to these two
        // objects: a bar put in later with setVerticalScrollBar() would have to be named again.
        verticalScrollBar()->setObjectName(QStringLiteral("widgetVerticalScrollBar"));
        horizontalScrollBar()->setObjectName(QStringLiteral("widgetHorizontalScrollBar"));
    }
};

class TabWidget : public QTabWidget
{
    Q_OBJECT
public:
    template <typename... Args>
    explicit TabWidget(Args &&...args)
        : QTabWidget(std::forward<Args>(args)...)
    {
        setObjectName(QStringLiteral("widgetTabWidget"));
        // The tab bar is a separate child widget, so a selector on the tab widget's own name does
        // not select it.
        tabBar()->setObjectName(QStringLiteral("widgetTabBar"));
    }
};

class TextEdit : public QTextEdit
{
    Q_OBJECT
public:
    template <typename... Args>
    explicit TextEdit(Args &&...args)
        : QTextEdit(std::forward<Args>(args)...)
    {
        setObjectName(QStringLiteral("widgetTextEdit"));
        // These names differ from the list widget's, so the bars of the two can be styled apart.
        verticalScrollBar()->setObjectName(QStringLiteral("widgetTextEditScrollBarV"));
        horizontalScrollBar()->setObjectName(QStringLiteral("widgetTextEditScrollBarH"));
    }
};

} // namespace kelva::widgets
