#pragma once

#include "documents/PrintTextViewRole.h"
#include "platform/ui/PrintPanelAccessorizing.h"
#include "platform/ui/ViewController.h"
#include "vintrel/SyntaxPrintClient.h"

#include <QFontDialog>
#include <QPointer>

class PrintTextView;
class QCheckBox;
class QPushButton;
class Syntax;

// The print panel's accessory: "Only print selection", "Print header", "Print syntax colors" and
// "Print line numbers", each bound to its setting, and "Show Fonts…" for the print font. A change
// of any of them (and the end of a colouring of the printed document) rebuilds the printed view
// and redraws the preview through dummyValue. Main thread only.
class PrintViewController final : public ViewController,
                                  public PrintPanelAccessorizing,
                                  public SyntaxPrintClient,
                                  public PrintAccessoryRole {
    Q_OBJECT
    Q_PROPERTY(bool dummyValue READ dummyValue WRITE setDummyValue NOTIFY dummyValueChanged)

public:
    PrintViewController();
    ~PrintViewController() override;

    QCheckBox *onlyPrintSelectionButton() const { return m_onlyPrintSelectionButton; }
    QCheckBox *printHeaderButton() const { return m_printHeaderButton; }
    QCheckBox *printSyntaxColorsButton() const { return m_printSyntaxColorsButton; }
    QCheckBox *printLineNumbersButton() const { return m_printLineNumbersButton; }
    QPushButton *showFontsButton() const { return m_showFontsButton; }

    PrintTextView *printTextView() const { return m_printTextView; }
    // Also makes this controller the print client of the printed document's syntax object.
    void setPrintTextView(PrintTextViewRole *view) override;

    bool dummyValue() const noexcept { return m_dummyValue; }
    void setDummyValue(bool value);

    QStringList keyPathsForValuesAffectingPreview() const override;
    QVector<QVariantMap> localizedSummaryItems() const override;

    void coloringCompleted() override;

    // Opens the font panel on the print font; its choices arrive at changeTextFont.
    Q_INVOKABLE void showFonts(QObject *sender);
    // Stores the font panel's font as the print font and rebuilds.
    Q_INVOKABLE void changeTextFont(QObject *sender);
    QFontDialog *fontPanel() const { return m_fontPanel; }

Q_SIGNALS:
    void dummyValueChanged();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    // Rebuilds the printed view (when there is one) and tells the panel.
    void refresh(bool coloringRequest);

    QCheckBox *m_onlyPrintSelectionButton = nullptr;
    QCheckBox *m_printHeaderButton = nullptr;
    QCheckBox *m_printSyntaxColorsButton = nullptr;
    QCheckBox *m_printLineNumbersButton = nullptr;
    QPushButton *m_showFontsButton = nullptr;
    QPointer<PrintTextView> m_printTextView;
    QPointer<Syntax> m_coloringSyntax;
    QPointer<QFontDialog> m_fontPanel;
    bool m_dummyValue = false;
};
