#pragma once

#include <QDialog>
#include <QPointer>
#include <memory>
#include <vector>

class PrintOperation;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;
class QVBoxLayout;
class ViewController;
class Window;

// The panel a print operation shows: a live preview of its pages, the accessory controllers' views
// beside it, and "Printer…" (the desktop's print dialog, then printing), "Save as PDF…" and "Cancel".
// The preview follows at once whenever an accessory reports a change of a property affecting it.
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
    // Only showsPreview changes anything here: the preview is shown or hidden.
    void setOptions(Options options);

    // The panel owns the controller and shows its view under the others'.
    ViewController *addAccessoryController(std::unique_ptr<ViewController> controller);
    std::vector<ViewController *> accessoryControllers() const;

    int previewPageCount() const;
    QPrintPreviewWidget *previewWidget() const { return m_preview; }

    // Window-modal on `window` (alone without one); returns at once.
    void beginModalForWindow(Window *window);

    // What the buttons do, after their questions: print on the printer the dialog chose; write the
    // pages to `path` (false, nothing closed, when it cannot be written). Each closes the panel.
    void printToPrinter(QPrinter *printer);
    bool saveAsPDF(const QString &path);
    void cancel();

public Q_SLOTS:
    // Draws the pages of the preview again.
    void updatePreview();

Q_SIGNALS:
    // Once, when the panel is answered.
    void finished(bool printed);

private:
    void chooseAndPrint();
    void chooseAndSavePDF();
    void end(bool printed);
    void done(int result) override;

    PrintOperation &m_operation;
    Options m_options = showsPreview;
    std::unique_ptr<QPrinter> m_previewPrinter;
    QPrintPreviewWidget *m_preview = nullptr;
    QVBoxLayout *m_accessories = nullptr;
    QPushButton *m_printerButton = nullptr; // the default, with the focus when the panel opens
    std::vector<std::unique_ptr<ViewController>> m_accessoryControllers;
    bool m_answered = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(PrintPanel::Options)
