#include "documents/FunctionsController.h"

#include "app/AppDocumentController.h"
#include "documents/Document.h"
#include "documents/DocumentPane.h"
#include "pavisk/BasicTextView.h"
#include "pavisk/KeyboardModifiers.h"
#include "pavisk/StringUtilities.h"
#include "pavisk/TextCollator.h"
#include "platform/core/Dispatch.h"
#include "platform/core/Localized.h"
#include "platform/text/TextStorageBase.h"
#include "platform/text/TextUText.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "vintrel/Syntax.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <memory>
#include <mutex>
#include <unicode/regex.h>

namespace {

std::mutex loadingMutex;
// Guarded by loadingMutex.
std::vector<Documents::Document *> loadingDocuments;

bool isLoading(const Documents::Document *document) {
    return std::find(loadingDocuments.begin(), loadingDocuments.end(), document) != loadingDocuments.end();
}

BasicTextView *textViewOf(const Documents::Document *document) {
    DocumentPane *pane = document ? document->textViewController() : nullptr;
    return pane ? pane->textView() : nullptr;
}

Documents::Document *currentDocument() {
    return dynamic_cast<Documents::Document *>(documentController().currentDocument());
}

std::unique_ptr<MenuItem> disabledItem(const QString &title) {
    // No action: the menu's validation shows it disabled.
    return std::make_unique<MenuItem>(title);
}

void beep() {
    if (Application *application = Application::instance())
        application->beep();
}

// The compiled pattern; none when it is not a valid expression.
std::unique_ptr<icu::RegexPattern> compile(const QString &pattern) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(
        icu::UnicodeString(reinterpret_cast<const UChar *>(pattern.utf16()), int32_t(pattern.size())),
        UREGEX_MULTILINE, parseError, status));
    if (U_FAILURE(status))
        return nullptr;
    return compiled;
}

// A document's place in the loading set, left when the last holder lets go; any thread.
class LoadingClaim {
public:
    explicit LoadingClaim(Documents::Document *document)
        : m_document(document) {}
    LoadingClaim(const LoadingClaim &) = delete;
    LoadingClaim &operator=(const LoadingClaim &) = delete;
    ~LoadingClaim() {
        const std::lock_guard lock(loadingMutex);
        std::erase(loadingDocuments, m_document);
    }

private:
    Documents::Document *m_document;
};

// What beginning a parse found: either its answer at once (none when the document is being
// parsed already or its pattern is not a valid expression, empty without a syntax or a pattern), or
// the compiled pattern and the document's claim in the loading set.
struct ParseStart {
    std::optional<FunctionsController::FunctionList> answer;
    std::shared_ptr<const icu::RegexPattern> pattern;
    std::shared_ptr<const LoadingClaim> claim;
};

ParseStart startParse(const FunctionsController::ParseInput &input) {
    if (!input.document || !input.hasSyntax)
        return {FunctionsController::FunctionList{}, nullptr, nullptr};
    // From the membership test to the insertion no other parse looks at the list.
    const std::lock_guard lock(loadingMutex);
    if (isLoading(input.document))
        return {};
    // A syntax without functions has an empty list, so a menu waiting for it shows that.
    if (input.functionPattern.isEmpty())
        return {FunctionsController::FunctionList{}, nullptr, nullptr};
    std::shared_ptr<const icu::RegexPattern> pattern = compile(input.functionPattern);
    if (!pattern)
        return {};
    loadingDocuments.push_back(input.document);
    return {std::nullopt, std::move(pattern), std::make_shared<const LoadingClaim>(input.document)};
}

