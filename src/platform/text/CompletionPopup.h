#pragma once

#include <QListWidget>
#include <QStringList>

// The list of completions shown at the caret of a text view. It never takes the focus: typing
// goes on in the view, which hands it the keys that choose (moveChoice) and asks for the chosen
// word. A click on a word chooses it too.
class CompletionPopup final : public QListWidget {
    Q_OBJECT
public:
    // At most this many rows are shown at once; the rest scroll.
    static constexpr int visibleRows = 10;
    // At most this many words are listed: a longer list is no use to read, and typing narrows it.
    static constexpr int listedWords = 200;

    explicit CompletionPopup(QWidget *textView);

    QStringList words() const;
    // Shows words (the first listedWords of them), the first chosen, with its top left at `below` (global
    // coordinates) or, when the screen has no room there, with its bottom left at `above`.
    void showWords(const QStringList &words, QPoint below, QPoint above);
    // Moves the choice by delta rows, stopping at the first and the last.
    void moveChoice(int delta);
    QString chosenWord() const;

Q_SIGNALS:
    void wordClicked(const QString &word);
};
