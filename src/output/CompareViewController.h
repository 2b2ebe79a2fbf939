#pragma once

#include "documents/Document.h"
#include "output/LineDiff.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <vector>

class QSplitter;
class ScrollView;
namespace Editor {
class TextView;
}

// Two documents side by side: each side shows its document's text read-only in the editor's font
// and colours, the lines that differ between the two are marked, and scrolling one side brings the
// matching line of the other to its top. A side shows only while it has a document; the documents
// are held weakly, and a side whose document goes empties, as does one whose text is longer than
// maximumLength (with an alert saying so). The divider stays in the middle.
class CompareViewController final : public ViewController {
    Q_OBJECT

public:
    // The mark of a differing line: amber (deep on a dark background) a third of the way over the
    // theme's background, so the theme's text stays readable on it.
    static QColor differenceColor(const QColor &background);
    // The longest text a side compares, in UTF-16 units: each side is read as one string.
    static constexpr qint64 maximumLength = qint64(1) << 27;

    CompareViewController();
    ~CompareViewController() override;

    Editor::TextView *textViewA() const { return m_textViewA; }
    Editor::TextView *textViewB() const { return m_textViewB; }
    ScrollView *scrollViewA() const;
    ScrollView *scrollViewB() const;

    Documents::Document *documentA() const { return m_documentA; }
    Documents::Document *documentB() const { return m_documentB; }
    void setDocumentA(Documents::Document *document);
    void setDocumentB(Documents::Document *document);

    // Reads both documents' texts again and marks their differences.
    void refresh();
    const LineDiff &lineDiff() const { return m_diff; }

Q_SIGNALS:
    // A side's document went away (the side is empty now).
    void documentGone();

protected:
    void loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setDocument(QPointer<Documents::Document> &slot, Documents::Document *document);
    void refuseTooLong();
    void showSides();
    // Brings the line of `to` that matches the first line `from` shows to the top of `to`.
    void followScroll(Editor::TextView *from, Editor::TextView *to);

    QSplitter *m_splitter = nullptr;
    Editor::TextView *m_textViewA = nullptr;
    Editor::TextView *m_textViewB = nullptr;
    QPointer<Documents::Document> m_documentA;
    QPointer<Documents::Document> m_documentB;
    LineDiff m_diff;
    // The first character of every line of each side's text.
    std::vector<qint64> m_lineStartsA;
    std::vector<qint64> m_lineStartsB;
    bool m_following = false;
};
