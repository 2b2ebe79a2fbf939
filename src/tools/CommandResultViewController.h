#pragma once

#include "platform/ui/ViewController.h"

#include <optional>

class BasicTextView;

// Shows one command's output, in the editor's font; the text can be selected and copied.
class CommandResultViewController final : public ViewController {
    Q_OBJECT

public:
    static inline const QString identifier = QStringLiteral("CommandResult");

    explicit CommandResultViewController(QObject *parent = nullptr);

    BasicTextView *textView = nullptr;
    // Set while the segue prepares, before the view shows; shown again whenever the view is.
    std::optional<QString> commandResult;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear() override;
};
