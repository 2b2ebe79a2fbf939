#pragma once

class QWidget;

// Qt's line edits fade their clear button in and out with an animation that has no parent and is
// freed only when it ends. A test that destroys a field mid-fade leaves that animation behind, and
// LeakSanitizer reports it or not depending on timing. Turns the event loop until every clear
// button under `root` shows the opacity its field's text asks for, and its animation is gone.
void finishFieldFades(QWidget *root);
