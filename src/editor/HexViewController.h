#pragma once

#include "editor/DocumentViewer.h"
#include "platform/core/Range.h"
#include "platform/ui/ViewController.h"

#include <QByteArray>
#include <QPointer>
#include <QString>

class BasicTextView;
class TextSnapshot;

// The hex view of an editor pane: the output of `hexdump -C` for its document's text (the
// selected text when there is a selection) as UTF-8, made once when the view appears. The dump
// runs off the main thread on a private temporary copy (mode 0600, removed whatever happens) of
// at most dumpLimit bytes; a longer text is cut there and the view says so, and a dump that
// cannot be made shows why.
class HexViewController final : public ViewController, public DocumentViewer {
    Q_OBJECT
public:
    // 1 MiB of text makes about 4.5 MB of dump, which the view shows at once.
    static constexpr qint64 dumpLimit = 1024 * 1024;

    explicit HexViewController(QObject *parent = nullptr);

    // Loads the view on first use.
    BasicTextView *textView();

    Documents::Document *document() const;
    void setDocument(Documents::Document *document) override;

    // The first dumpLimit bytes of `range` of the text in UTF-8; `cut` tells whether the text
    // holds more. Any thread.
    static QByteArray dumpInput(const TextSnapshot &text, Range range, bool *cut);
    // What the view shows for that input: the dump, with a last line when the input was cut, or a
    // line saying why there is none. Blocks until the program has ended; any thread.
    static QString dump(const QByteArray &input, bool cut);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear() override;

private:
    QPointer<BasicTextView> m_textView;
    QPointer<Documents::Document> m_document;
};
