#pragma once

// What a syntax object tells the printing code that asked it to colour a whole document.
class SyntaxPrintClient {
public:
    virtual ~SyntaxPrintClient() = default;
    // A colouring that went on after recolorPage returned has finished: every colour is in place.
    // Called from a later turn of the main loop, never from inside recolorPage.
    virtual void coloringCompleted() = 0;
};
