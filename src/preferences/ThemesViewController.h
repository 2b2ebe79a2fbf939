#pragma once

#include "preferences/PreferencesPane.h"

#include <QFontDialog>
#include <QPointer>
#include <QString>
#include <memory>

class BasicTextView;
class QComboBox;
class QLineEdit;
class QPushButton;
class Syntax;

// The Themes pane: the theme, the editor font (picked in the font dialog) and the thirteen
// colours (colour wells), beside a preview of a sample coloured like the editor. The preview
// follows every change of the current theme and of the colours it shows, also while hidden; its
// own font stays the sample's.
class ThemesViewController final : public PreferencesPane {
    Q_OBJECT

public:
    // The sample: long enough for the ranges the pane paints (up to 74 units).
    static const QString sampleText;

    explicit ThemesViewController(QObject *parent = nullptr);
    ~ThemesViewController() override;

    BasicTextView *previewTextView = nullptr;
    QPushButton *showFontsButton = nullptr;
    QComboBox *themePopUp = nullptr;
    QLineEdit *fontNameField = nullptr;
    std::unique_ptr<Syntax> syntax;

    // Paints the background, the text colour and the sample's ranges.
    void setRemainingColors();
    // Opens the font dialog on the editor font; a font picked there becomes the editor font.
    Q_INVOKABLE void setFontAction(QObject *sender);
    // The font dialog while it is open.
    QFontDialog *fontDialog() const { return m_fontDialog; }
    void changeTextFont(const QFont &font);

protected:
    void buildForm(QFormLayout *form) override;
    void viewDidLoad() override;
    void viewWillAppear() override;

private:
    QPointer<QFontDialog> m_fontDialog;

    void rebuildThemePopUp();
    void paintSelection();
};
