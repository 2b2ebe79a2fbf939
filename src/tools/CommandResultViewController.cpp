#include "tools/CommandResultViewController.h"

#include "pavisk/BasicTextView.h"
#include "pavisk/Defaults.h"
#include "pavisk/Prefs.h"
#include "pavisk/PrefsForms.h"
#include "platform/core/Localized.h"

CommandResultViewController::CommandResultViewController(QObject *parent)
    : ViewController(parent) {
    setTitle(LString(QStringLiteral("Command Result")));
}

void CommandResultViewController::loadView() {
    textView = new BasicTextView;
    textView->setEditable(false);
    textView->resize(560, 360);
    textView->setMinimumSize(320, 160);
    setView(textView);
}

void CommandResultViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    textView->setFont(Prefs::font(Defaults().stringForKey(Prefs::textFont)));
    // Shown in its window at once, so the text is in place before the first paint.
    if (commandResult)
        textView->setString(*commandResult);
}

void CommandResultViewController::viewDidAppear() {
    ViewController::viewDidAppear();
    if (commandResult)
        textView->setString(*commandResult);
}
