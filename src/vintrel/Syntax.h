#pragma once

#include "platform/text/TextViewDelegate.h"
#include "vintrel/SyntaxProperties.h"
#include "vintrel/SyntaxType.h"

#include <QObject>
#include <memory>

class SyntaxPrintClient;
class TextStorageBase;
class TextView;

// Colours one text view: the colours are temporary foreground colour attributes on the view's
// layout manager, one per colour run of the colouring engine. Only a window of paragraphs around
// what is visible carries colours (everything, while a whole document was asked for), and the
// engine colours only as far as that window's end: opening or scrolling a text colours the
// paragraphs above what is shown (their states are needed) back to the nearest checkpoint, which a
// long text gets from worker threads once it is in, and nothing below it. That work runs in slices
// of a few milliseconds per turn of the main loop, so typing goes on meanwhile, and a slice colours
// towards wherever the view is by then. An edit recolours its paragraphs in the next turn. It also paints the
// current-line highlight and follows the View menu's switches and the colour settings. Main thread; it must
// be the delegate of its view for the highlight to follow the selection.
class Syntax : public QObject, public TextViewDelegate, public SyntaxPropertyProtocol {
    Q_OBJECT

public:
    // The colouring done in one call or turn ends after this many milliseconds (a short text's
    // window is always coloured at once); the rest follows in later turns.
    static constexpr int sliceMilliseconds = 2;
    // Paragraphs whose colours are put on the layout manager in one call or turn.
    static constexpr int applyBudget = 5000;

    // The plain type colours nothing; a null view makes an object that does nothing.
    Syntax(SyntaxType type, TextView *textView);
    ~Syntax() override;

    // Colours what is visible now, as far as one slice goes, and the rest of the window in later
    // turns. `withChangedText` paints the window again, and also colours the text afresh unless a
    // followed storage reported its edits; `wholeDocument` colours every paragraph, not only a
    // window, until a later call without it.
    void recolorPage(bool withChangedText, bool wholeDocument = false);
    // Follows the processed edits of `storage`, which must be the one the view shows; idempotent.
    void registerTextStorageObservers(TextStorageBase *storage);

    // While false, edits that change only attributes are ignored (folding changes them over large
    // ranges); edits of characters are always followed.
    bool editTrackingEnabled() const;
    void setEditTrackingEnabled(bool enabled);

    // Held weakly: a QObject implementing SyntaxPrintClient, told when a colouring that went on
    // after recolorPage returned has finished.
    SyntaxPrintClient *printClient() const;
    void setPrintClient(QObject *client);

    QString commentString() const override;
    QString functionPattern() const override;
    QString functionStripString() const override;
    CodeMaskRules codeMaskRules() const override;

    void textViewDidChangeSelection(TextView *view, Range oldSelectedRange) override;

protected:
    // `followsViewMenu` false: colours whatever the View menu's switches say and paints no
    // current-line highlight.
    Syntax(SyntaxType type, TextView *textView, bool followsViewMenu);

private:
    struct Private;

    void observeSettings();
    bool coloringEnabled() const;
    void textStorageDidProcessEditing();
    void scheduleStep();
    void deferredStep();
    bool continueColoring();
    bool colorStep();
    void removeAllColors();

    std::unique_ptr<Private> d;
};