// The functions of a started parse, in text order; any thread.
std::optional<FunctionsController::FunctionList> matchFunctions(const FunctionsController::ParseInput &input,
                                                                const icu::RegexPattern &pattern) {
    const auto isOpen = [&input] { return input.hasWindowController && !input.alive.isNull(); };

    UErrorCode status = U_ZERO_ERROR;
    // Matches in comments and strings never count: the pattern runs on a copy where they are blank.
    const bool masks = !input.codeMaskRules.isEmpty();
    const CompactCode code =
        masks ? CodeMask::compacted(CodeMask::masked(input.text, input.codeMaskRules)) : CompactCode();
    icu::LocalUTextPointer text(masks ? utext_openUChars(nullptr,
                                                         reinterpret_cast<const UChar *>(code.text.utf16()),
                                                         code.text.size(), &status)
                                      : TextUText::open(nullptr, input.text, &status));
    std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(status));
    if (U_FAILURE(status))
        return std::nullopt;
    matcher->reset(text.getAlias());
    const auto piece = [&](qint64 start, qint64 end) {
        return masks ? code.text.mid(start, end - start) : input.text.substring(Range(start, end - start));
    };
    const QString brace = QStringLiteral("{");
    const int groups = matcher->groupCount();
    FunctionsController::FunctionList functions;
    while (matcher->find(status)) {
        if (!isOpen())
            return std::nullopt;
        const qint64 start = matcher->start64(status);
        qint64 from = start, to = matcher->end64(status);
        for (int group = 1; group <= groups; ++group) {
            if (matcher->start64(group, status) >= 0) {
                from = matcher->start64(group, status);
                to = matcher->end64(group, status);
                break;
            }
        }
        QString name = piece(from, to);
        if (!input.functionStripString.isEmpty())
            name = Strings::replace(name, input.functionStripString, QString());
        // A name may span lines (parameters one per line): it is shown on one.
        name = Strings::replace(name, brace, QString()).simplified();
        // The compact text knows the line of each of its lines; the rope answers in O(log n) otherwise.
        const qint64 line = masks ? code.originalLine(start) : input.text.lineIndexForOffset(start);
        functions.push_back({line + 1, std::move(name)});
    }
    // A matcher that gave up (its backtracking limit) has no whole answer.
    if (U_FAILURE(status) || !isOpen())
        return std::nullopt;
    return functions;
}

void sortByName(FunctionsController::FunctionList &functions) {
    const QCollator collator = TextCollator::forLocale(QLocale());
    std::sort(functions.begin(), functions.end(), [&collator](const Function &a, const Function &b) {
        return collator.compare(a.name, b.name) < 0;
    });
}

} // namespace

FunctionsController::ParseInput FunctionsController::ParseInput::of(Documents::Document *document) {
    ParseInput input;
    if (!document)
        return input;
    input.document = document;
    input.alive = document;
    input.hasWindowController = !document->windowControllers().empty();
    // Every syntax object adopts the property protocol; a document may have none yet.
    if (const Syntax *syntax = document->syntax()) {
        input.hasSyntax = true;
        input.functionPattern = syntax->functionPattern();
        input.functionStripString = syntax->functionStripString();
        input.codeMaskRules = syntax->codeMaskRules();
    }
    if (const BasicTextView *view = textViewOf(document))
        if (const TextStorageBase *storage = view->textStorage()) {
            input.text = storage->string().snapshot();
            input.textVersion = storage->string().version();
        }
    return input;
}

FunctionsController &FunctionsController::shared() {
    static FunctionsController instance;
    return instance;
}

std::optional<FunctionsController::FunctionList>
FunctionsController::parseFunctions(Documents::Document *document, bool sortAllowed) {
    return parseFunctions(ParseInput::of(document), sortAllowed);
}

std::optional<FunctionsController::FunctionList> FunctionsController::parseFunctions(const ParseInput &input,
                                                                                     bool sortAllowed) {
    const bool optionDown = OptionPressed();
    ParseStart start = startParse(input);
    std::optional<FunctionList> functions =
        start.pattern ? matchFunctions(input, *start.pattern) : std::move(start.answer);
    if (functions && sortAllowed && optionDown)
        sortByName(*functions);
    return functions;
}

std::vector<Documents::Document *> FunctionsController::loadingDocumentArray() {
    const std::lock_guard lock(loadingMutex);
    return loadingDocuments;
}

void FunctionsController::setLoadingDocumentArray(std::vector<Documents::Document *> documents) {
    const std::lock_guard lock(loadingMutex);
    loadingDocuments.clear();
    // Each document at most once.
    for (Documents::Document *document : documents)
        if (!isLoading(document))
            loadingDocuments.push_back(document);
}

void FunctionsController::insertFunctionsIntoMenu(Menu *menu) {
    if (!menu)
        return;
    menu->removeAllItems();
    menu->insertItem(disabledItem(LString(QStringLiteral("Loading…"))), 0);
    Background([menu = QPointer<Menu>(menu), target = QPointer<FunctionsController>(this),
                input = ParseInput::of(currentDocument())] { fillFunctionsMenu(menu, target, input); });
}

