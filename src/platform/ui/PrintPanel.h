#pragma once

#include "platform/ui/PrintInfo.h"

#include <QDialog>
#include <QPointer>
#include <memory>
#include <vector>

class PrintOperation;
class QComboBox;
class QFormLayout;
class PrintPageView;
class QLabel;
class QPrinter;
class QToolButton;
class QPushButton;
class QVBoxLayout;
class ViewController;
class Window;

// The panel a print operation shows: a live preview of its pages, one at a time with buttons for
// the others, the paper size and orientation,
// the accessory controllers' views beside them, and "Printer…" (the desktop's print dialog, then printing),
// "Save as PDF…" and "Cancel". The preview follows at once whenever an accessory reports a change of a
// property affecting it.
class PrintPanel final : public QDialog {
    Q_OBJECT

public:
    // The values are the platform's.
    enum Option {
        showsCopies = 0x01,
        showsPageRange = 0x02,
        showsPaperSize = 0x04,
        showsOrientation = 0x08,
        showsScaling = 0x10,
        showsPrintSelection = 0x20,
        showsPageSetupAccessory = 0x100,
        showsPreview = 0x20000,
    };
    Q_DECLARE_FLAGS(Options, Option)

    explicit PrintPanel(PrintOperation &operation);
    ~PrintPanel() override;

    Options options() const noexcept { return m_options; }
    // showsPreview, showsPaperSize and showsOrientation show their parts; the others change nothing.
    void setOptions(Options options);

    // The panel owns the controller and shows its view under the others'.
    ViewController *addAccessoryController(std::unique_ptr<ViewController> controller);
    std::vector<ViewController *> accessoryControllers() const;

    // Every page of the preview, counted now if they are not yet.
    int previewPageCount() const;
    PrintPageView *previewWidget() const { return m_preview; }

    // Window-modal on `window` (alone without one); returns at once.
    void beginModalForWindow(Window *window);

    // What the buttons do, after their questions: print on the printer the dialog chose; write the
    // pages to `path` (false, nothing closed, when it cannot be written). Each closes the panel.
    void printToPrinter(QPrinter *printer);
    // What choosing in the paper size and orientation pop-ups does: the operation prints on that
    // paper, and the preview shows the pages laid out for it.
    void choosePaper(const QPageSize &size, PrintInfo::Orientation orientation);
    bool saveAsPDF(const QString &path);
    void cancel();

public Q_SLOTS:
    // Draws the pages of the preview again.
    void updatePreview();

Q_SIGNALS:
    // Once, when the panel is answered.
    void finished(bool printed);

private:
    void showPaper();
    void showPageNumber();
    void paperChosen();
    void chooseAndPrint();
    void chooseAndSavePDF();
    void end(bool printed);
    void done(int result) override;

    PrintOperation &m_operation;
    Options m_options = showsPreview;
    PrintPageView *m_preview = nullptr;
    QToolButton *m_previousPage = nullptr;
    QToolButton *m_nextPage = nullptr;
    QLabel *m_pageLabel = nullptr;
    QFormLayout *m_paper = nullptr;
    QComboBox *m_paperSizes = nullptr;
    QComboBox *m_orientations = nullptr;
    QVBoxLayout *m_accessories = nullptr;
    QPushButton *m_printerButton = nullptr; // the default, with the focus when the panel opens
    std::vector<std::unique_ptr<ViewController>> m_accessoryControllers;
    bool m_answered = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(PrintPanel::Options)
