#pragma once

// The merged-window mode, where every document window shares one frame and only the current one
// is on screen. Implemented by the merging machinery, owned by the document controller.
class WindowMerging {
public:
    // Every document window but the current document's is ordered out, into its frame.
    virtual void hideAllDocumentWindowsExceptCurrent(bool animation) = 0;
    // Restarts the repeating merge timer and merges once at once.
    virtual void startTimer() = 0;

    virtual ~WindowMerging() = default;
};
