#include "platform/ui/SavePanel.h"

#include "platform/core/Localized.h"
#include "platform/ui/OnScreen.h"
#include "platform/ui/Window.h"

#include <QDir>
#include <QFileDialog>
#include <algorithm>

SavePanel::SavePanel() = default;

SavePanel::~SavePanel() {
    OnScreen<SavePanel>::remove(this);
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
        for (const QString &type : m_allowedTypes)
            patterns.append(QStringLiteral("*.") + type);
        filters.append(patterns.join(QLatin1Char(' ')));
    }
    if (m_allowedTypes.isEmpty() || m_allowsOther)
        filters.append(LString("All Files") + QStringLiteral(" (*)"));
    dialog->setNameFilters(filters);
    connect(dialog, &QFileDialog::finished, this, [this, dialog](int result) {
        const QStringList files = dialog->selectedFiles();
        finish(result == QDialog::Accepted && !files.isEmpty() ? QUrl::fromLocalFile(files.first()) : QUrl());
    });
    OnScreen<SavePanel>::add(this);
    dialog->open();
}

std::vector<SavePanel *> SavePanel::presentedPanels() {
    return OnScreen<SavePanel>::all();
}

void SavePanel::finish(const QUrl &url) {
    if (m_finished)
        return;
    m_finished = true;
    OnScreen<SavePanel>::remove(this);
    m_url = url.isLocalFile() ? url : QUrl();
    if (m_dialog)
        m_dialog->hide();
    if (auto completion = std::move(m_completion))
        completion(!m_url.isEmpty());
    deleteLater();
}
