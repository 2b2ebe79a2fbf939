/*
 * Shows a file dialog without blocking and turns its answer into one call of the completion. Name,
 * folder, types and choices are stored by their setters and read when beginSheetModalForWindow()
 * builds the dialog, so they must be set first; the selected choice can still change while it
 * shows. The user's answer and a direct call both end in finish(), which reports the choice, then
 * runs the completion and schedules deletion.
 */
#include "platform/ui/SavePanel.h"

#include "platform/core/Localized.h"
#include "platform/ui/OnScreen.h"
#include "platform/ui/Window.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <algorithm>

SavePanel::SavePanel() = default;

SavePanel::~SavePanel() {
    // Needed for a panel destroyed with its window before finish() ran.
    OnScreen<SavePanel>::remove(this);
    // The dialog's parent is the window's widget or none, not this panel. If the dialog went
    // first, the QPointer is null and this does nothing.
    delete m_dialog.data();
}

void SavePanel::beginSheetModalForWindow(Window *window, std::function<void(bool)> completion) {
    m_completion = std::move(completion);
    // A panel whose window goes away unanswered goes with it.
    if (window)
        setParent(window);
    auto *dialog = new QFileDialog(window ? window->widget() : nullptr);
    m_dialog = dialog;
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->setDirectory(m_directory.isLocalFile() ? m_directory.toLocalFile() : QDir::homePath());
    dialog->selectFile(m_name);
    QStringList filters;
    if (!m_allowedTypes.isEmpty()) {
        QStringList patterns;
        // Types "txt" and "md" give one filter, "*.txt *.md".
        for (const QString &type : m_allowedTypes)
            patterns.append(QStringLiteral("*.") + type);
        filters.append(patterns.join(QLatin1Char(' ')));
    }
    // Without allowed types this is the only filter, whatever m_allowsOther says.
    if (m_allowedTypes.isEmpty() || m_allowsOther)
        filters.append(LString("All Files") + QStringLiteral(" (*)"));
    dialog->setNameFilters(filters);
    addChoices(dialog);
    connect(dialog, &QFileDialog::finished, this, [this, dialog](int result) {
        const QStringList files = dialog->selectedFiles();
        finish(result == QDialog::Accepted && !files.isEmpty() ? QUrl::fromLocalFile(files.first()) : QUrl());
    });
    OnScreen<SavePanel>::add(this);
    dialog->open();
}

void SavePanel::setChoices(const QString &label, const QStringList &titles, int selected,
                           std::function<void(int)> accepted) {
    m_choiceLabel = label;
    m_choiceTitles = titles;
    m_choiceAccepted = std::move(accepted);
    // Comes after the titles are stored, because they bound the index.
    setSelectedChoice(selected);
}

void SavePanel::setSelectedChoice(int index) {
    // With three titles, 0 to 2 are kept and 3 becomes -1, which means no choice.
    m_selectedChoice = index >= 0 && index < m_choiceTitles.size() ? index : -1;
    if (m_choiceBox)
        m_choiceBox->setCurrentIndex(m_selectedChoice);
}

void SavePanel::addChoices(QFileDialog *dialog) {
    if (m_choiceTitles.isEmpty())
        return;
    // The desktop's own dialog takes no extra controls; ours has a grid to add a row to.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    auto *grid = qobject_cast<QGridLayout *>(dialog->layout());
    // Without a grid the panel shows no such row, and finish() still reports m_selectedChoice as
    // it stands.
    if (!grid)
        return;
    auto *box = new QComboBox(dialog);
    box->addItems(m_choiceTitles);
    box->setCurrentIndex(m_selectedChoice);
    connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int index) { m_selectedChoice = index; });
    m_choiceBox = box;
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(m_choiceLabel, dialog), row, 0);
    grid->addWidget(box, row, 1);
}

std::vector<SavePanel *> SavePanel::presentedPanels() {
    return OnScreen<SavePanel>::all();
}

void SavePanel::finish(const QUrl &url) {
    // Only the first answer counts, so a later finished signal cannot run the completion again.
    if (m_finished)
        return;
    m_finished = true;
    OnScreen<SavePanel>::remove(this);
    m_url = url.isLocalFile() ? url : QUrl();
    if (m_dialog)
        m_dialog->hide();
    if (!m_url.isEmpty() && m_selectedChoice >= 0 && m_choiceAccepted)
        m_choiceAccepted(m_selectedChoice);
    if (auto completion = std::move(m_completion))
        completion(!m_url.isEmpty());
    // Deferred because this may run inside the dialog's own signal, and the destructor deletes
    // that dialog.
    deleteLater();
}