void FunctionsController::fillFunctionsMenu(QPointer<Menu> menu, QPointer<FunctionsController> target,
                                            const ParseInput &input) {
    std::optional<FunctionList> functions = parseFunctions(input, true);
    if (!functions)
        return;
    Main([menu = std::move(menu), functions = std::move(*functions), target = std::move(target)] {
        buildFunctionsMenu(menu, functions, target);
    });
}

void FunctionsController::buildFunctionsMenu(QPointer<Menu> menu, const FunctionList &list,
                                             QPointer<FunctionsController> target) {
    if (!menu)
        return;
    menu->removeAllItems();
    if (list.empty()) {
        menu->insertItem(disabledItem(LString(QStringLiteral("Not applicable"))), 0);
        return;
    }
    const BasicTextView *view = textViewOf(currentDocument());
    // Lines count from 1: 0 marks no item without a text view.
    const qint64 caretLine = view ? view->currentLineNumber() : 0;
    for (const Function &function : list) {
        auto item = std::make_unique<MenuItem>(menuTitle(function), QStringLiteral("goToFunctionOnLine:"));
        item->setTag(function.line);
        item->setTarget(target);
        item->setState(caretLine == function.line ? MenuItem::State::on : MenuItem::State::off);
        menu->addItem(std::move(item));
    }
}

QString FunctionsController::menuTitle(const Function &function) {
    static const QRegularExpression lineBreaks(QStringLiteral("\\s*[\\n\\r\\x{2028}\\x{2029}\\x{85}]\\s*"));
    QString name = QString(function.name).replace(lineBreaks, QStringLiteral(" "));
    const QString line = QStringLiteral("  \u2013  ") + QString::number(function.line);
    const int room = std::max(2, maximumTitleLength - int(line.size()));
    if (name.size() > room) {
        // Both ends tell most: the return type and name at the front, the last parameters behind.
        const int head = room / 2;
        const int tail = room - 1 - head;
        name = name.left(head) + QChar(0x2026) + name.right(tail);
    }
    return name + line;
}

void FunctionsController::goToFunctionOnLine(QObject *sender) {
    const auto *item = qobject_cast<const MenuItem *>(sender);
    if (BasicTextView *view = textViewOf(currentDocument()); item && view)
        view->selectLineNumber(item->tag());
}

void FunctionsController::previousFunction() {
    moveToFunction(false);
}

void FunctionsController::nextFunction() {
    moveToFunction(true);
}

void FunctionsController::moveToFunction(bool forward) {
    Documents::Document *document = currentDocument();
    BasicTextView *view = textViewOf(document);
    if (!view)
        return;
    ParseInput input = ParseInput::of(document);
    ParseStart start = startParse(input);
    // Answered at once (a press while the document is parsed already among them): no matching.
    if (!start.pattern) {
        moveFrom(*view, start.answer, forward);
        return;
    }
    const Range selection = view->selectedRange();
    // The claim lasts until the answer is applied, so that a press before then beeps.
    Background([input = std::move(input), pattern = std::move(start.pattern), claim = std::move(start.claim),
                selection, forward]() mutable {
        std::optional<FunctionList> functions = matchFunctions(input, *pattern);
        Main([input, functions = std::move(functions), claim = std::move(claim), selection, forward] {
            // The answer is for the text and the caret it was asked about; anything since cancels it.
            Documents::Document *document = currentDocument();
            BasicTextView *view = textViewOf(document);
            if (!document || document != input.alive || !view || view->selectedRange() != selection ||
                !view->textStorage() || view->textStorage()->string().version() != input.textVersion)
                return;
            moveFrom(*view, functions, forward);
        });
    });
}

void FunctionsController::moveFrom(BasicTextView &view, const std::optional<FunctionList> &functions,
                                   bool forward) {
    const qint64 caretLine = view.currentLineNumber();
    std::optional<qint64> line;
    if (functions && forward) {
        const auto after =
            std::find_if(functions->begin(), functions->end(),
                         [caretLine](const Function &function) { return function.line > caretLine; });
        if (after != functions->end())
            line = after->line;
    } else if (functions) {
        // In text order: the last entry before the first one on or after the caret's line.
        for (const Function &function : *functions) {
            if (function.line >= caretLine)
                break;
            line = function.line;
        }
    }
    if (line)
        view.selectLineNumber(*line);
    else
        beep();
}
