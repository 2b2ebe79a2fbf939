// Renders the find window after a folder search to a PNG, for a look under a real X server:
//   xvfb-run -a bench_find_screenshot folder "search string" out.png
// Settings go to a temporary home, so the user's own are neither read nor changed.
#include "app/App.h"
#include "app/AppConst.h"
#include "app/AppPrefs.h"
#include "app/FindScope.h"
#include "app/MainStoryboard.h"
#include "app/PreferencesController.h"
#include "find/FindStoryboard.h"
#include "find/FindViewController.h"
#include "find/FindWindowController.h"
#include "pavisk/Defaults.h"
#include "pavisk/SecureURL.h"
#include "platform/ui/Application.h"
#include "platform/ui/SearchField.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdlib>

int main(int argc, char **argv) {
    if (argc < 4) {
        QTextStream(stderr) << "usage: bench_find_screenshot folder \"search string\" out.png\n";
        return 2;
    }
    QTemporaryDir home;
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        setenv(name, home.path().toLocal8Bit().constData(), 1);
    QApplication qtApplication(argc, argv);
    Application application;
    PreferencesController::shared().setDefaults();
    SecureURL(QUrl::fromLocalFile(QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath()))
        .saveBookmark(Prefs::AdvancedFind::folderBookmark);
    Defaults().setInteger(qint64(FindScope::folder), Prefs::AdvancedFind::searchScope);

    registerFindControllers(storyboard());
    app().showSingleInstanceWindow(&App::findWindowController, Const::Storyboard::find);
    auto *controller = qobject_cast<FindWindowController *>(app().findWindowController.get());
    FindViewController *find = controller->findViewController();
    find->findSearchField->setText(QString::fromLocal8Bit(argv[2]));
    find->findButton->click();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 1500)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    const bool saved = controller->window()->widget()->grab().save(QString::fromLocal8Bit(argv[3]));
    app().findWindowController.reset();
    return saved ? 0 : 1;
}
