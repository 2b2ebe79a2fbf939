#pragma once

#include "documents/Function.h"
#include "platform/text/TextSnapshot.h"
#include "vintrel/CodeMask.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>
#include <vector>

class BasicTextView;
class Menu;
namespace Documents {
class Document;
}

// A document's function list: the matches of its syntax's function pattern, computed afresh for
// every use. Offered as the items of a menu (parsed off the main thread, then filled on it), as
// moves to the previous or next function from the caret, and as the parse alone. The shared
// instance is the target of every item it makes and holds no state of its own; the set of
// documents being parsed is process-wide and guarded by one lock.
class FunctionsController final : public QObject {
    Q_OBJECT

public:
    using FunctionList = std::vector<Function>;

    // What a parse reads of a document, taken on the main thread in O(1) (the text is a snapshot
    // of the rope), so that the parse itself may run on any thread.
    struct ParseInput {
        // Main thread; none gives the input of no document.
        static ParseInput of(Documents::Document *document);

        // Compared by identity only: the parse never dereferences it.
        Documents::Document *document = nullptr;
        // Follows the document's life (a closed document is released in the next turn); reading
        // whether it is gone is safe on any thread.
        QPointer<Documents::Document> alive;
        bool hasWindowController = false;
        bool hasSyntax = false;
        QString functionPattern;
        QString functionStripString;
        CodeMaskRules codeMaskRules;
        // The text of the document's editor pane; empty without one.
        TextSnapshot text;
        // The version of the pane's text when it was taken: 0 without a pane.
        quint64 textVersion = 0;
    };

    static FunctionsController &shared();

    // No list when the document is being parsed already, when its pattern is not a valid
    // expression, or when it is closed before or while its text is matched; an empty list for no
    // document, no syntax, an empty pattern or no match. In text order, unless `sortAllowed` and the Option
    // key is down: then by name, numbers compared by value. Main thread.
    static std::optional<FunctionList> parseFunctions(Documents::Document *document, bool sortAllowed);
    // The same on values taken earlier; any thread. Linear in the text (the patterns are written
    // so), plus O(log n) per match for its line.
    static std::optional<FunctionList> parseFunctions(const ParseInput &input, bool sortAllowed);

    // The documents whose parse is running, each once. Any thread.
    static std::vector<Documents::Document *> loadingDocumentArray();
    static void setLoadingDocumentArray(std::vector<Documents::Document *> documents);

    // Replaces the menu's items by the disabled placeholder "Loading…" at once and, when the
    // background parse of the current document answers a list, fills the menu with it. Main thread.
    void insertFunctionsIntoMenu(Menu *menu);

    // The worker-thread step of insertFunctionsIntoMenu and its main-thread step; both hold the
    // menu and the target weakly and skip a menu that has gone.
    static void fillFunctionsMenu(QPointer<Menu> menu, QPointer<FunctionsController> target,
                                  const ParseInput &input);
    static void buildFunctionsMenu(QPointer<Menu> menu, const FunctionList &list,
                                   QPointer<FunctionsController> target);

    // A function's menu title: its name on one line (every run of white space holding a line
    // break becomes one space), shortened in the middle to at most maximumTitleLength characters.
    static constexpr int maximumTitleLength = 80;
    static QString menuTitle(const Function &function);

    // The items' action: selects the line numbered by the item's tag in whatever document is
    // current now.
    Q_INVOKABLE void goToFunctionOnLine(QObject *sender);

    // Select the line of the nearest function before (after) the caret's line in the current
    // document; beep when there is none or the document has no function list. The text is matched
    // off the main thread; its answer moves the caret only while the same document is current with
    // its text and selection as they were when asked. Main thread.
    void previousFunction();
    void nextFunction();

private:
    FunctionsController() = default;

    void moveToFunction(bool forward);
    static void moveFrom(BasicTextView &view, const std::optional<FunctionList> &functions, bool forward);
};
