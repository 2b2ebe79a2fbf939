#pragma once

#include <QObject>
#include <memory>
#include <vector>

class WindowController;

// The menu's way to the compare window: each command opens one more, which lives until its window
// closes.
class CompareWindowPresenter final : public QObject {
    Q_OBJECT

public:
    CompareWindowPresenter();
    ~CompareWindowPresenter() override;

    Q_INVOKABLE void showCompareWindow(QObject *sender);
    std::vector<WindowController *> windowControllers() const;

private:
    std::vector<std::unique_ptr<WindowController>> m_controllers;
};
