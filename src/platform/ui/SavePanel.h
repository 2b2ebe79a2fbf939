#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <vector>

class QComboBox;
class QFileDialog;
class Window;

// The panel that asks where to save: the toolkit's file dialog, window-modal on the document's
// window. The completion gets true with url() set, or false when cancelled. Deletes itself once
// answered.
class SavePanel final : public QObject {
    Q_OBJECT

public:
    SavePanel();
    ~SavePanel() override;

    void setNameFieldStringValue(const QString &name) { m_name = name; }
    QString nameFieldStringValue() const { return m_name; }
    void setDirectoryURL(const QUrl &url) { m_directory = url; }
    QUrl directoryURL() const { return m_directory; }
    // Extensions without dots; empty allows every type.
    void setAllowedFileTypes(const QStringList &types) { m_allowedTypes = types; }
    QStringList allowedFileTypes() const { return m_allowedTypes; }
    void setAllowsOtherFileTypes(bool allows) { m_allowsOther = allows; }
    bool allowsOtherFileTypes() const { return m_allowsOther; }
    QUrl url() const { return m_url; }
    // A pop-up of choices below the file name (an encoding, say); none without titles.
    // `accepted` gets the index chosen when the panel is answered with a file, before the
    // completion runs.
    void setChoices(const QString &label, const QStringList &titles, int selected,
                    std::function<void(int)> accepted);
    QStringList choiceTitles() const { return m_choiceTitles; }
    int selectedChoice() const noexcept { return m_selectedChoice; }
    void setSelectedChoice(int index);

    void beginSheetModalForWindow(Window *window, std::function<void(bool)> completion);

    static std::vector<SavePanel *> presentedPanels();
    // Ends the panel as if the user had chosen `url` (a file URL) or cancelled (an empty URL).
    void finish(const QUrl &url);

private:
    void addChoices(QFileDialog *dialog);

    QString m_name;
    QUrl m_directory;
    QStringList m_allowedTypes;
    bool m_allowsOther = true;
    QUrl m_url;
    QString m_choiceLabel;
    QStringList m_choiceTitles;
    int m_selectedChoice = -1;
    std::function<void(int)> m_choiceAccepted;
    QPointer<QFileDialog> m_dialog;
    QPointer<QComboBox> m_choiceBox;
    std::function<void(bool)> m_completion;
    bool m_finished = false;
};
