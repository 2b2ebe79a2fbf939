// Renders an editor pane showing a coloured C++ file with line numbers, the page guide and the
// path bar to a PNG, for a look under a real X server; the optional text is scrolled to the top:
//   xvfb-run -a bench_editor_screenshot source.cpp out.png ["text"]
// Settings go to a temporary home, so the user's own are neither read nor changed.
#include "app/App.h"
#include "app/AppConst.h"
#include "app/AppPrefs.h"
#include "app/PreferencesController.h"
#include "documents/Document.h"
#include "editor/EditorStoryboard.h"
#include "editor/TextViewController.h"
#include "pavisk/Defaults.h"
#include "platform/core/Range.h"
#include "platform/ui/Application.h"
#include "platform/ui/Storyboard.h"
#include "vintrel/Syntax.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdlib>

int main(int argc, char **argv) {
    if (argc < 3) {
        QTextStream(stderr) << "usage: bench_editor_screenshot source.cpp out.png [text]\n";
        return 2;
    }
    QTemporaryDir home;
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        setenv(name, home.path().toLocal8Bit().constData(), 1);
    QApplication qtApplication(argc, argv);
    Application application;
    const QString source = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const QString output = QString::fromLocal8Bit(argv[2]);
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return 1;

    PreferencesController::shared().setDefaults();
    app().updateSyntaxArray();
    Defaults().setBool(true, Prefs::showLineNumbers);
    Defaults().setBool(true, Prefs::showPathBar);
    Defaults().setBool(false, Prefs::showStatusBar);
    Defaults().setBool(true, Prefs::showPageGuide);
    Defaults().setInteger(80, Prefs::showPageGuideAtColumn);
    Defaults().setBool(true, Prefs::lineWrap);

    Storyboard board(QStringLiteral("Main"));
    Editor::registerEditorControllers(board);
    std::unique_ptr<TextViewController> pane = board.instantiate<TextViewController>(Const::Storyboard::text);
    pane->view()->resize(760, 520);
    pane->view()->show();

    Documents::Document document;
    document.setTextViewController(pane.get());
    pane->textView()->setString(QString::fromUtf8(file.readAll()));
    document.setFileURL(QUrl::fromLocalFile(source));
    Editor::TextView *view = pane->textView();
    const qint64 top = argc > 3 ? std::max(0, view->string().indexOf(QString::fromUtf8(argv[3]))) : 0;
    view->setSelectedRange(Range(top, 0));
    view->scrollRangeToVisible(Range(top, 0));
    view->scrollToPoint(QPointF(0, view->caretRectForIndex(top, SelectionAffinity::downstream).top()));

    // The URL change, the syntax detection and the colouring run in later turns of the event loop.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 1500)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return pane->view()->grab().save(output) ? 0 : 1;
}
