#pragma once

class TextViewController;

// The status bar that an editor pane makes from the storyboard identifier "Status": a view
// controller that counts the text of the pane it is given (held weakly).
class PaneStatusBar {
public:
    virtual void setTextViewController(TextViewController *pane) = 0;

protected:
    ~PaneStatusBar() = default;
};
